// Campaign-setting list, save slots and the confirmation screen.
#include "menu/sc_menu_save_slots.h"

#include <algorithm>
#include <string>

#include "data/functions.h"
#include "data/sc_language.h"
#include "data/settings_keys.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/menu_refs.h"
#include "menu/sc_main_menu.h"
#include "save/save_file.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_mobile_label.h"

// Carries the player from picking a campaign setting to loading the campaign map. The setting list
// stores the chosen mod in the menu's shared info object and opens the slot window, whose
// activation hook puts the slot screen in continue mode before the list switches it to a new
// campaign. The slot screen keeps its edits in widgets and list rows, and writes them to per-slot
// settings keys when a Play goes through. The confirmation screen works on the older single-save
// keys instead, and loads the same map or quits. Presses are polled in on_update and spent through
// Take.
ENGINE_COMPONENT(sc_menu_mod);
ENGINE_COMPONENT(sc_menu_save_slots);
ENGINE_COMPONENT(sc_menu_question);

namespace k = settings_keys;
using menu_refs::Take;

namespace {

constexpr int kCampaignMap = 0;  // "LoadLevel" of the campaign map

// Opening the save-slot window activates continue mode; the campaign-setting list
// switches it to new-campaign mode in the same frame.
const bool kActivations = [] {
    // The lambda behind kActivations is run for its side effect of registering the two hooks; the
    // stored true carries no information.
    sc_main_menu::AddActivation(sc_main_menu::kRankSaveSlots, "sc_menu_save_slots",
                                [](engine::GameObject& w, sc_main_menu&) {
                                    auto* slots = w.get_component<sc_menu_save_slots>();
                                    // A window object without the component answers false, so the
                                    // caller can tell that nothing was activated.
                                    if (!slots) {
                                        return false;
                                    }
                                    slots->Activate(false);
                                    return true;
                                });
    sc_main_menu::AddActivation(sc_main_menu::kRankMods, "sc_menu_mod",
                                [](engine::GameObject& w, sc_main_menu&) {
                                    auto* mods = w.get_component<sc_menu_mod>();
                                    if (!mods) {
                                        return false;
                                    }
                                    mods->Activate();
                                    return true;
                                });
    return true;
}();

}  // namespace

// ---- campaign-setting list --------------------------------------------------------------

void sc_menu_mod::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
}

// Row i of the grid stands for menu->mods[i], and on_update relies on that when it turns
// select_num back into a setting. Keep the two in the same order and do not skip a mod here.
void sc_menu_mod::Activate() {
    on_create();  // the manager may activate the list before its first creation hook has run
    sc_main_menu* menu = script_menu.get();
    sc_language* lang = script_language.get();
    gui_inventory_hard* list = mods_list.get();
    if (list && menu) {
        list->Reset();
        for (ClassMenuMod& m : menu->mods) {
            ClassISObjectHard cell;
            // A negative name_index marks a setting that carries its name as plain text. Without a
            // language object the plain name is used as well.
            cell.text_0 = m.name_index < 0 || !lang ? m.name : lang->GetText(lang->mod, m.name_index);
            // A century of 19 gives "19", a space and row 11 of menu_button; without a language
            // the text ends after the space.
            cell.text_1 =
                std::to_string(m.century) + " " + (lang ? lang->GetText(lang->menu_button, 11) : "");
            // A setting whose picture does not load still gets its row, just without an image, so
            // the row numbers stay in step with menu->mods.
            if (engine::TextureAsset* picture = m.res_image.LoadAsync().get()) {
                cell.image = picture->texture();
            }
            list->objects.push_back(std::move(cell));
        }
        // The grid draws as many rows as its holder gives it.
        const int columns = std::max(1, static_cast<int>(list->scale.x));
        // Rounds up to whole rows: 7 settings in 3 columns give (7 + 2) / 3 = 3, and an empty list
        // gives 2 / 3 = 0. The lower limit of 1 on columns keeps the division valid when the
        // holder's width is below 1.
        list->scale.y = static_cast<float>((static_cast<int>(list->objects.size()) + columns - 1) / columns);
    }
    // The rows above can be built without a language, but the captions below are nothing but table
    // texts.
    if (!lang) {
        return;
    }
    if (gui_button2* b = but_play.get()) {
        b->text = lang->GetText(lang->menu, 0);
    }
    if (gui_button2* b = but_back.get()) {
        b->text = lang->GetText(lang->menu_button, 2);
    }
    if (gui_label* l = label_mod.get()) {
        l->text = lang->GetText(lang->menu_button, 10);
    }
}

