// The course and the end of a campaign battle: the check that sends each side's
// reinforcement waves and ends the battle, the siege engines of a wave, what a
// death means for the army, the fire-stone stock and the saving back to the map.
#include <algorithm>
#include <string>

#include "battle/scene/game_records.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_drivers.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Gives both sides time to get their first men onto the field, since a side with no men and no
// reserve counts as beaten.
constexpr float kSettleTime = 5;      // seconds before the first check
constexpr float kEndWindowDelay = 10;  // seconds of cheering before the loss window
constexpr float kCheerDelayMax = 5;
constexpr int kTextHorseDead = 32, kTextCompanionHorseDead = 33;  // gwn_info
constexpr int kRamKind = 84, kRam2Kind = 85, kTowerKind = 86;
constexpr int kSiegeBag = 2;        // the inventory's siege weapons
constexpr int kFireStoneType = 16;  // catalogue type of fire stones
constexpr float kStoneWear = 20;

// Handles can outlive their man, so a null pointer counts as not alive.
bool Alive(const sc_man* m) { return m && !m->death; }

/// Drops handles whose engine is gone and repeats of one point.
void Prune(ClassTransformList& list) {
    // The first occurrence of each point stays and the order is kept. The linear search makes this
    // quadratic in the list's length.
    std::vector<engine::Handle<engine::GameObject>> kept;
    for (const engine::Handle<engine::GameObject>& h : list._transform) {
        if (h && std::find(kept.begin(), kept.end(), h) == kept.end()) {
            kept.push_back(h);
        }
    }
    list._transform = std::move(kept);
}

// The battle is over: an open squad map gives the view back to the battle camera and HUD.
void CloseSquadMap(sc_game& g) {
    const sc_player* p = g.script_player.get();
    engine::GameObject* map = p ? p->squad_menu.get() : nullptr;
    if (map && map->active_self()) {
        engine::Value off{false};
        map->send_message("Activate", {&off, 1});
    }
}

}  // namespace

// ---- the check and the waves -----------------------------------------------------------

void sc_fight::UpdateSolders() {
    // The timer climbs to kSettleTime and then stays there, so after the first wait the check runs
    // on every call. The end of a battle sets it back to zero.
    if (update_coldiers_timer < kSettleTime) {
        update_coldiers_timer += engine().time().delta_time;
        return;
    }
    sc_game* g = Game();
    // Entries in FU have left the reserve but are not yet men on the field. Counting while they
    // wait would make a side look weaker than it is, or even beaten, and could call up a second
    // wave on top of the first.
    if (!g || !FU.empty() || restart || g->restart) {
        return;
    }
    // OnField counts the men standing and Reserve holds the entries still to come. A side is out
    // only when both are empty.
    const int n0 = OnField(0), n1 = OnField(1);
    const int r0 = static_cast<int>(Reserve(0).size()), r1 = static_cast<int>(Reserve(1).size());
    const bool out0 = r0 == 0 && n0 == 0, out1 = r1 == 0 && n1 == 0;
    if (n0 == 0 && n1 == 0 && out0 && out1) {
        return;  // nothing has stood on this field: a scene opened without armies
    }
    if (out0 || out1) {
        // True means side 0 won. Both sides being out was handled above, so exactly one of the two
        // is out here.
        winner = !out0;
        CalculateLoss();
        CloseSquadMap(*g);
        MansCheer();
        invoke("OpenEndFightWin", kEndWindowDelay);
        // Blocks the check at the top, so the cheering and the delayed loss window are started
        // once per battle.
        restart = true;
        update_coldiers_timer = 0;
        return;
    }
    // Both sides wiped at once with reserves left: the waves refill the field.
    if ((r0 > 0 && n0 <= unit_0_scale / 2) || (r1 > 0 && n1 <= unit_1_scale / 2)) {
        AddSupport();
    }
}

