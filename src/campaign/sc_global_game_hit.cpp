// Map encounters: what a meeting of two map objects means, the gathering of both
// sides of the player's battles, the siege kit, the battle level and the window that
// fits; the reward estimate, the booty roll and the notices about the player's towns.
#include <algorithm>
#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace {

constexpr float kGatherRange = 25;  // armies nearer than this to a leader join a side
constexpr int kSiegeInventory = 2;  // the player's siege-weapons bag

// Windows and help texts of the encounter rules.
constexpr int kHelpBreakSiege = 29, kHelpJoinSiege = 30, kHelpBesiegedByEnemies = 31, kHelpNoSiegeGuns = 32,
              kHelpBesiegedNoEntry = 34, kHelpAttackedNoEntry = 35, kHelpWaitForAttack = 36;
constexpr int kApplySiegeCamp = 8, kApplyEnter = 9;

// Map object types. Anything other than kArmy is handled as a building, and a building that is
// neither village nor port gets the town menu.
constexpr int kArmy = 0, kVillage = 2, kPort = 3;
constexpr int kWar = static_cast<int>(EnumClanRespectType::War);
constexpr int kUnion = static_cast<int>(EnumClanRespectType::Union);

using UnitList = std::vector<engine::Handle<sc_global_unit>>;

// The relation of two clans without a log line per pair: a clan is its own ally; a
// pair the setting does not list is at peace.
int ClanRelation(const sc_info& info, int a, int b) {
    if (a >= 0 && static_cast<std::size_t>(a) < info.clan.size()) {
        const auto& respect = info.clan[static_cast<std::size_t>(a)].respect_clan;
        if (b >= 0 && static_cast<std::size_t>(b) < respect.size()) {
            const int entry = respect[static_cast<std::size_t>(b)];
            if (entry >= 0 && static_cast<std::size_t>(entry) < info.current_mod.clan_respect.size()) {
                return static_cast<int>(info.current_mod.clan_respect[static_cast<std::size_t>(entry)].state);
            }
        }
    }
    // Reached when any of the lookups fails: clans -1 and -1 count as allies, clans -1 and 3 as at
    // peace.
    return a == b ? kUnion : static_cast<int>(EnumClanRespectType::Peace);
}

bool AtWar(const sc_info& info, int a, int b) {
    return ClanRelation(info, a, b) == kWar;
}

int Draw(engine::Random& random, int n) {
    return n > 0 ? random.range(0, n) : 0;  // an empty range gives 0
}

// Compares the objects behind the handles, so a null u would match a handle that gives null; the
// callers here pass live units.
bool Contains(const UnitList& list, const sc_global_unit* u) {
    return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == u; });
}

sc_global_unit* FirstOf(const UnitList& list) {
    return list.empty() ? nullptr : list.front().get();
}

// The armies sheltering in a building.
std::vector<sc_global_unit*> Sheltering(const sc_global_unit& building) {
    std::vector<sc_global_unit*> out;
    for (const auto& h : building.friend_) {
        if (engine::GameObject* o = h.get()) {
            if (sc_global_unit* u = o->get_component<sc_global_unit>()) {
                out.push_back(u);
            }
        }
    }
    return out;
}

float Distance(const sc_global_unit& a, const sc_global_unit& b) {
    return engine::distance(a.object().transform().position(), b.object().transform().position());
}

}  // namespace

// ---- the meeting ----

