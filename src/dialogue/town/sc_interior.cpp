// The town's talk partner and talk button, and the way back to the campaign map.
#include "dialogue/town/sc_interior.h"

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/window_widgets.h"

ENGINE_COMPONENT(sc_interior_control);

namespace {

constexpr int kSay = 6;  // "Say" in the `other` table
constexpr int kCampaignMap = 0;

// A townsperson who can be talked to: alive, not turned fighter, with something to say
// (a guard of the hall has no dialogue and is passed over).
bool CanTalk(const sc_bot_town& bot) {
    const sc_man* m = bot.script_man.get();
    return m && !m->death && !bot.attacked && !bot.script_bot && bot.dialog_type != EnumDialog::Нет;
}

}  // namespace

void sc_interior_control::on_start() {
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    engine::Linked(engine(), script_info, "Info");
    engine::Linked(engine(), language, "Language");
    if (!script_windows && game) {
        script_windows = game->script_windows;
    }
    engine::Linked(engine(), script_windows, "Windows");
    if (sc_input* hud = game ? game->script_input.get() : nullptr) {
        if (engine::GameObject* scores = hud->input_team_score.get()) {
            scores->set_active(false);
        }
        // The battle HUD keeps its exit hidden; in the town it is the only way back to the map.
        if (gui_convas_button* exit = hud->ui_but_exit.get()) {
            exit->object().set_active(true);
        }
    }
    invoke("FindManTalk", 1);
}

void sc_interior_control::DropPartner() {
    if (sc_bot_town* partner = talk_man.get()) {
        partner->talk_man = {};
    }
    talk_man = {};
}

void sc_interior_control::FindManTalk() {
    invoke("FindManTalk", 1);
    if (talk_man) {
        return;
    }
    sc_game* game = script_game.get();
    sc_man* player = game ? game->script_man.get() : nullptr;
    if (!player) {
        return;
    }
    const engine::Vec3 here = player->transform().position();
    for (const auto& h : game->man) {
        sc_man* m = h.get();
        sc_bot_town* bot = m && m != player ? m->script_bot_town.get() : nullptr;
        if (!bot || !CanTalk(*bot) || !m->object().active_in_hierarchy()) {
            continue;
        }
        if (engine::distance(m->transform().position(), here) < kTalkReach) {
            talk_man = engine::handle_of(bot);
            bot->talk_man = game->script_man;
            return;
        }
    }
}

void sc_interior_control::on_update() {
    sc_game* game = script_game.get();
    windows* w = script_windows.get();
    // A partner who died, was hit or is gone frees the talk for somebody else.
    if (talk_man && !CanTalk(*talk_man)) {
        DropPartner();
    } else if (!talk_man.get()) {
        talk_man = {};
    }
    sc_bot_town* partner = talk_man.get();
    const bool talking = w && w->current_window == EnumWindow::dialog;
    const bool paused = game && game->pause;
    const bool shown = !talking && partner && !paused;
    // The button's backing goes with it.
    if (gui_box* back = button_talk ? button_talk->get_component<gui_box>() : nullptr; back && back->enabled() != shown) {
        back->set_enabled(shown);
    }
    if (!shown) {
        window_kit::Enable(button_talk, false);
    } else {
        window_kit::Enable(button_talk, true);
        if (sc_language* l = language.get()) {
            window_kit::SetText(button_talk, l->GetText(l->other, kSay));
        }
        sc_man* respondent = partner->script_man.get();
        if (window_kit::Take(button_talk) && respondent && w) {
            window_kit::Enable(button_talk, false);
            w->script_man_talk = talk_man;
            w->OpenDialog(partner->dialog_type, *respondent, false, &respondent->object());
        }
        sc_man* player = game ? game->script_man.get() : nullptr;
        if (player && respondent && w && w->current_window != EnumWindow::dialog &&
            engine::distance(player->transform().position(), respondent->transform().position()) > kTalkKeep) {
            DropPartner();
        }
    }
    sc_input* hud = game ? game->script_input.get() : nullptr;
    if (gui_convas_button* exit = hud ? hud->ui_but_exit.get() : nullptr; exit && exit->down_pressed) {
        exit->down_pressed = false;
        Exit();
    }
}

void sc_interior_control::Exit() {
    if (sc_info* info = script_info.get()) {
        // One journaled commit: the main section, and the characters and clan unit
        // types this scene read.
        if (!info->SaveTownExit()) {
            engine::log("sc_interior_control: the campaign could not be saved on leaving the town");
        }
    } else {
        engine::log("sc_interior_control: no campaign data in the town; nothing saved on leaving");
    }
    Functions::LoadLevel(engine(), kCampaignMap);
}
