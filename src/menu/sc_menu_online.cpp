// The online lobby.
#include "menu/sc_menu_online.h"

#include <string>

#include "data/settings_keys.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/gui_servers_list.h"
#include "menu/menu_refs.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_mobile_label.h"

// Fills the name field and the column headers on activation; each update then copies the field
// back to the profile, rewrites captions and status, and acts on the three buttons. The password
// window works on menu->password_room, which this code reads and clears but does not set: Back
// drops that room, while Join hands a copy of it to the main menu with the typed text. The handler
// registered below ties the window to Activate().
ENGINE_COMPONENT(sc_menu_online);

namespace {

// These are rows of menu_window except kTextBack, so the two constants with value 2 name rows of
// different tables.
constexpr int kTextCreateGame = 2;
constexpr int kTextJoin = 4;
constexpr int kTextBack = 2;  // menu_button
constexpr int kTextFirstHeader = 21;

// The initialiser runs for its side effect, registering the handler during static initialisation.
// The handler returns false for a window without this component, and true once Activate() has run.
const bool kActivation = [] {
    sc_main_menu::AddActivation(sc_main_menu::kRankLobby, "sc_menu_online",
                                [](engine::GameObject& w, sc_main_menu&) {
                                    auto* lobby = w.get_component<sc_menu_online>();
                                    if (!lobby) {
                                        return false;
                                    }
                                    lobby->Activate();
                                    return true;
                                });
    return true;
}();

}  // namespace

void sc_menu_online::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
    menu_refs::Find(engine(), script_info_simple, "InfoSimple");
}

void sc_menu_online::Activate() {
    on_create();
    // The field has to be filled before the next update, because on_update() copies it into the
    // profile and would replace the stored name with whatever the field held.
    if (gui_mobile_label* name = label_player_name.get(); name && script_info_simple) {
        name->text = script_info_simple->prifile_info.name;
    }
    if (sc_language* lang = script_language.get()) {
        for (std::size_t i = 0; i < label_name.size(); ++i) {
            if (gui_box* header = label_name[i].get()) {
                // Header i takes row 21 + i, so the third one (i = 2) shows row 23; the order of
                // label_name must follow the rows.
                header->text = lang->GetText(lang->menu_window, kTextFirstHeader + static_cast<int>(i));
            }
        }
    }
    OpenPassword(false);
}

// Touches neither the typed text nor menu->password_room; callers clear those themselves.
void sc_menu_online::OpenPassword(bool _enabled) {
    if (engine::GameObject* w = password_window.get()) {
        w->set_active(_enabled);
    }
    if (gui_servers_list* list = servers_list.get()) {
        list->set_enabled(!_enabled);
    }
}

void sc_menu_online::PlayWrongPassword() {
    OpenPassword(true);  // asked again, with an empty field
    engine::GameObject* w = password_window.get();
    // The sound source sits on the window object, so the window is activated first. Without a
    // window or a source the call stays silent.
    if (auto* sound = w ? w->get_component<engine::AudioSource>() : nullptr) {
        sound->play();
    }
}

void sc_menu_online::on_update() {
    sc_main_menu* menu = script_menu.get();
    sc_language* lang = script_language.get();
    sc_info_simple* info = script_info_simple.get();
    engine::NetClient& net = engine().service<engine::NetClient>();
    const auto text = [&](int row) { return lang ? lang->GetText(lang->menu_window, row) : std::string(); };

    if (gui_mobile_label* name = label_player_name.get(); name && info) {
        info->prifile_info.name = name->text;
    }
    if (gui_button2* create = but_create_game.get(); create && menu) {
        // A value of 3 puts "BF(3)" straight before the caption, with no space; zero or less gives
        // the plain caption.
        create->text = menu->brannoc_forge <= 0 ? text(kTextCreateGame)
                                                : "BF(" + std::to_string(menu->brannoc_forge) + ")" +
                                                      text(kTextCreateGame);
    }
    if (lang) {
        if (gui_button2* back = but_password_back.get()) {
            back->text = lang->GetText(lang->menu_button, kTextBack);
        }
        if (gui_button2* join = but_password_join.get()) {
            join->text = text(kTextJoin);
        }
    }
    if (gui_label* status = label_network_status.get()) {
        const bool up = net.state() != engine::NetState::Disconnected;
        status->color = up ? color_online : color_offline;
        if (status->gui_style) {
            status->gui_style->normal.text_color = status->color;
        }
        std::string line(net.state_name());
        if (menu && menu->auto_create_game && engine::developer_aids(engine())) {
            const int mode = engine().settings().get_int(settings_keys::kAutoCreateMod);
            // The stored mode is checked against the catalogue before it is used as an index. With
            // four modes, 0 to 3 show a name, and a stored 4 or -1 gives an empty one, "(A-)".
            const bool known = info && mode >= 0 && mode < static_cast<int>(info->game_mod.size());
            line += "(A-" + (known ? GameModName(info->game_mod[static_cast<std::size_t>(mode)].mod) : std::string()) +
                    ")";
        } else {
            // The count is summed at the end of the update, so the line shows the total of the
            // previous frame.
            line += " " + std::to_string(online_count);
        }
        status->text = line;
    }
    if (menu_refs::Take(but_create_game) && menu && menu->Error(false)) {
        menu->ActivateWindow(sc_main_menu::EnumMenuWindow::maps, 0, true);
    }
    if (menu_refs::Take(but_password_back) && menu) {
        menu->password_room.reset();
        if (gui_mobile_label* field = label_password.get()) {
            field->text.clear();
        }
        OpenPassword(false);
    }
    if (menu_refs::Take(but_password_join) && menu) {
        std::string typed;
        if (gui_mobile_label* field = label_password.get()) {
            // The text is taken before the field is cleared, so the next opening starts empty
            // whether or not a join follows.
            typed = field->text;
            field->text.clear();
        }
        OpenPassword(false);
        // The server compares the password; it is never held in a property of ours.
        if (menu->password_room && menu->password_room->has_password) {
            // A copy, so the listing passed to Join() stays valid even if password_room is changed
            // during the call.
            const engine::wire::RoomListing room = *menu->password_room;
            menu->Join(room, typed);
        }
    }
    // Summed afresh each frame: rooms with 3 and 5 players give 8, and an empty list gives 0.
    int count = 0;
    for (const engine::wire::RoomListing& room : net.room_list()) {
        count += room.player_count;
    }
    online_count = count;
}