void sc_global_game::HitUnit(sc_global_unit& unit1, sc_global_unit& unit2, bool ready_to_fight) {
    // Handles a meeting in two ways. Without the player it is settled at once: enter a building,
    // join a battle or start one. With the player it gathers both sides into the window manager,
    // fills the battle record from them and then opens the one window that suits the relation and
    // the building's status.
    if (!unit1.object().active_in_hierarchy() || !unit2.object().active_in_hierarchy()) {
        return;  // a disbanded army has left the map: there is no one to meet
    }
    if (sc_global_move* move = unit1.script_move.get()) {
        move->Stop();
    }
    // When the player's army is unit1, the other side is not halted here.
    if (sc_global_move* move = unit2.script_move.get(); move && !unit1.player) {
        move->Stop();
    }
    sc_info* info = Info();
    ClassGlobalMapUnit* r1 = unit1.global_unit();
    ClassGlobalMapUnit* r2 = unit2.global_unit();
    if (!info || !r1 || !r2) {
        engine::log("sc_global_game.HitUnit: a side has no record; nothing happens");
        return;
    }

    if (!unit1.player && !unit2.player) {
        const bool building = r2->type != kArmy;
        // Any building not at war with the arriving army takes it in. If that building is of the
        // same clan and in battle, the army is entered on its side first and then hidden inside.
        if (building && !AtWar(*info, r1->clan, r2->clan)) {
            if (unit2.fight && !unit1.fight && r1->clan == r2->clan) {
                AddTeamFight(unit1, unit2, true);
            }
            if (sc_global_move* move = unit1.script_move.get()) {
                move->Hide(true, &unit2);
            }
            return;
        }
        // A target already in battle gets no second one: a free unit1 joins the side opposing it,
        // and a unit1 that is itself fighting is left as it is.
        if (unit2.fight) {
            if (!unit1.fight) {
                AddTeamFight(unit1, unit2, false);
            }
            return;
        }
        const sc_global_build* build = unit2.script_build.get();
        // A building with siege rules is not attacked by a mere meeting; a battle is created here
        // only once its status is Attack.
        if (building && build && build->build.siege && build->status != EnumBuildStatus::Attack) {
            return;  // the siege rules take over
        }
        CreateGlobalFight(unit1, unit2);
        return;
    }

    global_windows* windows = script_windows.get();
    sc_fight_info* record = script_fight.get();
    if (!windows || !record) {
        engine::log("sc_global_game.HitUnit: no window manager or battle record; the meeting is ignored");
        return;
    }
    // From here on side 0 is the player's and side 1 the other's, whichever of them moved;
    // player_hit_unit keeps who ran into whom.
    sc_global_unit& leader_0 = unit1.player ? unit1 : unit2;
    sc_global_unit& leader_1 = unit1.player ? unit2 : unit1;
    ClassGlobalMapUnit& player_army = *leader_0.global_unit();
    ClassGlobalMapUnit& other = *leader_1.global_unit();
    const bool other_building = other.type != kArmy;
    windows->player_hit_unit = unit1.player;
    // Side 1 is the default; it becomes 0 below when the player comes to the aid of a garrison.
    record->team = 1;
    // A meeting that finds no banner, ground or castle must not show the last one's.
    record->flag = 0;
    record->landscape = 0;
    record->fon_castle = 0;

    // Used for the building that was met and again for a garrison the player helps, in which case
    // the second call overwrites the first. The clan stored is the building's old_clan, not its
    // present one.
    auto castle_from = [&](const ClassGlobalMapUnit& b) {
        record->type_castle = b.type_castle;
        record->tower = b.tower;
        record->gate = b.gate;
        record->gate_weapon = b.gate_weapon;
        record->clan = b.old_clan;
    };
    if (other_building) {
        castle_from(other);
        // An owner of 0 or less means no lord to look up, so flag keeps the 0 set above.
        if (other.owner > 0) {
            const ClassClan* holder =
                other.index_clan >= 0 && static_cast<std::size_t>(other.index_clan) < info->clan.size()
                    ? &info->clan[static_cast<std::size_t>(other.index_clan)]
                    : nullptr;
            if (holder && !holder->global_unit.empty() &&
                static_cast<std::size_t>(other.owner) < holder->global_unit[0].global_unit.size()) {
                record->flag = holder->global_unit[0].global_unit[static_cast<std::size_t>(other.owner)].flag;
            } else {
                engine::log("sc_global_game.HitUnit: building " + std::to_string(other.index) +
                            " has no lord " + std::to_string(other.owner) + "; no banner");
            }
        }
    }
    record->global_map_player = player_army;

    windows->unit_0.clear();
    windows->unit_all_0.clear();
    windows->unit_1.clear();
    windows->unit_all_1.clear();
    // Each member goes into both the unit list and the unit_all list of its side. FightInfo later
    // reads the unit_all lists, so the two must be filled together.
    auto join = [&](int side, sc_global_unit& u) {
        const engine::Handle<sc_global_unit> h = engine::handle_of(&u);
        (side == 0 ? windows->unit_0 : windows->unit_1).push_back(h);
        (side == 0 ? windows->unit_all_0 : windows->unit_all_1).push_back(h);
    };
    // Looks through both sides, so a unit that came in with a garrison is not added again when the
    // loop reaches it.
    auto joined = [&](const sc_global_unit* u) {
        return Contains(windows->unit_all_0, u) || Contains(windows->unit_all_1, u);
    };
    // The leaders join first and so stand at the front of their lists.
    join(0, leader_0);
    join(1, leader_1);
    windows->global_unit_0 = engine::handle_of(&leader_0);
    windows->global_unit_1 = engine::handle_of(&leader_1);
    windows->shop_build = other_building ? leader_1.script_build : engine::Handle<sc_global_build>();

    const bool leaders_at_war = AtWar(*info, player_army.clan, other.clan);
    // Other units take sides only when the two leaders are at war; otherwise each list holds its
    // leader alone.
    if (leaders_at_war) {
        for (const auto& h : unit) {
            sc_global_unit* x = h.get();
            const ClassGlobalMapUnit* rx = x ? x->global_unit() : nullptr;
            if (!rx || x == &leader_0 || x == &leader_1 || joined(x)) {
                continue;
            }
            const int rel_0 = ClanRelation(*info, player_army.clan, rx->clan);
            const int rel_1 = ClanRelation(*info, other.clan, rx->clan);
            const bool army = rx->type == kArmy;
            // A clan with the same relation to both leaders stays out, whether it is at peace,
            // allied or at war with both.
            if (rel_0 == rel_1) {
                continue;
            }
            // This test comes first, so a clan at war with the player goes to side 1 even if it is
            // also allied with the player's enemy or neutral to it. Distance is measured to the
            // player, and hidden armies stay out; at exactly 25 a unit is too far.
            if (rel_0 == kWar || rel_1 == kUnion) {
                if (army && !x->hide && Distance(*x, leader_0) < kGatherRange) {
                    join(1, *x);
                }
            } else if ((rel_1 == kWar || rel_0 == kUnion) && Distance(*x, leader_1) < kGatherRange) {
                if (army) {
                    if (!x->hide) {
                        join(0, *x);
                    }
                } else if (sc_global_fight* fight = leader_1.fight.get();
                           fight && (FirstOf(fight->units_all_1) == x || FirstOf(fight->units_all_2) == x)) {
                    // A garrison fighting side 1's leader: the player comes to its defence.
                    join(0, *x);
                    record->team = 0;
                    castle_from(*rx);
                    // Armies inside the garrison follow it only if their own clan is at war with
                    // the other leader; guests of other clans stay out.
                    for (sc_global_unit* s : Sheltering(*x)) {
                        const ClassGlobalMapUnit* rs = s->global_unit();
                        if (rs && !joined(s) && AtWar(*info, rs->clan, other.clan)) {
                            join(0, *s);
                        }
                    }
                }
            }
        }
        // Those sheltering with the other leader join side 1 without a test of clan or distance,
        // since they are in the same place.
        for (sc_global_unit* s : Sheltering(leader_1)) {
            if (!joined(s)) {
                join(1, *s);
            }
        }
    }

    // HUAddSiegeWeapon and the loop below append to these lists, so they must be emptied first or
    // the equipment of the last meeting would count again. Clearing team_set before the resize
    // gives two fresh kits.
    record->FU_0.clear();
    record->FU_1.clear();
    record->siege_weapon_0.clear();
    record->siege_weapon_1.clear();
    record->siege_weapon_player.clear();
    record->team_set.clear();
    record->team_set.resize(2);
    // The player's siege bag has to be loaded before the loop, because HUAddSiegeWeapon reads the
    // inventory of the unit it is given.
    leader_0.inventory = info->GetInventory(kSiegeInventory);

    int level = 1;
    for (int side = 0; side < 2; ++side) {
        const UnitList members = side == 0 ? windows->unit_0 : windows->unit_1;
        for (const auto& h : members) {
            sc_global_unit* u = h.get();
            const ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr;
            if (!r) {
                continue;
            }
            if (r->type != kArmy) {
                // The level comes from a building on either side. Side 1 is read second, so its
                // building wins over one on side 0, and a meeting of armies alone stays at 1.
                level = r->type_level;
            }
            HUAddSiegeWeapon(*u, side);
            (side == 0 ? record->FU_0 : record->FU_1).push_back(*r);
        }
    }
    windows->level = level;

    // The window that fits.
    auto open = [&](int window) { windows->ActivateWindow(true, window, true); };
    // The index must be set before the window opens. A notice only informs; a question also sets
    // apply_index, which tells what accepting it does.
    auto notice = [&](int help) {
        windows->help_index = help;
        open(Gwn(EnumGWN::help1));
    };
    auto question = [&](int help, int apply) {
        windows->help_index = help;
        windows->apply_index = apply;
        open(Gwn(EnumGWN::help));
    };
    auto lord_dialog = [&] { windows->OpenDialog(EnumDialog::Лорд, leader_1, false); };
    // Puts the first unit of the battle's side 1 in place of the building as the window's other
    // party, or an empty handle if that side has no units.
    auto attacker = [&](sc_global_fight& fight) {
        windows->global_unit_1 =
            fight.units_all_1.empty() ? engine::Handle<sc_global_unit>() : fight.units_all_1[0];
        open(Gwn(EnumGWN::attack_town));
    };
    auto menu = [&](int village, int port, int town) {
        open(other.type == kVillage ? village : other.type == kPort ? port : town);
    };
    sc_global_fight* fight = leader_1.fight.get();
    const int player_clan = player_army.clan;

    // Own lords, for an army whose king is 1, and buildings under the player's control are settled
    // before any relation is examined: an army talks, a building in battle shows its attacker, and
    // the rest get their own menus.
    if ((player_army.king == 1 && other.clan == player_clan) ||
        (other_building && leader_1.player_controll)) {
        if (!other_building) {
            lord_dialog();
        } else if (fight) {
            attacker(*fight);
        } else {
            menu(Gwn(EnumGWN::menu_self_village), Gwn(EnumGWN::menu_self_port), Gwn(EnumGWN::menu_self_town));
        }
        return;
    }
    if (!other_building) {
        // A battle window needs both war and ready_to_fight; an enemy army met without that flag
        // gets the lord's dialogue first.
        if (leaders_at_war && ready_to_fight) {
            open(Gwn(EnumGWN::fight));
        } else {
            lord_dialog();
        }
        return;
    }
    const sc_global_build* build = leader_1.script_build.get();
    // A building without a build component counts as one that cannot be besieged and has Normal
    // status, so the tests below need no null check of their own.
    const bool can_siege = build && build->build.siege;
    const EnumBuildStatus status = build ? build->status : EnumBuildStatus::Normal;
    // Asks whether the besieging clan is at war with the player's, which is separate from the
    // player's relation to the building's own clan.
    const bool besieger_enemy = build && AtWar(*info, build->siege.clan, player_clan);
    // True if even one unit on the battle's side 1 is at war with the player; without a battle it
    // is false.
    const bool fight_side_1_enemy =
        fight && std::any_of(fight->units_all_1.begin(), fight->units_all_1.end(), [&](const auto& h) {
            sc_global_unit* u = h.get();
            const ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr;
            return r && AtWar(*info, r->clan, player_clan);
        });
    // The order of the cases matters: own clan under attack, then enemy buildings, then friendly
    // or neutral ones in battle, under siege and finally at rest.
    if (fight && other.clan == player_clan) {
        attacker(*fight);
    } else if (AtWar(*info, other.clan, player_clan)) {
        if (!can_siege) {
            if (fight_side_1_enemy) {
                notice(kHelpBesiegedByEnemies);
            } else {
                open(Gwn(EnumGWN::fight));
            }
        } else if (status == EnumBuildStatus::Siege) {
            if (besieger_enemy) {
                notice(kHelpBesiegedByEnemies);
            } else {
                // The question depends on who holds the siege. If siege.unit is the player's index
                // 0 it is kHelpBreakSiege; if it is 4, another army's, it is kHelpJoinSiege. Both
                // lead to the siege camp when accepted.
                question(build->siege.unit == player_army.index ? kHelpBreakSiege : kHelpJoinSiege,
                         kApplySiegeCamp);
            }
        } else if (status == EnumBuildStatus::Attack) {
            if (besieger_enemy) {
                notice(kHelpBesiegedByEnemies);
            } else {
                open(Gwn(EnumGWN::fight));
            }
        } else if (info->CheckSiegeWeapon()) {
            question(kHelpBreakSiege, kApplySiegeCamp);
        } else {
            notice(kHelpNoSiegeGuns);
        }
    } else if (fight) {
        if (fight_side_1_enemy) {
            attacker(*fight);
        } else {
            notice(kHelpAttackedNoEntry);
        }
    } else if (status == EnumBuildStatus::Siege) {
        // A building that is not an enemy lets the player in when the besieger is the player's
        // enemy; against any other besieger entry is refused.
        if (besieger_enemy) {
            question(kHelpWaitForAttack, kApplyEnter);
        } else {
            notice(kHelpBesiegedNoEntry);
        }
    } else {
        menu(Gwn(EnumGWN::menu_village), Gwn(EnumGWN::menu_port), Gwn(EnumGWN::menu_town));
    }
}

