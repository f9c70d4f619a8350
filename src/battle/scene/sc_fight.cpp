// The campaign battle's armies and opening: both sides' reserves from "FightInfo",
// each side's share of the field, the catapults, the opening queue spawned one
// soldier at a time on a grid at each side's point, the ready phase and preloading.
#include "battle/scene/sc_fight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "data/settings_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "widgets/gui_button2.h"

// on_create settles the options, then on_update drives everything frame by frame. LoadFightUnits
// runs once: it turns the "FightInfo" armies into two reserves, divides the field with Shares and
// has CreateFightUnits fill the queue FU. CreateFight then takes the front entry of FU every few
// frames, but only after load_recources has dropped. FU holds side 0 before side 1, so the single
// flag ready_to_fight can hold the enemy back while the player's side forms up. Soldiers not drawn
// stay in FU_all. Game and Info find their objects late, so callers check for null.
ENGINE_COMPONENT(sc_fight);

namespace {

constexpr int kTextReady = 7;        // gwn_other: the ready button
constexpr int kTextLoading = 70;     // gwn_other: "loading resources"
constexpr int kTextTactics = 34;     // gwn_info: "Tactical Advantage"
// Used when no "fight_scale" is stored; it is clamped to the maximum like a stored value.
constexpr int kDefaultFieldSize = 20;
// The lowest tactics skill that earns a larger share: 10 gives nothing, 11 gives 11%.
constexpr int kTacticsFrom = 11;
// Catalogue indices of the two siege items AddCatapults picks from when there is no "FightInfo" to
// list the real ones.
constexpr int kCatapultA = 91, kCatapultB = 92;
constexpr int kSkillMax = 100;

int Size(const std::vector<ClassFU>& v) { return static_cast<int>(v.size()); }

/// Draws one entry at random from `from` and removes it there.
ClassFU Draw(std::vector<ClassFU>& from, engine::Random& random) {
    // `from` must not be empty, which callers check first. The draw relies on range leaving out
    // its upper bound, so i stays within 0..size-1.
    const int i = random.range(0, Size(from));
    ClassFU fu = from[static_cast<std::size_t>(i)];
    from.erase(from.begin() + i);
    return fu;
}

// Corrects the caller's variable in place, so later readers of global_map_player see the clamped
// skill as well.
int ClampSkill(int& value, const char* what) {
    if (value < 0 || value > kSkillMax) {
        engine::log_once(std::string("sc_fight: the army's ") + what + " " + std::to_string(value) +
                         " is outside 0..100; clamped");
        value = std::clamp(value, 0, kSkillMax);
    }
    return value;
}

}  // namespace

// The strings are the names these methods are registered under; renaming a method in C++ leaves
// its registered name as it was.
void sc_fight::methods(engine::Methods<sc_fight>& m) {
    m.add("ReadyToFight", &sc_fight::ReadyToFight).add("OpenEndFightWin", &sc_fight::OpenEndFightWin);
    m.add("Damage0", &sc_fight::Damage0).add("Damage1", &sc_fight::Damage1);
    m.add("EndFight", &sc_fight::EndFight).add("BackFight", &sc_fight::BackFight);
    m.add("LoadCastleOpt", &sc_fight::LoadCastleOpt);
}

// ---- pure rules ------------------------------------------------------------------------

int sc_fight::FieldSize(std::optional<int> _setting, int _max, int _set_fight_scale) {
    // A size fixed by the scene wins over the stored setting and is returned without clamping;
    // on_create raises the maximum to match it.
    if (_set_fight_scale != 0) {
        return _set_fight_scale;
    }
    // std::clamp needs ordered bounds, so a maximum below 1 counts as 1. With a maximum of 300 a
    // stored 500 gives 300; with a maximum of 15 a missing setting gives 15, not 20.
    const int top = std::max(1, _max);
    const int v = _setting.value_or(kDefaultFieldSize);
    if (v < 1 || v > top) {
        engine::log_once("sc_fight: \"fight_scale\" " + std::to_string(v) + " is outside 1.." + std::to_string(top) +
                         "; clamped");
    }
    return std::clamp(v, 1, top);
}

