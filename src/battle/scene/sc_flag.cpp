// The capture-the-flag flag: its once-a-second tests on the authority, the carried
// flag following its carrier, and the models and voices every client applies from
// the (streamed) condition, team and base.
#include "battle/scene/sc_flag.h"

#include <memory>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/mode_object.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/stream_follow.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/render.h"

ENGINE_COMPONENT(sc_flag);

namespace {

using engine::Vec3;

constexpr float kTestPeriod = 1;      // seconds between the proximity tests
constexpr float kGroundRayAbove = 2;  // a dropped flag looks for ground from this far above
constexpr float kGroundRayReach = 5;

using mode_object::Alive;

// Has the same form as battle_layers::IsEnemy, so FindFriend and FindOwner can share the one
// search in FirstNear.
bool SameTeam(int a, int b) {
    return a == b;
}

// Only the children are switched; the holder itself keeps its state, so it can be shown again
// through the same call.
void ShowChildren(engine::GameObject* holder, bool shown) {
    if (!holder) {
        return;
    }
    for (engine::GameObject* child : holder->children()) {
        child->set_active(shown);
    }
}

void Dress(engine::GameObject* holder, const engine::Texture& cloth) {
    if (!holder) {
        return;
    }
    for (engine::GameObject* child : holder->children()) {
        if (engine::Renderer* r = child->get_component_in_children<engine::Renderer>(true)) {
            if (r->shared_materials.empty()) {  // a stand-in draws white until given a material
                r->set_shared_material(std::make_shared<engine::Material>());
            }
            r->material()->main_texture = cloth;
        }
    }
}

}  // namespace

void sc_flag::on_create() {
    net_view = mode_object::RoomView(*this, net_view);
    engine::Linked(engine(), script_game, "Game");
}

bool sc_flag::Copy() const {
    return mode_object::IsCopy(net_view);
}

// A dead owner counts as no carrier here, but the owner handle stays set until FlagDropped or
// FlagBase clears it. That is how on_update notices a carrier's death.
sc_man* sc_flag::Carrier() const {
    sc_man* m = owner.get();
    return mode_object::Alive(m) ? m : nullptr;
}

void sc_flag::on_update() {
    const float dt = engine().time().delta_time;
    sc_game* g = script_game.get();
    if (Copy()) {
        // A copy makes no decisions. It moves towards the last streamed position, and its other
        // state comes from on_stream.
        mode_object::Follow(transform(), network_pos, dt);
    } else if (g && g->round_condition == EnumRoundCondition::play && g->Authority()) {
        find_owner_timer += dt;
        if (find_owner_timer > kTestPeriod) {
            // The order matters: a team mate beside a dropped flag returns it before an enemy in
            // reach can pick it up.
            if (condition == EnumCondition::Dropped) {
                FindFriend();
            }
            // Read again: a flag just returned can be taken in the same test.
            if (condition == EnumCondition::Taken) {
                FindBase();
            } else if (condition == EnumCondition::Base || condition == EnumCondition::Dropped) {
                FindOwner();
            }
            find_owner_timer = 0;
        }
        // The carrier is followed on every update, not only once a second. Taken without a living
        // carrier means the flag has to fall where it is.
        if (const sc_man* m = Carrier()) {
            transform().set_position(m->transform().position());
        } else if (condition == EnumCondition::Taken) {
            FlagDropped();  // the carrier died or is gone
        }
    }
    // A copy shows nothing of its own before its first record: it would claim team 0's
    // slot with the team it was made with.
    if (Copy() && !received_) {
        return;
    }
    // The game rules and on_stream only write the new values; the comparison with the old ones
    // here applies them, on the authority and on copies alike. One kind of change is handled per
    // update and the rest wait for the next. Steps within one test merge, so Dropped to Base to
    // Taken is shown and heard only as Taken.
    if (team != old_team) {
        SetTeam(team);
    } else if (bp_index != bp_index_old) {
        SetBasePoint(bp_index);
    } else if (condition != old_condition) {
        SetCondition(condition);
    }
}