// Refills each side that has fallen to half its share or less. The caller enters when either side
// is due, so each side is tested again here and the other may be skipped. Entries move from the
// reserve to the FU queue, and while that queue is filled UpdateSolders holds back its next check.
void sc_fight::AddSupport() {
    sc_game* g = Game();
    engine::Random& random = engine().random();
    for (int side = 0; side < 2; ++side) {
        std::vector<ClassFU>& reserve = Reserve(side);
        const int share = side == 0 ? unit_0_scale : unit_1_scale;
        if (reserve.empty() || OnField(side) > share / 2) {
            continue;
        }
        // The wave is the half that may be missing, so field and wave together stay within the
        // share. With a share of 31 the limit is 31 / 2 = 15 men and the wave is 31 - 15 = 16,
        // giving 31 at most. A reserve of 9 cuts the wave to 9.
        const int wave = std::min(share - share / 2, static_cast<int>(reserve.size()));
        for (int i = 0; i < wave && !reserve.empty(); ++i) {
            // The upper bound is exclusive, so k is a valid index. The draw mixes the troops
            // instead of sending them in the order of the reserve.
            int k = random.range(0, static_cast<int>(reserve.size()));
            if (side == 0 && respawn_player && i == 0) {
                // DeathUnit puts the returning player's entry at the front of this reserve, so
                // index 0 is his. This must be the first pick of the wave, before any erase shifts
                // the entries.
                k = 0;  // the player returns at the head of his side's wave
                respawn_player = false;
            }
            // Taken as a copy, because the erase on the next line would invalidate a reference
            // into the vector.
            ClassFU fu = reserve[static_cast<std::size_t>(k)];
            reserve.erase(reserve.begin() + k);
            fu.support = true;
            FU.push_back(fu);
        }
        if (g) {
            g->AddSupport(side == 1, wave);
            // An empty reserve here means the wave just queued was this side's last.
            if (reserve.empty()) {
                g->AddEntSupport(side == 1);
            }
        }
        // Engines belong to the side opposite tactic_team, so only that side's waves bring new
        // ones.
        if (side != tactic_team) {
            CreateSiegeWeapons();
        }
        ClassFS& fs = fight_sit[static_cast<std::size_t>(side)];
        fs.count = 0;
        fs.pos = {0, 0};
    }
}

// Fills the free engine slots of the scene. It runs again with later waves, and a ram or tower
// slot whose handle is still live is passed over, so nothing is doubled. In a campaign each engine
// is paid for from the team's kit; without a campaign record default kinds are made at no cost.
void sc_fight::CreateSiegeWeapons() {
    sc_game* g = Game();
    if (!g || (g->game_setting.siege_towers.empty() && siege_ship.empty())) {
        return;
    }
    engine::log("CreateSiegeWeapons");
    // Points of engines still standing stay theirs; those of engines gone go, and
    // re-created engines register again when they restart.
    for (ClassTransformList& l : archer_point) {
        Prune(l);
    }
    for (ClassTransformList& l : sworder_point) {
        Prune(l);
    }
    // The side opposite tactic_team: 0 gives 1 and 1 gives 0.
    const int a = std::abs(tactic_team - 1);
    for (engine::Handle<sc_siege_old>& ship : siege_ship) {
        if (sc_siege_old* s = ship.get()) {
            s->team = a;
        }
    }
    sc_fight_info* fi = script_fight_info.get();
    sc_info* info = Info();
    ClassFightTeam* kit = fi && a < static_cast<int>(fi->team_set.size()) ? &fi->team_set[static_cast<std::size_t>(a)]
                                                                          : nullptr;
    // An engine from the kit starts with the condition its item had. Without an item or the info
    // record it keeps the health it was created with.
    auto health = [&](sc_siege& s, const ClassInventoryItem* item) {
        if (item && info) {
            s.SetHealth(info->GetItemConditionInfo(*item, 0));
        }
    };
    ClassGSRam& ram = g->game_setting.ram;
    // In a campaign a battle with tactic_team 0 allows rams even when rams_active is off; outside
    // one the switch alone decides. Towers follow the same rule below.
    const bool rams = fi ? (g->rams_active || tactic_team == 0) : g->rams_active;
    if (rams && ram.activate && !ram.ram && !ram.point.empty() && ram.point.front()) {
        std::vector<ClassInventoryItem>* list = nullptr;
        int kind = kRam2Kind;
        if (kit) {
            // The siege_ram2 stock is used up first, then siege_ram. A null list means the kit
            // holds neither.
            list = !kit->siege_ram2.empty() ? &kit->siege_ram2 : (!kit->siege_ram.empty() ? &kit->siege_ram : nullptr);
            kind = list == &kit->siege_ram2 ? kRam2Kind : kRamKind;
        }
        // A campaign with no ram in the kit gets none. Without a campaign the list is null and the
        // default kind, 85, is built.
        if (!fi || list) {
            const engine::Transform& t = ram.point.front()->transform();
            if (sc_siege* s = g->CreateSiege(list ? list->front().index : kind, t.position(), t.euler_angles())) {
                s->team = a;
                if (list) {
                    // The item is stored and its health applied before the erase, which destroys
                    // the front element. All of this waits for CreateSiege to succeed, so a failed
                    // creation costs the kit nothing.
                    s->item = list->front();
                    health(*s, &list->front());
                    list->erase(list->begin());
                }
                if (sc_ram* r = s->object().get_component<sc_ram>()) {
                    r->point = ram.point;
                    // This handle marks the slot as taken until the ram is gone.
                    ram.ram = engine::handle_of(r);
                }
            }
        }
    }
    const bool towers = fi ? (g->towers_active || tactic_team == 0) : g->towers_active;
    for (ClassGSSiegeTower& slot : g->game_setting.siege_towers) {
        if (!towers || slot.tower || slot.point.empty() || !slot.point.front()) {
            continue;
        }
        std::vector<ClassInventoryItem>* list = kit ? &kit->siege_tower : nullptr;
        if (fi && (!list || list->empty())) {
            // All slots draw on the same kit, so once it has no tower left the later slots cannot
            // be filled either.
            break;
        }
        const engine::Transform& t = slot.point.front()->transform();
        sc_siege* s = g->CreateSiege(list ? list->front().index : kTowerKind, t.position(), t.euler_angles());
        if (!s) {
            continue;
        }
        s->team = a;
        if (list) {
            health(*s, &list->front());
            list->erase(list->begin());
        }
        if (sc_siege_tower* tower = s->object().get_component<sc_siege_tower>()) {
            // The tower gets its target, platform angle and stop object before Restart, so that
            // Restart starts from this slot's values and not from defaults.
            tower->target_point = slot.point;
            tower->platform_angle_open = slot.platform_angle;
            tower->stop_ob = slot.stop_ob;
            slot.tower = engine::handle_of(tower);
            tower->Restart();
        }
    }
    // Ships are not created here; those already in the scene are started again with each call.
    for (ClassGSSiegeShip& slot : g->game_setting.ship) {
        if (sc_ship* ship = slot.ship.get()) {
            ship->Restart();
        }
    }
    // The restarts above can register points that are already on the lists, so the repeats are
    // removed once more.
    for (ClassTransformList& l : archer_point) {
        Prune(l);
    }
    for (ClassTransformList& l : sworder_point) {
        Prune(l);
    }
}

