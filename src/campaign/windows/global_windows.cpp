// The campaign window manager.
#include "campaign/windows/global_windows.h"

#include <algorithm>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_input.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "data/function_rect_transform_params.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/sc_info_simple.h"
#include "widgets/gwnui_language_elements.h"
#include "widgets/sc_window.h"

// Shows one popup and one background window at a time, each out of its own table, and switches map
// time, cameras, input and touch limits to suit. Popups open and close through ActivateWindow,
// which creates a window on first use, sets the pause, updates the history and then shows the
// entry. Windows pass data through the public fields, so a field such as help_index has to be set
// before the window that reads it opens. A confirmed question comes back as apply plus
// apply_index; on_update polls them and RunConfirmation carries out actions 4 to 9.
ENGINE_COMPONENT(global_windows);

void global_windows::methods(engine::Methods<global_windows>& m) {
    m.add("QuickSave", &global_windows::QuickSave);
    m.add("Rated", &global_windows::Rated);
    // The HUD's difficulty icon opens the statistics page through its binding.
    m.add("OpenWindow", static_cast<sc_window* (global_windows::*)(int)>(&global_windows::OpenWindow));
    m.add("OpenArmorPreview", &global_windows::OpenArmorPreview);
}

namespace {

// Window numbers the HUD buttons open.
constexpr EnumGWN kHudWindows[] = {EnumGWN::menu,  EnumGWN::map,    EnumGWN::menu_squad, EnumGWN::clans,
                                   EnumGWN::menu_inventory, EnumGWN::player};

}  // namespace

// The flag is raised together with the row, so a second pick of the same row can still be noticed
// once a reader has lowered the flag. Nothing in this class lowers it.
void global_windows::SelectList(int row, int slot) {
    select_list_index = slot;
    if (slot == 0) {
        list_index_0 = row;
        select_list_0 = true;
    } else if (slot == 1) {
        list_index_1 = row;
        select_list_1 = true;
    }
}

engine::Handle<global_windows> global_windows::CampaignWindows() {
    return engine::handle_of(this);
}

void global_windows::ShowObject(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) {
        g->set_active(shown);
    }
}

sc_window* global_windows::ActivateWindow(bool _active, int _num, bool _history) {
    // Guarantees at least kGwnCount entries. A slot added here is Empty, so opening it is refused
    // below instead of reading past the end of the table.
    if (window.size() < static_cast<std::size_t>(kGwnCount)) {
        window.resize(static_cast<std::size_t>(kGwnCount));
    }
    if (_active) {
        // Opening nothing must not leave the map paused with nothing shown.
        if (_num < 0 || static_cast<std::size_t>(_num) >= window.size()) {
            engine::log("global_windows: no window " + std::to_string(_num) + "; nothing opened");
            return nullptr;
        }
        ClassGWSit& wanted = window[static_cast<std::size_t>(_num)];
        if (wanted.Empty()) {
            engine::log("global_windows: window " + std::to_string(_num) +
                        " has neither object nor template; nothing opened");
            return nullptr;
        }
        // Created before anything changes, so a template that fails leaves the map as it was.
        if (!wanted.window) {
            wanted.window = engine::handle_of(CreateWindow(wanted.window_ui, false));
            if (!wanted.window) {
                return nullptr;
            }
        }
    } else if (_num < 0 || static_cast<std::size_t>(_num) >= window.size()) {
        // Closing needs an entry too, since the code below indexes the table in both directions; a
        // number outside it falls back to entry 0.
        _num = 0;
    }
    ClassGWSit& entry = window[static_cast<std::size_t>(_num)];
    window_num = _num;
    if (sc_global_game* game = script_game.get()) {
        game->Pause(_active, entry.time);
    } else {
        // Without a controller the engine's time scale is set directly: the entry's own time while
        // it is open, so 0 freezes the map, and 1 again on closing.
        engine().set_time_scale(_active ? static_cast<float>(entry.time) : 1.0f);
    }
    // The entry's flags count only while opening. Closing brings back the input panel, the map
    // camera and the background panel and hides the empty camera, whatever the entry says.
    ShowObject(input, _active ? entry.input : true);
    ShowObject(camera_transform, _active ? entry._camera : true);
    ShowObject(empty_camera, _active ? entry.empty_camera : false);
    ShowObject(fon_windows, _active ? entry.fon_windows : true);
    if (_history) {
        // Erasing before appending keeps each window once, at its latest place: with 3, 5, 7 in
        // the history, opening 5 leaves 3, 7, 5. Number 0, which Close passes, empties the list
        // instead.
        if (auto it = std::find(history.begin(), history.end(), _num); it != history.end()) {
            history.erase(it);
        }
        if (_num == 0) {
            history.clear();
        } else {
            history.push_back(_num);
        }
    }
    sc_window* opened = nullptr;
    window_table::ShowOnly(window, static_cast<std::size_t>(_num), _active, [&](engine::GameObject& o) {
        opened = window_table::Open(o, language.get(), script_info.get(), script_info_simple.get(), this);
    });
    return opened;
}

