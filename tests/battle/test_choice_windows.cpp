// The unit window and the battle shop of the quick battles on "Fight_forest": the
// side's choice and its limits, the soldier shown, play, and buying equipment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_body_screen.h"
#include "battle/windows/win_shop.h"
#include "battle/windows/win_units.h"
#include "battle_world.h"
#include "data/sc_info.h"
#include "engine/log.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_button.h"
#include "widgets/gui_label.h"
#include "widgets/gui_strips.h"
#include "widgets/gui_text.h"
#include "widgets/gui_units.h"

namespace {

// One frame at 60 frames a second, so 30 steps are half a second and 600 are ten seconds of game
// time.
constexpr float kDt = 1.0f / 60;

// A quick battle on the forest without bots, its two choice windows found.
struct Choice {
    battle_testing::ForestField field;
    // Bound to the engine that field owns, so it has to stay declared after field: members are
    // built in declaration order.
    engine::Engine& e;
    sc_game* game = nullptr;
    windows* w = nullptr;
    win_units* units = nullptr;
    win_shop* shop = nullptr;
    sc_player_info* me = nullptr;

    // The mode and the bot limit go in as settings, through the callback handed to the field, so a
    // test picks both before it has a game to touch.
    Choice(EnumGameMod mode, const std::string& tag, int bots = 0)
        : field(tag,
                [mode, bots](engine::Engine& engine) {
                    engine.settings().set_int("game_mod", static_cast<int>(mode));
                    engine.settings().set_int("max_bots", bots);
                }),
          e(*field.e) {
        game = field.game;
        engine::GameObject* wo = e.find("Windows").get();
        w = wo ? wo->get_component<windows>() : nullptr;
        // The size check keeps the two enum indexes below inside the window list. Leaving here
        // keeps units, shop and me null, which ready() reports as false, so a test has to assert
        // ready() before it touches them.
        if (!game || !w || w->window.size() < kBattleWindowCount) {
            return;
        }
        engine::GameObject* uo = w->window[static_cast<std::size_t>(EnumWindow::units)].window.get();
        engine::GameObject* so = w->window[static_cast<std::size_t>(EnumWindow::shop)].window.get();
        units = uo ? uo->get_component<win_units>() : nullptr;
        shop = so ? so->get_component<win_shop>() : nullptr;
        me = game->player_info.get();
        // The controller starts the match a few frames in and lists the side's types then.
        for (int i = 0; i < 600 && game->player_units.empty(); ++i) {
            e.step_frames(1, kDt);
        }
    }
    bool ready() const { return game && w && units && shop && me; }

