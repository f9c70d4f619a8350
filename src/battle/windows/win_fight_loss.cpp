// The loss and soldiers windows of a campaign battle.
#include "battle/windows/win_fight_loss.h"

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list_loss.h"
#include "widgets/gui_units_info.h"
#include "widgets/loss_kit.h"
#include "widgets/window_widgets.h"

// Both windows resolve their references through Find, fill themselves in Activate and poll their
// buttons in on_update. The loss window turns the battle's unit_loss into list rows and captions,
// and writes spirit and stamina into the campaign record. Leaving by the exit button of either
// window goes through ToMap.
ENGINE_COMPONENT(win_fight_loss);
ENGINE_COMPONENT(win_fight_solders);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kYourLoss = 9, kEnemyLoss = 10, kVictory = 19, kLose = 20, kNextFight = 21;  // gwn_other
constexpr int kExit = 0;                                                                  // entrance
constexpr int kBack = 2;                                                                  // menu_button

// What a loss window works with: its own references, else the manager's and the scene's.
struct Context {
    windows* w = nullptr;
    sc_language* l = nullptr;
    sc_fight* fight = nullptr;
};

// A template because the two windows share these member names but no base that declares them. The
// manager is resolved first, since the language, the info and the battle are read from it; only
// empty handles are filled, so references set in the scene are kept.
template <class Window>
Context Find(Window& s) {
    Context c;
    if (!s.script_windows) {
        s.script_windows = engine::handle_of(s.engine().template find_object_of_type<windows>());
    }
    c.w = s.script_windows.get();
    if (!s.language && c.w) {
        s.language = c.w->language;
    }
    if (!s.script_info && c.w) {
        s.script_info = c.w->script_info;
    }
    c.l = s.language.get();
    if (!s.script_fight) {
        sc_game* game = c.w ? c.w->script_game.get() : nullptr;
        // The battle's own campaign manager comes first; the scene is searched when there is no
        // battle or its handle is empty.
        s.script_fight = game && game->scrip_fight ? game->scrip_fight
                                                   : engine::handle_of(s.engine().template find_object_of_type<sc_fight>());
    }
    c.fight = s.script_fight.get();
    return c;
}

// "FightInfo" outlives the scenes; the campaign-battle manager holds it once it has read it.
sc_fight_info* Record(engine::Engine& e, sc_fight* fight) {
    if (sc_fight_info* r = fight ? fight->script_fight_info.get() : nullptr) {
        return r;
    }
    engine::GameObject* o = e.find_any("FightInfo").get();
    return o ? o->get_component<sc_fight_info>() : nullptr;
}

void ToMap(const Context& c) {
    // The units are saved before the level change is requested, while the battle's objects are
    // still there to read.
    if (c.fight) {
        c.fight->SaveUnits();
    }
    if (c.w) {
        c.w->LoadLevel(0);
    }
}

}  // namespace

void win_fight_loss::Activate() {
    const Context c = Find(*this);
    // CalculateLoss only adds rows, so the lists are cleared first, and also before the early
    // return below.
    loss_kit::Clear(list_loss_0.get());
    loss_kit::Clear(list_loss_1.get());
    if (c.l) {
        SetText(lab_loss_0, c.l->GetText(c.l->gwn_other, kYourLoss));
        SetText(lab_loss_1, c.l->GetText(c.l->gwn_other, kEnemyLoss));
        // With no campaign-battle manager the result falls to the kLose text.
        SetText(lab_winer, c.l->GetText(c.l->gwn_other, c.fight && c.fight->winner ? kVictory : kLose));
    }
    if (!c.fight) {
        engine::log_once("win_fight_loss: the scene has no campaign-battle manager; no losses shown");
        return;
    }
    const ClassAutoFightUnit& loss = c.fight->unit_loss;
    CalculateLoss(loss);
    // Killed and wounded both count as fallen. Of 20 starters, 12 killed and 8 wounded make 20 and
    // close the way back; 12 and 7 make 19 and leave it open.
    const int fallen_0 = static_cast<int>(loss.unit_0.size() + loss.wounded_unit_0.size());
    const int fallen_1 = static_cast<int>(loss.unit_1.size() + loss.wounded_unit_1.size());
    if (fallen_0 == c.fight->unit_start_count_0 || fallen_1 == c.fight->unit_start_count_1) {
        // Nothing in this class resets the flag, so later openings of the same window stay closed
        // too.
        back_closed_ = true;
    }
    if (back_closed_) {
        window_kit::Enable(button_fight, false);
    }
}

