// The fight window, the battle set-up and the automatic battle.
#include "campaign/windows/gwn_fight.h"

#include <cmath>
#include <string>

#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_war.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "data/settings_keys.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list_loss.h"
#include "widgets/loss_kit.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_tumbler.h"
#include "widgets/gui_units_info.h"

// Takes an encounter held in the window manager's two side lists, unit_0 and unit_1, through to a
// battle. The fight window shows both lists and opens either the battle set-up or the automatic
// battle, or asks about war first when the met building may not be attacked yet. The set-up stores
// its choices in the settings, which must be written before the level loads. The automatic battle
// stays on the map: a series changes the sides, its losses are added to running totals, and an
// emptied side leads to the result message. That message is steered through the manager's
// back_level and help_index, so both are set before it opens.
ENGINE_COMPONENT(gwn_fight);
ENGINE_COMPONENT(gwn_fight_set);
ENGINE_COMPONENT(gwn_auto_fight);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kBack = 2;                                           // menu_button
constexpr int kSquad = 2;                                          // global_menu
constexpr int kBattleSize = 11;                                    // menu_options
constexpr int kFight = 7, kAutoFight = 8, kYourLoss = 9, kEnemyLoss = 10;  // gwn_other
// kNear is the first of three neighbouring distance names: the set-up reads kNear + 0 to kNear +
// 2, entries 51 to 53.
constexpr int kDistance = 50, kNear = 51, kPlacementTime = 69, kFortressSiege = 131;
// The order must match lab_siege_names, because the set-up pairs label i with entry i.
constexpr int kSiegeNames[] = {38, 62, 63, 64};  // object_name: catapult, ram, siege tower, fire stones
constexpr int kWonBattle = 4, kLostBattle = 5;  // gwn_help
using loss_kit::kKilled;
using loss_kit::kWounded;

using UnitList = std::vector<engine::Handle<sc_global_unit>>;

// Folds "no game" and "a game without a fight record" into one null, so callers test a single
// pointer.
sc_fight_info* Record(sc_global_game* game) {
    return game ? game->script_fight.get() : nullptr;
}

/// The clan of a map object, or -1 without its record.
int ClanOf(sc_global_unit* u) {
    const ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr;
    return r ? r->clan : -1;
}

}  // namespace

void fight_windows::ShowSide(const engine::Handle<gui_units_info>& list, global_windows& w, const UnitList& side,
                             int slot) {
    // A layout may leave a list out; its side is then simply not shown.
    gui_units_info* l = list.get();
    if (!l) {
        return;
    }
    // Reset comes before the assignments, so the army list and slot written below are what the
    // list keeps.
    l->Reset();
    l->global_unit = side;
    // The slot is the number of the side: callers pass 0 with unit_0 and 1 with unit_1, the same
    // numbers Squad expects in select_list_index.
    l->select_index = slot;
    // Just the empty references are filled in, here and below, so a list already wired in scene
    // data keeps its own objects.
    if (!l->script_info) {
        l->script_info = w.script_info;
    }
    if (!l->language) {
        l->language = w.language;
    }
    if (!l->script_global_windows) {
        l->script_global_windows = engine::handle_of<WindowHost>(&w);
    }
}

// ---- the fight window -----------------------------------------------------------------

global_windows* gwn_fight::Manager() {
    // The scene search runs until it succeeds once; after that the stored handle answers.
    if (!script_global_windows) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_global_windows.get();
}

void gwn_fight::Activate() {
    global_windows* w = Manager();
    if (!w) {
        engine::log("gwn_fight: no window manager; the lists stay empty");
        return;
    }
    fight_windows::ShowSide(list_info_0, *w, w->unit_0, 0);
    fight_windows::ShowSide(list_info_1, *w, w->unit_1, 1);
    w->SelectList(0, 0);
}