// Sorts one unit's inventory into the siege kit of its side. It adds to what is already there, so
// the caller must clear the record once before the first unit, as HitUnit does.
void sc_global_game::HUAddSiegeWeapon(sc_global_unit& unit, int team) {
    sc_info* info = Info();
    sc_fight_info* record = script_fight.get();
    if (!info || !record || team < 0 || team > 1) {
        engine::log("sc_global_game.HUAddSiegeWeapon: no battle record or side " + std::to_string(team));
        return;
    }
    if (record->team_set.size() < 2) {
        record->team_set.resize(2);
    }
    ClassFightTeam& kit = record->team_set[static_cast<std::size_t>(team)];
    for (const ClassInventoryItem& item : unit.inventory) {
        // A bad index loses that one item; the rest of the bag is still sorted.
        if (item.index < 0 || static_cast<std::size_t>(item.index) >= info->objects.size()) {
            engine::log("sc_global_game.HUAddSiegeWeapon: no catalogue object " + std::to_string(item.index));
            continue;
        }
        const ClassObject& object = info->objects[static_cast<std::size_t>(item.index)];
        switch (static_cast<EnumObjectType>(object.type)) {
            case EnumObjectType::Стенобитные:
                if (object.type2 == 0) {
                    kit.siege_ram.push_back(item);
                } else if (object.type2 == 1) {
                    kit.siege_ram2.push_back(item);
                }
                break;
            case EnumObjectType::Осадные_башни:
                kit.siege_tower.push_back(item);
                break;
            case EnumObjectType::Огненныйе_камни:
                // Stones are counted by condition, one for each full 20 of health: 90 gives 4, and
                // anything below 20 gives none.
                kit.fire_stone += static_cast<int>(item.health / 20);
                break;
            case EnumObjectType::Катапульты:
                // The player's own catapults are listed twice, once in a list of their own and
                // once with the side, while an ally's go to the side alone.
                if (unit.player) {
                    record->siege_weapon_player.push_back(item);
                }
                (team != 0 ? record->siege_weapon_1 : record->siege_weapon_0).push_back(item);
                break;
            default:
                break;
        }
    }
}