void sc_flag::SetTeam(int _team) {
    sc_game* g = script_game.get();
    // The old team's slot is emptied only if it still refers to this flag, so another flag
    // registered there is not thrown out.
    if (g && old_team >= 0 && old_team != _team && static_cast<std::size_t>(old_team) < g->team.size() &&
        g->team[static_cast<std::size_t>(old_team)].script_flag.get() == this) {
        g->team[static_cast<std::size_t>(old_team)].script_flag = {};
    }
    team = old_team = _team;
    if (_team >= 0 && static_cast<std::size_t>(_team) < texture.size()) {
        Dress(mesh.get(), texture[static_cast<std::size_t>(_team)]);
        Dress(dropped.get(), texture[static_cast<std::size_t>(_team)]);
    } else {
        engine::log_once("sc_flag: no cloth for team " + std::to_string(_team) + " among " +
                         std::to_string(texture.size()));
    }
    if (g && _team >= 0 && static_cast<std::size_t>(_team) < g->team.size()) {
        ClassTeam& t = g->team[static_cast<std::size_t>(_team)];
        // An occupied slot is left alone: the first flag to register for a team keeps it. FindBase
        // looks up a team's home flag through this slot.
        if (!t.script_flag) {
            t.script_flag = engine::handle_of(this);
        }
    }
    // A flag that changes team starts at home, which also frees it from any carrier.
    FlagBase();
}

void sc_flag::SetBasePoint(int _point) {
    // Both values are set even when the point turns out to be invalid, so on_update does not try
    // the same bad index again on every update.
    bp_index = bp_index_old = _point;
    const sc_game* g = script_game.get();
    if (!g || _point < 0 || static_cast<std::size_t>(_point) >= g->game_setting.spawn_area.size()) {
        engine::log_once("sc_flag: no spawn area " + std::to_string(_point) + " for the base of team " +
                         std::to_string(team));
        // Without a base point FlagBase leaves the flag where it stands, and FindBase accepts no
        // capture at this flag's base.
        base_point = {};
        return;
    }
    base_point = g->game_setting.spawn_area[static_cast<std::size_t>(_point)].flag_point;
}

// Applies only what is seen and heard. Ownership and position are handled by FlagTaken,
// FlagDropped and FlagBase.
void sc_flag::SetCondition(EnumCondition _condition) {
    sc_game* g = script_game.get();
    const ClassTeamInfo* voices = g && team >= 0 && static_cast<std::size_t>(team) < g->team_info.size()
                                      ? &g->team_info[static_cast<std::size_t>(team)]
                                      : nullptr;
    const ClassAudioClip* voice = nullptr;
    switch (_condition) {
        case EnumCondition::None:
            ShowChildren(mesh.get(), false);
            ShowChildren(dropped.get(), false);
            break;
        case EnumCondition::Base:
            ShowChildren(mesh.get(), true);
            ShowChildren(dropped.get(), false);
            // The voice for a return is limited to a flag that was lying dropped. Coming home
            // after a capture or at the start stays silent.
            if (voices && old_condition == EnumCondition::Dropped) {
                voice = &voices->flag_returned;
            }
            break;
        case EnumCondition::Dropped:
            ShowChildren(mesh.get(), false);
            ShowChildren(dropped.get(), true);
            voice = voices ? &voices->flag_droped : nullptr;
            break;
        // Both of the flag's own models are hidden, since FlagTaken hands the carried flag over to
        // the man through TakeObjectFlag.
        case EnumCondition::Taken:
            ShowChildren(mesh.get(), false);
            ShowChildren(dropped.get(), false);
            voice = voices ? &voices->flag_taken : nullptr;
            break;
    }
    if (voice && g) {
        g->PlaySoundLanguage(*voice);
    }
    condition = old_condition = _condition;
}

