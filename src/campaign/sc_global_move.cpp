// The map movement of a campaign army: straight-line steps toward a point or a map
// object with one downward ground probe each, coarse steps far from the camera,
// the speed rules, arrival into an encounter, orders, following and the icons.
#include "campaign/sc_global_move.h"

#include <cmath>
#include <limits>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_anim.h"
#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"

// Each frame that is not paused recomputes the army's speed, and while it marches a step turns it
// to its aim, advances it, tests for arrival and drops it onto the ground. Orders work through
// shared state: Go fills target, script_target, target_position and move, the later steps read
// them, and Stop ends the march and lets doing decide what follows. The camp flag and the water
// probe choose which of the three models under body shows. The waypoint functions feed
// point_position, which outranks the ordinary target while have_point is set.
ENGINE_COMPONENT(sc_global_move);

// These names can be called through a string. TargetFriend passes one of them to invoke, so
// renaming an entry means changing that call too.
void sc_global_move::methods(engine::Methods<sc_global_move>& m) {
    m.add("Stop", &sc_global_move::Stop);
    m.add("SiegeFalse", &sc_global_move::SiegeFalse);
    m.add("TargetFriendFalse", &sc_global_move::TargetFriendFalse);
    m.add("UpdateIcon", &sc_global_move::UpdateIcon);
    m.add("CreateDefaultIcon", &sc_global_move::CreateDefaultIcon);
    m.add("HideIcon", &sc_global_move::HideIcon);
    m.add("OutCamera", &sc_global_move::OutCamera);
    m.add("RandomNearPosition", &sc_global_move::RandomNearPosition);
}