// Works in three passes: a proportional split, a floor of a fifth for each side, then a cap at
// what each side really has. The later passes override the earlier ones, so their order matters.
// For a positive field size the two shares end up adding to the smaller of the field and both
// reserves together.
FightShares sc_fight::Shares(int r0, int r1, int _fight_scale, int _tactics) {
    FightShares s;
    r0 = std::max(0, r0);
    r1 = std::max(0, r1);
    const int n = r0 + r1;
    s.all = n;
    // Two empty reserves leave both shares at zero and keep the division below from dividing by
    // zero.
    if (n == 0) {
        return s;
    }
    const int scale = std::min(n, _fight_scale);
    float x = static_cast<float>(scale) / static_cast<float>(n);
    // The bonus needs a field too small for everyone and a player's side that is outnumbered. With
    // reserves 100 and 300, field 50 and tactics 50, x grows from 0.125 to 0.1875, so side 0 gets
    // 18 places instead of 12 and side 1 gets 32.
    if (_tactics >= kTacticsFrom && _fight_scale < n && r0 < r1) {
        s.tactics = true;
        x *= 1.0f + 0.01f * static_cast<float>(_tactics);
    }
    const int d = static_cast<int>(x * static_cast<float>(r0));
    s.unit_0_scale = d;
    s.unit_1_scale = _fight_scale - d;
    // Neither side drops below a fifth of the field through sheer numbers. Reserves 10 and 390 on
    // a field of 50 would split 1 to 49; the floor makes it 10 to 40.
    const int e = scale / 5;
    if (d < e) {
        s.unit_0_scale = e;
        s.unit_1_scale = scale - e;
    }
    if (s.unit_1_scale < e) {
        s.unit_1_scale = e;
        s.unit_0_scale = scale - e;
    }
    // A share cannot exceed its reserve, and the places left over go to the other side. Reserves 4
    // and 396 on a field of 50 get 10 and 40 from the floor, then 4 and 46 here. As scale is at
    // most r0 + r1, the places passed on fit the other reserve.
    if (r0 < s.unit_0_scale) {
        s.unit_0_scale = r0;
        s.unit_1_scale = scale - r0;
    }
    // This cap also settles a field larger than both armies: reserves 10 and 30 on a field of 50
    // start as 10 and 40, and end as 10 and 30.
    if (r1 < s.unit_1_scale) {
        s.unit_1_scale = r1;
        s.unit_0_scale = scale - r1;
    }
    return s;
}

// Starts from a near-square block and widens it by the factor. For 50 soldiers scr_count is 8;
// factor 1 gives a width of ceil(50 / 8) = 7, factor 2 gives ceil(50 / 4) = 13. An empty formation
// or a factor of zero or less gives width 0, which the placing code reads as one column.
ClassFS sc_fight::Formation(int count_max, float _squad_width) {
    ClassFS fs;
    fs.count_max = std::max(0, count_max);
    fs.scr_count = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(fs.count_max))));
    const float columns = _squad_width > 0 ? static_cast<float>(fs.scr_count) / _squad_width : 0.0f;
    fs.squad_width = columns > 0 ? static_cast<int>(std::ceil(static_cast<float>(fs.count_max) / columns)) : 0;
    // Rounds down, so a partly filled last row is not counted: 50 soldiers at width 7 give 7 here,
    // while GridPoint works out 8 rows for itself.
    fs.squad_height = fs.squad_width > 0 ? fs.count_max / fs.squad_width : 0;
    return fs;
}

// ---- creation --------------------------------------------------------------------------

