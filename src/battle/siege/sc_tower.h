// A castle tower's archers: no crew and no turning; it shoots at the soldiers its
// engine finds, and takes the castle's materials.
#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_siege;

class sc_tower : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    engine::Handle<engine::MeshRenderer> roof;
    engine::Handle<engine::MeshRenderer> body;
    float target_distance = 0;
    float enemy_distance = 0;
    engine::Vec3 target_angle{0, 0, 0};
    engine::Vec3 enemy_angle{0, 0, 0};

    /// The castle's body material (also the debris'), and its roof's when `_roof` is
    /// not 0; a castle without roofs hides the tower's.
    void SetTowerMaterial(int _roof, engine::MaterialRef _tex_body, engine::MaterialRef _tex_roof);
    /// The same by the materials' asset paths, as the castle's dressing calls it by
    /// name; a path that names no material leaves that part as it is.
    void SetTowerMaterialPaths(int _roof, std::string _tex_body, std::string _tex_roof);

    static void methods(engine::Methods<sc_tower>& m) {
        m.add("SetTowerMaterial", &sc_tower::SetTowerMaterialPaths);
    }

    void on_start() override;
    void on_update() override;

private:
    void FindParts();

public:
    template <class V>
    void fields(V& v) {
        v("script_siege", script_siege)("roof", roof)("body", body);
    }
};
