// The advisor: hiring at its price, the advice worded from the campaign state, and
// dismissal after a second Sack press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/sc_global_build.h"
#include "campaign/windows/gwn_advisor.h"
#include "test_encounter_world.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_text_lists.h"

namespace {

// Opens the advisor's window in a campaign of six clans and compares each advice with the exact
// text expected. The fixture makes advisor text i read "T" plus its number, so an expected "T15
// T16" shows which texts were joined and in what order. A test sets buildings, relations, stocks
// or money, calls Open, and then Press, which raises a button's flag, runs one frame and returns
// the text in the info box. The advice is worded at the press, so one open window can serve many
// states in turn.
void Put(ClassLanguage& table, int i, const std::string& s) {
    table.language.resize(1);
    auto& t = table.language[0].text;
    if (t.size() <= static_cast<std::size_t>(i)) {
        t.resize(static_cast<std::size_t>(i) + 1);
    }
    t[static_cast<std::size_t>(i)] = s;
}

// Each search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa". A marker also matches inside a longer one, as "T2" does in "T21", so pass
// the full number.
std::size_t Occurrences(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

// The raw pointers refer to objects owned by the world. The test framework builds a new fixture
// for each test, so nothing set in one test reaches another.
class Advisor : public EncounterWorld {
protected:
    static constexpr int kClansHere = 6;  // the player's and five others
    gwn_advisor* win = nullptr;
    gui_box_scroll* text = nullptr;
    engine::GameObject* hire_panel = nullptr;
    engine::GameObject* advice_panel = nullptr;
    gui_button2 *recruit = nullptr, *politic = nullptr, *trade = nullptr, *clans = nullptr, *tribute = nullptr,
                *sack = nullptr;

    template <class T>
    T* Widget(engine::GameObject& parent, const char* name, engine::Handle<T>& field) {
        // Stores the handle in the window's own field and returns a plain pointer for the test.
        // Money and Price ignore the pointer, as no test reads those labels.
        T& w = world->create_object(name, &parent).add_component<T>();
        field = engine::handle_of(&w);
        return &w;
    }

    Advisor() {
        windows.language = engine::handle_of(&lang);
        windows.script_info = engine::handle_of(&info);
        for (int i = 0; i <= 26; ++i) {
            Put(lang.gwn_advisor, i, "T" + std::to_string(i));
        }
        Put(lang.product_type, 3, "Salt");
        // Tops up the clans the base has made; each added clan's index equals its position, which
        // the relation tables below rely on.
        while (info.clan.size() < kClansHere) {
            ClassClan c;
            c.index = static_cast<int>(info.clan.size());
            info.clan.push_back(c);
        }
        // Both lists are rebuilt from nothing so that no clan appears twice: all_clans gets 0 to
        // 5, clans only 1 to 5, without the player's.
        info.current_mod.clans.clear();
        info.current_mod.all_clans.clear();
        for (ClassClan& c : info.clan) {
            c.respect_clan.assign(kClansHere, kPeace);
            // The line above also filled in the clan's relation to itself; -1 takes it out of the
            // peaceful ones.
            c.respect_clan[static_cast<std::size_t>(c.index)] = -1;
            c.name_text = "Clan" + std::to_string(c.index);
            info.current_mod.all_clans.push_back(c.index);
            if (c.index != 0) {
                info.current_mod.clans.push_back(c.index);
            }
        }
        AddPlayer();
        // The player is king unless a test says otherwise; the foreign policy test sets this per
        // case.
        info.global_unit[0].king = 1;

        engine::GameObject& o = world->create_object("Advisor");
        // Inactive until Open, so the script first runs with its panels, buttons and table entry
        // in place.
        o.set_active(false);
        windows.window[static_cast<std::size_t>(Gwn(EnumGWN::menu_advisor))].window = o.handle();
        win = &o.add_component<gwn_advisor>();
        win->script_windows = engine::handle_of(&windows);
        engine::GameObject& hire = world->create_object("Hire", &o);
        engine::GameObject& advice = world->create_object("Advice", &o);
        hire_panel = &hire;
        advice_panel = &advice;
        win->win_buy_advisor = hire.handle();
        win->win_advisor = advice.handle();
        recruit = Widget(hire, "Recruit", win->button_recruit);
        politic = Widget(advice, "Politic", win->button_politic);
        trade = Widget(advice, "Trade", win->button_trade);
        clans = Widget(advice, "Clans", win->button_clans);
        tribute = Widget(advice, "Tribute", win->button_tribute);
        sack = Widget(advice, "Sack", win->button_kicks);
        text = Widget(advice, "Info", win->lab_info);
        Widget(o, "Money", win->lab_money);
        Widget(hire, "Price", win->lab_price);
        // Limits the trade advice to goods class 3, the one named "Salt" above and the one whose
        // stock Town sets.
        win->products = {3};
    }

    /// Gives clan `c` `n` buildings (counted only; no map objects).
    void Own(int c, int n) { info.clan[static_cast<std::size_t>(c)].building.assign(static_cast<std::size_t>(n), 0); }

    // A test that wants advice at once sets info.save_info.advisor first; otherwise the window
    // shows the offer to hire.
    void Open() {
        windows.OpenWindow(EnumGWN::menu_advisor, true);
        world.step();
    }
    // Returns a copy of the text after the frame. If the press changes nothing, this is the text
    // from before.
    std::string Press(gui_button2* b) {
        b->down_pressed = true;
        world.step();
        return text->text;
    }
    /// A town of `clan` at `pos` whose stock of goods class 3 is `stock` against a normal 100.
    sc_global_unit& Town(int clan, int stock, engine::Vec3 pos, int kind = 1) {
        // Sets only the town's own stock. The normal amount comes from
        // info.product_price[3].price_count, so the test has to set that to 100 itself.
        sc_global_unit& u = Add(clan, kind, pos);
        u.object().get_component<sc_global_build>()->product_price[3] = stock;
        return u;
    }
};

// Each case overwrites all the state it depends on, so one open window serves them all. From 10 to
// 13 buildings is a rise of 3 in 10, hence 30%; from 10 to 7 is a loss of 30%. A last count of -1
// is taken as 0, which makes the loss 100%. A first count of 0 or below leaves nothing to divide
// by, and T9 comes without a percentage. With 3 buildings owned, T26 replaces the advice on
// growth.
TEST_F(Advisor, ForeignPolicyFromTheHistoryOfBuildingCounts) {
    struct Case {
        bool king;
        std::vector<int> history;
        int owned;
        int big_friend;  // buildings of clan 1, at peace
        std::string expected;
    } cases[] = {
        {false, {10, 13}, 13, 0, "T8"},
        {true, {}, 10, 0, "T9"},
        {true, {0, 5}, 5, 0, "T9"},
        {true, {-4, 5}, 5, 0, "T9"},  // a negative count reads as none
        {true, {10, 10, 12}, 10, 0, "T15"},
        {true, {10, 10, 12}, 16, 0, "T15 T16"},
        {true, {10, 10, 12}, 3, 0, "T26"},
        {true, {10, 13}, 13, 0, "T10 T11 30%. T12"},
        {true, {10, 13}, 13, 10, "T10 T11 30%. T12"},  // ten is not more than ten
        {true, {10, 13}, 13, 11, "T10 T11 30%. T12 T13 Clan1."},
        {true, {10, 13}, 3, 0, "T26"},
        {true, {10, 7}, 7, 0, " T14 30%."},
        {true, {10, -1}, 0, 0, " T14 100%."},
    };
    SetMoney(0);
    info.save_info.advisor = true;
    Open();
    for (const Case& c : cases) {
        info.global_unit[0].king = c.king ? 1 : 0;
        info.clan[0].stat_buildings = c.history;
        Own(0, c.owned);
        // Clan 1 is at peace with the player from the constructor on, so only its size decides
        // whether T13 names it: 10 does not, 11 does.
        Own(1, c.big_friend);
        EXPECT_EQ(Press(politic), c.expected) << "history of " << c.history.size() << ", owned " << c.owned;
    }
}

TEST_F(Advisor, TradeNamesTheNearestCheapAndDearPlacesPastFivePercent) {
    info.product_price.resize(4);
    info.product_price[3].price_count = 100;
    // Makes the town of clan 2 below an enemy's, which shuts it out in spite of its good price.
    SetRelation(0, 2, kWar);
    // Surcharges: stock 135 gives -6, 130 gives -5, 75 gives 5, 70 gives 6.
    Town(1, 130, {5, 0, 0});
    sc_global_unit& cheap_far = Town(1, 135, {400, 0, 0});
    sc_global_unit& cheap_near = Town(3, 135, {100, 0, 0});
    Town(1, 75, {5, 0, 5});
    sc_global_unit& dear = Town(3, 70, {900, 0, 0});
    // This and the next three places are as cheap as the right answer and far nearer than its 100,
    // so accepting any one of them would change the result.
    Town(1, 135, {1, 0, 0}, 2);                                    // a village
    Town(1, 135, {2, 0, 0}, 3);                                    // a port
    Town(2, 135, {3, 0, 0});                                       // an enemy's town
    R(Town(1, 135, {4, 0, 0})).attack = false;                     // a place that cannot be entered
    info.save_info.advisor = true;
    Open();

    const std::vector<gwn_advisor::ClassProductBuild> low = win->FindLowPrice();
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(low[0].build.get(), &cheap_near);
    // The list for the product keeps each town that passes, at 400 and at 100; FindLowPrice then
    // returns the nearer one only.
    EXPECT_EQ(win->low_product_build[0].product_build.size(), 2u) << "both -6 towns qualify";
    const std::vector<gwn_advisor::ClassProductBuild> high = win->FindHighPrice();
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].build.get(), &dear);
    (void)cheap_far;