// Brings unit1 into the battle unit2 is already in, beside unit2 if _friend is set and against it
// if not. It does not test whether unit1 is already fighting; HitUnit does so before each call.
void sc_global_game::AddTeamFight(sc_global_unit& unit1, sc_global_unit& unit2, bool _friend) {
    sc_global_fight* fight = unit2.fight.get();
    if (!fight) {
        return;
    }
    int side = 0;
    // The side follows from where unit2 stands: if it is on side 1, a friend goes to 1 and an
    // enemy to 2. If unit2 is on neither list, nothing is changed.
    if (Contains(fight->units_all_1, &unit2)) {
        side = _friend ? 1 : 2;
    } else if (Contains(fight->units_all_2, &unit2)) {
        side = _friend ? 2 : 1;
    } else {
        return;
    }
    const engine::Handle<sc_global_unit> h = engine::handle_of(&unit1);
    (side == 1 ? fight->units1 : fight->units2).push_back(h);
    (side == 1 ? fight->units_all_1 : fight->units_all_2).push_back(h);
    // Runs after both lists have grown, so that the newcomer is part of the calculation.
    fight->ColculateUnits();
    // Sharing the handle marks unit1 as fighting, which keeps a later meeting from adding it a
    // second time.
    unit1.fight = unit2.fight;
    unit1.ActivateComponents(false);
}

