// The create-game screen.
#include "menu/sc_menu_create_game.h"

#include <algorithm>
#include <string>

#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menu/menu_refs.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_drop_down.h"
#include "widgets/gui_label.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_tumbler.h"

// Carries battle settings from the main menu into the controls and back. Activate fills the
// widgets from the menu and the profile; on_update then copies the name, password and bows every
// frame, while counts, landscape, weather and clans wait for Play. Clan drop-downs hold positions
// in the list from OfferedClans, not clan numbers, so Activate and Play must both go through that
// list. Widgets are optional throughout, and a missing one leaves its setting alone, except that a
// team without a drop-down gets clan 0.
ENGINE_COMPONENT(sc_menu_create_game);

namespace {

constexpr int kWeatherEntries = 3;  // random, sunny, precipitation

// The value is never the point: its initialiser runs during static initialisation and registers
// the screen's opener with the main menu. The opener returns false when the window carries no such
// component.
const bool kActivation = [] {
    sc_main_menu::AddActivation(sc_main_menu::kRankCreateGame, "sc_menu_create_game",
                                [](engine::GameObject& w, sc_main_menu&) {
                                    auto* screen = w.get_component<sc_menu_create_game>();
                                    if (!screen) {
                                        return false;
                                    }
                                    screen->Activate();
                                    return true;
                                });
    return true;
}();

/// A stored count shown within the slider's range.
void Load(gui_slider* slider, int value, const char* what) {
    if (!slider) {
        return;
    }
    // std::clamp requires low <= high, so a slider whose max lies below its min is treated as
    // holding min alone. Otherwise a stored 80 on a 0..50 slider is shown as 50 and logged.
    const int held = std::clamp(value, slider->min, std::max(slider->min, slider->max));
    if (held != value) {
        engine::log(std::string("sc_menu_create_game: stored ") + what + " " + std::to_string(value) +
                    " is outside " + std::to_string(slider->min) + ".." + std::to_string(slider->max) +
                    "; " + std::to_string(held) + " shown");
    }
    slider->value = held;
}

/// A stored drop-down choice within its entries; one outside them chooses entry 0 (random).
int Entry(int value, int entries, const char* what) {
    if (value >= 0 && value < entries) {
        return value;
    }
    engine::log(std::string("sc_menu_create_game: stored ") + what + " " + std::to_string(value) +
                " names no entry of " + std::to_string(entries) + "; random chosen");
    return 0;
}

}  // namespace

void sc_menu_create_game::on_create() {
    // Activate calls this again on every opening, so whatever is added here must bear being
    // repeated.
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
    menu_refs::Find(engine(), script_info_simple, "InfoSimple");
}

std::vector<int> sc_menu_create_game::OfferedClans() const {
    const sc_info_simple* info = script_info_simple.get();
    if (!info) {
        return {};
    }
    const int mod = static_cast<int>(info->current_mod);
    const int mode = static_cast<int>(info->current_game_mod);
    // Both indices come from the profile and are checked before use, the setting first because the
    // mode list is read from inside it. A failed check gives an empty list, which callers treat as
    // no clans to choose.
    if (mod < 0 || mod >= static_cast<int>(info->mod.size())) {
        engine::log("sc_menu_create_game: campaign setting " + std::to_string(mod) + " is not in the " +
                    std::to_string(info->mod.size()) + " settings; no clans offered");
        return {};
    }
    const auto& per_mode = info->mod[static_cast<std::size_t>(mod)].clan_mod;
    if (mode < 0 || mode >= static_cast<int>(per_mode.size())) {
        engine::log("sc_menu_create_game: setting " + std::to_string(mod) + " lists no clans for mode " +
                    std::to_string(mode) + "; no clans offered");
        return {};
    }
    std::vector<int> offered;
    // Order is kept and bad entries close up: with 6 clans, the values 4, 9, 2 give {4, 2}, so
    // drop-down entry 1 means clan 2.
    for (const int k : per_mode[static_cast<std::size_t>(mode)].value) {
        if (k < 0 || k >= static_cast<int>(info->clan.size())) {
            engine::log("sc_menu_create_game: clan " + std::to_string(k) + " of setting " + std::to_string(mod) +
                        " is not in the " + std::to_string(info->clan.size()) + " clans; skipped");
            continue;
        }
        offered.push_back(k);
    }
    return offered;
}