namespace {

constexpr float kGroundSettled = 0.001f;  // a ground hit this close to an army is where it stands

constexpr int kHelpFleetTooSmall = 13;  // gwn_help: the fleet cannot carry the army

using map_lookups::At;
using map_lookups::InRange;

// Leaves out y, since an army's height comes from the ground below it and says nothing about
// heading or closeness on the map.
float Horizontal(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---- links ----

sc_global_game* sc_global_move::Game() {
    return engine::Linked(engine(), script_game, "GlobalGame");
}

// Tries the army's own unit, then the controller, then the scene object named Info, so the data
// can be found before either link is set. Callers have to handle null.
sc_info* sc_global_move::Info() {
    if (sc_global_unit* u = script_unit.get()) {
        if (sc_info* i = u->script_info.get()) {
            return i;
        }
    }
    if (sc_global_game* g = Game()) {
        if (sc_info* i = g->script_info.get()) {
            return i;
        }
    }
    engine::GameObject* o = engine().find("Info").get();
    return o ? o->get_component<sc_info>() : nullptr;
}

bool sc_global_move::Paused() {
    const sc_global_game* game = Game();
    return game && game->pause;
}

float sc_global_move::FrameTime() {
    return engine().time().delta_time;
}

// The ray starts 500 above the given point and is 1000 long, so ground up to 500 below is still
// found. On a miss neither _hit nor _water is written.
bool sc_global_move::GroundProbe(engine::Vec3 _position, engine::Vec3& _hit, bool& _water) {
    engine::QueryOptions options;
    const sc_global_game* game = Game();
    options.mask =
        game ? static_cast<engine::LayerMask>(game->lm_global_unit) : engine::kDefaultRaycastLayers;
    options.exclude_tree = &object();  // never the army's own icon or tap collider
    const auto hit =
        engine().service<engine::PhysicsWorld>().raycast(_position + engine::Vec3{0, kGroundProbeHeight, 0},
                                                         engine::Vec3{0, -1, 0}, kGroundProbeLength, options);
    if (!hit) {
        return false;
    }
    _hit = hit->point;
    // Rays cast from different heights meet the same ground a few hundredths of a
    // millimetre apart; an army that close stands on it already and keeps its height,
    // so that standing still (or a save and a load) does not move it.
    if (std::abs(_hit.y - _position.y) < kGroundSettled) {
        _hit.y = _position.y;
    }
    _water = hit->tag == "global_water";
    return true;
}

// ---- life ----

void sc_global_move::on_start() {
    Game();
    if (!script_unit) {
        script_unit = engine::handle_of(object().get_component<sc_global_unit>());
    }
    if (!script_bot) {
        script_bot = engine::handle_of(object().get_component<sc_global_bot>());
    }
    // The models have to exist before Move, because ActivateIcon skips empty handles and a switch
    // made too early would show nothing.
    CreateDefaultIcon();
    out_camera = false;
    timer_temp = 0;
    // Speed is still 0: the army only faces its aim, takes the ground and its icon.
    Move(FrameTime());
    engine::Random& r = engine().random();
    dialog = {r.range(0, 5), r.range(0, 5), r.range(0, 5), r.range(0, 2)};
}

void sc_global_move::on_update() {
    if (Paused()) {
        return;
    }
    const float dt = FrameTime();
    UpdateSpeed();
    if (move) {
        timer += dt;
        // In camera range timer_temp is 0 and this passes on every frame; off camera it waits for
        // the interval drawn in OutCamera.
        if (timer >= timer_temp) {
            timer = 0;
            delta_time = out_camera ? timer_max : dt;
            Move(delta_time);
        }
    }
    // Stands outside the marching branch, so an army that has arrived and stopped sets off again
    // once its friend has moved away.
    if (target_friend) {
        target_timer += dt;
        if (target_timer >= kFriendCheckSeconds) {
            target_timer = 0;
            FollowFriend();
        }
    }
}

// ---- speed and stepping ----

void sc_global_move::UpdateSpeed() {
    sc_global_unit* self = script_unit.get();
    const ClassGlobalMapUnit* r = self ? self->global_unit() : nullptr;
    if (!r) {
        return;
    }
    const int u = r->unit_count;
    const int sk = r->scouting;
    // At sea the integer division makes speed fall in jumps: at speed 20 without scouting, 99 men
    // sail at 20, 100 at 10 and 250 at 20 / (2 + 1) = 6.67. Scouting 25 widens the bracket to 150,
    // so 250 men make 10.
    if (icon_index == EnumGlobalMove::Water) {
        // Whole hundreds only: a small crew sails at the full base speed.
        local_speed = speed / static_cast<float>(u / (2 * sk + 100) + 1);
        if (self->player) {
            if (const sc_info* info = Info()) {
                // overall_speed counts in tenths: 10 leaves the speed as it is, 15 adds half.
                local_speed *= info->overall_speed * 0.1f;
                // Twenty men above capacity give a divisor of 2 and halve the speed; forty cut it
                // to a third.
                if (u > info->overall_capacity) {
                    local_speed /= static_cast<float>(u - info->overall_capacity) * 0.05f + 1.0f;
                }
            }
        }
    } else {
        // On land the fraction is kept and a higher squad_speed means a slower army: 100 without
        // scouting gives 20 / 2 = 10, and with scouting 50 it gives 20 / 1.5 = 13.3.
        local_speed = speed / (r->squad_speed / static_cast<float>(2 * sk + 100) + 1.0f);
    }
    if (sc_global_anim* anim = script_anim.get()) {
        anim->speed = local_speed;
    }
}

void sc_global_move::Move(float _dt) {
    // A target that has gone into hiding is let go, but target_position still holds the place
    // recorded last, so the army marches on to that spot without an encounter.
    if (const sc_global_unit* t = script_target.get(); t && t->hide) {
        target = {};
        script_target = {};
    }
    engine::GameObject* goal = target.get();
    engine::Vec3 aim = target_position;
    // A waypoint wins over the object. An object's position is read again on each step, so a
    // moving target is chased and not just the place where it stood when the order was given.
    if (have_point) {
        aim = point_position;
    } else if (goal) {
        target_position = goal->transform().position();
        aim = target_position;
    }
    engine::Transform& t = object().transform();
    engine::Vec3 pos = t.position();
    const engine::Vec3 e = t.euler_angles();
    // With no horizontal distance atan2(0, 0) would give 0 and swing the army round to face +z, so
    // the heading is left alone. Passing x before z measures yaw from +z: an aim due +x gives 90
    // degrees.
    if (Horizontal(aim, pos) > 0) {
        const float yaw = std::atan2(aim.x - pos.x, aim.z - pos.z) * 180.0f / 3.14159265f;
        t.set_euler_angles({e.x, yaw, e.z});
    }
    const float step = local_speed * _dt;
    pos += t.forward() * step;
    t.set_position(pos);

    const ClassGlobalMapUnit* met = nullptr;
    if (sc_global_unit* s = script_target.get(); goal && s) {
        met = s->global_unit();
    }
    const float r = goal && met ? static_cast<float>(met->scale) : 0.0f;
    // The step is part of the reach so that a long step does not carry the army back and forth
    // over its aim: with step 10 and scale 5, anything nearer than 15 counts as reached. The
    // comparison is strict, so a zero step toward a plain point never arrives.
    if (engine::distance(pos, aim) < step + r) {
        if (have_point) {
            NextNMAPoint();
        } else if (goal) {
            // The march is closed before HitUnit, since a Stop after it would cancel an order
            // given during the encounter. Stop itself does not clear script_target, so the other
            // unit can still be read below.
            Stop();
            // Backs off by the object's scale along the line of march: coming along +x to an
            // object at x 100 with scale 5, the army ends at x 95.
            t.set_position(target_position - t.forward() * r);
            sc_global_unit* self = script_unit.get();
            sc_global_unit* other = script_target.get();
            if (self && other) {
                self->HitUnit(*other);
            }
        } else {
            t.set_position(aim);
            Stop();
        }
    }

    engine::Vec3 ground;
    bool water = false;
    // Follows the arrival branch so that the final position is snapped as well. The Camp icon
    // matches neither switch below and is kept; a miss leaves height and icon as they were.
    if (GroundProbe(t.position(), ground, water)) {
        engine::Vec3 p = t.position();
        p.y = ground.y;
        t.set_position(p);
        if (water && icon_index == EnumGlobalMove::Ground) {
            ActivateIcon(EnumGlobalMove::Water);
        } else if (!water && icon_index == EnumGlobalMove::Water) {
            ActivateIcon(EnumGlobalMove::Ground);
        }
    }
}

// ---- orders ----

void sc_global_move::Go(engine::Vec3 _position, engine::GameObject* _target) {
    // An army inside a building has to come out first. This must run before script_target is
    // cleared below, because Hide is given the object the army last walked to.
    if (sc_global_unit* self = script_unit.get(); self && self->hide) {
        Hide(false, script_target.get());
    }
    if (camp) {
        camp = false;
        UpdateIcon();
    }
    // doing is left to the caller, because the same walk serves several orders and Stop reads
    // doing on arrival.
    target = _target ? _target->handle() : engine::Handle<engine::GameObject>{};
    target_position = _position;
    move = true;
    script_target = {};
    if (_target) {
        target_position = _target->transform().position();
        script_target = engine::handle_of(_target->get_component<sc_global_unit>());
    }
    if (sc_global_anim* anim = script_anim.get()) {
        anim->Run();
    }
}

// What follows the halt depends on doing: defence and attack_now end and free the bot, siege
// pitches camp and stays siege, and other orders are kept. idle is set before StopBusy, so a value
// written during that call is not overwritten.
void sc_global_move::Stop() {
    move = false;
    have_point = false;
    if (sc_global_anim* anim = script_anim.get()) {
        anim->Idle();
    }
    if (doing == EnumDoing::defence || doing == EnumDoing::attack_now) {
        doing = EnumDoing::idle;
        if (sc_global_bot* bot = script_bot.get()) {
            bot->StopBusy();
        }
    } else if (doing == EnumDoing::siege) {
        camp = true;
        UpdateIcon();
    }
}

// Keeps the building's friend_ list and script_target_build in step. The old entry is erased
// before one is added, so entering the same building twice leaves a single entry. A null building
// takes the army off the old list but keeps the link.
void sc_global_move::Hide(bool _hide, sc_global_unit* _building) {
    const engine::Handle<engine::GameObject> me = object().handle();
    if (sc_global_unit* old = script_target_build.get()) {
        std::erase(old->friend_, me);
    }
    if (_building) {
        script_target_build = engine::handle_of(_building);
        if (_hide) {
            _building->friend_.push_back(me);
        }
    }
    if (sc_global_bot* bot = script_bot.get()) {
        bot->enemy = {};
    }
    if (engine::GameObject* holder = body.get()) {
        holder->set_active(!_hide);
    }
    if (sc_global_unit* self = script_unit.get()) {
        self->ActivateName(!_hide);
        // This flag makes Move drop the army as a target and FindNearUnit pass over it. Both it
        // and power_index are set before ColculateSolders runs.
        self->hide = _hide;
        self->power_index = _hide ? 3 : 1;
        self->ColculateSolders();
    }
}

void sc_global_move::Siege(sc_global_unit& _building) {
    // Set ahead of Go, which leaves doing alone, so that Stop finds siege on arrival and pitches
    // camp.
    doing = EnumDoing::siege;
    engine::Random& r = engine().random();
    const int dx = r.range(-10, 10);
    const int dz = r.range(-10, 10);
    const engine::Vec3 p = _building.object().transform().position() +
                           engine::Vec3{static_cast<float>(dx), 0, static_cast<float>(dz)};
    sc_global_game* game = Game();
    // Without an object this is a walk to a plain point, so the army halts there and HitUnit is
    // not called on the building.
    Go(game ? game->GetPosition(p) : p, nullptr);
}

// Ends the siege state but not a march in progress; move and target stay as they are.
void sc_global_move::SiegeFalse() {
    doing = EnumDoing::idle;
    enemy_siege = {};
    camp = false;
    UpdateIcon();
}

void sc_global_move::TargetFriend(sc_global_unit& _friend) {
    target_friend = engine::handle_of(&_friend);
    // Restarting the timer puts the first distance check kFriendCheckSeconds later, not at once.
    target_timer = 0;
    invoke("TargetFriendFalse", engine().random().range(60.0f, 120.0f));
}

void sc_global_move::TargetFriendFalse() {
    doing = EnumDoing::idle;
    target_friend = {};
}

void sc_global_move::FollowFriend() {
    sc_global_unit* f = target_friend.get();
    // When the friend is gone doing keeps its value here; TargetFriendFalse is what resets it.
    if (!f) {
        return;
    }
    const engine::Vec3 at = f->object().transform().position();
    if (Horizontal(at, object().transform().position()) <= kFriendRange) {
        return;
    }
    // The offset is at most 10 on each axis, about 14.1 in all and so inside kFriendRange. Unless
    // GetPosition shifts the point far or the friend walks on, an army that has arrived is close
    // enough at the next check.
    engine::Random& r = engine().random();
    const int dx = r.range(-10, 10);
    const int dz = r.range(-10, 10);
    const engine::Vec3 p = at + engine::Vec3{static_cast<float>(dx), 0, static_cast<float>(dz)};
    sc_global_game* game = Game();
    Go(game ? game->GetPosition(p) : p, nullptr);
    // Stop does not handle attack, so this value outlasts the arrival.
    doing = EnumDoing::attack;
}

// A jump and not a march: move, target and doing are untouched. Yaw 90 with radius 5 shifts the
// army by 5 along +x.
void sc_global_move::RandomNearPosition(float _radius) {
    camp = false;
    const float yaw = engine().random().range(0.0f, 360.0f) * 3.14159265f / 180.0f;
    engine::Transform& t = object().transform();
    engine::Vec3 p = t.position() + engine::Vec3{std::sin(yaw), 0, std::cos(yaw)} * _radius;
    // Set before the probe so that the jump still happens, at the old height, where there is no
    // ground below.
    t.set_position(p);
    engine::Vec3 ground;
    bool water = false;
    if (GroundProbe(p, ground, water)) {
        p.y = ground.y;
        t.set_position(p);
        ActivateIcon(water ? EnumGlobalMove::Water : EnumGlobalMove::Ground);
    } else if (icon_index == EnumGlobalMove::Camp) {
        ActivateIcon(EnumGlobalMove::Ground);  // off the map's ground: keep the icon, but the camp is gone
    }
}

// ---- icons ----

void sc_global_move::UpdateIcon() {
    engine::Vec3 ground;
    bool water = false;
    if (!GroundProbe(object().transform().position(), ground, water)) {
        return;
    }
    // Water comes before camp, so an army at sea shows its ship even with camp set, and the flag
    // itself is kept.
    ActivateIcon(water ? EnumGlobalMove::Water : camp ? EnumGlobalMove::Camp : EnumGlobalMove::Ground);
}

void sc_global_move::ActivateIcon(EnumGlobalMove _icon) {
    // The old value is needed so that the fleet warning comes up on the change to water and not on
    // each call while at sea.
    const EnumGlobalMove was = icon_index;
    // Recorded even when the matching model is missing, because UpdateSpeed and the player's
    // MoveSkill go by icon_index and not by what is visible.
    icon_index = _icon;
    auto show = [](engine::Handle<engine::GameObject>& h, bool on) {
        if (engine::GameObject* o = h.get()) {
            o->set_active(on);
        }
    };
    show(icon_camp, _icon == EnumGlobalMove::Camp);
    show(icon_ship, _icon == EnumGlobalMove::Water);
    show(icon_player, _icon == EnumGlobalMove::Ground);
    if (_icon != EnumGlobalMove::Water || was == EnumGlobalMove::Water || Paused()) {
        return;
    }
    sc_global_unit* self = script_unit.get();
    // The record stays null for other armies, so the player's alone can raise the warning. A crew
    // equal to overall_capacity still fits; one man more opens the window.
    const ClassGlobalMapUnit* r = self && self->player ? self->global_unit() : nullptr;
    const sc_info* info = Info();
    sc_global_game* game = Game();
    if (!r || !info || !game || r->unit_count <= info->overall_capacity) {
        return;
    }
    if (global_windows* windows = game->script_windows.get()) {
        windows->help_index = kHelpFleetTooSmall;
        windows->OpenWindow(EnumGWN::help1, true);
    }
}

void sc_global_move::CreateDefaultIcon() {
    sc_info* info = Info();
    sc_global_unit* self = script_unit.get();
    ClassGlobalMapUnit* r = self ? self->global_unit() : nullptr;
    if (!info || !r) {
        return;
    }
    const ClassClan* culture = At(info->clan, r->old_clan);
    if (!culture) {
        engine::log("sc_global_move.CreateDefaultIcon: no culture clan " + std::to_string(r->old_clan));
        return;
    }
    bool mounted = false;
    // The player counts as mounted when slot 6 of the first unit in clan 0 has a non-zero first
    // value. Other armies go by the horses flag of their squad type, found through the culture's
    // squad table.
    if (self->player) {
        const ClassClan* own = At(info->clan, 0);
        const ClassGlobalUnit* player = own ? At(own->units, 0) : nullptr;
        mounted = player && InRange(player->armor, 6) && !player->armor[6].value.empty() &&
                  player->armor[6].value[0] != 0;
    } else if (const ClassClanSquadType* set = At(info->squad_type, culture->squad_type_index)) {
        const ClassSquadType* composition = At(set->squad, r->squad);
        mounted = composition && composition->horses;
    }
    const std::vector<int>& icons = mounted ? culture->icon_horse : culture->icon_man;
    // An empty list keeps the icon already in the record. Drawing an index up to size() relies on
    // the integer range leaving out its upper bound.
    if (!icons.empty()) {
        r->icon = icons[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(icons.size())))];
    }
    CreateIcon(r->icon);
    // The models were just replaced, so the one that fits the terrain and the camp flag has to be
    // picked again.
    UpdateIcon();
}