    const std::string advice = Press(trade);
    // The runs of 48 and 56 spaces are part of the advice, as are the commas at the end, so a
    // change of layout fails this test too.
    const std::string heading(48, ' '), entry(56, ' ');
    EXPECT_EQ(advice, "T2 T3" + heading + "T4" + entry + "Salt - " + R(cheap_near).name_text + ", " + heading +
                          "T5" + entry + "Salt - " + R(dear).name_text + ", ");
}

TEST_F(Advisor, StatesAdviceWeighsWarsAndNamesTheWeakestFriendAndStrongestEnemy) {
    info.save_info.advisor = true;
    Own(1, 4);
    Own(2, 2);
    Own(3, 9);
    Open();
    // Clans 4 and 5 own nothing and are passed over, so the weakest friend is clan 2 with 2
    // buildings.
    EXPECT_EQ(Press(clans), "T17 T18 Clan2.") << "no war: the advice to declare one";

    // Now there are four wars, which brings in T19. Clan 1 is the only friend left, and clan 3
    // with 9 buildings is the strongest enemy.
    for (int c = 2; c <= 5; ++c) {
        SetRelation(0, c, kWar);
    }
    const std::string many = Press(clans);
    EXPECT_EQ(many, " T18 Clan1. T19 T20 Clan3.");
    SetRelation(0, 5, kPeace);
    EXPECT_EQ(Occurrences(Press(clans), "T19"), 0u) << "three wars are not too many";
}

