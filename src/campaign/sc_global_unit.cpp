// The campaign-map object of one army or building: soldier groups, counts and power,
// reinforcements, healing, sector registration and the camera check, each on its
// own jittered countdown so hundreds of objects do not work in the same frame.
#include "campaign/sc_global_unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "data/sc_info.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"

// Keeps the army record of one map object current. The record lives in the shared campaign data
// and is looked up by index, while the component holds the timers, the sector number and the
// power. Group edits change the record and then recount it through ColculateSolders, which ends in
// CalculatePower. The frame loop runs countdowns that list armies in sectors, recruit, heal the
// wounded and measure the distance to the camera. A hidden object keeps a single countdown
// running, and a pause stops them all.
ENGINE_COMPONENT(sc_global_unit);

// The strings are the keys under which the methods are registered, so their spelling has to stay
// in step with whatever calls them by name.
void sc_global_unit::methods(engine::Methods<sc_global_unit>& m) {
    m.add("ColculateSolders", &sc_global_unit::ColculateSolders);
    m.add("CalculatePower", &sc_global_unit::CalculatePower);
    m.add("InCamera", &sc_global_unit::InCamera);
    m.add("AddToSector", &sc_global_unit::AddToSector);
    m.add("AddSoldierTimer", &sc_global_unit::AddSoldierTimer);
    m.add("RestoreWoundedUnits", &sc_global_unit::RestoreWoundedUnits);
    m.add("StartLoss", &sc_global_unit::StartLoss);
    m.add("NewClan", &sc_global_unit::NewClan);
    m.add("FightFalse", &sc_global_unit::FightFalse);
    m.add("ActivateComponents", &sc_global_unit::ActivateComponents);
    m.add("RestoreLord", &sc_global_unit::RestoreLord);
    m.add("SetIgnoreUnit", &sc_global_unit::SetIgnoreUnit);
    m.add("CheckIgnoreUnit", &sc_global_unit::CheckIgnoreUnit);
    m.add("IgnoreUnitFalse", &sc_global_unit::IgnoreUnitFalse);
    m.add("SetColor", &sc_global_unit::SetColor);
    m.add("ActivateName", &sc_global_unit::ActivateName);
    m.add("ActivateKing", &sc_global_unit::ActivateKing);
    m.add("ActivateFlag", &sc_global_unit::ActivateFlag);
}

namespace {

template <class T>
void FindSelf(engine::GameObject& o, engine::Handle<T>& ref) {
    if (!ref) {
        ref = engine::handle_of(o.get_component<T>());
    }
}

// Clan, type and lord together identify a group; the counts are left out, so a full group and a
// depleted one of the same kind match and can be merged.
bool SameGroup(const ClassGlobalTypeUnit& a, const ClassGlobalTypeUnit& b) {
    return a.clan == b.clan && a.type == b.type && a.lord == b.lord;
}

}  // namespace

// ---- links ----

sc_info* sc_global_unit::Info() {
    return engine::Linked(engine(), script_info, "Info");
}

sc_global_game* sc_global_unit::Game() {
    return engine::Linked(engine(), script_game, "GlobalGame");
}

// Without a controller the object counts as running, not paused.
bool sc_global_unit::Paused() {
    const sc_global_game* game = Game();
    return game && game->pause;
}

// Spreads a period by up to 2.5 seconds either way, so 10 becomes 7.5 to 12.5. The timers draw a
// new value at each restart, which keeps objects that started together from staying in step.
float sc_global_unit::Jitter(float seconds) {
    return seconds + engine().random().range(-2.5f, 2.5f);
}

// Returns a pointer into the shared vector, which is valid only until that vector reallocates, so
// methods fetch it anew instead of storing it. A non-null result also proves that Info() resolved,
// which is why callers use Info() afterwards without a test of their own.
ClassGlobalMapUnit* sc_global_unit::global_unit() {
    sc_info* info = Info();
    if (!info || index < 0 || static_cast<std::size_t>(index) >= info->global_unit.size()) {
        engine::log("sc_global_unit: no map unit " + std::to_string(index));
        return nullptr;
    }
    return &info->global_unit[static_cast<std::size_t>(index)];
}

// A missing record gives false, so such an object takes the branches meant for armies.
bool sc_global_unit::IsBuilding() {
    const ClassGlobalMapUnit* u = global_unit();
    return u && u->type != 0;
}