sc_window* global_windows::OpenWindow(EnumGWN _window, bool _history) {
    return ActivateWindow(true, Gwn(_window), _history);
}

sc_window* global_windows::OpenWindow(int _window) {
    return ActivateWindow(true, _window, true);
}

// Removes the current window from the history and reopens the last one left. With 3, 7 recorded
// and 7 open, 3 comes back; with only 7 recorded, every popup closes. A window opened without
// history is not in the list, so leaving it returns to the last recorded one.
void global_windows::Back() {
    if (auto it = std::find(history.begin(), history.end(), window_num); it != history.end()) {
        history.erase(it);
    }
    if (history.empty()) {
        ActivateWindow(false, 0, true);
    } else {
        ActivateWindow(true, history.back(), true);
    }
}

void global_windows::Close() {
    ActivateWindow(false, 0, true);
}

engine::GameObject* global_windows::CreateWindow(ResourcesTransform& _window, bool _fon_windows) {
    if (!_window.Has()) {
        return nullptr;
    }
    // Read before LoadAsync, because a load that succeeds may change it.
    const bool tried = static_cast<bool>(_window.current_transform);
    engine::TemplateAsset* t = _window.LoadAsync().get();
    if (!t) {
        // The holder keeps no failed load, so say it only at the first try of each path.
        if (!tried && std::find(failed_templates_.begin(), failed_templates_.end(), _window.path) ==
                          failed_templates_.end()) {
            failed_templates_.push_back(_window.path);
            engine::log("global_windows: window template \"" + _window.path + "\" does not load");
        }
        return nullptr;
    }
    engine::GameObject* parent = (_fon_windows ? fon_windows : canvas).get();
    engine::GameObject* o = t->instantiate(parent);
    if (!o) {
        return nullptr;
    }
    // Zero offsets on all four sides fit the window to its anchors within the parent, whatever
    // offsets the template was saved with. The scale is reset below for the same reason.
    if (auto* rt = o->get_component<engine::RectTransform>()) {
        FunctionRectTransformParams::SetLeft(*rt, 0);
        FunctionRectTransformParams::SetRight(*rt, 0);
        FunctionRectTransformParams::SetTop(*rt, 0);
        FunctionRectTransformParams::SetBottom(*rt, 0);
    }
    o->transform().set_local_scale({1, 1, 1});
    return o;
}

void global_windows::SetWindowSettings(bool _pause, int _time, bool _camera, bool _empty_camera) {
    // Unlike ActivateWindow, this has no fallback on the engine's time scale: without a controller
    // only the cameras change.
    if (sc_global_game* game = script_game.get()) {
        game->Pause(_pause, _time);
    }
    ShowObject(camera_transform, _camera);
    ShowObject(empty_camera, _empty_camera);
}

