// The engine's state stream and its copies' following, the copies' seated soldiers,
// the engine's remote calls: what the other players' copies replay of the owner's
// cycle, the visual-only stone, and the hand-over of the view to a new driver.
#include "battle/siege/sc_siege_network.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/stream_follow.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"

// Keeps the copies of a siege engine in step with the one its owner simulates. Two channels do
// this: on_stream carries the steady state as a record read back in the order it was written, and
// the remote calls replay moments such as a shot or a finished load. A copy stores the streamed
// pose as a target and on_update glides toward it, while the crew's view ids wait in the places
// until FindManID matches them to soldiers. SetOwner and SetOwnerNet are the request and the
// answer by which ownership moves to the driving player.
ENGINE_COMPONENT(sc_siege_network);

using engine::Vec3;

using stream_follow::Finite;

// Replays clip and sound only. The flying stone arrives by its own call, CreateProjectileNet, so
// the two moments can lie apart as they do at the owner.
void sc_siege::FireNet() {
    if (anim_component) {
        PlayAnim(EnumAnim::fire, anim_fire_speed);
    }
    PlayOne(sound_fire);
}

void sc_siege::LoadNet() {
    if (anim_component) {
        PlayAnim(EnumAnim::load, anim_load_speed);
    }
    PlayOne(sound_load);
}

void sc_siege::LoadSoundNet() { PlayOne(sound_load); }

void sc_siege::LoadedNet() {
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(true);
    }
}

void sc_siege::CreateProjectileNet(int _projectile, Vec3 _pos, Vec3 _rot, Vec3 _push, Vec3 _spin) {
    // The resting stone is hidden before the arguments are checked, so even a refused shot leaves
    // the engine looking empty until LoadedNet shows the stone again.
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(false);
    }
    const bool stone = _projectile == static_cast<int>(EnumProjectile::stone) ||
                       _projectile == static_cast<int>(EnumProjectile::fire_stone);
    if (!stone || !Finite(_pos) || !Finite(_rot) || !Finite(_push) || !Finite(_spin)) {
        engine::log_once("sc_siege.CreateProjectileNet: a shot of kind " + std::to_string(_projectile) +
                         " or with a non-finite value shows nothing");
        return;
    }
    if (sc_game* game = script_game.get()) {
        game->CreateProjectileFake(_projectile, _pos, _rot, _push, _spin, this);
    }
}

void sc_siege::SetOwner() {
    if (!controlled) {
        return;
    }
    // Targets picked under the former driver are dropped at once, even when no request follows
    // because there is no room or this player already owns the view.
    enemy = {};
    enemy_man = {};
    enemy_siege = {};
    current_target_type = EnumTarget::none;
    engine::NetView* view = net_view.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    if (view && net.in_room() && view->owner() != net.local_actor()) {
        view->rpc("SetOwnerNet", engine::NetTarget::Owner, {net.local_actor()});
    }
}

// Answers at the present owner: a machine that does not own the view returns early, and so does a
// request from a player the room does not know.
void sc_siege::SetOwnerNet(int _player) {
    engine::NetView* view = net_view.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // The server's stamp names the asker; the argument only stands in for a direct call.
    const int asker = net.sender() != 0 ? net.sender() : _player;
    if (!controlled || !view || !view->is_mine() || !net.player(asker)) {
        return;
    }
    // Only the player whose soldier sits in the driver's place takes the engine.
    if (controll_place < 0 || static_cast<std::size_t>(controll_place) >= place.size()) {
        return;
    }
    const ClassPlace& seat = place[static_cast<std::size_t>(controll_place)];
    // The seat's view id is tried first and the soldier's own handle second. If neither yields a
    // view, driver stays null and the request is refused.
    const engine::NetView* driver = net.find_view(seat.man_id);
    if (!driver) {
        if (const sc_man* man = seat.man.get()) {
            driver = man->net_view.get();
        }
    }
    if (!driver || driver->owner() != asker) {
        engine::log_once("sc_siege.SetOwnerNet: a player whose soldier does not drive the engine asked for it");
        return;
    }
    view->transfer_ownership(asker);
}

