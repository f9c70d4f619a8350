// Campaign controller: tasks from the player's clan, the building searches they use,
// the advisor's clan queries and the heroes' taverns.
#include <string>
#include <vector>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using map_lookups::At;
using map_lookups::Position;

// Gives the player one clan task at a time and follows it to its end. AddTask, MillitaryCampaign
// and DefenceCampaign choose a target and pass it to OfferTask, which writes it to save_info and
// has LoadTask set up the target handle, marker and garrison flag. CheckTask compares that state
// with the map and closes a decided task through ResetTask. A task_type other than kTaskNone
// blocks new offers. The advisor's queries read the same clan data, and the hero methods work
// separately on unit_info.
constexpr int kTaskNone = 0, kTaskCampaign = 1, kTaskGarrison = 2, kTaskVillage = 3, kTaskDefence = 4;
constexpr int kVillage = 2;
// Start value of the nearest searches and so also their limit: a building 10000 or more away is
// not found.
constexpr float kFar = 10000;

}  // namespace

// ---- relations ----

int sc_global_game::RelationState(const ClassClan& a, const ClassClan& b) {
    // a's respect_clan, indexed by b's clan number, yields a position in the mod's clan_respect
    // list. If a step fails the answer is Peace, so a clan without a relation record counts as a
    // friend for the advisor and is not an enemy for AddTask.
    sc_info* info = Info();
    if (!info || b.index < 0 || static_cast<std::size_t>(b.index) >= a.respect_clan.size()) {
        return static_cast<int>(EnumClanRespectType::Peace);
    }
    const ClassClanRespect* r =
        At(info->current_mod.clan_respect, a.respect_clan[static_cast<std::size_t>(b.index)]);
    return r ? static_cast<int>(r->state) : static_cast<int>(EnumClanRespectType::Peace);
}

// ---- building searches ----

engine::Vec3 sc_global_game::MiddleClanPos(const ClassClan& _clan) {
    // Indices that resolve to no map unit are left out of both sum and divisor. With none left the
    // result is the map origin, which looks like a real position, so AddTask tests for buildings
    // before it asks.
    engine::Vec3 sum{0, 0, 0};
    int n = 0;
    for (int i : _clan.building) {
        if (engine::Handle<sc_global_unit>* h = At(unit, i); h && h->get()) {
            sum += Position(*h->get());
            ++n;
        }
    }
    return n == 0 ? engine::Vec3{0, 0, 0} : sum / static_cast<float>(n);
}

// Considers buildings that have the attack flag and are not villages. The start unit is left out,
// because its own distance of 0 would win.
sc_global_unit* sc_global_game::FindNearBuild(int _index) {
    engine::Handle<sc_global_unit>* from = At(unit, _index);
    if (!from || !from->get()) {
        engine::log("sc_global_game.FindNearBuild: no map unit " + std::to_string(_index));
        return nullptr;
    }
    const engine::Vec3 p = Position(*from->get());
    sc_global_unit* best = nullptr;
    float distance = kFar;
    for (const engine::Handle<sc_global_unit>& h : buildings) {
        sc_global_unit* b = h.get();
        ClassGlobalMapUnit* r = b ? b->global_unit() : nullptr;
        if (!r || !r->attack || r->type == kVillage || b->index == _index) {
            continue;
        }
        if (const float d = glm::distance(p, Position(*b)); d < distance) {
            distance = d;
            best = b;
        }
    }
    return best;
}

// _distance is an exclusive radius: with 50, a building at 49.9 can be returned and one at exactly
// 50 cannot. No start unit is left out here, so a position taken from a building can return that
// same building.
sc_global_unit* sc_global_game::FindNearBuild(engine::Vec3 _pos, int _distance, EnumFNBtype _type) {
    sc_global_unit* best = nullptr;
    float distance = static_cast<float>(_distance);
    for (const engine::Handle<sc_global_unit>& h : buildings) {
        sc_global_unit* b = h.get();
        ClassGlobalMapUnit* r = b ? b->global_unit() : nullptr;
        if (!r || !r->attack) {
            continue;
        }
        // A filter value other than these two matches nothing, and the search returns null.
        const bool kind =
            _type == EnumFNBtype::Все || (_type == EnumFNBtype::БезДеревень && r->type != kVillage);
        if (!kind) {
            continue;
        }
        if (const float d = glm::distance(_pos, Position(*b)); d < distance) {
            distance = d;
            best = b;
        }
    }
    return best;
}