    // Another seat of `team`, as a joined player or a bot would have.
    sc_player_info& Seat(int team) {
        sc_player_info& s = e.create_object("Seat").add_component<sc_player_info>();
        s.team = team;
        // The game's seat list holds a handle, while the component itself belongs to the new
        // engine object.
        game->all_player_info.push_back(engine::handle_of(&s));
        return s;
    }
    // Team 0 with `a` members and team 1 with `b`, the local seat among team `mine`'s.
    void Teams(int a, int b, int mine) {
        me->team = mine;
        // The comparison counts as 1 when the local seat fills a place of this team. Teams(3, 1,
        // 1) adds three seats to team 0 and none to team 1, where the local seat is the one
        // member. Seats add up over calls, so call this once per fixture, and without bots.
        for (int i = 0; i < a - (mine == 0); ++i) {
            Seat(0);
        }
        for (int i = 0; i < b - (mine == 1); ++i) {
            Seat(1);
        }
    }
    // An empty string stands for a missing box, a missing text or a hidden box alike, so comparing
    // with "" checks that no help is on screen.
    std::string HelpText() {
        engine::GameObject* box = w->help_box.get();
        engine::GameObject* info = box ? box->find_child("info") : nullptr;
        gui_text* t = info ? info->get_component<gui_text>() : nullptr;
        return t && box->active_self() ? t->text : std::string();
    }
    // Writes the fields a real tap would leave on the strip, without pointer input. The previous
    // cell has to be saved before the new one is set, as it is what a refusal can go back to. The
    // frame lets the window see the tap.
    void Tap(int cell) {
        gui_inventory_clamp& strip = *units->list_teams;
        strip.select_index_old = strip.select_index;
        strip.select_index = cell;
        strip.selected = true;
        e.step_frames(1, kDt);
    }
    // Sets the button's flag directly and runs one frame for the window to handle it. What the
    // press sets off later needs further frames from the caller.
    void Press(const engine::Handle<gui_button2>& b) {
        b->down_pressed = true;
        e.step_frames(1, kDt);
    }
};

TEST(ChoiceWindows, ATeamIsRefusedOnlyWhileAnotherHasTwoFewerAndTheSpectatorCellIsAlwaysOpen) {
    const struct {
        int a, b;
        // The local seat sits in team 1 and asks for team 0, with sizes counted before the move.
        // At 3 and 1 the other team has two fewer, so the move is refused; at 3 and 2 it has one
        // fewer, and the move passes.
        bool allowed;
    } cases[] = {{3, 1, false}, {3, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        Choice t(EnumGameMod::BattleOfNations, "choice-teams");
        ASSERT_TRUE(t.ready());
        t.units->chosen = true;  // no automatic move
        t.Teams(c.a, c.b, 1);
        // The seats have to exist before the window opens, so that its strip starts on the local
        // seat's team.
        t.w->ActivateWindow(EnumWindow::units);
        EXPECT_EQ(t.units->CheckTeams(0), c.allowed);
        t.Tap(0);
        EXPECT_EQ(t.me->team, c.allowed ? 0 : 1);
        EXPECT_EQ(t.units->list_teams->select_index, c.allowed ? 0 : 1) << "a refusal restores the cell";
        EXPECT_EQ(t.HelpText(), c.allowed ? "" : "The team is full.");

        // The spectator cell: always allowed, and the list of soldier types stays as it was.
        t.units->list->unit.resize(1);
        t.Tap(2);
        EXPECT_EQ(t.me->team, -1);
        // The single entry is a marker: a reload would bring back the side's own list, which has
        // at least two types in this mode.
        EXPECT_EQ(t.units->list->unit.size(), 1u) << "no reload for a spectator";
        // The spectators are accepted under both numbers, cell 2 of the strip and team -1 of the
        // seat.
        EXPECT_TRUE(t.units->CheckTeams(2));
        EXPECT_TRUE(t.units->CheckTeams(-1));
    }
}

TEST(ChoiceWindows, TheFirstOpeningMovesThePlayerToASmallerTeamOnce) {
    const struct {
        // Both counts include the player, who starts in team 0. With 4 and 1 the gap is three and
        // the player goes to team 1; with 3 and 2 it is one and the player stays.
        int a, b, expected;
    } cases[] = {{4, 1, 1}, {3, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        Choice t(EnumGameMod::BattleOfNations, "choice-first");
        ASSERT_TRUE(t.ready());
        // The match may have opened the window by itself already. Closing it and clearing the flag
        // makes the opening below count as the first, with the seats in place by then.
        t.w->ActivateWindow(EnumWindow::none);
        t.units->chosen = false;
        t.Teams(c.a, c.b, 0);
        t.w->ActivateWindow(EnumWindow::units);
        EXPECT_EQ(t.me->team, c.expected);
        EXPECT_EQ(t.units->list_teams->select_index, c.expected);
        // The strip: both teams in their colours, then the spectators from the text tables.
        const auto& cells = t.units->list_teams->element;
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[2].text, "Spectator");
        EXPECT_EQ(cells[1].color, t.game->team_info[1].all_mod.color);
        // Later openings leave the side alone.
        t.me->team = 0;
        // With the player back in team 0 the first case is again 4 against 1, the same gap that
        // caused the move, so staying put shows that the move isn't repeated.
        t.w->ActivateWindow(EnumWindow::units);
        EXPECT_EQ(t.me->team, 0);
    }
}

TEST(ChoiceWindows, TheWindowShowsTheSidesTypesAndPlayingSpawnsTheChosenOne) {
    Choice t(EnumGameMod::BattleOfNations, "choice-play");
    ASSERT_TRUE(t.ready());
    t.w->ActivateWindow(EnumWindow::units);
    t.e.step_frames(1, kDt);
    gui_units2& list = *t.units->list;
    // Two types are needed because the second one is picked further down.
    ASSERT_GE(list.unit.size(), 2u);
    EXPECT_EQ(list.unit.size(), t.game->player_units.size());
    sc_body_screen* stage = t.w->script_body_screen.get();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->activate);
    EXPECT_TRUE(stage->unit) << "the soldier stands on the stage";
    // The chosen type's health and armour on the bars, out of 1000 and 500.
    EXPECT_GT(t.units->unit.health, 0);
    EXPECT_EQ(t.units->bar[0]->count_1, static_cast<float>(t.units->unit.health));
    // The text is the health divided by ten in whole numbers: 1000 reads "100/100", and 855 reads
    // "85/100".
    EXPECT_EQ(t.units->bar[0]->text, std::to_string(t.units->unit.health / 10) + "/100");
    EXPECT_EQ(t.units->bar[3]->count_0, 500);
    EXPECT_EQ(t.units->bar_defence->count_1, static_cast<float>(t.units->armor));

    // A tap on the second type shows it; play spawns it and hides the stage.
    list.select_num = 1;
    list.selected = true;
    t.e.step_frames(1, kDt);
    // A copy and not a reference, so the comparison after the window closes doesn't depend on what
    // has become of its list.
    const ClassGlobalTypeUnit second = list.unit[1];
    t.me->money = 0;  // nothing to buy: straight into the battle
    t.Press(t.units->button_play);
    t.e.step_frames(2, kDt);
    EXPECT_EQ(t.w->current_window, EnumWindow::none);
    EXPECT_FALSE(stage->activate);
    // The seat keeps two different numbers: unit_type is the type's own number, current_type the
    // row in the side's list, here 1.
    EXPECT_EQ(t.me->unit_type, second.type);
    EXPECT_EQ(t.me->current_type, 1);
    EXPECT_TRUE(t.me->script_man) << "the player's soldier is in the field";
}

TEST(ChoiceWindows, WithBattleMoneyPlayOpensTheShopWhichTheRoundLeavesOpenUntilItsOwnPlay) {
    Choice t(EnumGameMod::BattleOfNations, "choice-to-shop");
    ASSERT_TRUE(t.ready());
    t.w->ActivateWindow(EnumWindow::units);
    // Money left to spend is what sends play to the shop; the same press with 0 goes straight into
    // the battle.
    t.me->money = 300;
    t.Press(t.units->button_play);
    // Half a second gives the round time to bring the unit window back, if it were going to. A
    // single frame could miss that.
    t.e.step_frames(30, kDt);
    EXPECT_EQ(t.w->current_window, EnumWindow::shop) << "the unit window does not come back over the shop";
    EXPECT_TRUE(t.w->script_body_screen->activate);
    // No soldier yet: with the shop in between, spawning waits for the shop's own play button.
    EXPECT_FALSE(t.me->script_man);
    t.Press(t.shop->button_play);
    t.e.step_frames(2, kDt);
    EXPECT_EQ(t.w->current_window, EnumWindow::none);
    EXPECT_TRUE(t.me->script_man);
    // Passing through the shop without buying leaves the money whole.
    EXPECT_EQ(t.me->money, 300);
}

TEST(ChoiceWindows, ASeatTypeOutsideTheListSelectsTheFirstAndAnEmptyListShowsNothing) {
    Choice t(EnumGameMod::BattleOfNations, "choice-bad-type");
    ASSERT_TRUE(t.ready());
    // 99 lies past the end of the list and -3 before its start. The first value is met while the
    // window opens, the second by calling LoadUnits directly.
    t.me->current_type = 99;
    t.w->ActivateWindow(EnumWindow::units);
    EXPECT_EQ(t.units->list->select_num, 0);
    t.me->current_type = -3;
    t.units->LoadUnits();
    EXPECT_EQ(t.units->list->select_num, 0);
}

TEST(ChoiceWindows, TheWeaponRaceShowsTheRacesWeaponInTheBowSlotOrKeepsTheTypesOwnForABadRung) {
    Choice t(EnumGameMod::WeaponRace, "choice-race");
    ASSERT_TRUE(t.ready());
    sc_info& info = *t.field.info;
    t.w->ActivateWindow(EnumWindow::units);
    gui_units2& list = *t.units->list;
    ASSERT_FALSE(list.unit.empty());
    // The first listed type, with two choices of sword and, for the archer case, a bow.
    ClassGlobalUnit& type = info.clan[static_cast<std::size_t>(list.unit[0].clan)].units[static_cast<std::size_t>(list.unit[0].type)];
    // Index 4 of the armour lists is the main weapon and index 5 the bow, both here and in a unit.
    const std::vector<int>& swords = t.w->script_info_simple->armor.at(4).value;
    const std::vector<int>& bows = t.w->script_info_simple->armor.at(5).value;
    // Four swords are needed so that the type's own two and the race's two come from different
    // entries. The result then tells which source was used.
    ASSERT_TRUE(swords.size() >= 4 && !bows.empty());
    // type is a reference into the game's catalogue, so this edit is what CreateUnit finds when it
    // builds the shown soldier.
    type.armor[4].value = {swords[0], swords[1]};
    ClassClanGameMod& roster =
        info.clan[static_cast<std::size_t>(t.game->team[static_cast<std::size_t>(t.me->team)].clan)]
            .game_mods.mod[static_cast<std::size_t>(EnumGameMod::WeaponRace)];
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge number.
    ASSERT_TRUE(t.me->current_unit >= 0 && static_cast<std::size_t>(t.me->current_unit) < roster.man.size());
    std::vector<ClassCGMMan>& row = roster.man[static_cast<std::size_t>(t.me->current_unit)].man;
    ASSERT_FALSE(row.empty());
    // The ladder has rungs 0 to 2, so rung 1 is swords[3], 3 is one past the end and -1 lies
    // before the start. Row 0 of the roster goes with the first listed type, which is selected
    // next.
    row[0].weapon_race = {swords[2], swords[3], bows[0]};
    list.select_num = 0;

    const struct {
        int rung;
        bool archer;
        // The expected contents of slots 4 and 5 of the built unit, where {0} is an empty slot.
        // The type offers two swords, but the built unit carries one, so a bad rung gives
        // {swords[0]}.
        std::vector<int> main, bow;
    } cases[] = {
        {1, true, {0}, {swords[3]}},                // the bow slot takes the race's weapon, the main slot empties
        {1, false, {swords[3]}, {0}},               // no bow: the race's weapon is the main one
        {3, true, {swords[0]}, {bows[0]}},          // a rung past the ladder: the type's own first choices
        {-1, false, {swords[0]}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rung) + (c.archer ? " archer" : " swordsman"));
        // A 0 in the bow slot makes the type a swordsman. The slot and the rung both have to be
        // set before CreateUnit, which reads them.
        type.armor[5].value = {c.archer ? bows[0] : 0};
        t.me->current_weapon = c.rung;
        t.units->CreateUnit();
        EXPECT_EQ(t.units->unit.armor[4].value, c.main);
        EXPECT_EQ(t.units->unit.armor[5].value, c.bow);
    }
}