// ---- the copies' seated soldiers ----

void sc_siege::FindManID() {
    const sc_game* game = script_game.get();
    if (!game || game->man.empty()) {
        return;
    }
    for (std::size_t i = 0; i < place.size(); ++i) {
        ClassPlace& p = place[i];
        // An id of 0 means an empty seat, so the handles that still point at a soldier are
        // cleared. This case does not end the loop, unlike a successful seating.
        if (p.man && p.man_id == 0) {
            p.man = {};
            p.busy_man = {};
        } else if (!p.man && p.man_id != 0) {
            for (const engine::Handle<sc_man>& h : game->man) {
                sc_man* m = h.get();
                const engine::NetView* v = m ? m->net_view.get() : nullptr;
                if (v && v->id() == p.man_id) {
                    p.man = h;
                    p.busy_man = h;
                    m->script_siege = engine::handle_of(this);
                    m->siege_place = static_cast<int>(i);
                    return;  // one place a frame
                }
            }
        }
    }
}

// ---- sc_siege_network ----

void sc_siege_network::on_create() {
    script_siege = engine::handle_of(get_component<sc_siege>());
    rigid_body = engine::handle_of(get_component<engine::Rigidbody>());
    const engine::NetClient& net = engine().service<engine::NetClient>();
    engine::NetView* view = get_component<engine::NetView>();
    if (!net.connected() || !net.in_room()) {
        if (view) {
            engine().destroy(view);
        }
        engine().destroy(this);
        return;
    }
    // Until the first record the copy stays where it was made.
    correctPlayerPos = transform().position();
    if (view) {
        // Being the observed component is what brings the view's records to on_stream.
        view->observed = engine::handle_of(static_cast<engine::Component*>(this));
        if (sc_siege* s = script_siege.get()) {
            s->net_view = engine::handle_of(view);
        }
    }
}

void sc_siege_network::on_update() {
    sc_siege* s = script_siege.get();
    const engine::NetView* view = get_component<engine::NetView>();
    // The owner moves its engine itself; following the stored target there would pull it back to
    // old values.
    if (!s || !view || view->is_mine()) {
        return;
    }
    const float dt = engine().time().delta_time;
    // Clamped so that a long frame lands on the target instead of beyond it: a product of 1.4
    // counts as 1.
    const float k = engine::clamp01(stream_follow::kBlend * dt);
    if (!stream_follow::FollowFrame(transform(), rigid_body.get(), s->velocity, velocity, s->death, correctPlayerPos,
                                    correctPlayerRot, dt)) {
        return;
    }
    // Blended as rotations, not as three numbers, because angles on either side of a full turn are
    // far apart as numbers but close as directions.
    s->turret_angle = engine::to_euler(engine::slerp(engine::euler(s->turret_angle), engine::euler(turret_angle), k));
}

// The flag covers all kinds of bad value together: after a bad clip number, a later bad health is
// handled without a line.
void sc_siege_network::Bad(const std::string& what) {
    if (bad_logged_) {
        return;
    }
    bad_logged_ = true;
    const engine::NetView* view = get_component<engine::NetView>();
    engine::log("sc_siege_network: engine view " + std::to_string(view ? view->id() : 0) + " streams " + what +
                "; such values are ignored or clamped");
}