// Walks the clan's own list, so villages and buildings without the attack flag count too.
sc_global_unit* sc_global_game::FindNearBuildClan(int _clan, engine::Vec3 _pos) {
    sc_info* info = Info();
    ClassClan* clan = info ? At(info->clan, _clan) : nullptr;
    if (!clan) {
        return nullptr;
    }
    sc_global_unit* best = nullptr;
    float distance = kFar;
    for (int i : clan->building) {
        engine::Handle<sc_global_unit>* h = At(unit, i);
        if (!h || !h->get()) {
            continue;
        }
        if (const float d = glm::distance(_pos, Position(*h->get())); d < distance) {
            distance = d;
            best = h->get();
        }
    }
    return best;
}

// ---- tasks ----

void sc_global_game::OfferTask(int help, const std::string& before, const std::string& after, int type,
                               int castle, int time_budget, int num) {
    // Info() must be non-null, which the three callers establish first. The window gets the text
    // in pieces, save_info the joined sentence. num is the soldier count of a garrison task and 0
    // for the other kinds.
    sc_info* info = Info();
    if (global_windows* windows = script_windows.get()) {
        windows->help_index = help;
        windows->help_text_0 = before + " ";
        windows->help_text_1 = " " + after;
    }
    OpenWindow(Gwn(EnumGWN::help1));
    sc_language* words = Language();
    info->save_info.task_info =
        before + " " + (words ? words->GetText(words->gwn_help, help) : "") + " " + after;
    // LoadTask reads type and target from save_info, so these fields must be written before it
    // runs.
    info->save_info.task_type = type;
    info->save_info.task_castle = castle;
    info->save_info.task_time = time_budget;
    info->save_info.task_num = num;
    LoadTask();
}