void sc_menu_create_game::Activate() {
    on_create();
    sc_main_menu* menu = script_menu.get();
    sc_info_simple* info = script_info_simple.get();
    sc_language* lang = script_language.get();
    if (!menu) {
        engine::log("sc_menu_create_game.Activate: no main menu; the controls keep what they show");
        return;
    }
    if (gui_mobile_label* name = label_game_name.get()) {
        name->text = menu->room_name;
    }
    if (gui_tumbler* b = tumbler_bows.get()) {
        b->pressed = menu->bows;
    }
    // The limit has to be set before the Load calls below, which clamp to it: 80 stored bots show
    // as 50 online but stay 80 offline, given a min below that.
    if (gui_slider* bots = slider_maxbots.get()) {
        bots->max = menu->multiplayer ? kMaxBotsOnline : kMaxBotsOffline;
    }
    Load(slider_maxplayers.get(), menu->max_players, "players");
    Load(slider_maxbots.get(), menu->max_bots, "bots");
    Load(slider_horses.get(), menu->max_horses, "horses");
    Load(slider_catapults.get(), menu->max_catapults, "catapults");

    const std::vector<int> offered = OfferedClans();
    // Stays 0 without a profile or with an unknown map, which disables every clan drop-down below.
    int teams = 0;
    if (info && info->current_map >= 0 && info->current_map < static_cast<int>(info->map.size())) {
        teams = info->map[static_cast<std::size_t>(info->current_map)].teams;
    } else if (info) {
        engine::log("sc_menu_create_game.Activate: the current map " + std::to_string(info->current_map) +
                    " is not in the catalogue; no team offered");
    }
    for (std::size_t i = 0; i < drop_clan.size(); ++i) {
        gui_drop_down* drop = drop_clan[i].get();
        if (!drop) {
            continue;
        }
        drop->Reset();
        // info needs no test here: without a profile OfferedClans returns an empty list and the
        // loop body never runs.
        for (const int k : offered) {
            const ClassClanSimple& clan = info->clan[static_cast<std::size_t>(k)];
            drop->names.push_back(lang ? lang->GetText(lang->clan_name, clan.name_index) : clan.name);
            drop->colors.push_back(clan.color);
        }
        // With two teams and four drop-downs, the first two are enabled and the others are
        // disabled at -1. A playing team starts on entry 0, unless its drop-down has none set,
        // when it starts at -1 too.
        const bool playing = static_cast<int>(i) < teams;
        drop->set_enabled(playing);
        drop->select_index = playing && !drop->none ? 0 : -1;
    }

    if (gui_drop_down* drop = drop_landscape.get()) {
        const int entries = static_cast<int>(drop->names.size());
        // Entry 0 is the random choice and has its own caption, so landscape names are shifted by
        // one: entry 3 shows row 2. Without a language the existing names stay.
        for (int k = 0; k < entries && lang; ++k) {
            drop->names[static_cast<std::size_t>(k)] =
                k == 0 ? lang->GetText(lang->menu_window, 27) : lang->GetText(lang->landscape, k - 1);
        }
        // Counting at least one entry lets a stored 0 pass without a log line even when the list
        // is empty.
        drop->select_index = Entry(menu->landscape, std::max(entries, 1), "landscape");
    }
    if (gui_drop_down* drop = drop_weather.get()) {
        // Fixes the list at three entries before naming them, so the loop can index it whatever
        // size it had; the captions come from rows 28 to 30.
        drop->names.resize(kWeatherEntries);
        for (int k = 0; k < kWeatherEntries && lang; ++k) {
            drop->names[static_cast<std::size_t>(k)] = lang->GetText(lang->menu_window, 28 + k);
        }
        drop->select_index = Entry(menu->weather, kWeatherEntries, "weather");
    }
}

