// The pause menu: every frame its captions in the current language, the retreat
// button's colour by the battle's mode, and the action of each pressed button.
#include "battle/windows/win_menu.h"

#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "data/settings_keys.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/net.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_text.h"
#include "widgets/window_widgets.h"

ENGINE_COMPONENT(win_menu);
ENGINE_COMPONENT(win_level);

namespace {

// game_menu texts of the six buttons: retreat is 6, control settings 5.
constexpr int kCaption[win_menu::kButtons] = {0, 1, 2, 3, 6, 5};
constexpr engine::Color kWhite = engine::Color::white();

// A greyed button is greyed in its caption too: the body's tint leaves the text white.
void Tint(gui_button2& b, engine::Color c) {
    b.normalColor = c;
    if (b.gui_style_text) {
        b.gui_style_text->normal.text_color = c;
    }
}

}  // namespace

void win_menu::on_update() {
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    windows* w = script_windows.get();
    if (!language && w) {
        language = w->language;
    }
    if (!script_game && w) {
        script_game = w->script_game;
    }
    const sc_game* game = script_game.get();
    const bool campaign = game && game->game_mod == EnumGameMod::Battle;
    for (int i = 0; i < kButtons && i < static_cast<int>(button.size()); ++i) {
        gui_button2* b = button[static_cast<std::size_t>(i)].get();
        if (!b) {
            continue;
        }
        if (sc_language* l = language.get()) {
            b->text = l->GetText(l->game_menu, kCaption[i]);
        }
        if (i == kSave) {
            Tint(*b, kGrey);
        } else if (i == kRetreat) {
            Tint(*b, campaign ? kWhite : kGrey);
        }
    }
    // Each press is used up here: a button that closes the menu is hidden before its
    // own next frame would clear the flag, and the press would fire again at the next opening.
    for (int i = 0; i < kButtons && i < static_cast<int>(button.size()); ++i) {
        if (window_kit::Take(button[static_cast<std::size_t>(i)])) {
            Press(i);
        }
    }
}

void win_menu::Press(int index) {
    windows* w = script_windows.get();
    sc_game* game = script_game.get();
    switch (index) {
        case kContinue:
            if (w) {
                w->ActivateWindow(EnumWindow::none);
            }
            return;
        case kSave:
            return;  // greyed: a battle has nothing to save
        case kMainMenu:
            ToMainMenu();
            return;
        case kQuit:
            LeaveRoom();
            engine().request_quit();
            return;
        case kRetreat: {
            if (!game || game->game_mod != EnumGameMod::Battle) {
                return;
            }
            if (w) {
                w->ActivateWindow(EnumWindow::none);
            }
            sc_fight* fight = game->scrip_fight.get();
            if (fight && fight->enabled() && fight->object().active_in_hierarchy()) {
                fight->BackFight();
            }
            return;
        }
        case kControls:
            if (w) {
                w->ActivateWindow(EnumWindow::button_opt);
            }
            return;
        default:
            return;
    }
}

void win_menu::LeaveRoom() {
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (net.in_room()) {
        net.leave_room();
    }
}

void win_menu::ToMainMenu() {
    engine::Engine& e = engine();
    LeaveRoom();
    // The battle record must not follow into the main menu.
    if (engine::GameObject* fight = e.find_any("FightInfo").get()) {
        e.destroy(fight);
    }
    e.set_time_scale(1);
    e.settings().set_int(settings_keys::kLoadLevel, -1);
    sc_info_simple* simple = script_game ? script_game->script_info_simple.get() : nullptr;
    if (!simple) {
        simple = e.find_object_of_type<sc_info_simple>();
    }
    const std::string* scene = nullptr;
    if (simple) {
        const int m = static_cast<int>(simple->current_mod);
        const int k = static_cast<int>(EnumScene::loading);
        if (m >= 0 && static_cast<std::size_t>(m) < simple->mod.size() &&
            static_cast<std::size_t>(k) < simple->mod[static_cast<std::size_t>(m)].scene.size()) {
            scene = &simple->mod[static_cast<std::size_t>(m)].scene[static_cast<std::size_t>(k)];
        }
    }
    if (scene && e.has_scene(*scene)) {
        simple->LoadScene(EnumScene::loading);
    } else {
        // Without the setting's loading scene the player would stay in the battle.
        engine::log_once("win_menu: no loading scene of the campaign setting; the standard one is used");
        Functions::LoadLevel(e, -1);
    }
}