TEST_F(Advisor, TributeAdviceSaysItsOpeningOnce) {
    info.save_info.advisor = true;
    Own(0, 6);
    Own(1, 3);
    Own(2, 2);
    // Clan 2 is smaller than clan 1, but because it pays already the advice names clan 1.
    info.clan[2].tribute = 10;  // already pays
    Open();
    const std::string strong = Press(tribute);
    EXPECT_EQ(strong, "T21 T23 T24 Clan1. T25");
    EXPECT_EQ(Occurrences(strong, "T21"), 1u);
    Own(0, 5);
    EXPECT_EQ(Press(tribute), "T21 T22 T24 Clan1. T25") << "five buildings are too few to impose";
    // Clan 1 has no buildings now and clan 2 still pays, so nobody is left to name and only the
    // opening remains.
    Own(1, 0);
    EXPECT_EQ(Press(tribute), "T21") << "no clan to pay";
}

TEST_F(Advisor, HiringCostsThePriceAndTwoSackPressesDismiss) {
    // One short of the price, which the later fall from 6000 to 1000 shows to be 5000.
    SetMoney(4999);
    Open();
    EXPECT_TRUE(hire_panel->active_self());
    EXPECT_FALSE(advice_panel->active_self());
    EXPECT_EQ(text->text, "T0");
    recruit->down_pressed = true;
    world.step();
    EXPECT_FALSE(info.save_info.advisor) << "no money, no advisor";
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 0);

    SetMoney(6000);
    recruit->down_pressed = true;
    world.step();
    EXPECT_TRUE(info.save_info.advisor);
    EXPECT_EQ(info.money, 1000);
    EXPECT_FALSE(hire_panel->active_self());
    EXPECT_TRUE(advice_panel->active_self());

    EXPECT_EQ(Press(sack), "T1");
    EXPECT_TRUE(info.save_info.advisor) << "the first press only asks";
    Press(politic);  // other advice between the presses keeps the question
    Press(sack);
    EXPECT_FALSE(info.save_info.advisor);
    EXPECT_EQ(info.money, 1000) << "no refund";
    EXPECT_FALSE(windows.window[static_cast<std::size_t>(Gwn(EnumGWN::menu_advisor))].window->active_self());

    Open();
    EXPECT_TRUE(hire_panel->active_self()) << "reopened: the offer again";
    // `kick` remembers the first press. If it outlived the closing, a single press would dismiss
    // the next advisor.
    EXPECT_FALSE(win->kick) << "a fresh opening asks again";
}