void sc_menu_mod::on_update() {
    sc_main_menu* menu = script_menu.get();
    if (!menu) {
        return;
    }
    if (Take(but_play)) {
        gui_inventory_hard* list = mods_list.get();
        const int row = list ? list->select_num : -1;
        // The row is checked against menu->mods because that is the list indexed below; -1 also
        // covers a missing grid. The press is already spent at this point, so the player has to
        // press Play again.
        if (row < 0 || row >= static_cast<int>(menu->mods.size())) {
            engine::log("sc_menu_mod: no campaign setting at row " + std::to_string(row) +
                        "; nothing started");
            return;
        }
        // The choice has to be in current_mod before the slot screen's Play runs, since that
        // copies it into the slot's mod key.
        if (sc_info_simple* info = menu->script_info_simple.get()) {
            info->current_mod = menu->mods[static_cast<std::size_t>(row)].mod;
        }
        // This call must come before Activate(true) below. Opening the window runs the registered
        // hook with Activate(false), which would otherwise undo the new-campaign mode.
        menu->ActivateWindow(sc_main_menu::EnumMenuWindow::save_slot, 0, true);
        engine::GameObject* slot = menu_slot.get();
        if (auto* slots = slot ? slot->get_component<sc_menu_save_slots>() : nullptr) {
            slots->Activate(true);
        } else {
            engine::log("sc_menu_mod: no save-slot screen in menu_slot; it stays in continue mode");
        }
        return;
    }
    if (Take(but_back)) {
        // A window of -1 means going back rather than opening a particular page.
        menu->ActivateWindow(-1, 0, true);
    }
}

// ---- save slots -------------------------------------------------------------------------

void sc_menu_save_slots::on_create() {
    CarryOver();
}

// Called from on_create and again from Activate, so it has to tolerate being repeated. The
// references are looked up first because the slot texts need the language.
void sc_menu_save_slots::CarryOver() {
    // The manager may activate the screen before its first creation hook has run.
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
    // A campaign of the single-save layout names slot 0 after its player, once.
    engine::Settings& s = engine().settings();
    const std::string name0 = SlotKey(0, k::kSlotSaveName);
    // Writing the name creates the key tested here, so later calls leave slot 0 alone, even after
    // the player has renamed it.
    if (!s.has_key(name0) && s.has_key(k::kOldSave)) {
        s.set_string(name0, s.get_string(k::kOldPlayerName));
    }
}

std::string sc_menu_save_slots::DefaultText(int n) {
    sc_language* lang = script_language.get();
    // For n = 3 this is row 8 of menu_button followed by " - 3". UpdateSlots fills unnamed rows
    // with it and Play recognises them by comparing against it, so both must go through this
    // method.
    return (lang ? lang->GetText(lang->menu_button, 8) : std::string()) + " - " + std::to_string(n);
}

// Enables the label as well as setting it, because Activate switches it off in continue mode.
void sc_menu_save_slots::ShowInfo(const std::string& text) {
    if (gui_label* l = label_info.get()) {
        l->set_enabled(true);
        l->text = text;
    }
}

