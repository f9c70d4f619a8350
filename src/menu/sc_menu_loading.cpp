// The battle loading information screen.
#include "menu/sc_menu_loading.h"

#include <string>

#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menu/menu_refs.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_box.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

// Turns the menu's loading record into text, pictures and a clan list, once per Activate; nothing
// here follows later changes, so the record must be filled before the screen opens. Numbers in the
// record are looked up in the profile's catalogue for pictures and in the language tables for
// names. Either source may be absent: lookups then fall back to other names, empty text or empty
// pictures.
ENGINE_COMPONENT(sc_menu_loading);

namespace {

// Evaluated during static initialisation for its side effect, the registration of this screen
// under its own rank.
const bool kActivation = [] {
    sc_main_menu::AddActivation(sc_main_menu::kRankLoading, "sc_menu_loading",
                                [](engine::GameObject& w, sc_main_menu&) {
                                    auto* screen = w.get_component<sc_menu_loading>();
                                    if (!screen) {
                                        return false;
                                    }
                                    screen->Activate();
                                    return true;
                                });
    return true;
}();

// Sets both picture fields together, so a texture assigned earlier can't linger beside the new
// resource. Passing an empty picture clears the label.
void Picture(gui_label* label, const ResourcesTexture& picture) {
    if (label) {
        label->texture = {};
        label->res_texture = picture;
    }
}

}  // namespace

void sc_menu_loading::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
}

void sc_menu_loading::Activate() {
    // Repeated here so that the menu is looked up on opening too. The language and profile are
    // then taken from the menu's own handles rather than searched for.
    on_create();
    sc_main_menu* menu = script_menu.get();
    if (!menu) {
        engine::log("sc_menu_loading.Activate: no main menu; nothing shown");
        return;
    }
    const sc_main_menu::ClassMenuLoadingInfo& info = menu->loading_info;
    sc_language* lang = menu->language.get();
    sc_info_simple* simple = menu->script_info_simple.get();
    // Takes a pointer to member so that callers can name a table without touching lang, which may
    // be null; the table is reached only after the test, and a missing language gives an empty
    // string.
    const auto text = [&](ClassLanguage LanguageTables::*table, int row) {
        return lang ? lang->GetText(lang->*table, row) : std::string();
    };

    for (gui_label* marker : {label_bows.get(), label_crossbows.get()}) {
        if (marker) {
            marker->set_enabled(!info.bows);  // the markers say that bows are off
        }
    }

    // These flags guard the catalogue lookups below, for the fallback name as well as the
    // pictures. Without a profile both are false and nothing is logged, as there is no catalogue
    // to be missing from.
    const bool map_known = simple && info.map >= 0 && info.map < static_cast<int>(simple->map.size());
    const bool mode_known =
        simple && info.game_mod >= 0 && info.game_mod < static_cast<int>(simple->game_mod.size());
    if (simple && !map_known) {
        engine::log("sc_menu_loading: map " + std::to_string(info.map) + " is not in the catalogue");
    }
    if (simple && !mode_known) {
        engine::log("sc_menu_loading: game mode " + std::to_string(info.game_mod) + " is not in the catalogue");
    }
    if (gui_label* l = label_map.get()) {
        l->text = text(&LanguageTables::map, info.map);
        // The translated name comes first, then the catalogue's own. An unknown map with no
        // translation leaves the label empty.
        if (l->text.empty() && map_known) {
            l->text = simple->map[static_cast<std::size_t>(info.map)].name;
        }
    }
    if (gui_label* l = label_game_mod.get()) {
        // The tables name the modes up to One kick; later modes go by their member name.
        l->text = text(&LanguageTables::game_mod, info.game_mod);
        if (l->text.empty()) {
            l->text = GameModName(static_cast<EnumGameMod>(info.game_mod));
        }
    }

    const auto line = [](gui_box* box, const std::string& caption, const std::string& value) {
        if (box) {
            box->text = caption + " - " + value;
        }
    };
    // For 12 players of 20 the value part reads 12/20, after the caption and a dash.
    line(label_players.get(), text(&LanguageTables::menu_window, 25),
         std::to_string(info.players) + "/" + std::to_string(info.players_max));
    line(label_bots.get(), text(&LanguageTables::menu_window, 26), std::to_string(info.bots));
    line(label_horses.get(), lang ? lang->GetText(lang->shop_objects[3], 0) : std::string(),
         std::to_string(info.horses));
    line(label_catapults.get(), lang ? lang->GetText(lang->shop_objects[2], 1) : std::string(),
         std::to_string(info.catapults));

    // An unknown map or mode gets an empty picture rather than being skipped, so the one from an
    // earlier battle doesn't stay on the label.
    Picture(label_map.get(), map_known ? simple->map[static_cast<std::size_t>(info.map)].res_image
                                       : ResourcesTexture{});
    Picture(label_game_mod.get(), mode_known ? simple->game_mod[static_cast<std::size_t>(info.game_mod)].res_image
                                             : ResourcesTexture{});

    if (gui_list_simple* list = list_clans.get()) {
        // Cleared first because the screen can be opened again, and rows would otherwise add up
        // from battle to battle.
        list->Reset();
        for (const int k : info.clan) {
            // The profile test must stay first, as the size check reads through it. Without a
            // profile each clan is logged and left out; a clan named twice gets two rows.
            if (!simple || k < 0 || k >= static_cast<int>(simple->clan.size())) {
                engine::log("sc_menu_loading: clan " + std::to_string(k) + " is not in the catalogue; not listed");
                continue;
            }
            const ClassClanSimple& clan = simple->clan[static_cast<std::size_t>(k)];
            ClassGLS row;
            row.text = lang ? lang->GetText(lang->clan_name, clan.name_index) : clan.name;
            row.color = clan.color;
            list->element.push_back(row);
        }
    }
}