// An index out of range gives null without a log entry. A valid index can give null too, when the
// handle in that slot resolves to nothing, so the result needs a test.
sc_global_unit* sc_global_unit::MapObject(int u) {
    const sc_global_game* game = Game();
    if (!game || u < 0 || static_cast<std::size_t>(u) >= game->unit.size()) {
        return nullptr;
    }
    return game->unit[static_cast<std::size_t>(u)].get();
}

// ---- start and per-frame loop ----

void sc_global_unit::on_start() {
    Game();
    Info();
    FindSelf(object(), script_move);
    FindSelf(object(), script_build);
    SetColor();
    ColculateSolders();
    SetSquadSkills();
    LoadNameText();
    // A building is listed here once, since Timer10 skips buildings. An army gets its sector from
    // Timer10, which repeats the check as it travels.
    if (IsBuilding()) {
        AddToSector();  // buildings never move
    } else {
        CheckIgnoreUnit();
    }
}

void sc_global_unit::on_update() {
    if (Paused()) {
        return;
    }
    const float dt = engine().time().delta_time;
    if (!hide) {
        camera_timer += dt;
        if (camera_timer > camera_timer_max) {
            InCamera();
        }
        // Zero means idle and a positive value means armed. The timer is reset before StartLoss
        // runs, so the call fires once per arming.
        if (loss_timer > 0) {
            loss_timer -= dt;
            if (loss_timer <= 0) {
                loss_timer = 0;
                StartLoss();
            }
        }
        // The sector and building timers follow the controller's own clock, while the camera, loss
        // and hidden timers use plain frame time. Frame time also stands in here when there is no
        // controller.
        const float game_dt = Game() ? Game()->DeltaTime : dt;
        timer_10 -= game_dt;
        timer_30 -= game_dt;
        if (timer_10 <= 0) {
            Timer10();
        }
        if (timer_30 <= 0) {
            Timer30();
        }
    }
    // This countdown stands outside the test for hide because armies recruit only while hidden;
    // moved inside, it would end their recruiting.
    timer_10_hide -= dt;
    if (timer_10_hide <= 0) {
        Timer10Hide();
    }
}

void sc_global_unit::Timer10() {
    timer_10 = Jitter(10);
    if (!IsBuilding()) {
        AddToSector();
    }
}

void sc_global_unit::Timer30() {
    timer_30 = Jitter(30);
    if (IsBuilding()) {
        AddSoldierTimer();
    }
}

// Runs for visible objects as well, so healing goes on in both states. AddSoldierTimer itself
// turns away armies that are not hidden, and the player's own object is not healed here.
void sc_global_unit::Timer10Hide() {
    timer_10_hide = Jitter(10);
    if (!IsBuilding()) {
        AddSoldierTimer();
    }
    if (!player) {
        RestoreWoundedUnits();
    }
}

// ---- counts and power ----

void sc_global_unit::ColculateSolders() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    u->ColculateSolders();
    float speed = 0;
    for (const ClassGlobalTypeUnit& g : u->unit) {
        const ClassGlobalUnit& type = Info()->GetClanUnit(g);
        // The size and emptiness tests must come first, because a type may have fewer than seven
        // armour entries or an entry without values.
        const bool mounted =
            type.armor.size() > 6 && !type.armor[6].value.empty() && type.armor[6].value[0] != 0;
        speed +=
            static_cast<float>(g.count) * (mounted ? 0.2f : 1.0f);  // a rider slows the army a fifth as much
    }
    u->squad_speed = speed;
    CalculatePower();
}