// Offers a task in the name of the clan's king. After the gates a draw from 0 to 9 decides: 1
// leads to a village task, 0 to a garrison task, and 2 to 9 to none. A branch that finds no
// suitable target returns without trying the other kind.
void sc_global_game::AddTask() {
    if (PutOff("AddTask")) {
        return;
    }
    sc_info* info = Info();
    sc_global_unit* player = script_unit.get();
    ClassGlobalMapUnit* army = player ? player->global_unit() : nullptr;
    if (!info || !army || info->save_info.task_type != kTaskNone || army->clan == 0 || army->king != 0) {
        return;
    }
    engine::Random& random = engine().random();
    // range leaves out its upper bound, which the list picks below rely on when they pass a size
    // as the limit.
    const int draw = random.range(0, 10);
    if (draw > 1) {
        return;
    }
    ClassClan* own = At(info->clan, army->clan);
    ClassGlobalMapUnit* king = own ? At(info->global_unit, own->king) : nullptr;
    if (!king) {
        return;
    }
    const engine::Vec3 here = Position(*player);
    if (draw == 1) {
        std::vector<ClassClan*> enemies;
        for (int c : info->current_mod.clans) {
            ClassClan* other = At(info->clan, c);
            if (other && other != own &&
                RelationState(*own, *other) == static_cast<int>(EnumClanRespectType::War)) {
                enemies.push_back(other);
            }
        }
        if (enemies.empty()) {
            return;
        }
        ClassClan& enemy =
            *enemies[static_cast<std::size_t>(random.range(0, static_cast<int>(enemies.size())))];
        std::vector<sc_global_unit*> villages;
        for (int i : enemy.building) {
            engine::Handle<sc_global_unit>* h = At(unit, i);
            ClassGlobalMapUnit* r = h && h->get() ? h->get()->global_unit() : nullptr;
            if (r && r->type == kVillage) {
                villages.push_back(h->get());
            }
        }
        if (villages.empty()) {
            return;
        }
        // The random pick stands when the own clan has no buildings to measure from; otherwise the
        // village nearest to the clan's middle replaces it.
        sc_global_unit* village =
            villages[static_cast<std::size_t>(random.range(0, static_cast<int>(villages.size())))];
        if (!own->building.empty()) {
            const engine::Vec3 centre = MiddleClanPos(*own);
            float distance = kFar;
            for (sc_global_unit* v : villages) {
                if (const float d = glm::distance(centre, Position(*v)); d < distance) {
                    distance = d;
                    village = v;
                }
            }
        }
        // The offer names a nearby landmark instead of the village, so without a landmark there is
        // no offer.
        sc_global_unit* landmark = FindNearBuild(village->index);
        ClassGlobalMapUnit* mark = landmark ? landmark->global_unit() : nullptr;
        if (!mark) {
            return;
        }
        // The budget grows with the player's distance: 300 gives 300 / 10 + 150 = 180, and at 5
        // per check that lasts 36 checks.
        const float d = glm::distance(here, Position(*village));
        OfferTask(26, king->name_text, mark->name_text, kTaskVillage, village->index,
                  static_cast<int>(d / 10 + 150), 0);
        return;
    }
    std::vector<sc_global_unit*> towns;
    for (int i : own->building) {
        engine::Handle<sc_global_unit>* h = At(unit, i);
        ClassGlobalMapUnit* r = h && h->get() ? h->get()->global_unit() : nullptr;
        if (r && r->type != kVillage) {
            towns.push_back(h->get());
        }
    }
    if (towns.empty()) {
        return;
    }
    sc_global_unit* town = towns[static_cast<std::size_t>(random.range(0, static_cast<int>(towns.size())))];
    ClassGlobalMapUnit* record = town->global_unit();
    // The goal is 20 above the present garrison: a town with 35 soldiers asks for 55. CheckTask
    // compares the same number with unit_count.
    const int n = record->unit_count + 20;
    sc_language* words = Language();
    const std::string s = " " + (words ? words->GetText(words->gwn_other, 66) : "") + " " + std::to_string(n);
    const float d = glm::distance(here, Position(*town));
    OfferTask(25, king->name_text, record->name_text + s, kTaskGarrison, town->index,
              static_cast<int>(d / 15 + 150), n);
}

// Offers a campaign task in the warlord's name; a warlord of -1 means there is nobody to give it.
// The player must belong to this clan, and army->king must not be 2.
void sc_global_game::MillitaryCampaign(const ClassClan& _clan, const ClassGlobalMapUnit& _castle) {
    sc_info* info = Info();
    sc_global_unit* player = script_unit.get();
    ClassGlobalMapUnit* army = player ? player->global_unit() : nullptr;
    if (!info || !army || info->save_info.task_type != kTaskNone || _clan.warlord == -1) {
        return;
    }
    // The draw stands last, so a random number is used up only after the other tests pass. It
    // yields 0 or 1, one chance in two.
    if (army->clan != _clan.index || army->king == 2 || engine().random().range(0, 2) != 0) {
        return;
    }
    ClassGlobalMapUnit* warlord = At(info->global_unit, _clan.warlord);
    engine::Handle<sc_global_unit>* target = At(unit, _castle.index);
    if (!warlord || !target || !target->get()) {
        return;
    }
    // At distance 300 the budget is 300 / 15 + 30 = 50, or ten checks away from the castle, since
    // CheckTask stops the clock while the player is near.
    const float d = glm::distance(Position(*player), Position(*target->get()));
    OfferTask(22, warlord->name_text, _castle.name_text, kTaskCampaign, _castle.index,
              static_cast<int>(d / 15 + 30), 0);
}