TEST(ChoiceWindows, InTheStandardBattleBothWindowsCloseAndThePlayerSpawnsWhenPlayBegins) {
    for (const EnumWindow open : {EnumWindow::units, EnumWindow::shop}) {
        SCOPED_TRACE(static_cast<int>(open));
        Choice t(EnumGameMod::Standard, "choice-standard", 4);  // soldiers on both sides: the round runs on
        ASSERT_TRUE(t.ready());
        // The phase is set by hand with 20 left on the timer, so that the change to play comes
        // from the test below and not from the clock running out.
        t.game->round_condition = EnumRoundCondition::buy;
        t.game->game_timer = 20;
        t.me->money = 500;
        // Opened directly, the shop has no soldier chosen in the unit window before it, so the
        // seat is given the side's first type here.
        if (open == EnumWindow::shop) {
            t.game->SetPIUnit(t.game->team[0].clan, t.game->player_units.at(0).type, 0);
        }
        t.w->ActivateWindow(open);
        t.e.step_frames(1, kDt);
        // The window has to be open during the buy phase first; otherwise finding it closed below
        // would prove nothing.
        EXPECT_EQ(t.w->current_window, open);
        t.game->round_condition = EnumRoundCondition::play;
        t.e.step_frames(3, kDt);
        EXPECT_EQ(t.w->current_window, EnumWindow::none) << static_cast<int>(t.game->round_condition);
        EXPECT_TRUE(t.me->script_man) << "spawned through the shop's own close";
        EXPECT_FALSE(t.w->script_body_screen->activate);
    }
}