// ---- deaths ----------------------------------------------------------------------------

void sc_fight::DeathUnit(ClassFU& _unit) {
    if (!enabled()) {
        return;
    }
    sc_fight_info* fi = script_fight_info.get();
    ClassGlobalMapUnit* army = fi ? _unit.Army(*fi) : nullptr;
    ClassGlobalTypeUnit* group = fi ? _unit.Group(*fi) : nullptr;
    // The loss is booked on the campaign's army and group. Without them, as in a battle with no
    // campaign record, a death has no lasting effect.
    if (!army || !group) {
        return;
    }
    const int team = std::clamp(_unit.team, 0, 1);
    sc_info* info = Info();
    const int surgery = std::clamp(army->surgery, 0, 100);
    const int bandaging = std::clamp(army->bandaging, 0, 100);
    if (!_unit.unit.character) {
        const int r = engine().random().range(0, 100);
        // Decides between killed and wounded for a common soldier. The roll is 0 to 99: with
        // surgery 0 the limit is 30 and 69 of 100 rolls kill, with surgery 100 it is 80 and 19 of
        // 100 kill. Named characters skip this roll and are not killed here.
        if (r > static_cast<int>(static_cast<float>(surgery) * 0.5f) + 30) {
            // One entry is added per man, with the group as it stands after the deduction.
            // SaveUnits relies on this when it counts the fallen by list size.
            group->AddCount(-1);
            (team == 0 ? unit_loss.unit_0 : unit_loss.unit_1).push_back(*group);
            return;
        }
    }
    // The campaign's own record of a named character carries his health.
    ClassGlobalUnit* record = info ? &info->GetClanUnit(*group) : nullptr;
    ClassGlobalUnit& unit = _unit.unit;
    if (_unit.player || unit.player) {
        const int factor = info && !info->skill_info.skill.empty() ? info->skill_info.skill.front().factor : 1;
        // The player comes back only if his health is above the ten per cent mark, a respawn is
        // left and side 0 still has others waiting in reserve.
        if (unit.health > unit.GetMaxHealthPercent(10, factor) && respawn_count > 0 && !Reserve(0).empty()) {
            // Bandaging 0 restores a fifth of health_restore and 100 restores four fifths. The
            // result also becomes the new health_restore, so returns get weaker: at bandaging 50,
            // a value of 200 falls to about 100 and then about 50.
            const int h = static_cast<int>((static_cast<float>(bandaging) * 0.006f + 0.2f) *
                                           static_cast<float>(unit.health_restore));
            unit.health = unit.health_restore = h;
            if (record) {
                record->health = record->health_restore = h;
            }
            respawn_count -= 1;
            respawn_player = true;
            std::vector<ClassFU>& reserve = Reserve(0);
            // Inserted after the health was set, since the reserve receives a copy of the entry.
            // The return that follows keeps him out of the loss lists and leaves his group's count
            // alone.
            reserve.insert(reserve.begin(), _unit);
            return;
        }
    }
    // A hero who does not return recovers by the army's surgery instead of its bandaging. Only the
    // campaign record changes, because his battle entry is finished.
    if (unit.hero && record) {
        const int h = static_cast<int>((static_cast<float>(surgery) * 0.006f + 0.2f) *
                                       static_cast<float>(record->health_restore));
        record->health = record->health_restore = h;
    }
    group->AddCountAlive(-1);
    (team == 0 ? unit_loss.wounded_unit_0 : unit_loss.wounded_unit_1).push_back(*group);
}