void sc_fight::on_create() {
    sc_game* g = Game();
    engine::Linked(engine(), script_info, "Info");
    sc_fight_info* fi = engine::Linked(engine(), script_fight_info, "FightInfo");
    const engine::Settings& s = engine().settings();
    fight_scale = FieldSize(s.has_key(settings_keys::kFightScale)
                                ? std::optional<int>(s.get_int(settings_keys::kFightScale))
                                : std::nullopt,
                            fight_scale_max, set_fight_scale);
    // Keeps the maximum in step with a size that FieldSize returned unclamped.
    if (set_fight_scale != 0) {
        fight_scale_max = set_fight_scale;
    }
    // A negative set_fight_distance means the scene leaves the distance to the player's setting.
    fight_dis = set_fight_distance < 0 ? s.get_int(settings_keys::kFightDis) : set_fight_distance;
    if (fight_dis < 0 || fight_dis > 2) {
        engine::log_once("sc_fight: \"fight_dis\" " + std::to_string(fight_dis) + " is outside 0..2; 0 is used");
        fight_dis = 0;
    }
    // Only an open battle can have the ready phase. Clearing ready_to_fight makes CreateFight stop
    // at the first enemy entry until ReadyToFight is called.
    if (!castle && !near_battle && (s.get_int(settings_keys::kFightTime) == 1 || set_fight_time)) {
        fight_time = true;
        ready_to_fight = false;
    }
    if (s.has_key(settings_keys::kFireStoneActive) && s.get_int(settings_keys::kFireStoneActive) == 0) {
        fire_stone_active = false;
    }
    // The spawning code indexes fight_sit by team without a bounds check, so both sides need an
    // element before the first frame.
    if (fight_sit.size() < 2 || FU_all.size() < 2) {
        engine::log_once("sc_fight: the scene gives " + std::to_string(fight_sit.size()) + " formations and " +
                         std::to_string(FU_all.size()) + " reserves; two of each are used");
        fight_sit.resize(2);
        FU_all.resize(2);
    }
    archer_point.resize(std::max<std::size_t>(archer_point.size(), 2));
    sworder_point.resize(std::max<std::size_t>(sworder_point.size(), 2));
    if (fi) {
        tactic_team = fi->team;
        if (tactic_team < 0 || tactic_team > 1) {
            engine::log_once("sc_fight: \"FightInfo\" team " + std::to_string(tactic_team) + " is outside 0..1; 0 is used");
            tactic_team = 0;
        }
        global_map_player = fi->global_map_player;
        // The skills are clamped before use: respawn_count below is derived from bandaging, and
        // Shares later multiplies by tactics. Bandaging 45 gives 4 respawns, and no value can give
        // more than 10.
        ClampSkill(global_map_player.tactics, "tactics");
        ClampSkill(global_map_player.surgery, "surgery");
        ClampSkill(global_map_player.bandaging, "bandaging");
        respawn_count = global_map_player.bandaging / 10;
        if (sc_gate* gate = script_gate.get()) {
            int level = fi->gate;
            if (level < 0) {
                engine::log_once("sc_fight: \"FightInfo\" gate level " + std::to_string(level) + " is negative; 0 is used");
                level = 0;
            }
            // Each gate level is worth 2000 health, so level 3 gives 6000, and level 0 leaves the
            // gate with none.
            gate->health = level * 2000;
            gate->health_max = level * 2000;
        }
    }
    // Done after the "FightInfo" block because that block may replace tactic_team; the gate
    // belongs to the defenders even when there is no "FightInfo".
    if (sc_gate* gate = script_gate.get()) {
        gate->team = tactic_team;
    }
    if (gui_button2* b = button_ready.get()) {
        b->object().set_active(false);
    }
    (void)g;
}

void sc_fight::on_start() { AddStones(); }

// ---- the frame -------------------------------------------------------------------------

void sc_fight::on_update() {
    sc_game* g = Game();
    if (!g) {
        return;
    }
    // Stands before the mode check, so the exit arrow is also aimed outside the Battle mode.
    AimExitArrow(*g);
    if (g->game_mod != EnumGameMod::Battle) {
        return;
    }
    if (update_solders) {
        UpdateSolders();
    }
    if (load_recources) {
        LoadRecources();
    }
    ShowLoading(*g);
    engine::NetClient& net = engine().service<engine::NetClient>();
    // Offline the battle starts at once; when connected, building the armies and spawning wait
    // until a room is joined.
    if (!net.connected() || net.in_room()) {
        if (!load_units) {
            LoadFightUnits();
        }
        // Spawning waits for the preload. On the first frame LoadRecources finds FU empty and
        // leaves the flag set, so the list is later gathered from the whole opening queue before
        // CreateFight removes anything from it.
        if (!load_recources) {
            CreateFight();
        }
    }
    if (gui_button2* b = button_ready.get(); b && b->down_pressed) {
        // The press is consumed here, so one click is handled once.
        b->down_pressed = false;
        ReadyToFight();
    }
}

// ---- the HUD: the loading bar and the exit arrow ---------------------------------------

void sc_fight::ShowLoading(sc_game& g) {
    // Follows the index rather than load_recources, so an empty list counts as finished and hides
    // the bar.
    const bool loading = lr_index < static_cast<int>(resources_object.size());
    if (loading) {
        const float target = static_cast<float>(lr_index) / static_cast<float>(resources_object.size());
        // Closes part of the gap each frame, about 83% at 60 frames a second. The limit of 1 stops
        // a long frame from overshooting the target, which is 0.25 after 3 of 12 entries.
        loading_fill += (target - loading_fill) * std::min(1.0f, engine().time().delta_time * 50.0f);
    }
    sc_input* in = g.script_input.get();
    engine::RectTransform* frame = in ? in->bar.get() : nullptr;
    if (!frame) {
        return;
    }
    engine::GameObject& bar = frame->object();
    if (!loading) {
        if (bar.active_self()) {
            bar.set_active(false);
        }
        return;
    }
    if (!bar.active_self()) {
        bar.set_active(true);
    }
    if (engine::RectTransform* fill = in->bar_tarhsform.get()) {
        const engine::Vec3 s = fill->transform().local_scale();
        fill->transform().set_local_scale({loading_fill, s.y, s.z});
    }
    if (engine::Text* text = in->text_bar.get()) {
        if (sc_language* l = g.language.get()) {
            text->text = l->GetText(l->gwn_other, kTextLoading);
        }
    }
}

