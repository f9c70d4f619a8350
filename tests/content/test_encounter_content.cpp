// The shipped map's road from a meeting into battle: the lord of a clan at war can
// be attacked from his dialogue, the fight window's automatic battle ends in the
// booty, and the booty's money is paid once.
#include <gtest/gtest.h>

#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_booty.h"
#include "campaign/windows/gwn_fight.h"
#include "campaign/windows/gwn_help.h"
#include "content/shipped_map_world.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "engine/engine.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

// Drives a running campaign the way a player meets it: pick an army by its relation to the
// player's clan, find a dialogue answer by its text, press a button for a frame, and fetch a
// window's component. The lookups return null when nothing fits, so a test asserts on the result
// before it uses it.
class EncounterContent : public ShippedMapWorld {
protected:
    /// An army of a clan at war with the player's (`war`), or at peace; none without.
    sc_global_unit* Army(bool war) {
        const int clan = info->global_unit[0].clan;
        for (sc_global_unit* u : e->find_objects_of_type<sc_global_unit>()) {
            const ClassGlobalMapUnit* r = u->global_unit();
            // Armies of the player's own clan and hidden armies are passed over in both modes. The
            // unit list must not be empty because the victory test copies its first entry.
            if (r && r->type == 0 && !u->hide && r->clan != clan && info->GetClanWar(r->clan, clan) == war &&
                !r->unit.empty()) {
                return u;
            }
        }
        return nullptr;
    }
    /// The answer button whose caption starts with the dialogue line `line`.
    sc_dialog_button* Answer(int line) {
        sc_dialog* panel = w->script_dialog.get();
        sc_language* l = w->language.get();
        std::string text = l->GetText(l->gwn_dialog, line);
        // Trailing spaces are cut from the table text so that padding there cannot defeat the
        // prefix match below.
        text.erase(text.find_last_not_of(' ') + 1);
        // With no dialogue open the loop runs over an empty list and the answer is null.
        for (const auto& b : panel ? panel->button_dialog : std::vector<engine::Handle<sc_dialog_button>>{}) {
            // A search limited to position 0 is a prefix test, so a caption may go on after the
            // dialogue line.
            if (b && b->label.rfind(text, 0) == 0) {
                return b.get();
            }
        }
        return nullptr;
    }
    // Sets the pressed flag and runs one frame, so the press is handled by the engine's own update
    // and its effects can be checked on return. A failed assertion leaves only this helper, not
    // the calling test.
    template <class B>
    void Press(const engine::Handle<B>& b) {
        ASSERT_TRUE(b);
        b->down_pressed = true;
        e->step_frames(1, 1.0f / 60);
    }
    // Finds the component whether or not the window is the current one, which is why the tests
    // compare `window_num` separately.
    template <class T>
    T* Shown(EnumGWN n) {
        engine::GameObject* o = w->window[static_cast<std::size_t>(Gwn(n))].window.get();
        return o ? o->get_component<T>() : nullptr;
    }
};

constexpr int kAttack = 53;  // gwn_dialog

TEST_F(EncounterContent, OnlyALordOfAClanAtWarCanBeAttacked) {
    sc_global_unit* friendly = Army(false);
    ASSERT_NE(friendly, nullptr);
    game->script_unit->HitUnit(*friendly);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::dialog));
    EXPECT_EQ(Answer(kAttack), nullptr);
    // The peaceful meeting is closed first, so the answer looked up next comes from the enemy's
    // dialogue.
    w->Close();

    sc_global_unit* enemy = Army(true);
    ASSERT_NE(enemy, nullptr);
    game->script_unit->HitUnit(*enemy);
    sc_dialog_button* attack = Answer(kAttack);
    ASSERT_NE(attack, nullptr);
    attack->PressButton();
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::fight));
    ASSERT_NE(Shown<gwn_fight>(EnumGWN::fight), nullptr);
    EXPECT_EQ(w->unit_1.size(), 1u);
}

TEST_F(EncounterContent, AnAutomaticVictoryPaysTheBootyOnce) {
    sc_global_unit* enemy = Army(true);
    ASSERT_NE(enemy, nullptr);
    // An army that wins: many of the enemy's own kind.
    ClassGlobalTypeUnit strong = enemy->global_unit()->unit[0];
    // Both counts change together so that the copied troop enters at full strength; the lord flag
    // is cleared because the copied entry may be a lord.
    strong.count = strong.count_alive = 300;
    strong.lord = false;
    info->global_unit[0].unit.push_back(strong);
    game->script_unit->ColculateSolders();
    game->HitUnit(*game->script_unit, *enemy, true);
    gwn_fight* fight = Shown<gwn_fight>(EnumGWN::fight);
    ASSERT_NE(fight, nullptr);
    Press(fight->button_auto_fight);
    gwn_auto_fight* automatic = Shown<gwn_auto_fight>(EnumGWN::auto_fight);
    ASSERT_NE(automatic, nullptr);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::auto_fight));
    ASSERT_EQ(automatic->button_fight.size(), 3u);
    // The number of presses needed is not fixed, so it stops as soon as the window changes. Ten
    // presses without an end fail the next assertion.
    for (int i = 0; i < 10 && w->window_num == Gwn(EnumGWN::auto_fight); ++i) {
        Press(automatic->button_fight[2]);
    }
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::help1));
    EXPECT_EQ(w->help_index, 4) << "the battle is won";
    sc_fight_info* record = game->script_fight.get();
    const int booty = record->booty.money;
    ASSERT_GT(booty, 0);
    // Read before the message is dismissed, since that press leads to the booty window where the
    // sum is added; read later, it would already hold the booty.
    const int money = info->money;
    gwn_help* message = Shown<gwn_help>(EnumGWN::help1);
    ASSERT_NE(message, nullptr);
    Press(message->button_back);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::booty));
    EXPECT_EQ(info->money, money + booty);
    // Opening the same window a second time must leave the money as it was after the first
    // payment.
    w->OpenWindow(EnumGWN::booty, true);
    EXPECT_EQ(info->money, money + booty) << "paid once";
}

}  // namespace