void sc_global_move::CreateIcon(int _icon) {
    if (!body) {
        if (engine::GameObject* b = object().find_child("body")) {
            body = b->handle();
        }
    }
    engine::GameObject* holder = body.get();
    sc_info* info = Info();
    if (!holder || !info) {
        engine::log("sc_global_move.CreateIcon: army " + object().name() + " has no icon holder \"body\"");
        return;
    }
    // The old figure goes even when the new index has no path; the army then has no figure and the
    // log says so.
    if (engine::GameObject* old = icon_player.get()) {
        engine().destroy(old);
    }
    icon_player = {};
    if (const std::string* path = At(info->res_icon.path, _icon)) {
        if (engine::GameObject* made = engine().instantiate(*path, holder)) {
            made->transform().set_local_position({0, 0, 0});
            made->transform().set_local_rotation(engine::kIdentity);
            icon_player = made->handle();
            // The animator belongs to the figure and is replaced with it, so the link is renewed
            // here for UpdateSpeed, Go and Stop.
            script_anim = engine::handle_of(made->get_component_in_children<sc_global_anim>());
        }
    } else {
        engine::log("sc_global_move.CreateIcon: no icon " + std::to_string(_icon));
    }
    sc_global_unit* self = script_unit.get();
    const ClassGlobalMapUnit* r = self ? self->global_unit() : nullptr;
    const ClassClan* culture = r ? At(info->clan, r->old_clan) : nullptr;
    // Ship and camp are drawn anew on each call, so rebuilding the icon can change both. An empty
    // list leaves the existing model in place.
    if (culture && !culture->ships.empty()) {
        CreateShip(culture->ships[static_cast<std::size_t>(
            engine().random().range(0, static_cast<int>(culture->ships.size())))]);
    }
    if (culture && !culture->icon_camp.empty()) {
        CreateCamp(culture->icon_camp[static_cast<std::size_t>(
            engine().random().range(0, static_cast<int>(culture->icon_camp.size())))]);
    }
}