void sc_fight::DeathHorse(ClassFU& _unit) {
    sc_fight_info* fi = script_fight_info.get();
    sc_info* info = Info();
    ClassGlobalMapUnit* army = fi ? _unit.Army(*fi) : nullptr;
    ClassGlobalTypeUnit* group = fi ? _unit.Group(*fi) : nullptr;
    if (!info || !army || !group) {
        return;
    }
    if (info->KillHorse(info->GetClanUnit(*group), *army)) {
        // The message depends on KillHorse reporting success. army can be non-null only when fi
        // is, so fi needs no test of its own here.
        fi->AddMessage(_unit.player ? kTextHorseDead : kTextCompanionHorseDead, engine::Color::red());
    }
}

void sc_fight::AddExperience(ClassFU& _unit, int _experience) {
    sc_fight_info* fi = script_fight_info.get();
    // Only side 0 collects experience, and it goes to the group as a whole rather than to the
    // single man.
    if (_unit.team != 0 || !fi) {
        return;
    }
    if (ClassGlobalTypeUnit* group = _unit.Group(*fi)) {
        group->experience += _experience;
    }
}

// Removes groups with no men left from both sides' armies and renumbers whatever pointed at them.
// The removal and the renumbering must stay together, or Army and Group lookups would book later
// deaths on the wrong group.
void sc_fight::CalculateLoss() {
    sc_fight_info* fi = script_fight_info.get();
    if (!fi) {
        return;
    }
    // Entries address their group by place, so every queued, waiting and fighting
    // entry follows its group when emptied groups before it go.
    std::vector<std::vector<std::vector<int>>> moved(2);
    for (int side = 0; side < 2; ++side) {
        std::vector<ClassGlobalMapUnit>& armies = side == 0 ? fi->FU_0 : fi->FU_1;
        for (ClassGlobalMapUnit& a : armies) {
            // Maps each old group place to its new one, with -1 for a removed group. Counts of 3,
            // 0 and 2 give 0, -1 and 1, so an entry of group 2 now points at group 1.
            std::vector<int> to(a.unit.size(), -1);
            std::vector<ClassGlobalTypeUnit> kept;
            for (std::size_t j = 0; j < a.unit.size(); ++j) {
                if (a.unit[j].count >= 1) {
                    to[j] = static_cast<int>(kept.size());
                    kept.push_back(a.unit[j]);
                }
            }
            a.unit = std::move(kept);
            moved[static_cast<std::size_t>(side)].push_back(std::move(to));
        }
    }
    auto follow = [&](ClassFU& fu) {
        // An entry that names no valid side or army is left as it is.
        if (fu.side < 0 || fu.side > 1 || fu.army < 0) {
            return;
        }
        const auto& side = moved[static_cast<std::size_t>(fu.side)];
        if (fu.army >= static_cast<int>(side.size())) {
            return;
        }
        const auto& to = side[static_cast<std::size_t>(fu.army)];
        fu.group = fu.group >= 0 && fu.group < static_cast<int>(to.size()) ? to[static_cast<std::size_t>(fu.group)] : -1;
    };
    for (ClassFU& fu : FU) {
        follow(fu);
    }
    for (ClassFUALL& r : FU_all) {
        for (ClassFU& fu : r.FU) {
            follow(fu);
        }
    }
    if (sc_game* g = Game()) {
        for (engine::Handle<sc_man>& h : g->man) {
            // Men on the field carry their own copy of the entry, so they are updated too, but
            // only those belonging to this fight.
            if (sc_man* m = h.get(); m && m->script_fight.get() == this) {
                follow(m->fight_unit);
            }
        }
    }
    CalculateUnits();
}

