/*
 * Runs the panels of the older map HUD, which find the HUD root among their parents and read the
 * encounter and the selected group from it. The root's two sides must be set before a panel's
 * `Active()` builds its text from them. From the fight panel a press leads either to the battle or
 * to the timed siege build, which reopens the fight panel when done; the encounter information can
 * send the player's army to the one met. The army list writes the root's `unit_select`, which the
 * equipment grid and the level display follow. A developer-key component opens and closes all this
 * from the keyboard or from a list of captions.
 */
#include "campaign/windows/sc_gui_panels.h"

#include <string>

#include "battle/scene/scene_scripts.h"
#include "battle/soldier/sc_body_screen.h"
#include "battle/soldier/sc_man_inventory.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui.h"
#include "campaign/windows/sc_gui_lists.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "widgets/gui_button.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_text_lists.h"
#include "widgets/window_widgets.h"

ENGINE_COMPONENT(sc_gui_fight);
ENGINE_COMPONENT(sc_gui_buildsiege);
ENGINE_COMPONENT(sc_gui_menuinfo);
ENGINE_COMPONENT(sc_gui_icon);
ENGINE_COMPONENT(sc_gui1);

namespace {

// Positions in the text tables named beside them; reordering a table means changing these as well.
constexpr int kTextAll = 13, kTextGo = 6, kTextFight = 7;  // gwn_other
constexpr int kTextSquad = 2;   // global_menu
constexpr int kTextInfo = 1;    // gwn_open_windows[1]
constexpr int kTextBack = 2;    // menu_button
constexpr int kTextLevel = 0;   // window_level
constexpr int kFightRowHeight = 40, kInfoRowHeight = 50;
constexpr int kArmy = 0;  // map-unit type of an army: fought at once

// The fallback serves when the language object or table is missing, not when a text is empty.
// Callers pass a null table along with a null language, since taking a member's address through a
// null pointer is undefined.
std::string Word(sc_language* l, const ClassLanguage* table, int index, const char* fallback) {
    return l && table ? l->GetText(*table, index) : std::string(fallback);
}

// A group of 3 gives "(3)"; a group of one or none gives no suffix.
std::string Count(const ClassGlobalTypeUnit& g) {
    return g.count >= 2 ? "(" + std::to_string(g.count) + ")" : std::string();
}

// The handle is taken by reference so that the root found is kept in the calling panel. While none
// is found, each call searches the parents again.
sc_gui* GuiOf(engine::Handle<sc_gui>& ref, engine::Component& c) {
    if (!ref) {
        ref = engine::handle_of(c.object().get_component_in_parent<sc_gui>());
    }
    return ref.get();
}

sc_info* InfoOf(engine::Handle<sc_info>& ref, engine::Engine& e) {
    if (!ref) {
        if (engine::GameObject* o = e.find("Info").get()) {
            ref = engine::handle_of(o->get_component<sc_info>());
        }
    }
    return ref.get();
}

// Nothing is cached here: each call looks the object up by name, and the result may be null.
sc_language* LanguageOf(engine::Engine& e) {
    engine::GameObject* o = e.find("Language").get();
    return o ? o->get_component<sc_language>() : nullptr;
}

// Switches the object only on a real change, so it can be called repeatedly without toggling
// anything. The test reads the object's own flag, not whether its parents are active.
void Show(engine::GameObject* o, bool shown) {
    if (o && o->active_self() != shown) {
        o->set_active(shown);
    }
}

}  // namespace

namespace older_hud {

// Counts soldier groups, not soldiers, because the panels size their lists by it. Armies with 3
// and 2 groups give 5, which the fight panel turns into a height of 5 * 40 = 200.
int GroupCount(const std::vector<engine::Handle<sc_global_unit>>& side) {
    int groups = 0;
    for (const auto& h : side) {
        if (sc_global_unit* u = h.get(); u && u->global_unit()) {
            groups += static_cast<int>(u->global_unit()->unit.size());
        }
    }
    return groups;
}

// The whole side becomes one string without line breaks. Runs of spaces are all that separates the
// entries, so their lengths are part of the layout; `object_end` lets the two lists of the fight
// panel use different gaps after an army's header.
std::string SideList(sc_info& info, sc_language* l, const std::vector<engine::Handle<sc_global_unit>>& side,
                     const std::string& object_end) {
    std::string text = "      " + Word(l, l ? &l->gwn_other : nullptr, kTextAll, "All") + "(" +
                       std::to_string(sc_gui::SideCount(side)) + ")          ";
    for (const auto& h : side) {
        sc_global_unit* u = h.get();
        ClassGlobalMapUnit* army = u ? u->global_unit() : nullptr;
        if (!army) {
            continue;
        }
        text += "====" + u->object().name() + "(" + std::to_string(army->unit_count) + ")====" + object_end;
        for (const ClassGlobalTypeUnit& g : army->unit) {
            // A group holds no name of its own: it is resolved to its soldier type first, and the
            // name comes from that. A group of 3 adds "(3)" after it.
            text += info.GetUnitName(info.GetClanUnit(g)) + Count(g) + std::string(17, ' ');
        }
        text += "_______________        ";
    }
    return text;
}

}  // namespace older_hud