// The order of steps matters: new_game has to be set before UpdateSlots, which picks the first row
// by it, and UpdateSlots has to run before UpdadeInfo, which reads the selected row.
void sc_menu_save_slots::Activate(bool _new_game) {
    CarryOver();
    new_game = _new_game;
    // Forgets a warning from an earlier visit to the screen, so that a single Play cannot count as
    // its confirmation.
    confirm_slot_ = -1;
    if (engine::GameObject* panel = set_params.get()) {
        panel->set_active(!new_game);
    }
    if (sc_language* lang = script_language.get()) {
        if (gui_button2* b = but_play.get()) {
            b->text = lang->GetText(lang->menu, new_game ? 0 : 1);
        }
        if (gui_button2* b = but_back.get()) {
            b->text = lang->GetText(lang->menu_button, 2);
        }
        if (new_game) {
            // The hint quotes the Play button's caption between angle brackets, taken from the
            // same table row as the button, so the two agree in whatever language is set.
            ShowInfo(lang->GetText(lang->menu_button, 4) + " <" + lang->GetText(lang->menu, 0) + "> " +
                     lang->GetText(lang->menu_button, 5) + lang->GetText(lang->menu_button, 6));
        }
    }
    // Continue mode starts without a hint. ShowInfo turns the label back on when Play is pressed
    // on an unnamed slot.
    if (!new_game) {
        if (gui_label* l = label_info.get()) {
            l->set_enabled(false);
        }
    }
    UpdateSlots();
    UpdadeInfo();
    // A live network connection is closed on opening the screen, in both modes, before a campaign
    // can be loaded from here.
    if (engine::NetClient* net = engine().find_service<engine::NetClient>(); net && net->connected()) {
        net->disconnect();
    }
}

void sc_menu_save_slots::UpdateSlots() {
    gui_list* list = slots_list.get();
    if (!list) {
        return;
    }
    const engine::Settings& s = engine().settings();
    // Rebuilds the rows from the settings, so a name typed on an earlier visit but not played is
    // dropped. Row n stands for slot n.
    list->names.assign(static_cast<std::size_t>(k::kSlotCount), std::string());
    for (int n = 0; n < k::kSlotCount; ++n) {
        const std::string key = SlotKey(n, k::kSlotSaveName);
        list->names[static_cast<std::size_t>(n)] = s.has_key(key) ? s.get_string(key) : DefaultText(n);
    }
    // Continuing starts at slot 0. A new campaign starts at the first slot without a name key:
    // with slots 0 and 1 named, row 2 is selected. If no slot is free, row 0 stays selected and
    // Play's warning covers a saved campaign there.
    list->select_num = 0;
    if (new_game) {
        for (int n = 0; n < k::kSlotCount; ++n) {
            if (!s.has_key(SlotKey(n, k::kSlotSaveName))) {
                list->select_num = n;
                break;
            }
        }
    }
}

void sc_menu_save_slots::UpdadeInfo() {
    gui_list* list = slots_list.get();
    if (!list) {
        return;
    }
    const int n = list->select_num;
    // The names are empty until UpdateSlots has filled them, and the selection may lie outside the
    // rows; the fields then keep their contents.
    if (n < 0 || n >= static_cast<int>(list->names.size())) {
        return;
    }
    const engine::Settings& s = engine().settings();
    if (gui_mobile_label* f = input_label.get()) {
        f->text = list->names[static_cast<std::size_t>(n)];
    }
    if (gui_mobile_label* f = input_name.get()) {
        f->text = s.get_string(SlotKey(n, k::kSlotPlayerName));
    }
    if (gui_mobile_label* f = input_clan.get()) {
        f->text = s.get_string(SlotKey(n, k::kSlotClanName));
    }
    if (gui_slider* slider = slider_difficulty.get()) {
        const int stored = s.get_int(SlotKey(n, k::kSlotDifficulty));
        // A stored 7 is shown as 4 and a stored -2 as 0. The key itself keeps its old value until
        // Play writes the slider's level.
        const int level = std::clamp(stored, 0, kDifficulties - 1);
        if (level != stored) {
            engine::log("sc_menu_save_slots: difficulty " + std::to_string(stored) + " of slot " +
                        std::to_string(n) + " is outside 0..4; " + std::to_string(level) + " shown");
        }
        slider->value = level;
    }
}