void sc_fight::AimExitArrow(sc_game& g) {
    sc_camera2* camera = g.script_camera.get();
    sc_exit_arrow* arrow = camera ? camera->arrow.get() : nullptr;
    const sc_man* player = g.script_man.get();
    // An arrow that still has a target is left alone, so a random enemy is picked only when one is
    // needed and the arrow does not jump about between frames.
    if (!arrow || arrow->target || !player || player->death) {
        return;
    }
    const int enemy = player->team == 0 ? 1 : 0;
    std::vector<sc_man*> seen;
    for (const engine::Handle<sc_man>& h : g.man) {
        if (sc_man* m = h.get(); m && !m->death && m->team == enemy) {
            seen.push_back(m);
        }
    }
    // With no living enemy the arrow keeps its state, and the random draw below never sees an
    // empty range.
    if (seen.empty()) {
        return;
    }
    sc_man* target = seen[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(seen.size())))];
    arrow->target = engine::handle_of(&target->object());
    arrow->object().set_active(true);
}

// ---- preloading ------------------------------------------------------------------------

void sc_fight::LoadRecourcesObject() {
    // Gathers the armour indices of every queued entry, each once, leaving out index 0 and slots 3
    // and 4. FU must be filled first, because the flag set at the end stops LoadRecources from
    // gathering again.
    for (const ClassFU& fu : FU) {
        for (std::size_t slot = 0; slot < fu.unit.armor.size(); ++slot) {
            if (slot == 3 || slot == 4) {
                continue;
            }
            for (int index : fu.unit.armor[slot].value) {
                if (index != 0 && std::find(resources_object.begin(), resources_object.end(), index) ==
                                      resources_object.end()) {
                    resources_object.push_back(index);
                }
            }
        }
    }
    load_resources_object = true;
}

void sc_fight::LoadRecources() {
    // The first call with a filled queue only builds the list; requests begin on later frames.
    if (!load_resources_object) {
        if (FU.empty()) {
            return;
        }
        LoadRecourcesObject();
        if (resources_object.empty()) {
            load_recources = false;  // nothing to load must not hold the spawning back
        }
        return;
    }
    if (resources_object.empty()) {
        load_recources = false;
        return;
    }
    // Spreads the requests over frames. With lr_timer_max at 1 the first frame counts to 1 and
    // returns, the second goes on, so one entry is requested every other frame.
    if (++lr_timer <= lr_timer_max) {
        return;
    }
    lr_timer = 0;
    sc_info* info = Info();
    const int index = resources_object[static_cast<std::size_t>(lr_index)];
    // An index outside the catalogue is passed over but still counted below; otherwise lr_index
    // would never reach the end and spawning would stay blocked.
    if (info && index > 0 && index < static_cast<int>(info->objects.size())) {
        ResourcesTransforms& res = info->objects[static_cast<std::size_t>(index)].res_objects;
        for (std::size_t i = 0; i < res.path.size(); ++i) {
            res.LoadAsync(static_cast<int>(i));
        }
    }
    // Drops the flag once the last request has been issued; nothing here waits for the
    // asynchronous loads to finish.
    if (++lr_index >= static_cast<int>(resources_object.size())) {
        load_recources = false;
    }
}

// ---- reserves and shares ---------------------------------------------------------------