// ---- the fight panel ---------------------------------------------------------------

void sc_gui_fight::on_start() {
    // Fills the handle early; the later calls search again if this one found nothing.
    GuiOf(script_gui, *this);
}

// Takes a snapshot of both sides. `on_update` does not refresh the lists, so a change in the
// armies shows after the next call. Without the root or the campaign data the previous texts stay.
void sc_gui_fight::Active() {
    sc_gui* gui = GuiOf(script_gui, *this);
    sc_info* info = InfoOf(script_info, engine());
    if (!gui || !info) {
        engine::log_once("sc_gui_fight: no HUD root or campaign data; the lists stay empty");
        return;
    }
    sc_language* l = LanguageOf(engine());
    if (gui_label_scroll* a = label_0.get()) {
        a->height = kFightRowHeight * older_hud::GroupCount(gui->units1);
        a->text = older_hud::SideList(*info, l, gui->units1, "        ");
    }
    if (gui_label_scroll* b = label_1.get()) {
        b->height = kFightRowHeight * older_hud::GroupCount(gui->units2);
        b->text = older_hud::SideList(*info, l, gui->units2, "             ");
    }
}

void sc_gui_fight::on_update() {
    // Captions are set each frame, so a change of language shows at once. Both buttons must exist,
    // otherwise neither is captioned.
    if (sc_language* l = LanguageOf(engine()); l && button.size() > 1) {
        window_kit::SetText(button[0], l->GetText(l->gwn_other, kTextFight));
        window_kit::SetText(button[1], l->GetText(l->menu_button, kTextBack));
    }
    sc_gui* gui = GuiOf(script_gui, *this);
    if (!gui) {
        return;
    }
    // One press acts once: held over several frames it would load the level each frame.
    if (button.size() > 0 && window_kit::Take(button[0])) {
        sc_global_unit* met = gui->script_unit2.get();
        const ClassGlobalMapUnit* met_army = met ? met->global_unit() : nullptr;
        // The battle starts at once when there is no one met, no record, an army, or a siege
        // already built. What remains is a target of another type not yet besieged, and that goes
        // to the siege build first.
        if (!met || !met_army || met_army->type == kArmy || met->siege) {
            gui->LoadLevel(0);
            return;
        }
        Show(&object(), false);
        Show(gui->menu_siege.get(), true);
        // Opening this panel through `ActivateMenu` paused the campaign; it is released here so
        // that it runs on during the siege build.
        gui->Pause(false);
        return;
    }
    if (button.size() > 1 && window_kit::Take(button[1])) {
        Show(&object(), false);
    }
}

// ---- the siege build ---------------------------------------------------------------

void sc_gui_buildsiege::on_update() {
    if (sc_language* l = LanguageOf(engine())) {
        window_kit::SetText(button_back, l->GetText(l->menu_button, kTextBack));
    }
    sc_gui* gui = GuiOf(script_gui, *this);
    sc_global_unit* met = gui ? gui->script_unit2.get() : nullptr;
    // Both ways out go through this, so the next build starts again from zero.
    const auto end = [&] {
        timer = 0;
        Show(&object(), false);
    };
    // The press is cleared by hand, or it would still be set when the panel next opens and would
    // cancel that build at once.
    if (gui_button* back = button_back.get(); back && back->down_pressed) {
        back->down_pressed = false;
        if (met) {
            // Giving up also lifts the siege mark, so the next press on the fight panel leads back
            // here.
            met->siege = false;
        }
        end();
        return;
    }
    timer += engine().time().delta_time;
    if (sc_bar* b = bar.get()) {
        // `count_0` is the full length and `count_1` the time spent so far.
        b->count_0 = kBuildSeconds;
        b->count_1 = timer;
    }
    if (timer >= kBuildSeconds) {
        if (met) {
            // Set before the fight panel returns: with the mark in place, its fight button goes
            // straight to the battle instead of starting another build.
            met->siege = true;
        }
        end();
        if (gui) {
            if (sc_gui_fight* fight = gui->menu_fight.get()) {
                // Only the object is switched on here, not through `ActivateMenu`, so the lists
                // keep the text they had and the pause flag is left alone.
                Show(&fight->object(), true);
            }
        }
    }
}