// Has the same gates and time formula as MillitaryCampaign, but under kTaskDefence the castle must
// stay in the player's clan. Both share one task slot, so whichever offers first blocks the other
// until ResetTask.
void sc_global_game::DefenceCampaign(const ClassClan& _clan, const ClassGlobalMapUnit& _castle) {
    sc_info* info = Info();
    sc_global_unit* player = script_unit.get();
    ClassGlobalMapUnit* army = player ? player->global_unit() : nullptr;
    if (!info || !army || info->save_info.task_type != kTaskNone || _clan.warlord == -1) {
        return;
    }
    if (army->clan != _clan.index || army->king == 2 || engine().random().range(0, 2) != 0) {
        return;
    }
    ClassGlobalMapUnit* warlord = At(info->global_unit, _clan.warlord);
    engine::Handle<sc_global_unit>* target = At(unit, _castle.index);
    if (!warlord || !target || !target->get()) {
        return;
    }
    const float d = glm::distance(Position(*player), Position(*target->get()));
    OfferTask(28, warlord->name_text, _castle.name_text, kTaskDefence, _castle.index,
              static_cast<int>(d / 15 + 30), 0);
}

// Rebuilds the runtime side of a task from save_info alone. A task_castle of 0 means no target; a
// number without a map unit is logged, and the window is still told to refresh.
void sc_global_game::LoadTask() {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    if (info->save_info.task_castle != 0) {
        engine::Handle<sc_global_unit>* h = At(unit, info->save_info.task_castle);
        if (h && h->get()) {
            task_castle = *h;
            CreateTargetTask(*h->get());
            if (info->save_info.task_type == kTaskGarrison) {
                h->get()->player_controll = true;
            }
        } else {
            engine::log("sc_global_game.LoadTask: no map unit " +
                        std::to_string(info->save_info.task_castle));
        }
    }
    if (global_windows* w = script_windows.get()) {
        w->CheckTask();
    }
}

// Keeps a single marker: an existing one is moved and rescaled, and a new one is made only when
// the handle is empty.
void sc_global_game::CreateTargetTask(sc_global_unit& _target) {
    engine::GameObject* marker = target_task.get();
    if (!marker && !target_task_ob.empty()) {
        marker = engine().instantiate(target_task_ob.path);
        if (marker) {
            target_task = marker->handle();
        }
    }
    if (!marker) {
        return;
    }
    const ClassGlobalMapUnit* r = _target.global_unit();
    // Integer division lifts the marker in whole steps: scale 4 raises it by 1 and sizes it to 12,
    // while scale 2 gives no lift.
    const int scale = r ? r->scale : 1;
    marker->transform().set_position(Position(_target) + engine::Vec3{0, static_cast<float>(scale / 3), 0});
    marker->transform().set_local_scale(engine::Vec3{1, 1, 1} * static_cast<float>(scale) * 3.0f);
}

void sc_global_game::ResetTask() {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    // The town is released first, while task_type still tells that this was a garrison task and
    // the handle still leads to the town.
    if (sc_global_unit* castle = task_castle.get(); castle && info->save_info.task_type == kTaskGarrison) {
        castle->player_controll = false;
    }
    info->save_info.task_info.clear();
    info->save_info.task_type = 0;
    info->save_info.task_castle = 0;
    info->save_info.task_time = 0;
    info->save_info.task_num = 0;
    task_castle = {};
    // Without this, checks spent near the old target would count towards the next task.
    task_timer = 0;
    if (engine::GameObject* marker = target_task.get()) {
        engine().destroy(marker);
    }
    target_task = {};
    if (global_windows* w = script_windows.get()) {
        w->CheckTask();
    }
}