namespace {

// Replaces `slot` by a hidden copy of template `path` at the holder's origin.
void ReplaceModel(engine::Engine& e, engine::Handle<engine::GameObject>& slot, engine::GameObject* holder,
                  const std::string* path, const char* what, int index) {
    if (engine::GameObject* old = slot.get()) {
        e.destroy(old);
    }
    // Cleared before the checks, so a missing template leaves an empty slot, which ActivateIcon
    // skips.
    slot = {};
    if (!holder || !path) {
        engine::log(std::string("sc_global_move: no ") + what + " " + std::to_string(index));
        return;
    }
    if (engine::GameObject* made = e.instantiate(*path, holder)) {
        made->transform().set_local_position({0, 0, 0});
        made->set_active(false);
        slot = made->handle();
    }
}

}  // namespace

void sc_global_move::CreateShip(int _object) {
    const sc_info* info = Info();
    // A ship takes one lookup more than a camp: the index picks a record in info->objects, and the
    // first path of that record is the model.
    const ClassObject* o = info ? At(info->objects, _object) : nullptr;
    ReplaceModel(engine(), icon_ship, body.get(), o ? At(o->res_objects.path, 0) : nullptr, "ship", _object);
}

void sc_global_move::CreateCamp(int _camp) {
    const sc_info* info = Info();
    ReplaceModel(engine(), icon_camp, body.get(), info ? At(info->res_icon_camp.path, _camp) : nullptr,
                 "camp", _camp);
}