// ---- the encounter information ------------------------------------------------------

void sc_gui_menuinfo::Active() {
    sc_gui* gui = GuiOf(script_gui, *this);
    sc_info* info = InfoOf(script_info, engine());
    gui_label_scroll* l = label.get();
    // The list is required as well, because this panel has nothing else to fill.
    if (!gui || !info || !l) {
        engine::log_once("sc_gui_menuinfo: no HUD root, campaign data or list; nothing shown");
        return;
    }
    sc_language* lang = LanguageOf(engine());
    const std::string level = Word(lang, lang ? &lang->window_level : nullptr, kTextLevel, "level");
    // The list goes back to the top, since a position left from a longer text could lie past the
    // end of a shorter one.
    l->scrollPosition = {0, 0};
    // Sized by groups at 50 each, so 4 groups make 200; the army headers add nothing to it.
    l->height = kInfoRowHeight * older_hud::GroupCount(gui->units2);
    std::string text = "    " + Word(lang, lang ? &lang->gwn_other : nullptr, kTextAll, "All") + "(" +
                       std::to_string(sc_gui::SideCount(gui->units2)) + ")          " +
                       "    _______________________    ";
    for (const auto& h : gui->units2) {
        sc_global_unit* u = h.get();
        ClassGlobalMapUnit* army = u ? u->global_unit() : nullptr;
        if (!army) {
            continue;
        }
        // Uses the name in the army's record, where the fight panel's list uses the name of the
        // map object.
        text += "====" + army->name + "(" + std::to_string(army->unit_count) + ")====              ";
        for (std::size_t i = 0; i < army->unit.size(); ++i) {
            const ClassGlobalTypeUnit& g = army->unit[i];
            // The first group follows the gap that ends the army header; later groups need a gap
            // of their own to stand apart from the one before.
            if (i > 0) {
                text += std::string(26, ' ');
            }
            const ClassGlobalUnit& type = info->GetClanUnit(g);
            // Two groups of the same type read alike except for the count; a type of level 2 with
            // three in the group ends in "(2 level) (3)" when the fallback word is used.
            text += info->GetUnitName(type) + " (" + std::to_string(type.level) + " " + level + ") " + Count(g);
        }
        text += "    _______________________    ";
    }
    l->text = text;
}

void sc_gui_menuinfo::on_update() {
    if (sc_language* l = LanguageOf(engine())) {
        window_kit::SetText(button_go, l->GetText(l->gwn_other, kTextGo));
        window_kit::SetText(button_back, l->GetText(l->menu_button, kTextBack));
    }
    // Both buttons are taken before either is tested. Joined in one condition, a press on the
    // first would skip the second and leave its press waiting.
    const bool go = window_kit::Take(button_go);
    const bool back = window_kit::Take(button_back);
    if (!go && !back) {
        return;
    }
    Show(&object(), false);
    sc_gui* gui = GuiOf(script_gui, *this);
    // The panel is hidden by now in either case. If both buttons were pressed in the same frame,
    // go wins.
    if (!go || !gui) {
        return;
    }
    engine::GameObject* o = engine().find("GlobalGame").get();
    sc_global_game* game = o ? o->get_component<sc_global_game>() : nullptr;
    sc_global_unit* player = game ? game->script_unit.get() : nullptr;
    sc_global_unit* met = gui->script_unit2.get();
    // The army needs its move component to be sent anywhere; without it, or without the one met,
    // the press just closes the panel.
    if (player && player->script_move && met) {
        player->script_move->Go({0, 0, 0}, &met->object());
    }
}

// ---- the developer key -------------------------------------------------------------

ENGINE_COMPONENT(sc_gui_developer_key);

// The order is fixed: `ActivateMenu` makes the panel build its lists from the two sides, so these
// are set first. Each side is a single map object here, the player's first and the met one second.
void sc_gui_developer_key::OpenFight(sc_global_unit& met) {
    sc_gui* gui = script_gui.get();
    engine::GameObject* o = engine().find("GlobalGame").get();
    sc_global_game* game = o ? o->get_component<sc_global_game>() : nullptr;
    sc_global_unit* player = game ? game->script_unit.get() : nullptr;
    if (!gui || !player) {
        engine::log("sc_gui: no HUD root or player's army; the older HUD stays closed");
        return;
    }
    Show(&gui->object(), true);
    gui->SetUnit(player, &met);
    gui->SetUnits({engine::handle_of(player)}, {engine::handle_of(&met)});
    gui->ActivateMenu(true, 1);
}