void sc_global_unit::CalculatePower() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    std::int64_t sum = 0;  // level × soldiers over many groups may pass what an int holds
    for (const ClassGlobalTypeUnit& g : u->unit) {
        sum += static_cast<std::int64_t>(Info()->GetClanUnit(g).level) * g.count_alive;
    }
    // The clamp works on the wide value before the cast, so an oversized product stops at the int
    // limit instead of wrapping round.
    power = static_cast<int>(std::clamp<std::int64_t>(sum * power_index, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

void sc_global_unit::ColculateCharacters() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    int n = 0;
    for (const ClassGlobalTypeUnit& g : u->unit) {
        if (Info()->GetClanUnit(g).character) {
            ++n;
        }
    }
    u->character_counts = n;
}

void sc_global_unit::SetSquadSkills() {
    if (ClassGlobalMapUnit* u = global_unit()) {
        Info()->SetSquadSkills(*u);
    }
}

// ---- group editing ----

void sc_global_unit::AddSolders(const ClassGlobalTypeUnit& group) {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    auto it =
        std::find_if(u->unit.begin(), u->unit.end(), [&](const auto& g) { return SameGroup(g, group); });
    if (it != u->unit.end()) {
        it->AddCount(group.count);
    } else {
        u->unit.push_back(group);
    }
    ColculateSolders();
}

// Adds one soldier whatever count the given group carries. The insert flag matters only for a new
// group, which goes to the front when it is set; an existing group grows where it stands.
void sc_global_unit::AddSoldersSingle(const ClassGlobalTypeUnit& group, bool insert) {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    auto it =
        std::find_if(u->unit.begin(), u->unit.end(), [&](const auto& g) { return SameGroup(g, group); });
    if (it != u->unit.end()) {
        it->AddCount(1);
    } else {
        ClassGlobalTypeUnit one;
        one.clan = group.clan;
        one.type = group.type;
        one.lord = group.lord;
        one.SetCount(1);
        u->unit.insert(insert ? u->unit.begin() : u->unit.end(), one);
    }
    ColculateSolders();
}

// Adds total and living soldiers separately, so the wounded arrive wounded: a group of 10 with 7
// alive joining 5 healthy ones gives 15 with 12 alive.
void sc_global_unit::AddSoldersNew(const ClassGlobalTypeUnit& group) {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    auto it =
        std::find_if(u->unit.begin(), u->unit.end(), [&](const auto& g) { return SameGroup(g, group); });
    if (it != u->unit.end()) {
        it->count += group.count;
        it->count_alive += group.count_alive;
    } else {
        ClassGlobalTypeUnit copy;
        copy.clan = group.clan;
        copy.type = group.type;
        copy.lord = group.lord;
        copy.count = group.count;
        copy.count_alive = group.count_alive;
        u->unit.push_back(copy);
    }
    ColculateSolders();
}

void sc_global_unit::AddSoldersClan(int min, int max) {
    const ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    ClassGlobalTypeUnit g;
    g.clan = u->clan;
    g.type = 1;
    g.SetCount(engine().random().range(min, max));
    AddSolders(g);
}

// Follows a chain of tables: the culture clan names a squad set, the unit's squad number picks a
// composition in it, a random share picks an entry, and the entry's slot picks the clan's soldier
// type. Each index is checked before use, and a broken link adds nobody.
void sc_global_unit::AddSoldersOldClan(int min, int max) {
    ClassGlobalMapUnit* u = global_unit();
    sc_info* info = Info();
    if (!u) {
        return;
    }
    if (u->clan == 0 && u->recruit == 2) {
        return;  // the player stopped this garrison's recruiting
    }
    if (u->old_clan < 0 || static_cast<std::size_t>(u->old_clan) >= info->clan.size()) {
        engine::log("sc_global_unit.AddSoldersOldClan: no culture clan " + std::to_string(u->old_clan));
        return;
    }
    const ClassClan& culture = info->clan[static_cast<std::size_t>(u->old_clan)];
    const int set = culture.squad_type_index;
    if (set < 0 || static_cast<std::size_t>(set) >= info->squad_type.size() || u->squad < 0 ||
        static_cast<std::size_t>(u->squad) >= info->squad_type[static_cast<std::size_t>(set)].squad.size()) {
        engine::log("sc_global_unit.AddSoldersOldClan: map unit " + std::to_string(index) + " has no squad " +
                    std::to_string(u->squad) + " in squad set " + std::to_string(set));
        return;
    }
    const ClassSquadType& composition =
        info->squad_type[static_cast<std::size_t>(set)].squad[static_cast<std::size_t>(u->squad)];
    if (composition.procent.empty()) {
        engine::log("sc_global_unit.AddSoldersOldClan: squad " + std::to_string(u->squad) + " has no shares");
        return;
    }
    // Shares work by repetition: with the values 0, 0, 0, 1, entry 0 is drawn three times out of
    // four. The upper bound of the integer range is exclusive, so the size itself is never drawn.
    const int p = composition.procent[static_cast<std::size_t>(
        engine().random().range(0, static_cast<int>(composition.procent.size())))];
    if (p < 0 || static_cast<std::size_t>(p) >= composition.squad.size()) {
        engine::log("sc_global_unit.AddSoldersOldClan: squad " + std::to_string(u->squad) + " has no entry " +
                    std::to_string(p));
        return;
    }
    const int slot = static_cast<int>(composition.squad[static_cast<std::size_t>(p)].unit);
    if (slot < 0 || static_cast<std::size_t>(slot) >= culture.soldier_type.size()) {
        engine::log("sc_global_unit.AddSoldersOldClan: clan " + std::to_string(u->old_clan) +
                    " has no soldier for squad slot " + std::to_string(slot));
        return;
    }
    ClassGlobalTypeUnit g;
    g.clan = u->old_clan;
    g.type = culture.soldier_type[static_cast<std::size_t>(slot)];
    // Raises the lower bound to one so that an empty group is not added. A call with 0 and 2
    // therefore draws from 1 up to but not including 2, which is one soldier; 2 and 5 give two to
    // four.
    const int lo = std::max(min, 1);
    const int hi = std::max(max, lo);
    g.SetCount(engine().random().range(lo, hi));
    // Only clan 0 with recruit at 1, while map unit 0 is king, has to go through the controller.
    // It is asked after all table checks, so a failed lookup never reaches the payment.
    if (!info->global_unit.empty() && info->global_unit[0].king == 1 && u->clan == 0 && u->recruit == 1) {
        sc_global_game* game = Game();
        if (!game || !game->AddSoldersOldClan(g)) {
            return;  // the king cannot pay for them
        }
    }
    AddSolders(g);
}

// Adding appends the groups as they are, without merging. Removing needs equal counts as well as
// the same kind, and takes out one match per listed group, so a second identical group stays.
void sc_global_unit::AddUnits(bool add, const std::vector<ClassGlobalTypeUnit>& groups) {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    for (const ClassGlobalTypeUnit& g : groups) {
        if (add) {
            u->unit.push_back(g);
        } else {
            auto it = std::find_if(u->unit.begin(), u->unit.end(), [&](const auto& x) {
                return SameGroup(x, g) && x.count == g.count && x.count_alive == g.count_alive;
            });
            if (it != u->unit.end()) {
                u->unit.erase(it);
            }
        }
    }
    if (script_info) {
        ColculateSolders();
    }
}

// Takes one soldier and drops the group when it runs out. Erasing shifts later groups down by one,
// so indices held elsewhere, such as those in wounded_unit, may then point at another group.
void sc_global_unit::RemoveSolders(int group) {
    ClassGlobalMapUnit* u = global_unit();
    if (!u || group < 0 || static_cast<std::size_t>(group) >= u->unit.size()) {
        engine::log("sc_global_unit.RemoveSolders: no group " + std::to_string(group));
        return;
    }
    ClassGlobalTypeUnit& g = u->unit[static_cast<std::size_t>(group)];
    if (g.count > 0) {
        g.AddCount(-1);
        if (g.count < 1) {
            u->unit.erase(u->unit.begin() + group);
        }
    }
    ColculateSolders();
}

void sc_global_unit::RemoveSolder(const ClassGlobalTypeUnit& group) {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    // The group is addressed by identity: the caller hands one of this army's own groups.
    auto it = std::find_if(u->unit.begin(), u->unit.end(), [&](const auto& g) { return &g == &group; });
    // A caller may also pass a copy, which matches no address; then the first group of the same
    // kind is used.
    if (it == u->unit.end()) {
        it = std::find_if(u->unit.begin(), u->unit.end(), [&](const auto& g) { return SameGroup(g, group); });
    }
    if (it != u->unit.end()) {
        if (it->count > 0) {
            it->AddCount(-1);
        }
        if (it->count <= 0) {
            // If the argument was this very group, its reference is no longer valid after the
            // erase, so it must not be read below.
            u->unit.erase(it);
        }
    }
    ColculateSolders();
}

void sc_global_unit::RomoveAllUnits() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    sc_info* info = Info();
    // Groups whose type is a character stay; all the others go, whatever their counts.
    std::erase_if(u->unit, [&](const ClassGlobalTypeUnit& g) { return !info->GetClanUnit(g).character; });
    ColculateSolders();
}