void sc_global_game::GoTo(sc_global_unit& unit1, sc_global_unit& unit2) {
    global_windows* windows = script_windows.get();
    if (!windows) {
        engine::log("sc_global_game.GoTo: no window manager");
        return;
    }
    // Replaces the window manager's unit lists but leaves the unit_all lists from the last meeting
    // untouched.
    windows->unit_0 = {engine::handle_of(&unit1)};
    windows->unit_1 = {engine::handle_of(&unit2)};
    // Armies sheltering with unit2 are listed after it, so unit2 stays first on its side.
    for (sc_global_unit* s : Sheltering(unit2)) {
        windows->unit_1.push_back(engine::handle_of(s));
    }
    windows->OpenWindow(EnumGWN::unit_info, true);
}

// Drops a point onto whatever the mask lets the ray hit. The ray starts 500 above pos and runs
// 1000 down, so for a height of 0 it covers 500 to -500; without a hit pos comes back unchanged.
engine::Vec3 sc_global_game::GetPosition(engine::Vec3 pos) {
    engine::QueryOptions options;
    options.mask = static_cast<engine::LayerMask>(lm_global_unit);
    const auto hit = engine().service<engine::PhysicsWorld>().raycast(pos + engine::Vec3{0, 500, 0},
                                                                      engine::Vec3{0, -1, 0}, 1000, options);
    return hit ? hit->point : pos;
}