// Compares the distance of each other map object that has a record. The result is null when there
// is no player's army or nothing else to meet.
sc_global_unit* sc_gui_developer_key::Nearest() {
    engine::GameObject* o = engine().find("GlobalGame").get();
    sc_global_game* game = o ? o->get_component<sc_global_game>() : nullptr;
    sc_global_unit* player = game ? game->script_unit.get() : nullptr;
    if (!player) {
        engine::log("sc_gui: no player's army; the older HUD stays closed");
        return nullptr;
    }
    sc_global_unit* nearest = nullptr;
    float best = 0;
    for (sc_global_unit* u : engine().find_objects_of_type<sc_global_unit>()) {
        if (u == player || !u->global_unit()) {
            continue;
        }
        const float d = engine::distance(u->transform().position(), player->transform().position());
        // `best` means nothing until a first candidate exists, hence the test of `nearest`. On a
        // tie the earlier one stays: distances 8, 5, 5 pick the second.
        if (!nearest || d < best) {
            nearest = u;
            best = d;
        }
    }
    return nearest;
}

// Goes through `OpenFight` to set the units and show the root, then swaps panels. Hiding comes
// before showing because each call sets the pause flag: in the other order the campaign would run
// behind the open panel.
void sc_gui_developer_key::OpenInfo(sc_global_unit& met) {
    OpenFight(met);
    if (sc_gui* gui = script_gui.get(); gui && gui->menu_fight) {
        gui->ActivateMenu(false, 1);
        gui->ActivateMenu(true, 2);
    }
}

// The root must exist: `on_update` checks it before calling this or `Close`, and neither tests it
// again.
void sc_gui_developer_key::OpenArmy() {
    sc_gui* gui = script_gui.get();
    Show(&gui->object(), true);
    gui->Activate(true, true, false, true, false);
}

void sc_gui_developer_key::Close() {
    sc_gui* gui = script_gui.get();
    for (int menu = 1; menu <= 3; ++menu) {
        // Panels that are not open are hidden again without harm. Each call also releases the
        // pause.
        gui->ActivateMenu(false, menu);
    }
    // The army panels are closed only if the list is up, which spares the preview stage and the
    // grids a needless switch.
    if (gui->menu_unit && gui->menu_unit->active_self()) {
        gui->Activate(false, true, false, true, false);
    }
    Show(&gui->object(), false);
}

void sc_gui_developer_key::ShowPanels(bool shown) {
    sc_gui_scroll* list = panels.get();
    if (!list) {
        return;
    }
    // The root may just have been hidden by `Close`, so it is shown again before the list. Hiding
    // the list leaves the root as it is.
    if (shown) {
        if (sc_gui* gui = script_gui.get()) {
            Show(&gui->object(), true);
        }
    }
    Show(&list->object(), shown);
    list->select = -1;  // nothing chosen until the developer picks a row
}

void sc_gui_developer_key::CaptionPanels() {
    sc_gui_scroll* list = panels.get();
    sc_language* l = LanguageOf(engine());
    if (!list || !l) {
        return;
    }
    // The row order is a contract with `on_update`, which compares the chosen row with the
    // `kPanel` constants. A new row needs its place in both.
    list->button = {l->GetText(l->global_menu, kTextSquad), l->GetText(l->gwn_other, kTextFight),
                    l->GetText(l->gwn_open_windows[1], kTextInfo)};
}