void sc_fight::LoadFightUnits() {
    // Set first, so on_update calls this once however the rest turns out.
    load_units = true;
    engine::Random& random = engine().random();
    const int n = static_cast<int>(spawn_combination.size());
    int lo = 0, hi = 0;
    // The combinations are sorted near to far and cut into three ranges. With 6 of them,
    // fight_near_commbin 2 and fight_far_commbin 4, distance 1 draws combination 2 or 3. The
    // clamps below keep the range inside the list, and an empty range falls back to combination 0.
    switch (fight_dis) {
        case 0: lo = 0, hi = fight_near_commbin; break;
        case 1: lo = fight_near_commbin, hi = fight_far_commbin; break;
        case 2: lo = fight_far_commbin, hi = n; break;
        default: break;
    }
    lo = std::clamp(lo, 0, n);
    hi = std::clamp(hi, lo, n);
    const int combination = hi > lo ? random.range(lo, hi) : 0;
    // Where the ground tells the sides apart (a castle's walls, a shore), element 1 of a
    // pair is the defenders' point; only an open field lets the draw choose.
    const int a = castle || water_fight ? std::abs(tactic_team - 1) : random.range(0, 2);
    auto point = [&](int element) -> engine::GameObject* {
        if (combination >= n) {
            return nullptr;
        }
        const std::vector<int>& pair = spawn_combination[static_cast<std::size_t>(combination)].value;
        const int k = element < static_cast<int>(pair.size()) ? pair[static_cast<std::size_t>(element)] : -1;
        if (k < 0 || k >= static_cast<int>(spawn_unit.size())) {
            engine::log_once("sc_fight: spawn combination " + std::to_string(combination) + " names point " +
                             std::to_string(k) + " of " + std::to_string(spawn_unit.size()) + "; the first is used");
            return spawn_unit.empty() ? nullptr : spawn_unit.front().get();
        }
        return spawn_unit[static_cast<std::size_t>(k)].get();
    };
    if (n == 0) {
        engine::log_once("sc_fight: the scene has no spawn combination; both sides form at the first point");
    }
    // When the ground decides, tactic_team 1 gives a = 0, so the player's side takes element 0 and
    // the defending enemy element 1; tactic_team 0 swaps them.
    friend_point = engine::handle_of(point(a));
    enemy_point = engine::handle_of(point(1 - a));
    engine::GameObject* fp = friend_point.get();
    engine::GameObject* ep = enemy_point.get();
    // Turning the points toward each other makes their forward axis lead to the enemy, which
    // GridPoint relies on to put row 0 in front. A shared point keeps its own rotation, as it has
    // nothing to face.
    if (fp && ep && fp != ep) {
        fp->transform().look_at(ep->transform().position());
        ep->transform().look_at(fp->transform().position());
    }

    sc_fight_info* fi = script_fight_info.get();
    sc_info* info = Info();
    auto build = [&](int side) {
        std::vector<ClassFU>& reserve = Reserve(side);
        if (!fi) {
            return;
        }
        std::vector<ClassGlobalMapUnit>& armies = side == 0 ? fi->FU_0 : fi->FU_1;
        for (std::size_t i = 0; i < armies.size(); ++i) {
            ClassGlobalMapUnit& army = armies[i];
            for (std::size_t j = 0; j < army.unit.size(); ++j) {
                // The first group of side 0's first army stands for the player. It is built first
                // and so lands at the front of the reserve, where CreateFightUnits takes the
                // leader from.
                const bool first = side == 0 && i == 0 && j == 0;
                if (side == 0 && alone && !first) {
                    continue;
                }
                const ClassGlobalTypeUnit& entry = army.unit[j];
                const bool known = info && entry.clan >= 0 && entry.clan < static_cast<int>(info->clan.size()) &&
                                   entry.type >= 0 &&
                                   entry.type < static_cast<int>(info->clan[static_cast<std::size_t>(entry.clan)].units.size());
                if (!known) {
                    engine::log_once("sc_fight: army entry of clan " + std::to_string(entry.clan) + " unit type " +
                                     std::to_string(entry.type) + " is not in the catalogue; skipped");
                    continue;
                }
                ClassFU fu;
                fu.unit = info->clan[static_cast<std::size_t>(entry.clan)].units[static_cast<std::size_t>(entry.type)];
                fu.side = side;
                // These are positions in "FightInfo" itself, so an entry skipped above does not
                // shift the numbers of those after it.
                fu.army = static_cast<int>(i);
                fu.group = static_cast<int>(j);
                fu.player = first;
                fu.team = side;
                fu.flag = army.flag;
                fu.point = side == 0 ? friend_point : enemy_point;
                // One reserve entry for each living soldier, so a group of 12 alive adds 12 equal
                // entries.
                for (int k = 0; k < entry.count_alive; ++k) {
                    reserve.push_back(fu);
                }
            }
        }
    };
    build(0);
    build(1);

    const int r0 = Size(Reserve(0)), r1 = Size(Reserve(1));
    // Without "FightInfo" there is no player army to read a skill from, and -1 rules the bonus
    // out.
    const FightShares shares = Shares(r0, r1, fight_scale, fi ? global_map_player.tactics : -1);
    unit_all_scale = shares.all;
    unit_0_scale = shares.unit_0_scale;
    unit_1_scale = shares.unit_1_scale;
    sc_game* g = Game();
    if (shares.tactics && g) {
        sc_language* l = g->language.get();
        g->InfoAdd((l ? l->GetText(l->gwn_info, kTextTactics) : std::string()) + " " +
                       std::to_string(global_map_player.tactics) + "%",
                   engine::Color::green());
    }
    // Must follow the shares, which set the number of catapults, and precede CreateFightUnits,
    // which moves them into the queue.
    if (g && g->game_setting.catapults) {
        AddCatapults(fp, ep);
    }
    CreateFightUnits();
    CalculateUnits();
}