void global_windows::OpenWindowFon(EnumGWindowFon _window) {
    if (window_fon.size() < static_cast<std::size_t>(kGwnFonCount)) {
        window_fon.resize(static_cast<std::size_t>(kGwnFonCount));
    }
    const int num = static_cast<int>(_window);
    if (num < 0 || static_cast<std::size_t>(num) >= window_fon.size()) {
        engine::log("global_windows: no background window " + std::to_string(num) + "; nothing shown");
        return;
    }
    ClassFGWN& entry = window_fon[static_cast<std::size_t>(num)];
    // Recorded before the window is created, so it holds the number last asked for even when that
    // entry has no window to show. A number outside the table returns above and leaves the old
    // value.
    current_window_fon = _window;
    if (sc_global_game* game = script_game.get()) {
        if (sc_global_camera* camera = game->script_camera.get()) {
            camera->controll = entry.camera_controll;
        }
    }
    if (!entry.window && entry.window_ui.Has()) {
        entry.window = engine::handle_of(CreateWindow(entry.window_ui, true));
    }
    if (engine::GameObject* o = entry.window.get()) {
        if (auto* texts = o->get_component<gwnui_language_elements>()) {
            texts->Activate(language.get());
        }
    }
    if (sc_global_input* in = global_input.get()) {
        // The none entry passes through here like the others, so returning to the plain map
        // applies that entry's touch limit, or resets the limit when it has none active.
        if (entry.touch_limit.activate) {
            in->SetTouchLimit(entry.touch_limit.x, entry.touch_limit.y);
        } else {
            in->ReSetTouchLimit();
        }
    }
    // A single pass in index order: shown windows with lower numbers are hidden before the chosen
    // one's Activate runs, those with higher numbers after it. Opening the window already shown
    // calls its Activate again, which refreshes it.
    for (std::size_t i = 0; i < window_fon.size(); ++i) {
        engine::GameObject* o = window_fon[i].window.get();
        if (!o) {
            continue;
        }
        if (static_cast<int>(i) != num) {
            if (o->active_self()) {
                o->set_active(false);
            }
            continue;
        }
        o->set_active(true);
        if (sc_window* w = o->get_component<sc_window>()) {
            w->Activate(language.get(), script_info.get(), script_info_simple.get(), this);
        }
    }
}

void global_windows::SiegeCamp() {
    sc_info* info = script_info.get();
    sc_global_unit* player = info ? info->script_global_player.get() : nullptr;
    sc_global_unit* met = global_unit_1.get();
    sc_global_build* build = met ? met->script_build.get() : nullptr;
    if (build && player) {
        build->Siege(*player);
    } else {
        engine::log("global_windows.SiegeCamp: no building met or no player's army; no siege");
    }
    if (sc_global_game* game = script_game.get()) {
        if (sc_global_move* move = game->script_unit_move.get()) {
            // Has to be set before the siege window's first on_update, which closes the window
            // when it finds the flag cleared.
            move->camp = true;
            move->Stop();
            move->UpdateIcon();
        }
    }
    // Closing the popups also resumes the map through Pause(false, ...). The siege window leaves
    // its bars untouched while game->pause is set.
    ActivateWindow(false, 0, true);
    OpenWindowFon(EnumGWindowFon::siege);
}

// Clears only the army's camp flag. Lifting the siege on the building and closing the background
// window are done by fgwn_siege::ButtonClose around this call.
void global_windows::SiegeCampFalse() {
    if (sc_global_game* game = script_game.get()) {
        if (sc_global_move* move = game->script_unit_move.get()) {
            move->camp = false;
            move->UpdateIcon();
        }
    }
}

// ---- services ----------------------------------------------------------------------

void global_windows::Help(int _num) {
    ShowObject(help_simple, true);
    help_simple_index = _num;
    help = true;
    // The number and the ready text exclude each other: this overload clears the text, and the one
    // taking a string resets the number to 0, so a value from an earlier call cannot linger.
    help_simple_text.clear();
}

void global_windows::Help(const std::string& _text) {
    ShowObject(help_simple, true);
    help_simple_index = 0;
    help_simple_text = _text;
    help = true;
}

void global_windows::Help(const std::string& _text, const std::string& _r_text_0, const std::string& _r_symbol_0,
                          const std::string& _r_text_1, const std::string& _r_symbol_1) {
    // One pass: a name put in for the first symbol may hold the second.
    std::vector<std::pair<std::string, std::string>> symbols;
    // A pair whose replacement is empty is left out, so its symbol stays in the text as written.
    if (!_r_text_0.empty()) {
        symbols.emplace_back(_r_symbol_0, _r_text_0);
    }
    if (!_r_text_1.empty()) {
        symbols.emplace_back(_r_symbol_1, _r_text_1);
    }
    Help(Functions::ReplaceSymbols(_text, symbols));
}