// Advances the task by one check. task_time is the remaining budget and task_timer counts checks
// spent at the target.
void sc_global_game::CheckTask() {
    sc_info* info = Info();
    sc_global_unit* target = task_castle.get();
    sc_global_unit* player = script_unit.get();
    if (!info || info->save_info.task_type == kTaskNone || !target || !player) {
        return;
    }
    ClassSaveInfo& task = info->save_info;
    ClassGlobalMapUnit* t = target->global_unit();
    ClassGlobalMapUnit* army = player->global_unit();
    if (!t || !army) {
        return;
    }
    const float distance = glm::distance(Position(*target), Position(*player));
    const bool ours = t->clan == army->clan;
    bool success = false;
    bool failure = false;
    switch (task.task_type) {
        case kTaskCampaign:
            // Near the target the clock stands still. The 21st such check succeeds, or an earlier
            // one if the target already belongs to the player's clan. Leaving does not reset
            // task_timer, so separate stays add up.
            if (distance < 30) {
                task_timer += 1;
                success = task_timer > 20 || ours;
            } else {
                task.task_time -= 5;
                failure = task.task_time <= 0;
            }
            break;
        case kTaskGarrison:
        case kTaskVillage:
            // Distance plays no part here. Success is tested before time is taken, so a goal met
            // on the last check still counts.
            success = task.task_type == kTaskGarrison ? t->unit_count >= task.task_num : ours;
            if (!success) {
                task.task_time -= 5;
                failure = task.task_time <= 0;
            }
            break;
        case kTaskDefence:
            if (distance < 40) {
                // A check during a fight does not count towards the 26 needed, but it costs no
                // time either.
                if (!target->fight) {
                    task_timer += 1;
                }
                success = task_timer > 25 && ours;
            } else {
                task.task_time -= 5;
            }
            // Losing the castle fails the task at once, wherever the player is.
            failure = !success && (task.task_time <= 0 || !ours);
            break;
        default:
            return;
    }
    if (!success && !failure) {
        return;
    }
    const bool king = army->king == 1;
    const bool war = task.task_type == kTaskCampaign || task.task_type == kTaskDefence;
    sc_language* words = Language();
    const int colour = success ? 1 : 2;
    const engine::Color c =
        color_info.size() > static_cast<std::size_t>(colour) ? color_info[colour] : engine::Color::white();
    InfoAdd(Functions::GetColorText(words ? words->GetText(words->gwn_info, success ? 10 : 11) : "", c));
    // A defence won brings a player who is not king 10 respect, 20 throne and 10 lord support; a
    // defence lost takes 20, 10 and 5. A king, marked by 1, has respect alone at stake.
    if (success) {
        AddRespect(10);
        if (!king) {
            AddThrone(20);
            if (war) {
                AddLordSupport(10);
            }
        }
    } else {
        AddRespect(war ? -20 : -30);
        if (!king) {
            AddThrone(-10);
            if (war) {
                AddLordSupport(-5);
            }
        }
    }
    // Ends the task, or the next check could find it still decided and pay or fine again.
    ResetTask();
}

// ---- advisor queries ----

int sc_global_game::ClanFriendCount(const ClassClan& _clan) {
    // A null Info() selects the empty list, so the loop body, which uses info, does not run. The
    // && chain adds 1 for a clan at peace and 0 otherwise.
    sc_info* info = Info();
    int n = 0;
    for (int c : info ? info->current_mod.clans : std::vector<int>{}) {
        const ClassClan* other = At(info->clan, c);
        n += other && other->index != _clan.index &&
             RelationState(_clan, *other) == static_cast<int>(EnumClanRespectType::Peace);
    }
    return n;
}

int sc_global_game::ClanEnemyCount(const ClassClan& _clan) {
    sc_info* info = Info();
    int n = 0;
    for (int c : info ? info->current_mod.clans : std::vector<int>{}) {
        const ClassClan* other = At(info->clan, c);
        n += other && other->index != _clan.index &&
             RelationState(_clan, *other) == static_cast<int>(EnumClanRespectType::War);
    }
    return n;
}

// Clans without buildings are passed over, since their 0 would win. On a tie the clan earlier in
// the mod's list stays.
const ClassClan* sc_global_game::LowClanFriend(const ClassClan& _clan) {
    sc_info* info = Info();
    const ClassClan* best = nullptr;
    std::size_t fewest = static_cast<std::size_t>(kFar);
    for (int c : info ? info->current_mod.clans : std::vector<int>{}) {
        const ClassClan* other = At(info->clan, c);
        if (other && other->index != _clan.index &&
            RelationState(_clan, *other) == static_cast<int>(EnumClanRespectType::Peace) &&
            !other->building.empty() && other->building.size() < fewest) {
            fewest = other->building.size();
            best = other;
        }
    }
    return best;
}