void sc_gui_developer_key::on_update() {
    const engine::Input& in = engine().service<engine::Input>();
    const bool fight_key = in.key_pressed(engine::Key::F9), army_key = in.key_pressed(engine::Key::F10);
    const bool list_key = in.key_pressed(engine::Key::F11);
    sc_gui_scroll* list = panels.get();
    // Remembered before `Close` runs, since hiding the root can change whether the list counts as
    // active.
    const bool listed = list && list->object().active_in_hierarchy();
    if (!engine::developer_aids(engine())) {
        return;
    }
    // Refreshed each frame while the list is up, so the captions follow the language.
    if (listed) {
        CaptionPanels();
    }
    // Beyond the keys, a row picked in the open list also counts as a command; -1 means none yet.
    if (!fight_key && !army_key && !list_key && !(listed && list->select >= 0)) {
        return;
    }
    sc_gui* gui = script_gui.get();
    if (!gui) {
        engine::log_once("sc_gui_developer_key: no HUD root");
        return;
    }
    // The same key again, or another, first closes what is open.
    const bool open = gui->object().active_self();
    if (open) {
        Close();
    }
    if (list_key) {
        // The key toggles the list: open, it is hidden; closed, it appears after any open panel
        // has been closed.
        ShowPanels(!listed);
        if (!listed) {
            // The refresh above ran only if the list was already up, so a list just opened gets
            // its captions here instead of a frame later.
            CaptionPanels();
        }
        return;
    }
    // A picked row wins over a key. With no row, F10 means the army panel and what is left is F9,
    // the fight.
    const int choice = listed && list->select >= 0 ? list->select : (army_key ? kPanelArmy : kPanelFight);
    // From the list the choice goes on to open its panel. Without it, a key pressed while the HUD
    // was open has done its work by closing it: F9 on an open fight panel closes it, and a second
    // F9 opens it again.
    if (listed) {
        ShowPanels(false);
    } else if (open) {
        return;
    }
    if (choice == kPanelArmy) {
        OpenArmy();
        return;
    }
    // Both encounter panels need someone to meet; with no other army on the map nothing opens.
    if (sc_global_unit* met = Nearest()) {
        if (choice == kPanelInfo) {
            OpenInfo(*met);
        } else {
            OpenFight(*met);
        }
    }
}

// ---- the army list, the inventory and the unit information ------------------------------

ENGINE_COMPONENT(sc_gui_units);
ENGINE_COMPONENT(sc_gui_inventory);
ENGINE_COMPONENT(sc_gui_info);

namespace {

// Keeps the stage in the caller's handle after the first successful search; the result may be
// null.
sc_body_screen* PreviewStage(engine::Handle<sc_body_screen>& ref, engine::Engine& e) {
    if (!ref) {
        if (engine::GameObject* o = e.find_any("BodyScreen").get()) {
            ref = engine::handle_of(o->get_component<sc_body_screen>());
        }
    }
    return ref.get();
}

sc_global_unit* ArmyOf(sc_gui* gui) {
    return gui ? gui->Army() : nullptr;
}

void ShowObject(const engine::Handle<engine::GameObject>& o, bool shown) {
    Show(o.get(), shown);
}

}  // namespace

// The count shows from 2 up: 3 gives "Name(3)", while 1 gives the bare name.
std::string sc_gui_units::Caption(const std::string& name, int count) {
    return count >= 2 ? name + "(" + std::to_string(count) + ")" : name;
}

// Switches the two objects that belong to the list; the panel's own object is switched by the HUD
// root before this call.
void sc_gui_units::Activate(bool _activate) {
    ShowObject(inventory_man_ob, _activate);
    ShowObject(info_ob, _activate);
}

void sc_gui_units::on_start() {
    sc_gui* gui = GuiOf(script_gui, *this);
    // The army is fixed here, and `on_gui` draws from this handle without looking again, so the
    // army has to exist by the time the panel starts.
    script_unit = engine::handle_of(ArmyOf(gui));
    PreviewStage(script_body_screen, engine());
}

void sc_gui_units::on_update() {
    sc_gui* gui = GuiOf(script_gui, *this);
    const ClassGlobalTypeUnit* group = gui ? gui->Group(gui->unit_select) : nullptr;
    const ClassGlobalUnit* type = gui ? gui->GroupType(gui->unit_select) : nullptr;
    // With no valid selection the last soldier type and the grid's target stay as they were.
    if (!group || !type) {
        return;
    }
    unit = *type;
    if (engine::GameObject* o = inventory_man_ob.get()) {
        if (sc_man_inventory* grid = o->get_component<sc_man_inventory>()) {
            // Set each frame, so the equipment grid follows the selected group. It receives the
            // pair of clan and type, not the group itself.
            grid->unit = {group->clan, group->type};
        }
    }
}