// ---- the hand-over to battle ----

void sc_global_game::FightInfo() {
    global_windows* windows = script_windows.get();
    sc_fight_info* record = script_fight.get();
    if (!windows || !record) {
        engine::log("sc_global_game.FightInfo: no window manager or battle record");
        return;
    }
    record->info.fame = 0;
    record->info.respect = 0;
    auto power = [](const UnitList& list) {
        int sum = 0;
        for (const auto& h : list) {
            if (const sc_global_unit* u = h.get()) {
                sum += u->power;
            }
        }
        return sum;
    };
    const int own = power(windows->unit_all_0);
    const int enemy = power(windows->unit_all_1);
    // The bonus is measured against the enemy's strength plus a fifth, so an even match still
    // earns one. A player's side that reaches this mark gets a tenth of the enemy's power as fame
    // and no respect.
    const int b = enemy + enemy / 5;
    int fame = enemy / 10;
    if (own < b) {
        // The divisor is above zero because own is below b. With 100 against 100, b is 120, ratio
        // 220 / 20 = 11 and k = 9, giving fame 19 and respect 18; with own at 60, ratio is 3 and k
        // 33, giving fame 43 and respect 66.
        const int ratio = (b + own) / (b - own);
        if (ratio != 0) {
            const int k = 100 / ratio;
            fame += k;
            record->info.respect = 2 * k;
        }
    }
    record->info.fame = fame;
}

// Rolls money, objects and prisoners from the armies in FU_0 and FU_1. Earlier results are cleared
// first, so a second call makes a new roll instead of adding to the old one.
void sc_global_game::Booty() {
    sc_info* info = Info();
    sc_fight_info* record = script_fight.get();
    if (!info || !record) {
        engine::log("sc_global_game.Booty: no campaign data or battle record");
        return;
    }
    engine::Random& random = engine().random();
    record->booty.active = true;
    record->booty.money = 0;
    record->booty.objects.clear();
    record->prisoner.clear();
    int own = 0, friends = 0;
    // Side 0 is split by soldiers: the record with index 0 is the player's own army, the others
    // are friends. The split sets the player's share of the rolls below.
    for (const ClassGlobalMapUnit& r : record->FU_0) {
        int soldiers = 0;
        for (const ClassGlobalTypeUnit& g : r.unit) {
            soldiers += g.count;
        }
        (r.index == 0 ? own : friends) += soldiers;
    }
    record->info.player_count = own;
    record->info.friend_count = friends;
    const int total = own + friends;
    const int booting = info->global_unit.empty() ? 0 : info->global_unit[0].booting;
    // With booting 50 and difficulty 2 the chance is 10 - 10 + 25 = 25.
    const int chance = booting / 5 - 5 * info->difficulty + 25;
    // Draws run over at least 100, so a chance of 25 means 25 in 100. Above 90 the range grows
    // with it: a chance of 145 is drawn against 155 and so is still not certain.
    const int range = std::clamp(chance + 10, 100, 1000);
    for (const ClassGlobalMapUnit& r : record->FU_1) {
        // Money is 10 per enemy unit and is not reduced by the friends' share.
        record->booty.money += r.unit_count * 10;
        for (const ClassGlobalTypeUnit& g : r.unit) {
            const ClassGlobalUnit& type = info->GetClanUnit(g);
            for (int s = 0; s < g.count; ++s) {
                const int x = Draw(random, total);
                const int y = Draw(random, range);
                // Two draws must succeed: x gives the player's part of the side, y the booty
                // chance. With 30 own soldiers among 100, the first passes in 30 of 100 cases. If
                // side 0 has no soldiers, x is 0 and own is 0, so nothing drops.
                if (x < own && y < chance && !type.booty.empty()) {
                    const int entry = type.booty[static_cast<std::size_t>(
                        Draw(random, static_cast<int>(type.booty.size())))];
                    const int condition = Draw(random, 50);
                    const int health = Draw(random, 50);
                    record->booty.objects.push_back(Functions::AddInvetoryItem(
                        entry, static_cast<float>(condition), static_cast<float>(health)));
                }
                // Lords and characters are never taken prisoner. For the others the odds are one
                // in 5 * difficulty + 5, so 1 in 5 at difficulty 0 and 1 in 15 at 2, and the
                // player's share is drawn once more on top.
                if (!g.lord && !type.character) {
                    const int d = Draw(random, 5 * info->difficulty + 5);
                    const int e = Draw(random, total);
                    if (d == 0 && e < own) {
                        Functions::AddGlobalTypeUnitOnce(record->prisoner, g, false);
                    }
                }
            }
        }
    }
}

