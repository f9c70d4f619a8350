// The castle gate: hits scaled by chance push its leaves, a torn-off leaf costs its
// share, and at the end every leaf breaks, the gateway opens and the attackers storm.
#include "battle/siege/sc_gate.h"

#include <algorithm>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/unit_sound.h"
#include "battle/soldier/damage_share.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "widgets/gui_battle_hud.h"

// Keeps the gate's health and turns its loss into broken leaves and an open gateway. Starting up
// either takes the gate out of play or enters it in the game's unit list. Hits and torn hinges
// both go through Damage, which ends in Death once health is gone. In an online battle the stream
// carries only the health, and a copy that receives zero runs Death itself.
ENGINE_COMPONENT(sc_gate);
ENGINE_COMPONENT(sc_gate_network);

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kIconHit = 20;
constexpr int kIconFall = 21;

}  // namespace

sc_fight* sc_gate::Fight() {
    // Most battle scenes have no campaign-battle manager: look for one once.
    if (!script_fight && !fight_looked_) {
        // Set before the search, so a failed lookup is not repeated on later calls. The search by
        // name also serves Open when on_start calls it before script_game has been looked up.
        fight_looked_ = true;
        const sc_game* game = script_game.get();
        if (game && game->scrip_fight) {
            script_fight = game->scrip_fight;
        } else if (GameObject* o = engine().find("Fight").get()) {
            script_fight = engine::handle_of(o->get_component<sc_fight>());
        }
    }
    return script_fight.get();
}

// Unlike Death, this reports no destroyed engine and only hides the object instead of destroying
// it.
void sc_gate::Open() {
    if (engine::NavObstacle* stop = stop_object.get()) {
        stop->set_enabled(false);
    }
    if (sc_fight* fight = Fight()) {
        fight->can_attack = true;
    }
    object().set_active(false);
}

void sc_gate::on_start() {
    if (checked_) {
        return;
    }
    checked_ = true;
    if (health_max <= 0 || gate.empty()) {
        // A castle of gate level 0 has no gate to break: the gateway stands open, or
        // the attackers would wait before the wall for ever.
        engine::log("sc_gate: the gate \"" + object().name() + "\" has " +
                    (health_max <= 0 ? "no health" : "no leaves") + "; the gateway stands open");
        // From here on_update and Damage return at once, so a gate out of play can neither lose
        // leaves nor fall.
        skipped_ = true;
        Open();
        return;
    }
    if (!script_game) {
        // A gate placed from its template knows no scene objects: "Game" sleeps until
        // the builder wakes it, so inactive counts too.
        if (GameObject* o = engine().find_any("Game").get()) {
            script_game = engine::handle_of(o->get_component<sc_game>());
        }
    }
    if (sc_game* game = script_game.get(); game && !registered_) {
        // Death takes this entry out again; registered_ keeps the gate from being listed twice.
        game->unit.push_back(engine::handle_of(static_cast<sc_unit*>(this)));
        registered_ = true;
    }
}

void sc_gate::on_update() {
    if (skipped_) {
        return;
    }
    const sc_game* game = script_game.get();
    if (GameObject* bar = health_parent.get()) {
        const sc_camera2* cam = game ? game->script_camera.get() : nullptr;
        if (const GameObject* c = cam ? cam->camera_main_transform.get() : nullptr) {
            bar->transform().set_rotation(c->transform().rotation());
        }
    }
    if (GameObject* bar = health_mesh.get()) {
        const Vec3 s = bar->transform().local_scale();
        // Health 300 of 1200 gives an x scale of 0.25; the other two axes keep their size.
        const float f = health_max > 0 ? static_cast<float>(health) / static_cast<float>(health_max) : 0.0f;
        bar->transform().set_local_scale({std::max(0.0f, f), s.y, s.z});
    }
    // A leaf the physics tore off its hinge breaks and costs its share; without a
    // killer no popup shows.
    const int share = health_max / static_cast<int>(std::max<std::size_t>(gate.size(), 1));
    // Damage can end in Death, which breaks the remaining leaves, so the loop stops there.
    for (std::size_t i = 0; i < gate.size() && !death; ++i) {
        if (!gate[i].crash && !gate[i].joint) {
            // Breaking comes first because it sets the crash flag; otherwise a fatal Damage would
            // break this leaf a second time.
            CrashGate(gate[i]);
            Damage(static_cast<float>(share), Vec3(0), 0, nullptr);
        }
    }
}