void global_windows::HelpClose() {
    ShowObject(help_simple, false);
    help_simple_index = 0;
    help = false;
    help_simple_text.clear();
}

void global_windows::OpenHelp(int index) {
    help_index = index;
    OpenWindow(EnumGWN::help1, true);
}

// Buttons 0 to 5 open the window at that place in kHudWindows, and 9 opens the shop menu; these
// work without campaign data. Buttons 6 (save), 7 (title) and 8 (task) need it and are otherwise
// only logged. Other numbers are ignored.
void global_windows::Button(int _button) {
    if (_button < 0 || _button > 9) {
        return;
    }
    sc_info* info = script_info.get();
    switch (_button) {
        case 2:
            if (info) {
                // The squad windows show the army that global_unit names, so an index left from
                // another army must be replaced by the player's.
                global_unit = info->player_global_unit().index;
            }
            break;
        case 4:
            // A market may have left this set; from the HUD the inventory opens without selling.
            shop_sale = false;
            break;
        default:
            break;
    }
    // The bound matches the six entries of kHudWindows and has to change with them.
    if (_button <= 5) {
        OpenWindow(kHudWindows[_button], true);
        return;
    }
    if (_button == 9) {
        OpenWindow(EnumGWN::menu_shop, true);
        return;
    }
    if (!info) {
        engine::log("global_windows.Button: no campaign data; button " + std::to_string(_button) + " ignored");
        return;
    }
    if (_button == 6) {
        if (sc_global_game* game = script_game.get()) {
            game->VisualSave();
        }
        // The method is looked up by the name registered in methods(), so the two strings must
        // stay equal.
        invoke("QuickSave", 0.1f);
        return;
    }
    if (_button == 8) {
        const std::string& task = info->save_info.task_info;
        if (task.empty()) {
            help_index = 24;  // "You have no tasks"
        } else {
            help_index = 23;  // an empty text the task follows
            help_text_0 = task;
        }
        OpenWindow(EnumGWN::help1, true);
        return;
    }
    // 7: the king and warlord menu, or what the player still lacks for a title.
    if (info->global_unit.empty()) {
        engine::log("global_windows.Button: no player's army; the king menu stays shut");
        return;
    }
    const ClassGlobalMapUnit& army = info->global_unit[0];
    if (army.king == 0) {
        int number = 0;
        // Fame, respect and the lords' support are tested in this order, and only the first one
        // lacking is reported, together with the amount required.
        if (info->fame < info->info_warlord_fame) {
            help_index = 7;
            number = info->info_warlord_fame;
        } else if (info->respect < info->info_warlord_respect) {
            help_index = 8;
            number = info->info_warlord_respect;
        } else {
            int lords = 0;
            if (army.clan >= 0 && static_cast<std::size_t>(army.clan) < info->clan.size()) {
                lords = static_cast<int>(info->clan[static_cast<std::size_t>(army.clan)].unit.size());
            }
            // Ten points of support for each unit of the clan, up to 1000: 12 units need 120, and
            // 100 or more need 1000. A clan index outside the list counts no units and gives 0.
            const int need = std::clamp(10 * lords, 0, 1000);
            if (info->lord_support >= need) {
                // Prepares the question only. Once apply is set, RunConfirmation takes action 6,
                // calls SetKing with 2 and opens help text 20.
                apply_index = 6;
                help_index = 19;
                OpenWindow(EnumGWN::help, true);
                return;
            }
            help_index = 18;
            number = need;
        }
        // The leading space parts the number from the message it follows.
        help_text_1 = " " + std::to_string(number);
        OpenWindow(EnumGWN::help1, true);
        return;
    }
    // Reached with either title, as king is 1 or 2 after SetKing grants one; both need at least
    // one building in the clan to open the menu.
    const bool owns = army.clan >= 0 && static_cast<std::size_t>(army.clan) < info->clan.size() &&
                      !info->clan[static_cast<std::size_t>(army.clan)].building.empty();
    if (!owns) {
        OpenHelp(6);  // "You're not the king. You have no possessions."
        return;
    }
    OpenWindow(EnumGWN::menu_king, true);
}

void global_windows::QuickSave() {
    if (sc_info* info = script_info.get()) {
        info->Save();
    }
}