TEST(ChoiceWindows, TheTimerNeverShowsOffline) {
    Choice t(EnumGameMod::Standard, "choice-timer");
    ASSERT_TRUE(t.ready());
    t.game->round_condition = EnumRoundCondition::buy;
    // The buy phase with time left is when a countdown would have something to show, so the hidden
    // label isn't just the result of an empty timer.
    t.game->game_timer = 12.4f;
    t.w->ActivateWindow(EnumWindow::units);
    t.e.step_frames(2, kDt);
    EXPECT_FALSE(t.units->label_timer->object().active_self());
    t.w->ActivateWindow(EnumWindow::shop);
    t.e.step_frames(2, kDt);
    EXPECT_FALSE(t.shop->label_timer->object().active_self());
}

// The shop open on the local seat's soldier, its goods list of slot 0 replaced by `goods`.
struct Shop : Choice {
    // If the base fixture isn't ready this stops early, and the test fails on its own ready()
    // check instead of on a null pointer here.
    explicit Shop(const std::string& tag, bool bows = true) : Choice(EnumGameMod::BattleOfNations, tag) {
        if (!ready()) {
            return;
        }
        game->bows = bows;
        game->SetPIUnit(game->team[0].clan, game->player_units.at(0).type, 0);
    }
    void Open(const std::vector<int>& goods) {
        sc_info_simple* simple = w->script_info_simple.get();
        // The list has to be replaced before the window opens and fills its grid. A caller may
        // pass this very list as goods: assigning a vector to itself leaves it as it was.
        simple->armor.at(0).value = goods;
        shop->current_inventory = 0;
        w->ActivateWindow(EnumWindow::shop);
        e.step_frames(1, kDt);
    }
    // Picks row `row` of the grid as a tap does.
    void Pick(int row) {
        gui_inventory& grid = *shop->inventory;
        // Takes the two steps of a tap: the row becomes the selected item, then the grid's flag
        // tells the shop, which handles it in the next frame.
        w->SelectObject(0, grid.objects.list(), row);
        grid.selected = true;
        e.step_frames(1, kDt);
    }
    int Price(int object) { return field.info->objects[static_cast<std::size_t>(object)].price; }
};

