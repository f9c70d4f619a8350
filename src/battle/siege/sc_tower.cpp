// The castle tower's archers: they need no crew and never turn the tower; the
// owner searches and shoots, the other devices replay each shot once.
#include "battle/siege/sc_tower.h"

#include "battle/scenery/scenery.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_crew_drive.h"
#include "battle/siege/siege_steer.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/random.h"

ENGINE_COMPONENT(sc_tower);

using engine::Vec3;

void sc_tower::FindParts() {
    // Stand-in models make their renderers when created, after a template's references
    // are bound: a tower that names none takes those of its children "body" and "roof".
    const auto part = [this](engine::Handle<engine::MeshRenderer>& h, const char* name) {
        if (!h) {
            if (engine::GameObject* o = object().find_child(name)) {
                h = engine::handle_of(o->get_component<engine::MeshRenderer>());
            }
        }
    };
    part(body, "body");
    part(roof, "roof");
}

void sc_tower::on_start() {
    FindParts();
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege>());
    }
    if (sc_siege* s = script_siege.get()) {
        s->find_enemy_timer = engine().random().range(1.0f, 3.0f);
    }
}

void sc_tower::on_update() {
    sc_siege* s = script_siege.get();
    // A copy that fired would stay in its fire state and send the shot again: only
    // the owner shoots, and the copies play what its shots send them.
    if (!s || s->death || !s->OwnerSide()) {
        return;
    }
    if (const sc_man* m = s->enemy_man.get()) {
        const Vec3 aim = m->transform().position() + Vec3(0, 1.5f, 0);
        siege_crew_drive::AimAt(*s, aim);
        const engine::GameObject* shot = s->shot_point.get();
        const Vec3 from = shot ? shot->transform().position() : s->transform().position();
        enemy_distance = engine::distance(from, aim);
        enemy_angle = siege_steer::LookAngles(from, aim);
        if (siege_steer::PitchInside(enemy_angle.x, s->angle_max)) {
            s->Fire();
        }
    }
    siege_crew_drive::SearchEnemy(*s, engine().time().delta_time);
}

void sc_tower::SetTowerMaterial(int _roof, engine::MaterialRef _tex_body, engine::MaterialRef _tex_roof) {
    FindParts();
    if (_tex_body) {
        if (engine::MeshRenderer* b = body.get()) {
            b->set_shared_material(_tex_body);
        }
        if (sc_siege* s = script_siege ? script_siege.get() : get_component<sc_siege>()) {
            s->death_material = _tex_body;
        }
    }
    if (engine::MeshRenderer* r = roof.get()) {
        if (_roof != 0 && _tex_roof) {
            r->set_shared_material(_tex_roof);
        }
        r->set_enabled(_roof != 0);
    }
}

void sc_tower::SetTowerMaterialPaths(int _roof, std::string _tex_body, std::string _tex_roof) {
    SetTowerMaterial(_roof, scenery::LoadMaterial(_tex_body), _roof != 0 ? scenery::LoadMaterial(_tex_roof) : nullptr);
}