// ---- periodic work ----

void sc_global_unit::InCamera() {
    engine::GameObject* cam = Game() ? Game()->_camera.get() : nullptr;
    if (!cam) {
        if (engine::Camera* main = engine::Camera::main(engine())) {
            cam = &main->object();
        }
    }
    // Without a map camera every object counts as far away.
    const float d =
        cam ? engine::distance(object().transform().position(), cam->transform().position()) : 1000.0f;
    const bool near = d < kCameraRange;
    if (sc_global_move* move = script_move.get()) {
        move->HideIcon(near);
    }
    ActivateName(near);
    draw_name = near;
    camera_timer = 0;
    // Distant objects are checked less often: at distance 450 the next check comes after 4.5 to
    // 6.5 seconds, and from 1000 upwards after 10 to 12.
    camera_timer_max = std::min(d / 100, 10.0f) + engine().random().range(0.0f, 2.0f);
}

void sc_global_unit::AddToSector() {
    sc_global_game* game = Game();
    if (!game) {
        return;
    }
    const engine::Vec3 pos = object().transform().position();
    const bool known = sector >= 0 && static_cast<std::size_t>(sector) < game->sector.size();
    if (known) {
        ClassGlobalSector& s = game->sector[static_cast<std::size_t>(sector)];
        if (s.activate && s.Contains(pos, game->sector_size)) {
            return;
        }
        // Leaving the old list before the search keeps the object from being listed twice. This
        // also happens in an inactive sector the object has not left, where the search below can
        // add it again.
        std::erase_if(s.unit, [&](const engine::Handle<sc_global_unit>& h) { return h.get() == this; });
    }
    for (std::size_t i = 0; i < game->sector.size(); ++i) {
        if (game->sector[i].Contains(pos, game->sector_size)) {
            sector = static_cast<int>(i);
            game->sector[i].unit.push_back(engine::handle_of(this));
            return;
        }
    }
}