bool gwn_fight::MayStart() {
    global_windows* w = Manager();
    sc_global_unit* met = w ? w->global_unit_1.get() : nullptr;
    sc_global_build* build = met ? met->script_build.get() : nullptr;
    // War matters just for a building that can be besieged. An army in the open, a building
    // without siege and no met object at all each return true here.
    if (!build || !build->build.siege) {
        return true;
    }
    sc_info* info = window_kit::InfoOf(script_info, w);
    // Without campaign data the answer is no. The caller then goes to WarFirst, which also returns
    // early without that data, so the press has no effect.
    if (!info) {
        return false;
    }
    return info->GetClanWar(ClanOf(met), window_kit::PlayerClan(*info, window_kit::GameOf(script_game, w)));
}

void gwn_fight::on_update() {
    global_windows* w = Manager();
    sc_language* l = window_kit::LanguageOf(language, w);
    // Leaving here also leaves the buttons unread, so no press is acted on without a manager and
    // its texts.
    if (!w || !l) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_units, l->GetText(l->global_menu, kSquad));
    SetText(button_fight, l->GetText(l->gwn_other, kFight));
    SetText(button_auto_fight, l->GetText(l->gwn_other, kAutoFight));
    SetText(button_siege_camp, l->GetText(l->gwn_other, kFortressSiege));
    // Neither battle can be fought without an army on each side.
    const bool sides = !w->unit_0.empty() && !w->unit_1.empty();
    // With three armies in unit_0 and none in unit_1 both battle buttons are off. The siege camp
    // button is not tied to this, since SiegeCamp makes its own checks.
    window_kit::Enable(button_fight, sides);
    window_kit::Enable(button_auto_fight, sides);
    sc_global_game* game = window_kit::GameOf(script_game, w);
    // One chain, so at most one button acts in a frame, and Back wins over the others.
    if (Take(button_back)) {
        w->Back();
    } else if (Take(button_units)) {
        Squad(*w);
    } else if (Take(button_fight)) {
        if (!MayStart()) {
            WarFirst(*w);
        } else {
            // Both calls come before the window opens, because the set-up reads the game's fight
            // record when it is activated.
            if (game) {
                game->Booty();
                game->FightInfo();
            }
            w->OpenWindow(EnumGWN::fight_set, true);
        }
    } else if (Take(button_auto_fight)) {
        if (!MayStart()) {
            WarFirst(*w);
        } else {
            // Reached after MayStart has agreed, so a press that ends in the war question shows no
            // advertisement.
            ShowAd();
            if (game) {
                game->Booty();
                game->FightInfo();
            }
            w->OpenWindow(EnumGWN::auto_fight, true);
        }
    } else if (Take(button_siege_camp)) {
        SiegeCamp(*w);
    }
}

void gwn_fight::Squad(global_windows& w) {
    w.type_units = EnumGwnTypeUnits::squad_other;
    // A select_list_index other than 0 or 1 gives no side. The manager's global_unit then stays as
    // it was and the squad window still opens.
    const UnitList* side = w.select_list_index == 1 ? &w.unit_1 : w.select_list_index == 0 ? &w.unit_0 : nullptr;
    if (side) {
        // Each side has its own row index in the manager. With select_list_index 1 and
        // list_index_1 2, the third army of unit_1 is picked.
        const int row = w.select_list_index == 1 ? w.list_index_1 : w.list_index_0;
        const engine::Handle<sc_global_unit>* picked = map_lookups::At(*side, row);
        // Two things can be absent: the row itself, or the army behind its handle. Either one goes
        // to the log and keeps the earlier army.
        if (picked && picked->get()) {
            // The squad window reads the army by its place in the campaign data, never a copy.
            w.global_unit = (*picked)->index;
        } else {
            log_.Log("gwn_fight: no army in row " + std::to_string(row) + " of side " +
                     std::to_string(w.select_list_index) + "; the squad window keeps its army");
        }
    }
    // The window type and the army index are set above, before opening, so the squad window finds
    // them when it starts.
    w.OpenWindow(EnumGWN::units, true);
    // Only an opened squad window returns here: a stale back_level would reopen the
    // fight window at some later confirmation.
    if (w.window_num == Gwn(EnumGWN::units)) {
        w.back_level = Gwn(EnumGWN::fight);
    }
}