// Runs from on_update in each frame with a list, so the caption and picture follow the slider
// without a change event.
void sc_menu_save_slots::Difficulty() {
    gui_slider* slider = slider_difficulty.get();
    if (!slider) {
        return;
    }
    // The level indexes the text table and the pictures, so it is limited here; the slider's own
    // value is left as it is.
    const int level = std::clamp(slider->value, 0, kDifficulties - 1);
    if (sc_language* lang = script_language.get()) {
        slider->text =
            lang->GetText(lang->gwn_other, 27) + " - " + lang->GetText(lang->gwn_difficulty, level);
    }
    if (gui_label* picture = lab_difficulty.get(); picture && !tex_difficulty.empty()) {
        // With fewer pictures than levels the last one is reused: 3 pictures and level 4 give
        // index min(4, 2) = 2. An empty list is ruled out above, as it would give -1.
        picture->texture = tex_difficulty[static_cast<std::size_t>(
            std::min(level, static_cast<int>(tex_difficulty.size()) - 1))];
    }
}

// A new selection is handled first, then the name field is copied into its row, and the buttons
// come last. Play therefore sees text typed up to the same frame.
void sc_menu_save_slots::on_update() {
    gui_list* list = slots_list.get();
    if (!list) {
        return;
    }
    const int n = list->select_num;
    // The row must exist in the list and also be a slot number, since it is used both as an index
    // into names and to build settings keys.
    const bool listed = n >= 0 && n < static_cast<int>(list->names.size()) && n < k::kSlotCount;
    engine::Settings& s = engine().settings();
    if (list->selected) {
        // The flag is cleared so the fields are loaded once per selection. Loading them in each
        // frame would wipe out what the player is typing.
        list->selected = false;
        // Selecting a row, even the same one again, withdraws a pending overwrite confirmation.
        confirm_slot_ = -1;
        UpdadeInfo();
        if (new_game && listed) {
            sc_language* lang = script_language.get();
            // A named slot shows the warning at once, and a free one clears the text. This does
            // not set confirm_slot_, so Play on a saved campaign still asks before it overwrites.
            ShowInfo(s.has_key(SlotKey(n, k::kSlotSaveName)) && lang ? lang->GetText(lang->menu_button, 7)
                                                                     : std::string());
        }
    }
    if (listed) {
        if (gui_mobile_label* f = input_label.get()) {
            // Has to follow UpdadeInfo above. After a change of row the field would otherwise
            // still hold the previous slot's name, and that would be written into the new row.
            list->names[static_cast<std::size_t>(n)] = f->text;
        }
    }
    Difficulty();
    if (Take(but_play)) {
        if (listed) {
            Play(n);
        } else {
            engine::log("sc_menu_save_slots: no slot at row " + std::to_string(n) + "; nothing written");
        }
        return;
    }
    if (Take(but_back)) {
        if (sc_main_menu* menu = script_menu.get()) {
            menu->ActivateWindow(-1, 0, true);
        }
    }
}