void sc_menu_create_game::on_update() {
    sc_main_menu* menu = script_menu.get();
    if (!menu) {
        return;
    }
    if (gui_mobile_label* name = label_game_name.get()) {
        menu->room_name = name->text;
    }
    if (gui_mobile_label* password = label_password.get()) {
        menu->password = password->text;
    }
    if (gui_tumbler* b = tumbler_bows.get()) {
        menu->bows = b->pressed;
    }
    // Captions are written again every frame, so a language change shows without reopening the
    // screen.
    if (sc_language* lang = script_language.get()) {
        const auto caption = [](auto* widget, const std::string& text) {
            if (widget) {
                widget->text = text;
            }
        };
        caption(but_play.get(), lang->GetText(lang->menu_window, 3));
        caption(label_maxplayers.get(), lang->GetText(lang->menu_window, 7));
        caption(label_maxbots.get(), lang->GetText(lang->menu_window, 8));
        caption(label_horses.get(), lang->GetText(lang->shop_objects[3], 0));
        caption(label_catapults.get(), lang->GetText(lang->shop_objects[2], 1));
    }
    // Handled last, so Play starts with the name, password and bows already copied in this same
    // frame.
    if (menu_refs::Take(but_play)) {
        Play();
    }
}

void sc_menu_create_game::Play() {
    // Dereferenced without a test: on_update, which calls this, has already returned if the menu
    // is missing.
    sc_main_menu& menu = *script_menu.get();
    const auto value = [](gui_slider* s, int& field) {
        if (s) {
            // Uses the same range rule as Load, so what is stored is what the slider could show. A
            // missing slider leaves the menu's count as it was.
            field = std::clamp(s->value, s->min, std::max(s->min, s->max));
        }
    };
    value(slider_maxplayers.get(), menu.max_players);
    value(slider_maxbots.get(), menu.max_bots);
    value(slider_horses.get(), menu.max_horses);
    value(slider_catapults.get(), menu.max_catapults);
    if (gui_drop_down* drop = drop_landscape.get()) {
        // No selection is -1, which becomes 0, the random entry; weather below does the same.
        menu.landscape = std::max(drop->select_index, 0);
    }
    if (gui_drop_down* drop = drop_weather.get()) {
        menu.weather = std::max(drop->select_index, 0);
    }
    // The list is built afresh, so a chosen position names the clan the player saw only if the
    // profile's setting and mode haven't changed since Activate.
    const std::vector<int> offered = OfferedClans();
    // Only ever grows: clans stored beyond the last drop-down are kept, and new places start at 0.
    menu.current_clans.resize(std::max(menu.current_clans.size(), drop_clan.size()), 0);
    for (std::size_t i = 0; i < drop_clan.size(); ++i) {
        const gui_drop_down* drop = drop_clan[i].get();
        const int pick = drop ? drop->select_index : -1;
        if (pick >= static_cast<int>(offered.size())) {
            engine::log("sc_menu_create_game: team " + std::to_string(i) + " chose entry " + std::to_string(pick) +
                        " of " + std::to_string(offered.size()) + " clans; no clan");
        }
        // With {4, 2} offered, pick 1 stores clan 2; pick -1 or 2 stores 0.
        menu.current_clans[i] =
            pick >= 0 && pick < static_cast<int>(offered.size()) ? offered[static_cast<std::size_t>(pick)] : 0;
    }
    // Has to follow all the copying above, since the choices reach the start only through the
    // menu's fields.
    menu.StartGame();
    menu.SaveMainOptions();  // also after a refused start
}
