// The recorder of baked clips, an authoring component put on a soldier model beside
// a baked player whose bone table names the bones to record: while a normal
// animation plays on the model it samples each table bone's local pose every frame.
#pragma once

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class Animator;
class LegacyAnimation;
}  // namespace engine

class sc_animation_clip;
class sc_animation_man;

class sc_animation_rec : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::LegacyAnimation> animation;
    engine::Handle<sc_animation_man> animation_man;
    engine::Handle<sc_animation_clip> rec_animation;
    bool play = false;

    /// Starts a recording: the clip's frames are cleared and the legacy animation starts.
    void Rec();

    void on_start() override;
    void on_update() override;
    void on_late_update() override;

    template <class V>
    void fields(V& v) {
        v("animator", animator)("animation", animation)("animation_man", animation_man)("rec_animation",
                                                                                        rec_animation);
        v("play", play);
    }
    static void methods(engine::Methods<sc_animation_rec>& m);
};