// Expects n to be a listed row and slots_list to resolve; on_update checks both first, and the
// list is used below without another test. Both early returns leave the settings unchanged.
void sc_menu_save_slots::Play(int n) {
    engine::Settings& s = engine().settings();
    sc_language* lang = script_language.get();
    // The name key is the sign of a slot that can be continued, so an unnamed slot gets a message
    // and no level is loaded.
    if (!new_game && !s.has_key(SlotKey(n, k::kSlotSaveName))) {
        ShowInfo(lang ? lang->GetText(lang->menu_button, 9) : std::string());
        return;
    }
    if (new_game) {
        // A saved campaign is only overwritten after the warning and a second Play on it.
        if (s.get_int(SlotKey(n, k::kSlotSave)) == 1 && confirm_slot_ != n) {
            // With confirm_slot_ at -1, the first Play on saved slot 4 stores 4 and stops; the
            // second finds 4 and goes on. Play on another saved slot warns afresh, because one
            // number is remembered.
            confirm_slot_ = n;
            ShowInfo(lang ? lang->GetText(lang->menu_button, 7) : std::string());
            return;
        }
        // Takes away the mark that the test above reads as a saved campaign. Continuing skips this
        // block and so keeps the mark and the slot's mod.
        s.set_int(SlotKey(n, k::kSlotSave), 0);
        sc_main_menu* menu = script_menu.get();
        sc_info_simple* info = menu ? menu->script_info_simple.get() : nullptr;
        // Falls back to setting 0 when the menu or its info object is not there.
        s.set_int(SlotKey(n, k::kSlotMod), info ? static_cast<int>(info->current_mod) : 0);
    }
    s.set_int(k::kSaveIndex, n);
    gui_list* list = slots_list.get();
    const std::string& row = list->names[static_cast<std::size_t>(n)];
    // Untouched default text is not stored as a name, so the row goes on being built in the
    // current language.
    if (row != DefaultText(n)) {
        s.set_string(SlotKey(n, k::kSlotSaveName), row);
    }
    if (gui_slider* slider = slider_difficulty.get()) {
        // Limited the same way as in Difficulty, so the stored level is the one the player saw.
        s.set_int(SlotKey(n, k::kSlotDifficulty), std::clamp(slider->value, 0, kDifficulties - 1));
    }
    if (gui_mobile_label* f = input_name.get()) {
        s.set_string(SlotKey(n, k::kSlotPlayerName), f->text);
    }
    if (gui_mobile_label* f = input_clan.get()) {
        s.set_string(SlotKey(n, k::kSlotClanName), f->text);
    }
    // Loading comes last, so the slot number and the slot's keys are already in the settings when
    // the map starts.
    Functions::LoadLevel(engine(), kCampaignMap);
}

// ---- confirmation -----------------------------------------------------------------------

void sc_menu_question::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
}

// Changes the single-save keys and leaves the per-slot keys alone. It is also bound by name in
// methods(), so it can run without the question being answered.
void sc_menu_question::ResetSave() {
    engine::Settings& s = engine().settings();
    s.set_int(k::kOldSave, 0);
    s.set_string(k::kOldPlayerName, k::kDefaultPlayerName);
    s.set_string(k::kOldClanName, k::kDefaultClanName);
}

void sc_menu_question::on_update() {
    sc_language* lang = script_language.get();
    const auto at = [&](std::size_t i) {
        // An index past the end gives an empty handle instead of reading outside the vector, so a
        // scene may wire fewer than two buttons.
        return i < button.size() ? button[i] : engine::Handle<gui_button2>{};
    };
    if (lang) {
        if (gui_button2* yes = at(0).get()) {
            yes->text = lang->GetText(lang->menu_button, 0);
        }
        if (gui_button2* no = at(1).get()) {
            no->text = lang->GetText(lang->menu_button, 1);
        }
        if (gui_label* l = label.get()) {
            // The same number picks the question's text and, below, what Yes does, so the table
            // rows have to follow the order of the types.
            l->text = lang->GetText(lang->menu_question, type);
        }
    }
    if (Take(at(0))) {
        if (type == 2) {
            engine().request_quit();
            return;
        }
        // A new campaign clears the old keys. Continuing clears them when the save value is 0, so
        // the names of an existing campaign are kept.
        if (type == 0 || (type == 1 && engine().settings().get_int(k::kOldSave) == 0)) {
            ResetSave();
        }
        // Types other than 0, 1 and 2 spend the press and do nothing more.
        if (type == 0 || type == 1) {
            Functions::LoadLevel(engine(), kCampaignMap);
        }
        return;
    }
    if (Take(at(1))) {
        if (sc_main_menu* menu = script_menu.get()) {
            menu->ActivateWindow(-1, 0, true);
        }
    }
}