void global_windows::LoadLevel(int _level) {
    engine().settings().set_int("game_mod", 0);
    Functions::LoadLevel(engine(), _level);
}

void global_windows::CheckTask() {
    sc_info* info = script_info.get();
    sc_global_input* in = global_input.get();
    engine::RectTransform* marker = in ? in->rect_transform_task.get() : nullptr;
    if (!marker) {
        return;
    }
    // Missing campaign data hides the marker just as an empty task text does.
    marker->object().set_active(info && !info->save_info.task_info.empty());
}

void global_windows::RunConfirmation() {
    sc_info* info = script_info.get();
    if (!info) {
        return;
    }
    sc_global_player* control = script_player.get();
    engine::GameObject* player_object = control ? control->player.get() : nullptr;
    sc_global_unit* player = player_object ? player_object->get_component<sc_global_unit>() : nullptr;
    sc_global_game* game = script_game.get();
    sc_global_unit* army = game ? game->script_unit.get() : nullptr;
    // Copied because done() sets apply_index to 0, while the cases for 4 and 6 still pick their
    // help text by the action afterwards.
    const int action = apply_index;
    // Every handled case must call this, or apply stays set and on_update repeats the action next
    // frame. It comes before any window is opened, so it cannot wipe an apply_index that the new
    // window sets.
    auto done = [this] {
        apply = false;
        apply_index = 0;
    };
    switch (action) {
        case 4:
        case 6:
            if (!player) {
                engine::log("global_windows: no player's army for the title");
                done();
                return;
            }
            // Action 4 grants title 1 and shows text 11; action 6 grants title 2 and shows text
            // 20. Only title 1 switches the icon in on_update.
            info->SetKing(*player, action == 4 ? 1 : 2);
            done();
            OpenHelp(action == 4 ? 11 : 20);
            return;
        case 5:
        case 7:
            // Actions 5 and 7 both take the title away by passing 0, and 5 resets the clan tribute
            // as well. Without an army the title step is skipped, but the question still counts as
            // answered.
            if (action == 5) {
                info->ResetClanTribute();
            }
            if (army) {
                info->SetKing(*army, 0);
            }
            done();
            return;
        case 8:
            done();
            SiegeCamp();
            return;
        case 9:
            done();
            if (sc_global_move* move = game ? game->script_unit_move.get() : nullptr) {
                move->Hide(true, global_unit_1.get());
            }
            return;
        default:
            return;
    }
}

void global_windows::on_update() {
    sc_info* info = script_info.get();
    if (!info) {
        return;
    }
    if (engine::Image* king = button_king_ui.get()) {
        const bool is_king = !info->global_unit.empty() && info->global_unit[0].king == 1;
        const engine::Sprite& want = icons_but_king[is_king ? 1 : 0];
        // Compared by texture and rectangle so that the image is written only when the icon
        // changes, not each frame.
        if (!(king->sprite.texture == want.texture && king->sprite.rect == want.rect)) {
            king->sprite = want;
        }
    }
    if (info->difficulty != current_icon_difficulty) {
        // Stored before the load, so a texture that does not load is not requested again every
        // frame, only after the difficulty changes. The field starts at -1, so any difficulty from
        // 0 up loads its icon on the first frame with campaign data.
        current_icon_difficulty = info->difficulty;
        if (engine::Image* image = img_difficulty.get()) {
            if (engine::TextureAsset* t = info->res_icon_difficulty.LoadAsync(info->difficulty).get()) {
                image->sprite = engine::Sprite::from_texture(
                    t->texture(), engine::Rect{0, 0, static_cast<float>(t->width), static_cast<float>(t->height)});
            }
        }
    }
    // Other actions, such as the removal question with apply_index 2, are left untouched with
    // apply still set, for the code that handles them.
    if (apply && apply_index >= 4 && apply_index <= 9) {
        RunConfirmation();
    }
    RateCountdown();
}

