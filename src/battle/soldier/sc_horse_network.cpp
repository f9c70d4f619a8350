/*
 * Carries one horse's state between devices as a single record whose fields are written and read
 * in the same fixed order. Creation caches handles to the horse and its body and, inside a room,
 * makes this component the one its view observes. On a copy, a record is read whole into locals,
 * checked, and only then stored; the frame update moves the copy toward the stored targets. A
 * rejected record changes nothing, so the horse keeps following the last accepted one.
 */
#include "battle/soldier/sc_horse_network.h"

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/stream_follow.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/net.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_horse_network);

namespace {

using engine::Vec3;

// Accepted team numbers run from -1 to kTeams - 1, that is -1, 0, 1 and 2.
constexpr int kTeams = 3;
constexpr float kMaxClipSpeed = 100;

}  // namespace

void sc_horse_network::on_create() {
    script_horse = engine::handle_of(get_component<sc_horse>());
    rigid_body = engine::handle_of(get_component<engine::Rigidbody>());
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // A client that is connected but not in a room is treated like an offline one.
    if (!net.connected() || !net.in_room()) {
        if (engine::NetView* view = get_component<engine::NetView>()) {
            engine().destroy(view);
        }
        engine().destroy(this);
        return;
    }
    if (engine::NetView* view = get_component<engine::NetView>()) {
        view->observed = engine::handle_of(static_cast<engine::Component*>(this));
    }
}

void sc_horse_network::on_update() {
    sc_horse* h = script_horse.get();
    const engine::NetView* view = get_component<engine::NetView>();
    // The owner's horse is the source of the stream, so only copies are moved here, and not before
    // a record has come.
    if (!h || !view || view->is_mine() || !received_) {
        return;
    }
    const float dt = engine().time().delta_time;
    // The clamp keeps a long frame from turning past the target.
    const float k = engine::clamp01(stream_follow::kBlend * dt);
    if (!stream_follow::FollowFrame(transform(), rigid_body.get(), h->velocity, velocity, h->death, correctPlayerPos,
                                    correctPlayerRot, dt)) {
        return;
    }
    engine::GameObject* model = h->body.get();
    // Zero is also what the writer sends when it has no model, so it means there is no banking to
    // apply.
    if (model && body_rotation != Vec3(0)) {
        engine::Transform& bt = model->transform();
        bt.set_local_rotation(engine::slerp(bt.local_rotation(), engine::euler(body_rotation), k));
    }
}

void sc_horse_network::on_stream(engine::StateStream& s) {
    sc_horse* h = script_horse.get();
    if (!h) {
        return;
    }
    if (s.is_writing()) {
        const engine::GameObject* model = h->body.get();
        // The order and types must match the reads below; a new field has to be added at the same
        // place on both sides.
        s.send_next(transform().position());
        s.send_next(transform().euler_angles());
        s.send_next(h->velocity);
        s.send_next(model ? model->transform().local_euler_angles() : Vec3(0));
        for (int v : {h->horse, h->health, h->health_max, h->team, h->team_spawn, h->man_id}) {
            s.send_next(v);
        }
        s.send_next(h->anim_speed);
        s.send_next(static_cast<int>(h->anim_network));
        return;
    }
    const Vec3 position = s.receive_next<Vec3>();
    const Vec3 euler = s.receive_next<Vec3>();
    const Vec3 moving = s.receive_next<Vec3>();
    const Vec3 banking = s.receive_next<Vec3>();
    const int horse = s.receive_next<int>();
    const int health = s.receive_next<int>();
    const int health_max = s.receive_next<int>();
    const int team = s.receive_next<int>();
    const int team_spawn = s.receive_next<int>();
    const int man_id = s.receive_next<int>();
    const float anim_speed = s.receive_next<float>();
    const int anim = s.receive_next<int>();

    const engine::NetView* view = get_component<engine::NetView>();
    const auto drop = [&](const std::string& why) {
        stream_follow::Dropped(
            "sc_horse_network: record of view " + std::to_string(view ? view->id() : 0) + " dropped: " + why,
            dropped_logged_);
    };
    // Tested once after all the reads, before a value is used.
    if (s.failed()) {
        drop("short or mistyped");
        return;
    }
    if (!stream_follow::Finite(position) || !stream_follow::Finite(euler) || !stream_follow::Finite(moving) ||
        !stream_follow::Finite(banking) || !stream_follow::Finite(anim_speed)) {
        drop("a value that is not a number");
        return;
    }
    const sc_game* game = h->script_game.get();
    const sc_info* info = game ? game->script_info.get() : nullptr;
    // The sign is tested before the cast, which would turn -1 into a huge index. Without the
    // catalogue only the lower bound holds.
    const bool horse_ok = horse >= 0 && (!info || static_cast<std::size_t>(horse) < info->objects.size());
    // -1 is accepted as a spawn side; the upper bound needs the game's list.
    const bool spawn_ok =
        team_spawn >= -1 && (!game || team_spawn < static_cast<int>(game->team_controll.size()));
    const bool anim_ok = anim >= 0 && anim < kAnimAnimalCount && std::abs(anim_speed) <= kMaxClipSpeed;
    if (!horse_ok || health_max < 0 || team < -1 || team >= kTeams || !spawn_ok || man_id < 0 || !anim_ok) {
        drop("horse " + std::to_string(horse) + ", health " + std::to_string(health_max) + ", team " +
             std::to_string(team) + "/" + std::to_string(team_spawn) + ", rider " + std::to_string(man_id) +
             ", clip " + std::to_string(anim));
        return;
    }
    correctPlayerPos = position;
    correctPlayerRot = euler;
    velocity = moving;
    body_rotation = banking;
    h->horse = horse;
    h->health = health;
    h->health_max = health_max;
    if (team != h->team) {
        h->SetTeam(team);  // the layer follows the team
    }
    h->team_spawn = team_spawn;
    h->man_id = man_id;
    h->anim_speed = anim_speed;
    h->anim_network = static_cast<EnumAnimAnimal>(anim);
    // Set last, so on_update starts correcting only when all the targets are filled.
    received_ = true;
}