// Growth slows as the army fills up. Below min_units a recruiting call is certain; below max_units
// a building gets one chance in five per timer, while a sheltering army still recruits each time.
// From max_units on, the chance is one in twenty for a building and one in five for an army, so
// the maximum is a brake and not a hard limit.
void sc_global_unit::AddSoldierTimer() {
    const ClassGlobalMapUnit* u = global_unit();
    if (!u || player || !u->attack || fight) {
        return;
    }
    const bool building = u->type != 0;
    if (!building && !hide) {
        return;  // armies recruit only while sheltering in a building
    }
    if (u->unit_count < u->min_units) {
        AddSoldersOldClan(2, 5);
    } else if (u->unit_count < u->max_units) {
        if (!building) {
            AddSoldersOldClan(2, 5);
        } else if (engine().random().range(0, 5) == 0) {
            AddSoldersOldClan(0, 2);
        }
    } else if (engine().random().range(0, building ? 20 : 5) == 0) {
        AddSoldersOldClan(0, 2);
    }
}

// Works in two stages over several calls. With an empty wounded list it samples one random group
// and, if that has wounded, only builds the list; healing starts with a later call. With a list it
// treats one random entry per call.
void sc_global_unit::RestoreWoundedUnits() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u || u->unit.empty()) {
        return;
    }
    sc_info* info = Info();
    if (!wounded_unit.empty()) {
        const int r = engine().random().range(0, static_cast<int>(wounded_unit.size()));
        const int g = wounded_unit[static_cast<std::size_t>(r)];
        // The list holds positions that group edits can make stale, so both the range and the
        // presence of wounded are tested again. An entry that fails is dropped, which is also how
        // a fully healed group leaves the list.
        if (g >= 0 && static_cast<std::size_t>(g) < u->unit.size() &&
            u->unit[static_cast<std::size_t>(g)].count_alive < u->unit[static_cast<std::size_t>(g)].count) {
            ClassGlobalTypeUnit& group = u->unit[static_cast<std::size_t>(g)];
            ClassGlobalUnit& type = info->GetClanUnit(group);
            if (type.character) {
                const int factor = info->skill_info.skill.empty() ? 0 : info->skill_info.skill[0].factor;
                type.RestoreHealth(factor);
                group.count_alive = 1;
                u->unit_alive_count += 1;
                wounded_unit.erase(wounded_unit.begin() + r);
            } else {
                // Heals one soldier plus one for every full ten points of bandaging, but no more
                // than are wounded: bandaging 25 gives 3, cut to 2 when 18 of 20 are alive. The
                // test above guarantees at least one wounded, so the clamp's bounds stay in order.
                const int h = std::clamp(u->bandaging / 10 + 1, 0, group.count - group.count_alive);
                group.count_alive += h;
                u->unit_alive_count += h;
            }
            // The living total was adjusted by hand above and the group sizes did not change, so
            // power is refreshed without a full recount.
            CalculatePower();
        } else {
            wounded_unit.erase(wounded_unit.begin() + r);
        }
        return;
    }
    const ClassGlobalTypeUnit& pick =
        u->unit[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(u->unit.size())))];
    if (pick.count_alive < pick.count) {
        AddWoundedUnits();
    }
}

// Rebuilds the list from scratch as positions in the record's group vector; it ends up empty when
// the record is missing or nobody is wounded.
void sc_global_unit::AddWoundedUnits() {
    wounded_unit.clear();
    const ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    for (std::size_t i = 0; i < u->unit.size(); ++i) {
        if (u->unit[i].count_alive < u->unit[i].count) {
            wounded_unit.push_back(static_cast<int>(i));
        }
    }
}