// ---- the end ---------------------------------------------------------------------------

void sc_fight::MansCheer() {
    sc_game* g = Game();
    if (!g) {
        return;
    }
    // The side with men still standing cheers; side 1 does so only when side 0 has nobody on the
    // field.
    const int cheering = OnField(0) == 0 ? 1 : 0;
    for (engine::Handle<sc_man>& h : g->man) {
        if (sc_man* m = h.get(); Alive(m) && m->team == cheering) {
            // Random delays keep the men from cheering in unison. The longest, 5 seconds, still
            // falls within the 10 seconds before the loss window.
            m->invoke("Cheering", engine().random().range(0.0f, kCheerDelayMax));
        }
    }
}

// UpdateSolders reaches this through invoke by its name as a string, so a rename has to be made
// there as well.
void sc_fight::OpenEndFightWin() {
    sc_game* g = Game();
    windows* w = g ? g->script_windows.get() : nullptr;
    const auto row = static_cast<std::size_t>(EnumWindow::fight_loss);
    if (w && w->window.size() > row && w->window[row].window) {
        w->ActivateWindow(EnumWindow::fight_loss);
        return;
    }
    // A scene without the loss window saves and returns to the map at once.
    engine::log("sc_fight: no loss window; the battle is saved and the map returns");
    // Saving comes first, because loading the map level ends this scene and the battle data with
    // it.
    SaveUnits();
    Functions::LoadLevel(engine(), 0);
}

// Breaks off a running battle as a defeat, whatever the numbers on the field. It is refused while
// entries wait in FU, while nobody is on the field, or once the battle is already over.
void sc_fight::EndFight() {
    sc_game* g = Game();
    if (!g || OnField(0) + OnField(1) == 0 || !FU.empty() || restart || g->restart) {
        return;
    }
    winner = false;
    CalculateLoss();
    restart = true;
    OpenEndFightWin();
}

// Leaving this way also counts as a defeat, and the losses are settled before the window opens
// because its fallback may save at once.
void sc_fight::BackFight() {
    winner = false;
    CalculateLoss();
    OpenEndFightWin();
}

void sc_fight::Restart() {
    if (sc_game* g = Game()) {
        g->RestartBattle();
    }
    for (ClassFUALL& r : FU_all) {
        // The reserve records stay in FU_all and only their entries are dropped.
        r.FU.clear();
    }
    for (ClassFS& fs : fight_sit) {
        fs.count = 0;
        fs.pos = {0, 0};
        fs.create = false;
    }
    archer_num = sworder_num = attack_num = 0;
    // Lets UpdateSolders judge the field again.
    restart = false;
}

void sc_fight::SaveUnits() {
    sc_fight_info* fi = script_fight_info.get();
    sc_info* info = Info();
    if (!fi || !info) {
        engine::log("sc_fight.SaveUnits: no campaign record; nothing is saved");
        return;
    }
    CalculateUnits();
    const int fallen = static_cast<int>(unit_loss.unit_1.size() + unit_loss.wounded_unit_1.size());
    // Booty needs the whole of side 1 to have fallen, killed and wounded together. Of 40 at the
    // start, 25 killed and 15 wounded qualify; a single man left over does not. A side that
    // started with nobody gives none.
    fi->booty.active = unit_start_count_1 > 0 && fallen == unit_start_count_1;
    engine::Random& random = engine().random();
    auto defeat = [&](std::vector<ClassGlobalMapUnit>& losers, const std::vector<ClassGlobalMapUnit>& victors) {
        for (ClassGlobalMapUnit& a : losers) {
            if (a.unit_alive_count <= 0 && !victors.empty()) {
                // A wiped-out army notes the index of one random army of the opposing side. The
                // test for empty victors keeps the draw from running on an empty range.
                a.start_loss = victors[static_cast<std::size_t>(random.range(0, static_cast<int>(victors.size())))].index;
            }
        }
    };
    defeat(fi->FU_0, fi->FU_1);
    defeat(fi->FU_1, fi->FU_0);
    // One journaled save: the main file, the clan units and both sides' armies.
    if (!info->SaveFightExit(fi->FU_0, fi->FU_1)) {
        engine::log("sc_fight.SaveUnits: the campaign save failed; the last good slot stays");
    }
}