// Resets the booty and the prisoners but leaves the counts, fame and respect in record->info as
// they are.
void sc_global_game::BootyClear() {
    sc_fight_info* record = script_fight.get();
    if (!record) {
        engine::log("sc_global_game.BootyClear: no battle record");
        return;
    }
    record->booty.active = false;
    record->booty.money = 0;
    record->booty.objects.clear();
    record->prisoner.clear();
}

void sc_global_game::StartBooty() {
    // While the game is paused the call puts itself off by 0.05 and tries again, so the booty
    // window does not open before the pause ends.
    if (pause) {
        invoke("StartBooty", 0.05f);
        return;
    }
    OpenWindow(Gwn(EnumGWN::booty));
}

// ---- notices about the player's towns ----

void sc_global_game::TownLoss(sc_global_unit& unit, int old_clan) {
    // The window's data is set before it is opened. Without a window manager that step is skipped,
    // but OpenWindow is still called.
    if (global_windows* windows = script_windows.get()) {
        windows->history.clear();
        windows->global_town_loss = engine::handle_of(&unit);
        windows->town_loss_clan = old_clan;
    }
    OpenWindow(Gwn(EnumGWN::town_loss));
}

// Charges for the soldiers and reports whether they were paid for; it adds none to an army itself.
// False means no money was taken.
bool sc_global_game::AddSoldersOldClan(const ClassGlobalTypeUnit& temp_solders) {
    sc_info* info = Info();
    if (!info) {
        return false;
    }
    // The price is 10 per level and soldier: five soldiers of level 3 cost 150.
    const int price = info->GetClanUnit(temp_solders).level * temp_solders.count * 10;
    if (!info->CheckMoney(price)) {
        return false;
    }
    info->AddMoney(-price);
    return true;
}

void sc_global_game::PlayerTownAttack(int clan, sc_global_unit& unit) {
    // The attacking clan, the town and the mail index go in before the window opens, as in
    // TownLoss.
    if (global_windows* windows = script_windows.get()) {
        windows->mail.clan = clan;
        windows->mail.unit = engine::handle_of(&unit);
        windows->mail_index = 3;
    }
    OpenWindow(Gwn(EnumGWN::attack_your_town));
}

// Meant for one loss per call: a group of the same clan and type grows by exactly 1 whatever count
// type_unit has, while a new group takes over type_unit's count as it is.
void sc_global_game::AddLoss(const ClassGlobalTypeUnit& type_unit, std::vector<ClassGlobalTypeUnit>& list) {
    for (ClassGlobalTypeUnit& g : list) {
        if (g.clan == type_unit.clan && g.type == type_unit.type) {
            g.count += 1;
            return;
        }
    }
    list.push_back(type_unit);
}

void sc_global_game::DrawNames() {
    for (const auto& h : unit) {
        // Units that no longer exist may still have a handle in the list, so each one is tested
        // before use.
        if (sc_global_unit* u = h.get()) {
            u->InCamera();
        }
    }
}