void gwn_fight::SiegeCamp(global_windows& w) {
    sc_info* info = window_kit::InfoOf(script_info, &w);
    sc_global_unit* met = w.global_unit_1.get();
    // The two conditions are kept apart so that the log can name the one that failed. If both
    // fail, the building is the one reported.
    const bool building = met && met->script_build.get();
    const bool army = info && info->script_global_player.get();
    if (!building || !army) {
        // Nothing to besiege, or nobody to besiege it with.
        if (sc_language* l = window_kit::LanguageOf(language, &w)) {
            // The player gets the same text that captions the siege camp button.
            w.Help(l->GetText(l->gwn_other, kFortressSiege));
        }
        log_.Log(std::string("gwn_fight: no siege camp: ") + (building ? "no player's army" : "no building met"));
        return;
    }
    w.SiegeCamp();
}

void gwn_fight::WarFirst(global_windows& w) {
    sc_info* info = window_kit::InfoOf(script_info, &w);
    if (!info) {
        return;
    }
    // Side 0 of the question is the player's clan and side 1 the clan of the met object, or -1 if
    // that object has no record. They are set before the question opens.
    w.clan_0 = window_kit::PlayerClan(*info, window_kit::GameOf(script_game, &w));
    w.clan_1 = ClanOf(w.global_unit_1.get());
    // The question window serves more than one purpose, so its script is told that this one is
    // about war before it is shown.
    if (gwn_wp_aply* question = window_kit::Script<gwn_wp_aply>(w, EnumGWN::war_peace_aply)) {
        question->war = true;
    }
    // The battle is not remembered here. After the answer the player presses Fight again and
    // MayStart judges the new relations.
    w.OpenWindow(EnumGWN::war_peace_aply, true);
}

void gwn_fight::ShowAd() {
    // The ad object is optional: a scene without one shows no advertisement.
    if (!adShow) {
        adShow = engine().find("AdShow");
    }
    if (engine::GameObject* ad = adShow.get()) {
        ad->send_message("Show");
    }
}

// ---- the battle set-up ----------------------------------------------------------------

void gwn_fight_set::Activate() {
    const engine::Settings& s = engine().settings();
    // Reads a stored number and fits it to its slider. A missing key gives the default; with a
    // slider of 10..100, a stored 500 is logged and becomes 100.
    auto stored = [&](const char* key, int def, gui_slider* slider) {
        int v = s.has_key(key) ? s.get_int(key, def) : def;
        if (slider && (v < slider->min || v > slider->max)) {
            log_.Log(std::string("gwn_fight_set: \"") + key + "\" " + std::to_string(v) + " is outside " +
                     std::to_string(slider->min) + ".." + std::to_string(slider->max) + "; held to the range");
            // std::clamp needs its upper bound to be no lower than its lower one. The inner
            // std::max ensures that even for a slider with min 10 and max 5, which then yields 10.
            v = std::clamp(v, slider->min, std::max(slider->min, slider->max));
        }
        return v;
    };
    if (gui_slider* scale = sla_fight_scale.get()) {
        scale->value = stored(settings_keys::kFightScale, kDefaultScale, scale);
    }
    if (gui_slider* dis = sla_fight_dis.get()) {
        dis->value = stored(settings_keys::kFightDis, kDefaultDistance, dis);
    }
    if (gui_tumbler* t = tumb_fight_time.get()) {
        // Exactly 1 means pressed; a missing key or another number leaves the tumbler up.
        t->pressed = s.get_int(settings_keys::kFightTime, 0) == 1;
    }
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_fight_info* record = Record(window_kit::GameOf(script_game, w));
    if (record) {
        // Stands in for the first team when team_set is empty, so element 0 of an empty vector is
        // not touched. It has to outlive own, which may refer to it.
        const ClassFightTeam none;
        const ClassFightTeam& own = record->team_set.empty() ? none : record->team_set[0];
        // Catapults are counted on the record itself, while the other three counts come from its
        // first team.
        SetText(lab_catapults, std::to_string(record->siege_weapon_0.size()));
        // Two kinds of ram share one caption: 2 of the first and 1 of the second show as 3.
        SetText(lab_rams, std::to_string(own.siege_ram.size() + own.siege_ram2.size()));
        SetText(lab_towers, std::to_string(own.siege_tower.size()));
        SetText(lab_fire_stone, std::to_string(own.fire_stone));
    }
    // A pressed toggle switches its feature off for the battle.
    auto off_unless = [&](const engine::Handle<gui_button_active>& b, const char* key) {
        if (gui_button_active* toggle = b.get()) {
            // The setting stores "active" while the button stores "off", hence the inversion. A
            // stored 1 leaves the toggle up; 0 or a missing key presses it. Fight turns it back
            // the same way when it saves.
            toggle->pressed = s.get_int(key, 0) != 1;
        }
    };
    off_unless(lab_catapults, settings_keys::kCatapultsActive);
    off_unless(lab_rams, settings_keys::kRamsActive);
    off_unless(lab_towers, settings_keys::kTowersActive);
    off_unless(lab_fire_stone, settings_keys::kFireStoneActive);
    off_unless(lab_in_tower, settings_keys::kInTowerActive);
}