void sc_global_move::HideIcon(bool _show) {
    if (sc_global_anim* anim = script_anim.get()) {
        anim->Hide(_show);
    }
    // Hide switches this same object when the army enters or leaves a building, so the later of
    // the two calls decides whether it shows.
    if (engine::GameObject* holder = body.get()) {
        holder->set_active(_show);
    }
    OutCamera(!_show);
}

void sc_global_move::OutCamera(bool _out) {
    out_camera = _out;
    // With timer_max 1 the wait is 1 to 3 seconds; the random part spreads out the steps of armies
    // that left the view together. Zero brings back a step on each frame.
    timer_temp = _out ? timer_max + engine().random().range(0.0f, 2.0f) : 0.0f;
}

// ---- point-graph routing ----

engine::Vec3 sc_global_move::PositionNormal(engine::Vec3 _position) {
    const auto hit = engine().service<engine::PhysicsWorld>().raycast(
        _position + engine::Vec3{0, kGroundProbeHeight, 0}, engine::Vec3{0, -1, 0}, kGroundProbeLength);
    return hit ? hit->point : _position;
}

void sc_global_move::CanGo() {
    const engine::Vec3 up{0, 10, 0};
    const engine::Vec3 from = object().transform().position() + up;
    const engine::Vec3 to = target_position + up;
    engine::QueryOptions options;
    options.exclude_tree = &object();
    const auto hit = engine().service<engine::PhysicsWorld>().linecast(from, to, options);
    // A hit within the last unit is taken for the target itself: over 100 units, a hit at 60
    // starts a detour and one at 99.5 does not. The detour is looked for near the obstacle, not
    // near the army.
    if (hit && hit->distance < engine::distance(from, to) - 1) {
        FindNearPoint(hit->point);
        NextPoint();
    } else {
        have_point = false;
    }
}