void sc_fight::AddCatapults(engine::GameObject* _friend, engine::GameObject* _enemy) {
    if (near_battle) {
        return;
    }
    sc_fight_info* fi = script_fight_info.get();
    sc_game* g = Game();
    sc_info* info = Info();
    engine::Random& random = engine().random();
    // One catapult for every ten places on the field, rounded down: a share of 25 allows 2. The
    // lists in "FightInfo" can only lower that, which also keeps the index in `item` within the
    // list.
    int c0 = unit_0_scale / 10, c1 = unit_1_scale / 10;
    if (fi) {
        c0 = std::min(c0, static_cast<int>(fi->siege_weapon_0.size()));
        c1 = std::min(c1, static_cast<int>(fi->siege_weapon_1.size()));
    }
    auto item = [&](const std::vector<ClassInventoryItem>* list, int i) -> std::optional<ClassInventoryItem> {
        if (!list) {
            return Functions::AddInvetoryItem(random.range(0, 2) == 0 ? kCatapultA : kCatapultB, -1, -1);
        }
        const ClassInventoryItem& it = (*list)[static_cast<std::size_t>(i)];
        if (!info || it.index <= 0 || it.index >= static_cast<int>(info->objects.size())) {
            engine::log_once("sc_fight: siege item " + std::to_string(it.index) + " has no catalogue object; skipped");
            return std::nullopt;
        }
        return it;
    };
    // In a castle battle only the attackers bring catapults. The switch catapults_active restricts
    // the player's side alone; the enemy's loop below does not look at it.
    if (g && g->catapults_active && (!castle || tactic_team != 0)) {
        for (int i = 0; i < c0; ++i) {
            const std::optional<ClassInventoryItem> it = item(fi ? &fi->siege_weapon_0 : nullptr, i);
            if (!it) {
                continue;
            }
            ClassFU fu;
            fu.team = 0;
            fu.catapult = true;
            // The leading items, as many as siege_weapon_player holds, count as the player's own.
            fu.player_unit = !fi || i < static_cast<int>(fi->siege_weapon_player.size());
            fu.siege = *it;
            fu.point = engine::handle_of(_friend);
            FU_siege_0.push_back(fu);
        }
    }
    if (!(castle && tactic_team == 1)) {
        for (int i = 0; i < c1; ++i) {
            const std::optional<ClassInventoryItem> it = item(fi ? &fi->siege_weapon_1 : nullptr, i);
            if (!it) {
                continue;
            }
            ClassFU fu;
            fu.side = 1;
            fu.team = 1;
            fu.catapult = true;
            fu.siege = *it;
            fu.point = engine::handle_of(_enemy);
            FU_siege_1.push_back(fu);
        }
    }
}

void sc_fight::CreateFightUnits() {
    const int r0 = Size(Reserve(0)), r1 = Size(Reserve(1));
    // Sizes each grid for the soldiers only. Catapults come after their side's soldiers in FU, so
    // they take the cells past the last soldier, toward the rear.
    for (int s = 0; s < 2; ++s) {
        const int share = s == 0 ? unit_0_scale : unit_1_scale;
        ClassFS fs = Formation(std::clamp(s == 0 ? r0 : r1, 0, std::max(0, share)), squad_width);
        fight_sit[static_cast<std::size_t>(s)] = fs;
    }
    engine::Random& random = engine().random();
    std::vector<ClassFU>& reserve0 = Reserve(0);
    std::vector<ClassFU>& reserve1 = Reserve(1);
    const int take0 = std::min(r0, unit_0_scale);
    for (int i = 0; i < take0 && !reserve0.empty(); ++i) {
        if (i == 0) {
            // The player leads his side out, and leaves the reserve so no wave brings him twice.
            FU.push_back(reserve0.front());
            reserve0.erase(reserve0.begin());
            continue;
        }
        // Drawn soldiers leave the reserve: with 100 in reserve and a share of 18, 18 go into the
        // queue and 82 remain.
        FU.push_back(Draw(reserve0, random));
    }
    FU.insert(FU.end(), FU_siege_0.begin(), FU_siege_0.end());
    const int take1 = std::min(r1, unit_1_scale);
    for (int i = 0; i < take1 && !reserve1.empty(); ++i) {
        FU.push_back(Draw(reserve1, random));
    }
    FU.insert(FU.end(), FU_siege_1.begin(), FU_siege_1.end());
    FU_siege_0.clear();
    FU_siege_1.clear();
    CreateSiegeWeapons();
}