void gwn_fight_set::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_fight, l->GetText(l->gwn_other, kFight));
    const int scale = sla_fight_scale ? sla_fight_scale->value : kDefaultScale;
    // Held to 0..2 because the value picks one of three names below. The default 2 reads entry 53.
    const int dis = sla_fight_dis ? std::clamp(sla_fight_dis->value, 0, 2) : kDefaultDistance;
    SetText(label_0, l->GetText(l->menu_options, kBattleSize) + " - " + std::to_string(scale));
    SetText(label_fight_dis, l->GetText(l->gwn_other, kDistance) + " - " + l->GetText(l->gwn_other, kNear + dis));
    SetText(tumb_fight_time, l->GetText(l->gwn_other, kPlacementTime));
    // Bounded by both lists, so a layout with fewer labels, or with more than there are names,
    // stays within range.
    for (std::size_t i = 0; i < lab_siege_names.size() && i < std::size(kSiegeNames); ++i) {
        SetText(lab_siege_names[i], l->GetText(l->object_name, kSiegeNames[i]));
    }
    if (Take(button_fight)) {
        // Fight needs the campaign data to save it, so without that data the press is used up and
        // logged and the window stays open.
        if (info) {
            Fight(*w, *info, game);
        } else {
            engine::log("gwn_fight_set: no campaign data; the battle does not start");
        }
    } else if (Take(button_back)) {
        w->Back();
    }
}

void gwn_fight_set::Fight(global_windows& w, sc_info& info, sc_global_game* game) {
    if (game) {
        // The steps run in a fixed order: changes to the campaign, the save, the settings, then
        // the level. A war declared after the save would be absent from it.
        game->SetLandscape();
        sc_global_unit* first = w.unit_0.empty() ? nullptr : w.unit_0[0].get();
        // The first army of side 0 declares war on the whole of side 1. An empty side is logged,
        // but the rest of the battle start still runs.
        if (first) {
            game->DeclareWar(*first, w.unit_1);
        } else {
            engine::log("gwn_fight_set: the player's side is empty; no war declared");
        }
    }
    if (sc_fight_info* record = Record(game)) {
        // Messages of an earlier battle must not show up as news of this one.
        record->fight_messages.clear();
    }
    info.Save();
    engine::Settings& s = engine().settings();
    // The reverse of the inversion in Activate: an unpressed toggle writes 1, a pressed one 0. A
    // toggle the layout lacks also writes 0, so its feature is off.
    auto on = [](const engine::Handle<gui_button_active>& b) { return b && !b->pressed ? 1 : 0; };
    // A layout without the sliders stores the defaults, 30 for the size and 2 for the distance.
    s.set_int(settings_keys::kFightScale, sla_fight_scale ? sla_fight_scale->value : kDefaultScale);
    s.set_int(settings_keys::kFightDis, sla_fight_dis ? sla_fight_dis->value : kDefaultDistance);
    s.set_int(settings_keys::kFightTime, tumb_fight_time && tumb_fight_time->pressed ? 1 : 0);
    s.set_int(settings_keys::kCatapultsActive, on(lab_catapults));
    s.set_int(settings_keys::kRamsActive, on(lab_rams));
    s.set_int(settings_keys::kTowersActive, on(lab_towers));
    s.set_int(settings_keys::kFireStoneActive, on(lab_fire_stone));
    s.set_int(settings_keys::kInTowerActive, on(lab_in_tower));
    // Must stay last: the choices have to be in the settings before the level change begins.
    w.LoadLevel(w.level);
}