void sc_gui_units::on_gui() {
    sc_gui* gui = GuiOf(script_gui, *this);
    sc_global_unit* army = script_unit.get();
    const ClassGlobalMapUnit* m = army ? army->global_unit() : nullptr;
    if (!gui || !m) {
        return;
    }
    // Goes through the root's handle, so a lookup made here also serves the root.
    sc_info* info = InfoOf(gui->script_info, engine());
    if (!info) {
        return;
    }
    engine::Gui& g = engine().service<engine::Gui>();
    if (engine::SkinAsset* skin = style_0.get()) {
        g.set_skin(&skin->skin);
    }
    const float W = static_cast<float>(engine::screen_width());
    const int H = engine::screen_height();
    // Row height uses integer division. At 1920 x 1080 a row is about 548 wide and 1080 / 8 = 135
    // high, and the view of 0.65 * 1080 = 702 shows a little over five rows.
    const float row_w = W / 3.5f, row_h = static_cast<float>(H / 8);
    const float rows = static_cast<float>(m->unit.size());
    scrollPosition = g.begin_scroll_view({W - 1.1f * row_w, 1.2f * row_h, row_w, 0.65f * static_cast<float>(H)},
                                         scrollPosition, {0, 0, row_w / 2, row_h * rows}, false, true);
    for (std::size_t i = 0; i < m->unit.size(); ++i) {
        const float y = row_h * static_cast<float>(i);
        g.set_color(static_cast<int>(i) == gui->unit_select ? engine::Color(1, 0.92f, 0.016f, 1)
                                                              : engine::Color::white());
        if (g.button({0, y, 0.86f * row_w, row_h}, {}, &button_style_0)) {
            const ClassGlobalUnit& type = info->GetClanUnit(m->unit[i]);
            if (sc_body_screen* stage = PreviewStage(script_body_screen, engine())) {
                stage->CreateUnit(type, false, false, false, false, false, true, true, 0);
            }
            // The selection lives in the HUD root, where the equipment grid and the level display
            // read it. It changes even when there is no stage to preview on.
            gui->unit_select = static_cast<int>(i);
        }
        const ClassGlobalUnit& type = info->GetClanUnit(m->unit[i]);
        // Coordinates are relative to the scroll content, so the caption moves with its row.
        // Starting a quarter of the way down, row 2 at a height of 135 has its text at 303.75.
        gui->DrawText2({row_w / 10, row_h * (static_cast<float>(i) + 0.25f)},
                       Caption(info->GetUnitName(type), m->unit[i].count), 0);
    }
    // Undoes the tint of the last row, which would otherwise colour later drawing.
    g.set_color(engine::Color::white());
    g.end_scroll_view();
}

void sc_gui_inventory::Activate(bool _activate) {
    ShowObject(inventory_ob, _activate);
    ShowObject(inventory_man_ob, _activate);
}

void sc_gui_inventory::on_start() {
    sc_gui* gui = GuiOf(script_gui, *this);
    script_unit = engine::handle_of(ArmyOf(gui));
    const ClassGlobalTypeUnit* group = gui ? gui->Group(gui->unit_select) : nullptr;
    if (engine::GameObject* o = inventory_ob.get()) {
        if (sc_inventory* grid = o->get_component<sc_inventory>(); grid && gui) {
            // With no army yet, the grid gets the root's `unit`; if that is empty too, the grid
            // asks the root for the army itself each time it draws.
            grid->unit = script_unit ? engine::handle_of(&script_unit->object()) : gui->unit;
            // The grid needs the root to report a picked item to it.
            grid->script_gui = engine::handle_of(gui);
        }
    }
    if (engine::GameObject* o = inventory_man_ob.get()) {
        if (sc_man_inventory* grid = o->get_component<sc_man_inventory>()) {
            // Without a selected group the grid keeps the soldier type it already has, but it
            // still gets the army below.
            if (group) {
                grid->unit = {group->clan, group->type};
            }
            grid->script_unit = script_unit;
        }
    }
}

void sc_gui_info::on_update() {
    sc_gui* gui = GuiOf(script_gui, *this);
    if (const ClassGlobalUnit* type = gui ? gui->GroupType(gui->unit_select) : nullptr) {
        // A copy, so the level stays on display if the selection later becomes invalid.
        class_unit = *type;
    }
}

void sc_gui_info::on_gui() {
    sc_gui* gui = GuiOf(script_gui, *this);
    if (!gui) {
        return;
    }
    sc_language* l = LanguageOf(engine());
    const std::string word = Word(l, l ? &l->window_level : nullptr, kTextLevel, "level");
    // At 1920 x 1080 the integer divisions place the text at 192, 360. A soldier of level 3 reads
    // "level - 3" when the language object is missing.
    gui->DrawText2({static_cast<float>(engine::screen_width() / 10), static_cast<float>(engine::screen_height() / 3)},
                   word + " - " + std::to_string(class_unit.level), 1);
}