void sc_global_move::FindNearPoint(engine::Vec3 _position) {
    const sc_global_game* game = Game();
    if (!game) {
        return;
    }
    // Points 50 or more away are not considered; when none is nearer, the routing fields keep
    // their values.
    float best = 50;
    int found = -1;
    for (int i = 0; i < static_cast<int>(game->path.size()); ++i) {
        const float d = engine::distance(game->path[static_cast<std::size_t>(i)]._position, _position);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0) {
        return;
    }
    point = found;
    const ClassPathPoint& p = game->path[static_cast<std::size_t>(found)];
    engine::Random& r = engine().random();
    // x and z are drawn separately, so the spot lies in a square of half-width radius around the
    // point.
    point_position = PositionNormal(
        p._position + engine::Vec3{r.range(-p.radius, p.radius), 0, r.range(-p.radius, p.radius)});
    have_point = true;
}

void sc_global_move::NextPoint() {
    const sc_global_game* game = Game();
    const ClassPathPoint* current = game ? At(game->path, point) : nullptr;
    if (!current) {
        return;
    }
    // Picks the neighbour whose direction is closest to that of the target: of two lying 20 and 70
    // degrees off, the first wins. This looks one link ahead and does not search the whole graph.
    const engine::Vec3 want = target_position - current->_position;
    float best = std::numeric_limits<float>::max();
    int next = -1;
    for (int n : current->near_point) {
        const ClassPathPoint* p = At(game->path, n);
        if (!p) {
            continue;
        }
        const float a = engine::angle(want, p->_position - current->_position);
        if (a < best) {
            best = a;
            next = n;
        }
    }
    // Without a valid neighbour the point and the spot chosen earlier stay in force.
    if (next < 0) {
        return;
    }
    old_point = point;
    point = next;
    const ClassPathPoint& p = game->path[static_cast<std::size_t>(next)];
    engine::Random& r = engine().random();
    point_position = PositionNormal(
        p._position + engine::Vec3{r.range(-p.radius, p.radius), 0, r.range(-p.radius, p.radius)});
}

void sc_global_move::NextNMAPoint() {
    // With three points and nma_point 1 this moves on to index 2. The next call reaches 3, clears
    // have_point, and Move then aims at the ordinary target again.
    ++nma_point;
    if (InRange(points, nma_point)) {
        point_position = PositionNormal(points[static_cast<std::size_t>(nma_point)]);
    } else {
        have_point = false;
    }
}