// ---- fire stones -----------------------------------------------------------------------

void sc_fight::AddStones() {
    sc_info* info = Info();
    // The stock is rebuilt from nothing on each call, so repeated calls do not add the same stones
    // twice. Without a record or the siege bag it stays empty.
    stones.clear();
    if (!info || kSiegeBag >= static_cast<int>(info->inventory.size())) {
        return;
    }
    for (const ClassInventoryItem& it : info->inventory[kSiegeBag].item) {
        // The index is checked against the catalogue before it is used to look up the type; zero
        // and negative values are skipped.
        if (it.index > 0 && it.index < static_cast<int>(info->objects.size()) &&
            info->objects[static_cast<std::size_t>(it.index)].type == kFireStoneType) {
            stones.push_back(it);
        }
    }
}

void sc_fight::RemoveStone() {
    if (stones.empty()) {
        return;
    }
    sc_info* info = Info();
    ClassInventoryItem& first = stones.front();
    std::vector<ClassInventoryItem>* bag =
        info && kSiegeBag < static_cast<int>(info->inventory.size()) ? &info->inventory[kSiegeBag].item : nullptr;
    // stones holds copies with no link to the bag, so the original is found by equal index and
    // health. The search must run before the wear is deducted, or the healths would no longer
    // match. Equal stones are interchangeable, so the first match will do.
    auto same = [&](const ClassInventoryItem& it) { return it.index == first.index && it.health == first.health; };
    ClassInventoryItem* held = nullptr;
    if (bag) {
        if (auto i = std::find_if(bag->begin(), bag->end(), same); i != bag->end()) {
            held = &*i;
        }
    }
    // Each use costs 20 health, and the stone goes when it reaches zero or less. One with 50
    // passes through 30 and 10 and is removed on the third use.
    first.health -= kStoneWear;
    if (held) {
        held->health = first.health;
    }
    if (first.health <= 0) {
        if (bag && held) {
            // held points into the bag's storage, so its distance from data() is the index to
            // erase.
            bag->erase(bag->begin() + (held - bag->data()));
        }
        stones.erase(stones.begin());
    }
}

// ---- developer keys --------------------------------------------------------------------

void sc_fight::Damage0() {
    sc_game* g = Game();
    // Index 0 is spared by the draw below, which starts at 1, so at least two men are needed.
    if (!g || g->team.empty() || g->team[0].man.size() < 2) {
        return;
    }
    std::vector<engine::Handle<sc_man>>& men = g->team[0].man;
    // Ten draws are made, but one man can be drawn twice and the dead are passed over, so fewer
    // than ten may fall.
    for (int i = 0; i < 10; ++i) {
        const int k = engine().random().range(1, static_cast<int>(men.size()));
        if (sc_man* m = men[static_cast<std::size_t>(k)].get(); Alive(m)) {
            m->Damage(10000, m->transform().position(), 0, nullptr, sc_man::EnumDamageType::none);
        }
    }
}

void sc_fight::Damage1() {
    sc_game* g = Game();
    if (!g || g->team.size() < 2 || g->team[1].man.empty()) {
        return;
    }
    std::vector<engine::Handle<sc_man>>& men = g->team[1].man;
    // The number of draws is fixed at the start, while the size is read again for each draw in
    // case a death shortens the list. Repeated draws can leave some men standing.
    const int times = static_cast<int>(men.size());
    for (int i = 0; i < times && !men.empty(); ++i) {
        const int k = engine().random().range(0, static_cast<int>(men.size()));
        if (sc_man* m = men[static_cast<std::size_t>(k)].get(); Alive(m)) {
            m->Damage(100000, m->transform().position(), 0, nullptr, sc_man::EnumDamageType::none);
        }
    }
}