void win_fight_loss::CalculateLoss(const ClassAutoFightUnit& unit) {
    const Context c = Find(*this);
    loss_kit::Add(list_loss_0.get(), loss_kit::kKilled, unit.unit_0);
    loss_kit::Add(list_loss_1.get(), loss_kit::kKilled, unit.unit_1);
    loss_kit::Add(list_loss_0.get(), loss_kit::kWounded, unit.wounded_unit_0);
    loss_kit::Add(list_loss_1.get(), loss_kit::kWounded, unit.wounded_unit_1);
    const int k0 = static_cast<int>(unit.unit_0.size()), w0 = static_cast<int>(unit.wounded_unit_0.size());
    const int k1 = static_cast<int>(unit.unit_1.size()), w1 = static_cast<int>(unit.wounded_unit_1.size());
    const std::string your = c.l ? c.l->GetText(c.l->gwn_other, kYourLoss) : std::string();
    const std::string enemy = c.l ? c.l->GetText(c.l->gwn_other, kEnemyLoss) : std::string();
    // These captions carry the counts; the plain ones set in Activate are what remains when it
    // returns early without a battle.
    loss_kit::Caption(lab_loss_0.get(), your, k0, w0, color_loss);
    loss_kit::Caption(lab_loss_1.get(), enemy, k1, w1, color_loss);
    if (sc_fight_info* record = Record(engine(), c.fight)) {
        // Spirit uses the losses of both sides. Stamina uses the enemy's losses with the player
        // and friend counts already in the record, so those two must be filled in before this
        // runs.
        record->info.spirit = loss_kit::Spirit(k0, w0, k1, w1);
        record->info.stamina = loss_kit::Stamina(k1, w1, record->info.player_count, record->info.friend_count);
    }
}

void win_fight_loss::on_update() {
    const Context c = Find(*this);
    if (c.l) {
        SetText(button_exit, c.l->GetText(c.l->entrance, kExit));
        SetText(button_fight, c.l->GetText(c.l->menu_button, kBack));
    }
    // Once the way back is closed, the test stops before Take and the press falls through to the
    // exit check, so only the map is left as a way out.
    if (!back_closed_ && Take(button_fight)) {
        if (c.w) {
            c.w->ActivateWindow(EnumWindow::none);
        }
    } else if (Take(button_exit)) {
        ToMap(c);
    }
}

void win_fight_solders::Activate() {
    const Context c = Find(*this);
    // Stands in for both armies when there is no manager. It is declared outside the loop because
    // the pairs hold pointers to it.
    const std::vector<ClassGlobalMapUnit> none;
    for (auto [list, side] : {std::pair{list_info_0, c.w ? &c.w->global_unit_0 : &none},
                              std::pair{list_info_1, c.w ? &c.w->global_unit_1 : &none}}) {
        if (gui_units_info2* l = list.get()) {
            l->Reset();
            l->global_unit = *side;
        }
    }
}

void win_fight_solders::on_update() {
    const Context c = Find(*this);
    if (c.l) {
        SetText(button_exit, c.l->GetText(c.l->entrance, kExit));
        SetText(button_fight, c.l->GetText(c.l->gwn_other, kNextFight));
    }
    // If both buttons are pressed in one frame, the next fight wins and the exit press is not
    // taken in that frame.
    if (Take(button_fight)) {
        if (c.w) {
            c.w->ActivateWindow(EnumWindow::none);
        }
        if (c.fight) {
            c.fight->Restart();
        }
    } else if (Take(button_exit)) {
        ToMap(c);
    }
}