// Flag and man refer to each other from here on. FlagDropped and FlagBase have to undo both sides
// of that link.
void sc_flag::FlagTaken(sc_man* _man) {
    condition = EnumCondition::Taken;
    owner = engine::handle_of(_man);
    if (_man) {
        _man->script_flag = engine::handle_of(this);
        _man->TakeObjectFlag(true, team);
    }
}

void sc_flag::FlagDropped() {
    condition = EnumCondition::Dropped;
    // Uses owner rather than Carrier(), because the man may be dead and must still be rid of the
    // flag.
    if (sc_man* m = owner.get()) {
        m->TakeObjectFlag(false, 0);
        m->script_flag = {};
    }
    owner = {};
    mode_object::Ground(object(), script_game.get(), kGroundRayAbove, kGroundRayReach);
}

void sc_flag::FlagBase() {
    condition = EnumCondition::Base;
    if (sc_man* m = owner.get()) {
        m->TakeObjectFlag(false, 0);
        m->script_flag = {};
    }
    owner = {};
    // Position and rotation are both reset, while carrying changes only the position.
    if (const engine::GameObject* p = base_point.get()) {
        transform().set_position_and_rotation(p->transform().position(), p->transform().rotation());
    }
}

void sc_flag::FindFriend() {
    // The search covers men of the flag's own team within distance; the first one found is enough
    // to send it home.
    if (mode_object::FirstNear(script_game.get(), transform().position(), distance, SameTeam, team)) {
        FlagBase();
    }
}

void sc_flag::FindOwner() {
    if (sc_man* m = mode_object::FirstNear(script_game.get(), transform().position(), distance,
                                           battle_layers::IsEnemy, team)) {
        FlagTaken(m);
    }
}

void sc_flag::FindBase() {
    sc_game* g = script_game.get();
    const sc_man* m = Carrier();
    if (!g || !m || m->team < 0 || static_cast<std::size_t>(m->team) >= g->team.size()) {
        return;
    }
    // A capture needs the carrier's own flag to be standing at its base, and the carried flag to
    // be nearer than distance to that base point. While the enemy holds the carrier's flag, no
    // point can be scored.
    const sc_flag* home = g->team[static_cast<std::size_t>(m->team)].script_flag.get();
    const engine::GameObject* base = home ? home->base_point.get() : nullptr;
    if (!base || home->condition != EnumCondition::Base ||
        engine::distance(transform().position(), base->transform().position()) >= distance) {
        return;
    }
    // Both teams are reported, the carrier's as the winner and the flag's as the loser. The
    // winner's number is taken before FlagBase cuts the link to the carrier.
    const int winner = m->team;
    g->WinnerRound(winner, team);
    FlagBase();
}

void sc_flag::on_stream(engine::StateStream& s) {
    if (s.is_writing()) {
        mode_object::Write(s, {transform().position(), static_cast<int>(condition), team, bp_index});
        return;
    }
    const sc_game* g = script_game.get();
    // The limits come from the receiver's own scene. Without a game both are zero, so no team or
    // spawn area is available to check against.
    const int teams = g ? static_cast<int>(g->team.size()) : 0;
    const int areas = g ? static_cast<int>(g->game_setting.spawn_area.size()) : 0;
    mode_object::Record r;
    // A base of -1 is accepted as no base. With 4 spawn areas the valid range is -1 to 3. A
    // refused record changes none of the flag's fields, so the last good state stays in force.
    if (!mode_object::Read(s, static_cast<int>(EnumCondition::Taken), teams, r) || r.value < -1 ||
        r.value >= areas) {
        stream_follow::Dropped("sc_flag: record dropped: condition " + std::to_string(r.condition) +
                                   ", team " + std::to_string(r.team) + " of " + std::to_string(teams) +
                                   ", base " + std::to_string(r.value) + " of " + std::to_string(areas),
                               dropped_logged_);
        return;
    }
    network_pos = r.position;
    // The values are only stored here. The next on_update compares them with the old ones and
    // switches models, cloth and voices.
    condition = static_cast<EnumCondition>(r.condition);
    team = r.team;
    bp_index = r.value;
    received_ = true;
}