void sc_siege_network::on_stream(engine::StateStream& st) {
    sc_siege* s = script_siege.get();
    if (!s) {
        return;
    }
    // The order and types here must match the reads below one for one. The loop sends five
    // integers: clip, team list, defence slot, health and driver's place.
    if (st.is_writing()) {
        st.send_next(transform().position());
        st.send_next(transform().euler_angles());
        st.send_next(s->velocity);
        for (int v : {static_cast<int>(s->network_anim), s->team_spawn, s->spawn_defence_index, s->health,
                      s->controll_place}) {
            st.send_next(v);
        }
        st.send_next(s->anim_speed);
        st.send_next(s->turret_angle);
        st.send_next(s->full);
        st.send_next(s->full_busy);
        // No count is sent with the ids, so both sides need the same number of places or the reads
        // run out of step.
        for (const sc_siege::ClassPlace& p : s->place) {
            st.send_next(p.man_id);
        }
        return;
    }
    const Vec3 position = st.receive_next<Vec3>();
    const Vec3 euler = st.receive_next<Vec3>();
    const Vec3 moving = st.receive_next<Vec3>();
    const int anim = st.receive_next<int>();
    const int team_spawn = st.receive_next<int>();
    const int defence_index = st.receive_next<int>();
    const int health = st.receive_next<int>();
    const int controll_place = st.receive_next<int>();
    const float anim_speed = st.receive_next<float>();
    const Vec3 turret = st.receive_next<Vec3>();
    const bool full = st.receive_next<bool>();
    const bool full_busy = st.receive_next<bool>();
    // Everything is read into locals first, so a record that turns out short or non-finite changes
    // nothing on the engine.
    std::vector<int> ids(s->place.size());
    for (int& id : ids) {
        id = st.receive_next<int>();
    }
    const engine::NetView* view = get_component<engine::NetView>();
    const auto drop = [&](const std::string& why) {
        stream_follow::Dropped(
            "sc_siege_network: record of view " + std::to_string(view ? view->id() : 0) + " dropped: " + why,
            dropped_logged_);
    };
    if (st.failed()) {
        drop("short or mistyped");
        return;
    }
    // A NaN let into the follow target would spread into each later blend of the transform.
    if (!Finite(position) || !Finite(euler) || !Finite(moving) || !Finite(turret) || !Finite(anim_speed)) {
        drop("a value that is not a number");
        return;
    }
    correctPlayerPos = position;
    correctPlayerRot = euler;
    velocity = moving;
    turret_angle = turret;
    // From here on a bad field is skipped alone: it keeps its previous value while the rest of the
    // record still applies.
    if (anim >= static_cast<int>(sc_siege::EnumAnim::none) && anim <= static_cast<int>(sc_siege::EnumAnim::death)) {
        s->network_anim = static_cast<sc_siege::EnumAnim>(anim);
    } else {
        Bad("clip " + std::to_string(anim));
    }
    const sc_game* game = s->script_game.get();
    // -1 is accepted as "no list". With 2 teams the values -1, 0 and 1 pass; without a game the
    // count is 0 and only -1 does.
    const int teams = game ? static_cast<int>(game->team_controll.size()) : 0;
    if (team_spawn >= -1 && team_spawn < teams) {
        s->team_spawn = team_spawn;
    } else {
        Bad("engine list " + std::to_string(team_spawn));
    }
    const int slots = game ? static_cast<int>(game->game_setting.siege_defence.size()) : 0;
    if (defence_index >= -1 && defence_index < slots) {
        s->spawn_defence_index = defence_index;
    } else {
        Bad("castle defence slot " + std::to_string(defence_index));
    }
    if (health > s->health_max) {
        Bad("health " + std::to_string(health) + " above " + std::to_string(s->health_max));
    }
    // Only the top is capped. Zero and negative health pass through, so a destroyed engine is seen
    // as such by the copies.
    s->health = std::min(health, s->health_max);
    // The limit is at least 1, so place 0 is accepted even for an engine without places;
    // SetOwnerNet therefore tests the index again before using it.
    if (controll_place >= 0 && static_cast<std::size_t>(controll_place) < std::max<std::size_t>(s->place.size(), 1)) {
        s->controll_place = controll_place;
    } else {
        Bad("driver's place " + std::to_string(controll_place));
    }
    s->anim_speed = anim_speed;
    s->full = full;
    s->full_busy = full_busy;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Zero is stored too, since it is how a seat is reported empty.
        if (ids[i] >= 0) {
            s->place[i].man_id = ids[i];
        } else {
            Bad("crewman view " + std::to_string(ids[i]));
        }
    }
}
