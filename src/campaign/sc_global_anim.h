// The walking look of an army icon: swaps its mesh frames while the army moves.
#pragma once

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_global_anim : public engine::Component {
public:
    bool run = false;
    float speed = 0.1f;     // the army's current speed
    std::string idle_mesh;  // meshes by asset path
    std::vector<std::string> run_mesh;
    std::string mesh_filter;                           // the mesh the icon shows
    engine::Handle<engine::GameObject> mesh_renderer;  // shown or hidden with the icon
    int run_frame = 0;
    float timer = 0;
    bool hide = false;

    void on_update() override;
    /// Shows the next walking frame.
    void Run();
    /// Shows the standing mesh and stops the animation.
    void Idle();
    void Hide(bool visible);

    template <class V>
    void fields(V& v) {
        v("run", run)("speed", speed)("idle_mesh", idle_mesh)("run_mesh", run_mesh)("mesh_filter",
                                                                                    mesh_filter);
        v("mesh_renderer", mesh_renderer)("run_frame", run_frame)("timer", timer)("hide", hide);
    }
    static void methods(engine::Methods<sc_global_anim>& m) {
        m.add("Run", &sc_global_anim::Run);
        m.add("Idle", &sc_global_anim::Idle);
        m.add("Hide", &sc_global_anim::Hide);
    }
};
