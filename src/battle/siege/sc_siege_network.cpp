// The engine's remote calls: what the other players' copies replay of the owner's
// cycle, the visual-only stone, and the hand-over of the view to a new driver.
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/stream_follow.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"

using engine::Vec3;

using stream_follow::Finite;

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