TEST(ChoiceWindows, BuyingChargesTheCataloguePriceDownToZeroAndTheWornObjectCostsNothing) {
    Shop t("shop-buy");
    ASSERT_TRUE(t.ready());
    const std::vector<int>& helmets = t.w->script_info_simple->armor.at(0).value;
    ASSERT_GE(helmets.size(), 2u);
    // Copied out first, because helmets refers to the very list that Open overwrites.
    const std::vector<int> goods = {helmets[0], helmets[1]};
    t.Open(goods);
    ASSERT_EQ(t.shop->inventory->objects.size(), 2u);
    EXPECT_GE(t.shop->inventory->objects[0].price, t.shop->inventory->objects[1].price) << "dearest first";
    // The addresses are compared, not the contents: a purchase has to land on the seat's unit and
    // not on a copy.
    EXPECT_EQ(&t.shop->Unit(), &t.me->unit) << "the shop dresses the seat's own soldier";

    t.Pick(0);
    // The object is read from the selection, since the grid sorts by price and its row 0 need not
    // be helmets[0].
    const int helmet = t.w->select_item.index;
    ASSERT_GT(helmet, 0);
    EXPECT_EQ(t.shop->price->text, std::to_string(t.Price(helmet))) << "the price shown is the price charged";
    // Exactly the price is the smallest sum that still buys, and it leaves 0.
    t.me->money = t.Price(helmet);
    t.Press(t.shop->button_buy);
    EXPECT_EQ(t.me->money, 0);
    EXPECT_EQ(t.me->unit.armor[0].value.front(), helmet);
    EXPECT_EQ(t.shop->button_armor[0].button->item.index, helmet) << "the slot button shows it";
    // The money label is read after one more frame, so that it has been refreshed since the
    // purchase.
    t.e.step_frames(1, kDt);
    EXPECT_EQ(t.shop->money->text, "0");

    // The worn helmet again: nothing is charged.
    t.me->money = 1000;
    // The same object is still selected from the pick above, and by now it is worn.
    t.Press(t.shop->button_buy);
    EXPECT_EQ(t.me->money, 1000);

    // Short of money: the help text, and nothing changes.
    t.Pick(1);
    const int other = t.w->select_item.index;
    // It has to differ from the worn helmet, which costs nothing and so would never reach the
    // money check.
    ASSERT_NE(other, helmet);
    // One below the price, the largest sum that has to be refused.
    t.me->money = t.Price(other) - 1;
    t.Press(t.shop->button_buy);
    EXPECT_EQ(t.me->money, t.Price(other) - 1);
    EXPECT_EQ(t.me->unit.armor[0].value.front(), helmet);
    EXPECT_EQ(t.HelpText(), "No money.");
}