sc_dialog* global_windows::DialogPanel() {
    if (sc_dialog* panel = script_dialog.get()) {
        // Closing goes through this manager also before the window first opens.
        panel->script_global_windows = engine::handle_of(this);
        return panel;
    }
    if (window.size() < static_cast<std::size_t>(kGwnCount)) {
        window.resize(static_cast<std::size_t>(kGwnCount));
    }
    ClassGWSit& entry = window[static_cast<std::size_t>(Gwn(EnumGWN::dialog))];
    if (!entry.window && entry.window_ui.Has()) {
        // Made hidden ahead of its opening: the tree is loaded before the window shows.
        entry.window = engine::handle_of(CreateWindow(entry.window_ui, false));
        if (engine::GameObject* o = entry.window.get()) {
            o->set_active(false);
        }
    }
    engine::GameObject* o = entry.window.get();
    sc_dialog* panel = o ? o->get_component<sc_dialog>() : nullptr;
    if (!panel) {
        engine::log("global_windows: window 26 carries no dialogue panel; no dialogue");
        return nullptr;
    }
    panel->script_global_windows = engine::handle_of(this);
    // The panel is used before ActivateWindow opens window 26 and hands these over, so it gets
    // them here. Caching it in script_dialog lets later calls return at the top.
    panel->script_info = script_info;
    panel->language = language;
    script_dialog = engine::handle_of(panel);
    return panel;
}

sc_dialog* global_windows::StartDialog(EnumDialog d, bool back_after) {
    // Set before any check, so the field names the last kind asked for even when no dialogue
    // opens.
    dialog = d;
    sc_dialog* panel = DialogPanel();
    if (!panel) {
        return nullptr;
    }
    if (!panel->HasDialog(d)) {
        const int kind = static_cast<int>(d);
        // The tree is looked for again on each request, but its absence is logged once per kind.
        if (std::find(missing_dialogs_.begin(), missing_dialogs_.end(), kind) == missing_dialogs_.end()) {
            missing_dialogs_.push_back(kind);
            engine::log("global_windows.OpenDialog: no dialogue tree " + std::to_string(kind) +
                        "; nothing opened");
        }
        return nullptr;
    }
    // Before the tree loads: a root that closes at once must close this dialogue's way.
    back = back_after;
    return panel;
}

void global_windows::ShowDialog(sc_dialog& panel) {
    // Read after LoadDialogFULL, which can already have ended the dialogue; opening the window
    // then would pause the map over a finished conversation.
    if (panel.open) {
        ActivateWindow(true, Gwn(EnumGWN::dialog), true);
    }
}

// Runs in a fixed order: StartDialog readies the panel and stores the way back, LoadDialogFULL
// enters the tree, and ShowDialog opens the window last, so it never appears without its text
// source. It is a template because LoadDialogFULL is called with five respondent types; being
// defined in this source file, it serves the public overloads below.
template <class U>
void global_windows::OpenDialogWith(EnumDialog d, int element, U& unit, bool back_after) {
    sc_dialog* panel = StartDialog(d, back_after);
    if (!panel) {
        return;
    }
    if (element < 0) {
        panel->LoadDialogFULL(d, unit, true, nullptr);
    } else {
        panel->LoadDialogFULL(d, element, unit, true, nullptr);
    }
    ShowDialog(*panel);
}

void global_windows::OpenDialog(EnumDialog d, sc_global_unit& unit, bool b) {
    OpenDialogWith(d, -1, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, ClassGlobalMapUnit& unit, bool b) {
    OpenDialogWith(d, -1, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, ClassGlobalUnit& unit, bool b) {
    OpenDialogWith(d, -1, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, ClassUnit& unit, bool b) {
    OpenDialogWith(d, -1, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, const ClassGlobalTypeUnit& unit, bool b) {
    OpenDialogWith(d, -1, unit, b);
}
// A negative element passed here behaves like the overload without one and starts at the roots; 0
// and above name a particular root.
void global_windows::OpenDialog(EnumDialog d, int element, sc_global_unit& unit, bool b) {
    OpenDialogWith(d, element, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, int element, ClassGlobalMapUnit& unit, bool b) {
    OpenDialogWith(d, element, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, int element, ClassGlobalUnit& unit, bool b) {
    OpenDialogWith(d, element, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, int element, ClassUnit& unit, bool b) {
    OpenDialogWith(d, element, unit, b);
}
void global_windows::OpenDialog(EnumDialog d, int element, const ClassGlobalTypeUnit& unit, bool b) {
    OpenDialogWith(d, element, unit, b);
}

void global_windows::CommandSetWindows() {
    engine::log("CommandSetWindows");
}