// ---- the automatic battle ---------------------------------------------------------------

int gwn_auto_fight::Spirit(int k0, int w0, int k1, int w1) {
    return loss_kit::Spirit(k0, w0, k1, w1);
}

int gwn_auto_fight::Stamina(int k1, int w1, int player, int friends) {
    return loss_kit::Stamina(k1, w1, player, friends);
}

void gwn_auto_fight::Activate() {
    // Each opening of the window may declare war once, at its first series.
    declare_war = false;
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (!w) {
        engine::log("gwn_auto_fight: no window manager; the lists stay empty");
        return;
    }
    fight_windows::ShowSide(list_info_0, *w, w->unit_0, 0);
    fight_windows::ShowSide(list_info_1, *w, w->unit_1, 1);
    for (const auto& list : {list_loss_0, list_loss_1}) {
        if (gui_list_loss* loss = list.get()) {
            // The lists and the totals reset below belong together. Clearing one without the other
            // would make the captions disagree with the lists.
            loss_kit::Clear(loss);
            if (!loss->script_info) {
                loss->script_info = w->script_info;
            }
            if (!loss->language) {
                loss->language = w->language;
            }
        }
    }
    killed_ = {0, 0};
    wounded_ = {0, 0};
    if (sc_language* l = window_kit::LanguageOf(language, w)) {
        // The captions start as bare words; the first call of CalculateLoss rewrites them with
        // numbers.
        for (auto [label, text] : {std::pair{lab_loss_0, kYourLoss}, std::pair{lab_loss_1, kEnemyLoss}}) {
            if (gui_new_label* lab = label.get()) {
                lab->text = lab->text_shadow = l->GetText(l->gwn_other, text);
            }
        }
    }
}

void gwn_auto_fight::Caption(const engine::Handle<gui_new_label>& label, const std::string& text, int killed,
                             int wounded) {
    loss_kit::Caption(label.get(), text, killed, wounded, color_loss);
}

void gwn_auto_fight::CalculateLoss(const ClassAutoFightUnit& _unit) {
    loss_kit::Add(list_loss_0.get(), kKilled, _unit.unit_0);
    loss_kit::Add(list_loss_1.get(), kKilled, _unit.unit_1);
    loss_kit::Add(list_loss_0.get(), kWounded, _unit.wounded_unit_0);
    loss_kit::Add(list_loss_1.get(), kWounded, _unit.wounded_unit_1);
    // The totals since activation; kept here too, so a layout without the lists still counts.
    killed_[0] += static_cast<int>(_unit.unit_0.size());
    // Totals grow from series to series. Enemy killed of 6 and then 2 leave killed_[1] at 8, and
    // the captions and both ratings below use 8, not 2.
    killed_[1] += static_cast<int>(_unit.unit_1.size());
    wounded_[0] += static_cast<int>(_unit.wounded_unit_0.size());
    wounded_[1] += static_cast<int>(_unit.wounded_unit_1.size());
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (sc_language* l = window_kit::LanguageOf(language, w)) {
        Caption(lab_loss_0, l->GetText(l->gwn_other, kYourLoss), killed_[0], wounded_[0]);
        Caption(lab_loss_1, l->GetText(l->gwn_other, kEnemyLoss), killed_[1], wounded_[1]);
    }
    // The ratings are kept in the game's fight record; without a record just the lists and
    // captions change.
    if (sc_fight_info* record = Record(window_kit::GameOf(script_game, w))) {
        record->info.spirit = Spirit(killed_[0], wounded_[0], killed_[1], wounded_[1]);
        // Stamina takes the enemy losses and the head counts of the player and friends, so unlike
        // spirit it does not take the own losses.
        record->info.stamina =
            Stamina(killed_[1], wounded_[1], record->info.player_count, record->info.friend_count);
    }
}