void sc_fight::CalculateUnits() {
    sc_fight_info* fi = script_fight_info.get();
    if (!fi) {
        return;
    }
    auto count = [](std::vector<ClassGlobalMapUnit>& armies) {
        int n = 0;
        for (ClassGlobalMapUnit& a : armies) {
            a.ColculateSolders();
            for (const ClassGlobalTypeUnit& e : a.unit) {
                n += e.count_alive;
            }
        }
        return n;
    };
    unit_count_0 = count(fi->FU_0);
    unit_count_1 = count(fi->FU_1);
    // The starting strength is taken while it is still zero, so later calls update the current
    // counts without moving the figure they are compared with.
    if (unit_start_count_0 == 0) {
        unit_start_count_0 = unit_count_0;
    }
    if (unit_start_count_1 == 0) {
        unit_start_count_1 = unit_count_1;
    }
}

engine::Vec3 sc_fight::GridPoint(const ClassFS& fs, float spacing) {
    // Centred on the rows and columns the grid really holds.
    const int columns = std::max(1, fs.squad_width);
    const int rows = std::max(1, (fs.count_max + columns - 1) / columns);
    // For 50 soldiers at width 7 and spacing 2, columns run from x = -6 to 6 and rows from z = 7
    // in front to -7 at the back.
    const float x = spacing * (fs.pos.x - 0.5f * static_cast<float>(columns - 1));
    const float z = -spacing * (fs.pos.y - 0.5f * static_cast<float>(rows - 1));
    return {x, 0, z};
}

void sc_fight::CreateFight() {
    if (FU.empty()) {
        return;
    }
    // Spaces the spawns out: with fight_timer_max at 2 an entry is placed every second frame.
    if (++fight_timer < fight_timer_max) {
        return;
    }
    ClassFU fu = FU.front();
    const int team = std::clamp(fu.team, 0, 1);
    ClassFS& fs = fight_sit[static_cast<std::size_t>(team)];
    // Looks at the front entry only, which is enough because side 1 is queued behind side 0. The
    // button is filled and shown once, while it is still inactive.
    if (team == 1 && !ready_to_fight) {
        if (gui_button2* b = button_ready.get(); b && !b->object().active_self()) {
            if (sc_language* l = script_game ? script_game->language.get() : nullptr) {
                b->text = l->GetText(l->gwn_other, kTextReady);
            }
            b->object().set_active(true);
        }
        return;  // the timer stays up: the enemy comes the first frame after the ready call
    }
    sc_game* g = Game();
    sc_info* info = Info();
    engine::Random& random = engine().random();
    // Castle defenders stand at step_castle instead of step, 1 apart instead of 2 with the
    // defaults.
    const bool defender = castle && team == tactic_team;
    const float spacing = defender ? step_castle : step;
    engine::GameObject* origin = fu.point.get();
    engine::Vec3 pos{0}, rot{0};
    bool in_area = false;
    // Reinforcements of a castle's defenders appear at a random spot in one of the support areas;
    // width and height reach that far to either side of its centre. If the drawn area is gone, the
    // grid is used.
    if (fu.support && defender && !support_area.empty()) {
        if (sc_area* area = support_area[static_cast<std::size_t>(random.range(0, static_cast<int>(support_area.size())))].get()) {
            pos = area->transform().position() +
                  engine::Vec3{random.range(-area->width, area->width), 0, random.range(-area->height, area->height)};
            in_area = true;
        }
    }
    if (origin) {
        rot = origin->transform().euler_angles();
    }
    if (!in_area) {
        engine::Vec3 local = GridPoint(fs, spacing);
        // Soldiers are shifted by up to half a spacing each way so the ranks look uneven;
        // catapults stay exactly on their cell.
        if (!fu.catapult) {
            local.x += random.range(-spacing * 0.5f, spacing * 0.5f);
            local.z += random.range(-spacing * 0.5f, spacing * 0.5f);
        }
        if (origin) {
            const engine::Transform& t = origin->transform();
            pos = t.position() + t.right() * local.x + t.forward() * local.z;
        } else {
            pos = local;
        }
    }
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    engine::QueryOptions ground;
    ground.mask = engine::kAllLayers;
    // The ray starts `up` above the point and reaches as far below it. The shorter reach in a
    // support area keeps a soldier from being lifted onto something more than 2.5 above. Without a
    // hit the height stays as computed.
    const float up = in_area ? 2.5f : 10.0f;
    if (const auto hit = world.raycast(pos + engine::Vec3{0, up, 0}, {0, -1, 0}, up * 2, ground)) {
        pos = hit->point;
    }
    if (g && fu.catapult) {
        if (sc_siege* s = g->CreateSiege(fu.siege.index, pos, rot)) {
            s->team = fu.team;
            s->player = fu.player_unit;
            s->projectile_count = 20;
            s->item = fu.siege;
            if (info) {
                s->SetHealth(info->GetItemConditionInfo(fu.siege, 0));
            }
        }
    } else if (g) {
        if (sc_man* m = g->CreateUnit(&fu.unit, 0, 0, pos, rot, fu.player, fu.team, &fu, 0, true, true)) {
            if (castle) {
                if (defender) {
                    m->TacticDefence(100, 30);
                } else {
                    m->TacticAttack(100);
                }
            }
        }
    }
    // The cell and the entry are used up even if nothing was created, so a failed spawn cannot
    // stall the queue or keep the formation from completing.
    fs.count += 1;
    fs.pos.x += 1;
    if (fs.pos.x >= static_cast<float>(std::max(1, fs.squad_width))) {
        fs.pos.x = 0;
        fs.pos.y += 1;
    }
    FU.erase(FU.begin());
    fight_timer = 0;
    // Catapults push count past count_max, so this can run again for the same side;
    // insert_player_team keeps InsertTeam to a single call, made once the player's soldier exists.
    if (fs.count >= fs.count_max) {
        if (!insert_player_team && g) {
            if (sc_man* p = g->script_man.get()) {
                p->InsertTeam();
                insert_player_team = true;
            }
        }
        fs.create = true;
    }
    // Checked after the erase, so the horn sounds with one entry still to spawn; fight_ready keeps
    // a refilled queue from sounding it again.
    if (FU.size() == 1 && !fight_ready) {
        FightReady();
    }
}