TEST(ChoiceWindows, AShopListObjectOutsideTheCatalogueIsSkipped) {
    Shop t("shop-bad-list");
    ASSERT_TRUE(t.ready());
    const int known = t.w->script_info_simple->armor.at(0).value.at(0);
    // The catalogue's size is the first index past its end. With -4 below the range and 0 standing
    // for no object, one of the four entries is left.
    const int past = static_cast<int>(t.field.info->objects.size());
    t.Open({past, known, -4, 0});
    ASSERT_EQ(t.shop->inventory->objects.size(), 1u);
    EXPECT_EQ(t.shop->inventory->objects[0].index, known);
}

TEST(ChoiceWindows, WithBowsOffTheBowSlotCannotBeChosenAndAnotherSlotShowsItsGoods) {
    Shop t("shop-bows", false);
    ASSERT_TRUE(t.ready());
    t.Open(t.w->script_info_simple->armor.at(0).value);
    gui_inventory_button& bow = *t.shop->button_armor[win_shop::kBowSlot].button;
    EXPECT_TRUE(bow.blocked);
    // The press is forced onto the blocked button to show that the shop itself ignores it, leaving
    // slot 0 chosen.
    bow.down_pressed = true;
    t.e.step_frames(1, kDt);
    EXPECT_EQ(t.shop->current_inventory, 0);
    EXPECT_FALSE(bow.pressed);

    gui_inventory_button& boots = *t.shop->button_armor[2].button;
    EXPECT_FALSE(boots.blocked);
    boots.down_pressed = true;
    t.e.step_frames(1, kDt);
    EXPECT_EQ(t.shop->current_inventory, 2);
    EXPECT_TRUE(boots.pressed);
    // Choosing a slot has to release the one before, so that a single slot button looks pressed.
    EXPECT_FALSE(t.shop->button_armor[0].button->pressed);
    EXPECT_EQ(t.shop->inventory->objects.size(), t.w->script_info_simple->armor.at(2).value.size());
}

}  // namespace