void gwn_auto_fight::ResetFights() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (!w) {
        return;
    }
    // Copies: ending a map fight changes the armies' fight references.
    const UnitList all_0 = w->unit_all_0, all_1 = w->unit_all_1;
    // Walks the unit_all lists rather than unit_0 and unit_1, because a side may already have lost
    // armies to the series.
    for (const UnitList* side : {&all_0, &all_1}) {
        for (const auto& h : *side) {
            sc_global_unit* u = h.get();
            // The fight is read afresh for each army. If ending one army's fight also clears a
            // later army's reference, that later army is skipped.
            if (sc_global_fight* f = u ? u->fight.get() : nullptr) {
                f->End();
            }
        }
    }
}

void gwn_auto_fight::OpenWindow() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (!w) {
        return;
    }
    // Dropped so that Back from the message cannot walk into the windows that led to this battle.
    w->history.clear();
    // The enemy side is tested first, so a series that empties both sides counts as won. With both
    // sides still standing no message opens.
    if (w->unit_1.empty()) {
        // The message window's Back opens the window named here: the town loss if it is already
        // showing, otherwise the booty. window_num has to be read before the message replaces it.
        w->back_level = w->window_num == Gwn(EnumGWN::town_loss) ? Gwn(EnumGWN::town_loss) : Gwn(EnumGWN::booty);
        w->help_index = kWonBattle;
        w->OpenWindow(EnumGWN::help1, true);
    } else if (w->unit_0.empty()) {
        // No window is named after a defeat, so Back in the message takes its ordinary way.
        w->back_level = -1;
        w->help_index = kLostBattle;
        w->OpenWindow(EnumGWN::help1, true);
    }
}

void gwn_auto_fight::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    // The language is not required here: without texts the buttons still work, they just keep
    // their captions.
    if (!w || !game) {
        return;
    }
    if (l) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
    }
    if (Take(button_back)) {
        // The last argument is true when the player leaves the battle and false after a single
        // series.
        game->EndFight(w->unit_0, w->unit_1, w->unit_all_0, w->unit_all_1, nullptr, true);
        w->Back();
        // Checked after Back, so the skills menu opens over the window returned to and not over
        // this battle.
        if (info && info->add_level) {
            w->OpenWindow(EnumGWN::menu_skills, true);
        }
        return;
    }
    for (std::size_t i = 0; i < button_fight.size(); ++i) {
        if (!Take(button_fight[i])) {
            continue;
        }
        // The press has already been taken, so it is dropped and does not wait for a side to fill
        // up.
        if (w->unit_0.empty() || w->unit_1.empty()) {
            log_.Log("gwn_auto_fight: a side is empty; nothing to fight");
            break;
        }
        // War is declared with the first series and not on opening, so looking at the window and
        // leaving starts no war.
        if (!declare_war) {
            if (sc_global_unit* first = w->unit_0[0].get()) {
                game->DeclareWar(*first, w->unit_1);
            }
            declare_war = true;
        }
        // A layout may have more buttons than scales; the extra ones use the last scale. With 10,
        // 50, 100 a fourth button gives min(3, 2) = 2 and so 100.
        const int scale = fight_scale[std::min(i, fight_scale.size() - 1)];
        // Losses are recorded first, then the series is closed and the map fights end. OpenWindow
        // comes last because it judges the result by which side is empty by then.
        CalculateLoss(game->GlobalFight(w->unit_0, w->unit_1, scale));
        game->EndFight(w->unit_0, w->unit_1, w->unit_all_0, w->unit_all_1, nullptr, false);
        ResetFights();
        OpenWindow();
        break;  // one series a frame: the result message may have replaced the window
    }
}