void sc_fight::FightReady() {
    fight_ready = true;
    if (engine::AudioSource* horn = audio_horn.get()) {
        horn->play();
    }
}

void sc_fight::ReadyToFight() {
    fight_time = false;
    ready_to_fight = true;
    if (gui_button2* b = button_ready.get()) {
        b->object().set_active(false);
    }
}

void sc_fight::LoadCastleOpt() {
    engine::GameObject* root = object().find_child("defence_points");
    // Cleared before the search, so calling this again does not list points twice, and a castle
    // without "defence_points" ends with empty lists.
    points_archer.clear();
    points_sworder.clear();
    points_attack.clear();
    if (!root) {
        return;
    }
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    engine::QueryOptions ground;
    ground.mask = engine::kAllLayers;
    auto fill = [&](const char* name, std::vector<engine::Handle<engine::GameObject>>& list, bool to_ground) {
        engine::GameObject* group = root->find_child(name);
        if (!group) {
            return;
        }
        for (engine::GameObject* c : group->children()) {
            if (to_ground) {
                // Sword and attack points drop to the ground at most 10 below them; with no hit
                // they stay put. Archer points keep the height they were placed at.
                if (const auto hit = world.raycast(c->transform().position(), {0, -1, 0}, 10, ground)) {
                    c->transform().set_position(hit->point);
                }
            }
            list.push_back(engine::handle_of(c));
        }
    };
    fill("point_archer", points_archer, false);
    fill("point_sworder", points_sworder, true);
    fill("point_attack", points_attack, true);
}

sc_game* sc_fight::Game() const {
    // "Game" sleeps until the builder hands it the catalogue, so inactive counts too.
    if (!script_game) {
        if (engine::GameObject* o = engine().find_any("Game").get()) {
            script_game = engine::handle_of(o->get_component<sc_game>());
        }
    }
    // The handle is mutable so that this const lookup can keep what it found; until then each call
    // searches again and may return null.
    return script_game.get();
}

sc_info* sc_fight::Info() {
    if (!script_info) {
        // Takes the controller's own catalogue when it has one, so both work on the same data, and
        // searches by name otherwise.
        if (sc_game* g = Game(); g && g->script_info) {
            script_info = g->script_info;
        } else {
            engine::Linked(engine(), script_info, "Info");
        }
    }
    return script_info.get();
}

std::vector<ClassFU>& sc_fight::Reserve(int _team) {
    // Resizing would invalidate references handed out earlier. The first call already makes room
    // for both sides, so holding Reserve(0) and Reserve(1) together works as long as nothing else
    // resizes FU_all.
    if (FU_all.size() < 2) {
        FU_all.resize(2);
    }
    return FU_all[static_cast<std::size_t>(std::clamp(_team, 0, 1))].FU;
}

int sc_fight::OnField(int _team) const {
    const sc_game* g = Game();
    if (!g) {
        return 0;
    }
    int n = 0;
    for (const engine::Handle<sc_man>& h : g->man) {
        // The list can still hold dead soldiers and empty handles, so its size is no measure of a
        // side's strength.
        if (const sc_man* m = h.get(); m && !m->death && m->team == _team) {
            ++n;
        }
    }
    return n;
}