// most starts at 0 and must be exceeded, so the result can be null while ClanEnemyCount is above
// 0.
const ClassClan* sc_global_game::HighClanEnemy(const ClassClan& _clan) {
    sc_info* info = Info();
    const ClassClan* best = nullptr;
    std::size_t most = 0;
    for (int c : info ? info->current_mod.clans : std::vector<int>{}) {
        const ClassClan* other = At(info->clan, c);
        if (other && other->index != _clan.index &&
            RelationState(_clan, *other) == static_cast<int>(EnumClanRespectType::War) &&
            other->building.size() > most) {
            most = other->building.size();
            best = other;
        }
    }
    return best;
}

// Measures between clan centres, not between closest buildings. _buildings is a strict lower
// bound: 3 admits clans with 4 or more.
const ClassClan* sc_global_game::NearClanFriend(const ClassClan& _clan, int _buildings) {
    sc_info* info = Info();
    const engine::Vec3 centre = MiddleClanPos(_clan);
    const ClassClan* best = nullptr;
    float distance = kFar;
    for (int c : info ? info->current_mod.clans : std::vector<int>{}) {
        const ClassClan* other = At(info->clan, c);
        if (other && other->index != _clan.index &&
            RelationState(_clan, *other) == static_cast<int>(EnumClanRespectType::Peace) &&
            static_cast<int>(other->building.size()) > _buildings) {
            if (const float d = glm::distance(centre, MiddleClanPos(*other)); d < distance) {
                distance = d;
                best = other;
            }
        }
    }
    return best;
}

// ---- heroes ----

void sc_global_game::HeroRandomTavern() {
    // Draws from the second native_unit list of the hero's building_clan. A hero whose clan has no
    // such list keeps his building, and entry 0 of unit_info is left alone.
    sc_info* info = Info();
    if (!info) {
        return;
    }
    engine::Random& random = engine().random();
    for (std::size_t i = 1; i < info->unit_info.size(); ++i) {
        ClassUnitInfo& hero = info->unit_info[i];
        // A companion rides with the player; only the others change tavern.
        if (hero.status == EnumUnitStatus::Отряд) {
            continue;
        }
        ClassClan* clan = At(info->clan, hero.building_clan);
        if (!clan || clan->native_unit.size() < 2 || clan->native_unit[1].value.empty()) {
            continue;
        }
        const std::vector<int>& towns = clan->native_unit[1].value;
        hero.building = towns[static_cast<std::size_t>(random.range(0, static_cast<int>(towns.size())))];
    }
}

// The timers run before the army test, so they count down even without an army.
void sc_global_game::UpdateHeroesInfo() {
    if (PutOff("UpdateHeroesInfo")) {
        return;
    }
    sc_info* info = Info();
    if (!info) {
        return;
    }
    for (std::size_t i = 1; i < info->unit_info.size(); ++i) {
        ClassUnitInfo& hero = info->unit_info[i];
        // The status changes on the step that reaches 0: a hero with status Ушел and timer 3 is
        // back in the tavern on the third call.
        if (hero.timer > 0 && --hero.timer == 0 && hero.status == EnumUnitStatus::Ушел) {
            hero.status = EnumUnitStatus::Таверна;
        }
    }
    ClassGlobalMapUnit* army = Army();
    if (!army) {
        return;
    }
    for (std::size_t g = 1; g < army->unit.size(); ++g) {
        const ClassGlobalUnit& type = info->GetClanUnit(army->unit[g]);
        if (!type.hero) {
            continue;
        }
        ClassUnit* character = At(info->unit, type.unit);
        ClassUnitInfo* state = character ? At(info->unit_info, character->unit_info) : nullptr;
        // The return after the first ready companion leaves the others for later calls. Nothing
        // here changes his timer or status, so he is chosen again until something else does.
        if (state && state->timer <= 0 && state->status == EnumUnitStatus::Отряд) {
            if (global_windows* w = script_windows.get()) {
                w->OpenDialog(EnumDialog::ГеройОтряд, 1, army->unit[g], false);
            } else {
                engine::log("sc_global_game.UpdateHeroesInfo: no window manager; companion " +
                            std::to_string(type.unit) + " keeps his talk");
            }
            return;
        }
    }
}
