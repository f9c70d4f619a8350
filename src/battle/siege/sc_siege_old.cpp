// The simple destructible's hits, death with its debris burst, and health bar.
#include "battle/siege/sc_siege_old.h"

#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/older/sc_tower_old.h"
#include "battle/siege/siege_fight.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/render.h"

// Takes hits until its health runs out, then leaves debris in its place and goes. Damage() calls
// Death() at zero health, and Death() ends in Dellete(), which either destroys the object or only
// switches it off. Until then on_gui() draws a bar above it from the same health value that
// Damage() lowers.
ENGINE_COMPONENT(sc_siege_old);

using engine::Vec3;

void sc_siege_old::on_start() {
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    // The side it fights; a side of no battle (-1, or a third room team) has none.
    team_enemy = team == 0 ? 1 : (team == 1 ? 0 : -1);
    // Overwrites whatever health the scene gave. With health_max 0 the object starts out beyond
    // damage, as Damage() returns at once.
    health = health_max;
    if (engine::GameObject* p = plot.get()) {
        const sc_fight* fight = siege_fight::Find(engine(), game, script_fight_, fight_looked_);
        if (fight && fight->water_fight) {
            p->set_active(true);
        }
    }
}

void sc_siege_old::Damage(float _damage) {
    if (health <= 0 || !enabled()) {
        return;
    }
    // A hit of 10 takes between 10 and 15. The cast below drops the fraction, so 12.8 costs 12 and
    // a roll under 1 costs nothing.
    const float hit = engine().random().range(_damage, 1.5f * _damage);
    health -= static_cast<int>(hit);
    if (health <= 0) {
        health = 0;
        Death();
    }
}

void sc_siege_old::Death() {
    if (death || !enabled()) {
        return;
    }
    // Set before anything is spawned, so a second call cannot leave a second wreck.
    death = true;
    engine::Engine& e = engine();
    engine::Random& random = e.random();
    const engine::Transform& at = body ? body->transform() : transform();
    engine::GameObject* debris = siege_fight::MakeWreck(e, death_ob, at, "sc_siege_old");
    // Without a wreck the sound and the burst are skipped, but the object still goes at the end.
    if (debris) {
        const std::string clip = soldier_sounds::Pick(random, &sound_death);
        engine::AudioSource* source = debris->get_component<engine::AudioSource>();
        if (source && !clip.empty()) {
            source->set_enabled(true);
            source->clip = clip;
            source->volume = sound_death.volume;
            source->loop = false;
            source->play();
        }
        // With death_anim set the pieces are left alone and the wreck goes as a whole after 5 s.
        if (!death_anim) {
            const Vec3 axis = at.position();
            // The debris of an older castle tower is built of the tower's own stone.
            const sc_tower_old* tower = get_component<sc_tower_old>();
            const engine::MaterialRef stone = tower ? tower->BodyMaterial() : nullptr;
            for (engine::GameObject* piece : debris->children()) {
                if (stone) {
                    for (engine::Renderer* r : piece->get_components_in_children<engine::Renderer>(true)) {
                        r->set_shared_material(stone);
                    }
                }
                if (death_force) {
                    if (engine::Rigidbody* rb = piece->get_component<engine::Rigidbody>()) {
                        const Vec3 p = piece->transform().position();
                        // The axis point takes the piece's own height, so the push is purely
                        // horizontal: a piece at (3, 4, 0) around an axis at the origin flies
                        // along (1, 0, 0).
                        const Vec3 out = engine::normalized(p - Vec3(axis.x, p.y, axis.z));
                        rb->add_force(out * static_cast<float>(random.range(5000, 30000)));
                        const float x = static_cast<float>(random.range(-50, 50));
                        const float y = static_cast<float>(random.range(-50, 50));
                        const float z = static_cast<float>(random.range(-50, 50));
                        rb->add_torque({x, y, z});
                    }
                }
                // Each piece gets its own delay, so the rubble thins out gradually before the root
                // goes at 5 s.
                e.destroy(piece, random.range(3.0f, 5.0f));
            }
        }
        e.destroy(debris, 5);
    }
    // Has to come last, because `at` and the tower belong to the object that is removed here.
    Dellete();
}

void sc_siege_old::Dellete() {
    if (de_activate) {
        DeActivate();
    } else {
        engine().destroy(&object());
    }
}

void sc_siege_old::DeActivate() { object().set_active(false); }

void sc_siege_old::on_gui() {
    // The health_max test also protects the division that sizes the fill.
    if (!draw_health || health <= 0 || health_max <= 0) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main(engine());
    const sc_game* game = script_game.get();
    // Two textures are needed: the first is the bar's background, the second its fill.
    if (!camera || !game || game->textures.size() < 2) {
        return;
    }
    const Vec3 anchor = (target_point ? target_point->transform().position() : transform().position()) + Vec3(0, 2, 0);
    const Vec3 p = camera->world_to_screen_point(anchor);
    if (p.z < 0) {
        return;  // behind the camera
    }
    const int sw = engine::screen_width();
    const int sh = engine::screen_height();
    // The bar scales with the screen: at 1920x1080 it is 3000 / 40 = 75 wide and, by integer
    // division, 7 high.
    const int w = (sw + sh) / 40;
    const float left = p.x - static_cast<float>(w / 2);
    // Screen points count y from the bottom and the GUI from the top, hence the flip.
    const float top = static_cast<float>(sh) - p.y - static_cast<float>(w / 5);
    const float height = static_cast<float>(w / 10);
    engine::Gui& gui = engine().service<engine::Gui>();
    // The GUI is a shared service, so its colour and depth are saved here and put back at the end.
    const engine::Color before = gui.color();
    const int depth = gui.depth();
    gui.set_depth(1000);
    gui.set_color(engine::Color::white());
    gui.draw_texture({left, top, static_cast<float>(w), height}, game->textures[0]);
    gui.set_color(team == 1 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
    // Width 75 with 50 of 200 health left gives 18.75. The casts keep the division from being an
    // integer one.
    const float fill = static_cast<float>(w) / static_cast<float>(health_max) * static_cast<float>(health);
    gui.draw_texture({left, top, fill, height}, game->textures[1]);
    gui.set_color(before);
    gui.set_depth(depth);
}