void sc_gate::Damage(float _damage, Vec3 _force, int, sc_man* _killer) {
    if (death || skipped_) {
        return;
    }
    const float rolled = engine().random().range(_damage, 1.5f * _damage);
    // The clamp comes before the cast because a float outside the range of int has no defined
    // conversion.
    const int dealt = static_cast<int>(std::clamp(rolled, -1e9f, 1e9f));
    // A negative roll counts as zero, so a hit cannot heal the gate.
    health -= std::max(dealt, 0);
    const Vec3 at = transform().position();
    for (ClassGate& leaf : gate) {
        if (engine::Rigidbody* rb = leaf.rigid_body.get()) {
            // The push acts at the gate's own position rather than the leaf's centre of mass, so
            // it can swing the leaf as well as shove it.
            rb->add_force_at_position(_force, at);
        }
        if (health <= 0 && !leaf.crash) {
            CrashGate(leaf);
        }
    }
    int icon = kIconHit;
    if (health <= 0) {
        // The loop above has already broken the leaves, so Death finds none left and plays no
        // second crash.
        Death();
        icon = kIconFall;
    } else {
        PlayOne(sound_damage);
    }
    if (_killer && _killer->player) {
        const sc_game* game = script_game.get();
        const sc_input* input = game ? game->script_input.get() : nullptr;
        if (gui_damage* popup = input ? input->damage_enemy.get() : nullptr) {
            popup->AddElement(icon, battle::DamageShare(health_max, static_cast<float>(dealt)));
        }
    }
}

void sc_gate::CrashGate(ClassGate& _gate) {
    if (GameObject* whole = _gate.gate.get()) {
        whole->set_active(false);
    }
    if (GameObject* broken = _gate.gate_damage.get()) {
        broken->set_active(true);
        // The debris is detached because its pieces last 5 to 10 s, while a fallen gate is
        // destroyed after 5 s and would take its children along.
        broken->set_parent(nullptr, true);
        const std::vector<GameObject*> pieces = broken->children();
        for (GameObject* piece : pieces) {
            engine().destroy(piece, engine().random().range(5.0f, 10.0f));
        }
    }
    _gate.crash = true;
    PlayOne(sound_crash);
}

void sc_gate::Death() {
    // Both Damage and the network stream lead here; the guard keeps the fall from being counted
    // twice.
    if (death) {
        return;
    }
    health = 0;
    death = true;
    for (ClassGate& leaf : gate) {
        if (!leaf.crash) {
            CrashGate(leaf);  // a copy that falls through the stream breaks its leaves here
        }
    }
    if (engine::NavObstacle* stop = stop_object.get()) {
        stop->set_enabled(false);
    }
    if (engine::Collider* c = collision.get()) {
        c->set_enabled(false);
    }
    if (GameObject* bar = health_parent.get()) {
        bar->set_active(false);
    }
    sc_fight* fight = Fight();
    if (fight) {
        fight->can_attack = true;
    }
    if (sc_game* game = script_game.get()) {
        game->AddSiegeDestroy(0, fight ? fight->tactic_team : team);
        // Done now rather than at the delayed destroy, so the list does not offer a fallen gate
        // for another 5 s. Handles that have gone empty are dropped in the same pass.
        std::erase_if(game->unit, [this](const engine::Handle<sc_unit>& h) { return !h || h.get() == this; });
    }
    engine().destroy(&object(), kRemoveAfter);
}

void sc_gate::PlaySound(const std::string& _sound, float _volume, bool _loop) {
    siege_sound::Play(audio_source.get(), _sound, _volume, _loop);
}

void sc_gate::StopSound() { siege_sound::Stop(audio_source.get()); }

void sc_gate::PlayOne(const ClassAudioClip& set) {
    const std::string clip = soldier_sounds::Pick(engine().random(), &set);
    // An empty pick means there is no clip to play, so the gate stays silent.
    if (!clip.empty()) {
        PlaySound(clip, set.volume, false);
    }
}

// ---- sc_gate_network ----

void sc_gate_network::on_create() {
    if (!script_gate) {
        script_gate = engine::handle_of(get_component<sc_gate>());
    }
    const engine::NetClient& net = engine().service<engine::NetClient>();
    if (!net.connected() || !net.in_room()) {
        if (engine::NetView* view = get_component<engine::NetView>()) {
            engine().destroy(view);
        }
        engine().destroy(this);
        return;
    }
    if (engine::NetView* view = get_component<engine::NetView>()) {
        // The view streams the component it observes, so this link is what brings on_stream its
        // calls.
        view->observed = engine::handle_of(static_cast<engine::Component*>(this));
    }
}

void sc_gate_network::on_stream(engine::StateStream& s) {
    sc_gate* g = script_gate.get();
    if (!g) {
        return;
    }
    if (s.is_writing()) {
        // The record is a single int; the reading side below must match it in type and order.
        s.send_next(g->health);
        return;
    }
    const int health = s.receive_next<int>();
    // Tested before the value is used, so a bad record leaves the gate's health as it was.
    if (s.failed()) {
        engine::log_once("sc_gate_network: a short or mistyped record is dropped");
        return;
    }
    if (g->death) {
        return;
    }
    if (health > g->health_max) {
        engine::log_once("sc_gate_network: a health above the gate's maximum is clamped");
    }
    // With a maximum of 1000, a received 1200 becomes 1000; a value below zero passes through and
    // Death sets it to 0.
    g->health = std::min(health, g->health_max);
    if (g->health <= 0) {
        g->Death();  // the copy falls with its owner: leaves, obstacle and collider go
    }
}
