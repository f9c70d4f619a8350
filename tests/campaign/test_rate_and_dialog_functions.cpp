// The map manager's countdown to the rate prompt and the kept rating, and its
// services to the older map dialogue window and the armour preview.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ads/uiwn_rate_app.h"
#include "campaign/sc_global_move.h"
#include "campaign/windows/gwn_army.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "test_encounter_world.h"

namespace {

// Tells whether a kept line contains the text, not how often. Callers clear the log first, or a
// line from an earlier case would satisfy the check.
bool Logged(const std::string& part) {
    for (const std::string& line : engine::log_lines()) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

class RatePrompt : public EncounterWorld {
protected:
    static constexpr int kPrompt = 80;

    // The frame has to run before Close, or the windows it opens would still be up when a test
    // starts. The numbers then give the tests their bounds: a new countdown is drawn from 10 to
    // 30, a restarted one begins at 30, and 4 stars or more end the asking.
    RatePrompt() {
        windows.script_info = engine::handle_of(&info);
        world.step();  // the map's first frame opens its own windows
        windows.Close();
        info.game_info.rate_time_min = 10;
        info.game_info.rate_time_max = 30;
        info.game_info.rate_min = 4;
    }
    // The number is not checked: it must be a valid place in the table with a live window, and -1
    // would turn into a huge index.
    engine::GameObject& Win(int n) { return *windows.window[static_cast<std::size_t>(n)].window.get(); }
    // Both conditions are needed, because the prompt can hide its object while the manager still
    // has its number as the current window.
    bool PromptShown() { return windows.window_num == kPrompt && Win(kPrompt).active_self(); }
    void StoreRating(int stars) {
        world->settings().set_int("rate1", stars);
        // The manager works from its own copy of the rating, so a changed setting has to be loaded
        // before it counts.
        windows.LoadRate();
    }
};

TEST_F(RatePrompt, CountsDownOnlyWhileTheMapRunsAndTheRatingIsLow) {
    struct Case {
        const char* what;
        bool paused;
        int rating;  // -1: none stored
        float rate_time;
        bool opens;
        float left;  // rate_time afterwards
    };
    // A countdown of 0 is spent, not due: the prompt opens when a running countdown reaches 0, and
    // one that starts there stays silent.
    const std::vector<Case> cases = {
        {"no rating yet", false, -1, 1, true, 30},      {"a low rating", false, 3, 1, true, 30},
        {"the map paused", true, -1, 1, false, 1},      {"rated at the threshold", false, 4, 1, false, 1},
        {"rated above it", false, 5, 1, false, 1},      {"countdown spent", false, -1, 0, false, 0},
        {"not yet due", false, -1, 5, false, 5 - 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows.Close();
        world->settings().delete_key("rate1");
        if (c.rating >= 0) {
            StoreRating(c.rating);
        } else {
            // With the key gone this clears the rating that the case before left in the manager.
            windows.LoadRate();
        }
        info.game_info.rate_time = c.rate_time;
        game.pause = c.paused;
        world.step(90);  // 1.5 s of map time
        EXPECT_EQ(PromptShown(), c.opens);
        // Where the prompt opens, the countdown of 1 runs out after 1 s and restarts at 30. The
        // remaining half second takes nothing off, since the open prompt pauses the map; otherwise
        // 29.5 would be left. The case not yet due ends at 5 - 1.5 = 3.5.
        EXPECT_NEAR(info.game_info.rate_time, c.left, 0.05f);
        if (c.opens) {
            EXPECT_EQ(windows.history, std::vector<int>{kPrompt}) << "opened with history";
        }
        // The pause may come from the case or from the prompt; left on, it would stop the next
        // countdown.
        game.pause = false;
    }
}

TEST_F(RatePrompt, StoredRatingSurvivesAMapStartAndBadValuesReadAsNone) {
    world->settings().set_int("rate1", 5);
    // A second manager has no memory of the first, so what it knows of the rating must come from
    // the settings.
    global_windows& restarted = world->create_object("NextMap").add_component<global_windows>();
    world.step();  // the next map's manager starts
    EXPECT_TRUE(world->settings().has_key("rate1")) << "a player who rated is not asked again";
    EXPECT_TRUE(restarted.rated);
    EXPECT_EQ(restarted.rate, 5);

    struct Bad {
        const char* what;
        void (*store)(engine::Settings&);
    };
    // The prompt has five stars, so 6 is the first value too high. The last two are stored as
    // another type than the whole number expected.
    const Bad bad[] = {
        {"more stars than the prompt has", [](engine::Settings& s) { s.set_int("rate1", 6); }},
        {"negative", [](engine::Settings& s) { s.set_int("rate1", -2); }},
        {"a word", [](engine::Settings& s) { s.set_string("rate1", "five"); }},
        {"a fraction", [](engine::Settings& s) { s.set_float("rate1", 4.5f); }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        engine::clear_log();
        b.store(world->settings());
        restarted.LoadRate();
        // A bad value reads as 0, the same as no rating, so the player can still be asked.
        EXPECT_EQ(restarted.rate, 0);
        EXPECT_TRUE(Logged("stored rating")) << "one clear line";
    }
}

TEST_F(RatePrompt, RatedReadsTheRatingAgainAndRestartsALowCountdown) {
    info.game_info.rate_time = 0.5f;
    // 60 frames are 1 s, twice what is left of the countdown.
    world.step(60);
    ASSERT_TRUE(PromptShown());
    EXPECT_TRUE(game.pause) << "the prompt holds the map";

    struct Case {
        int stars;
        float left;
    };
    // Two stars are below the threshold of 4 and restart the countdown at 30; five are not, and
    // leave it as it stands.
    for (const Case c : {Case{2, 30}, Case{5, 7}}) {
        // 7 is neither the restart value nor 0, so an untouched countdown can be told from a
        // restarted one.
        info.game_info.rate_time = 7;
        world->settings().set_int("rate1", c.stars);
        Win(kPrompt).set_active(false);  // the prompt hides itself, then tells the manager
        windows.Rated();
        EXPECT_EQ(windows.rate, c.stars);
        EXPECT_TRUE(windows.rated);
        EXPECT_FLOAT_EQ(info.game_info.rate_time, c.left);
        EXPECT_FALSE(game.pause) << "its layer closes with it, so the map runs on";
        // The next round needs the prompt open and the map held again, or its check that the pause
        // ends would prove nothing.
        windows.OpenWindow(kPrompt);
    }
}

TEST_F(RatePrompt, PromptStoresTheStarsAtTheTapAndNoneWhenClosedUnrated) {
    engine::GameObject& o = world->create_object("Prompt");
    uiwn_rate_app& prompt = o.add_component<uiwn_rate_app>();
    std::vector<engine::Image*> stars;
    for (int i = 0; i < 5; ++i) {
        engine::Image& star = world->create_object("Star" + std::to_string(i)).add_component<engine::Image>();
        // The order of this list gives the stars their numbers, the first image being star 1.
        prompt.button_star.push_back(engine::handle_of(&star));
        stars.push_back(&star);
    }
    int closed = 0;
    prompt.event_close.add_listener([&] { ++closed; });
    world->settings().delete_key("rate1");

    prompt.ButtonClose();
    // The fallback of -1 tells a stored 0 from a missing key: closing unrated does write an entry.
    EXPECT_EQ(world->settings().get_int("rate1", -1), 0) << "closed without a rating";
    EXPECT_FALSE(o.active_self());
    EXPECT_EQ(closed, 1);

    prompt.ButtonStar(3);
    EXPECT_EQ(world->settings().get_int("rate1"), 3);
    // Stars count from 1 and the images from 0, so three stars colour the images 0 to 2 and leave
    // image 3 white.
    EXPECT_EQ(stars[2]->color, prompt.color_star);
    EXPECT_EQ(stars[3]->color, engine::Color::white());
    prompt.ButtonClose();
    EXPECT_EQ(world->settings().get_int("rate1"), 3) << "a given rating stays";
    prompt.ButtonStar(9);
    EXPECT_EQ(world->settings().get_int("rate1"), 5) << "held to the row of stars";
}

TEST_F(RatePrompt, CountdownFromTheSaveOrAnewFromTheCatalogueRange) {
    struct Case {
        const char* what;
        void (*store)(engine::Settings&);
        float exact;  // -1: drawn from the catalogue range
    };
    // A stored 0 is kept, so a spent countdown does not come back to life on loading. Missing,
    // negative and unreadable values get a new draw.
    const Case cases[] = {
        {"kept", [](engine::Settings& s) { s.set_int("gi_r", 123); }, 123},
        {"spent", [](engine::Settings& s) { s.set_int("gi_r", 0); }, 0},
        {"missing", [](engine::Settings& s) { s.delete_key("gi_r"); }, -1},
        {"negative", [](engine::Settings& s) { s.set_int("gi_r", -40); }, -1},
        {"a word", [](engine::Settings& s) { s.set_string("gi_r", "soon"); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store(world->settings());
        info.LoadGameInfo();
        if (c.exact >= 0) {
            EXPECT_FLOAT_EQ(info.game_info.rate_time, c.exact);
        } else {
            EXPECT_GE(info.game_info.rate_time, 10);
            // The upper end is not part of the draw: 10 can come up, 30 cannot.
            EXPECT_LT(info.game_info.rate_time, 30);
        }
    }
}

class DialogFunctions : public EncounterWorld {
protected:
    sc_global_unit* lord = nullptr;
    sc_global_move* lord_move = nullptr;

    DialogFunctions() {
        windows.script_info = engine::handle_of(&info);
        AddPlayer();
        // One lord and 20 foot soldiers make 21, the army size the table of pages uses where size
        // should not matter.
        lord = &Add(1, 0, {5, 0, 0}, {G(1, kLord, 1), G(1, kFoot, 20)});
        lord_move = &lord->object().add_component<sc_global_move>();
        lord->script_move = engine::handle_of(lord_move);
        world.step();
        windows.Close();
        windows.global_unit_1 = engine::handle_of(lord);
        // High enough for the fame and respect checks, so that a throne claim gets as far as the
        // roll.
        info.fame = info.respect = 10000;
        // The limits put the sizes used below on both sides: 3 is too few, 101 too many, and 21
        // fits.
        Record(*lord).min_units = 5;
        Record(*lord).max_units = 100;
    }
    ClassGlobalMapUnit& Record(sc_global_unit& u) { return *u.global_unit(); }
    // The value is the player's title: 0 for none, 1 for king, 2 for warlord.
    void Title(int king) { info.global_unit[0].king = king; }
    engine::GameObject& Win(int n) { return *windows.window[static_cast<std::size_t>(n)].window.get(); }
};

TEST_F(DialogFunctions, ThroneClaimRollsOncePerLord) {
    std::vector<sc_global_unit*> lords = {lord};
    // Seven more make eight lords, enough for a random answer to come out both ways in practice.
    for (int i = 0; i < 7; ++i) {
        lords.push_back(&Add(1, 0));
    }
    world.step();
    int supported = 0;
    for (sc_global_unit* l : lords) {
        windows.global_unit_1 = engine::handle_of(l);
        // Read anew for each lord, because the gains from those before him add up.
        const int throne = info.throne;
        const int first = windows.DialogFunction(2);
        ASSERT_TRUE(first == 8 || first == 9) << first;
        EXPECT_EQ(info.throne, throne + (first == 8 ? 20 : 0));
        // Page 8 grants support and page 9 refuses it. Asked again, a lord who agreed answers with
        // page 10 and one who refused repeats 9.
        EXPECT_EQ(windows.DialogFunction(2), first == 8 ? 10 : 9) << "the same answer, no new roll";
        EXPECT_EQ(info.throne, throne + (first == 8 ? 20 : 0)) << "no second gain";
        supported += first == 8;
    }
    EXPECT_GT(supported, 0);
    EXPECT_LT(supported, static_cast<int>(lords.size())) << "the roll can go either way";
}

TEST_F(DialogFunctions, PagesForTitlesFameLordsAndOrders) {
    engine::GameObject& fight_object = world->create_object("Fight");
    fight_object.set_active(false);
    sc_global_fight& fight = fight_object.add_component<sc_global_fight>();
    // The castle orders write their choice into this component, so it has to be on window 68
    // before they run.
    gwn_gocastle& castle = Win(68).add_component<gwn_gocastle>();
    struct Case {
        const char* what;
        int num;
        int king;
        int fame, respect;
        bool in_fight;
        int soldiers;  // the lord's army size
        int page;
        int opened;  // the window shown afterwards, -1 none
    };
    // Page 0 comes back from several paths, such as the fight, the garrison and an unknown number,
    // so the window column is what tells these apart.
    const std::vector<Case> cases = {
        {"throne: already king", 2, 1, 10000, 10000, false, 21, 11, -1},
        {"throne: too little fame", 2, 0, 0, 10000, false, 21, 6, -1},
        {"throne: too little respect", 2, 0, 10000, 0, false, 21, 7, -1},
        {"fight", 3, 0, 0, 0, false, 21, 0, 5},
        {"follow: lord in a map fight", 4, 1, 0, 0, true, 21, 12, -1},
        {"follow: too few soldiers", 4, 1, 0, 0, false, 3, 13, -1},
        {"follow: the king leads", 4, 1, 0, 0, false, 21, 14, -1},
        {"follow: no king", 4, 0, 0, 0, false, 21, 0, -1},
        {"garrison: too many soldiers", 5, 0, 0, 0, false, 101, 16, -1},
        {"garrison", 5, 0, 0, 0, false, 21, 0, 11},
        {"warlord: already one", 6, 2, 0, 0, false, 21, 19, -1},
        {"warlord: too little fame", 6, 0, 0, 10000, false, 21, 6, -1},
        {"warlord: too little respect", 6, 0, 10000, 0, false, 21, 7, -1},
        {"warlord: may claim", 6, 0, 10000, 10000, false, 21, 0, -1},
        {"castle: lord in a map fight", 7, 1, 0, 0, true, 21, 12, -1},
        {"castle: no king", 8, 0, 0, 0, false, 21, 0, -1},
        {"castle to defend", 7, 1, 0, 0, false, 21, 14, 68},
        {"castle to attack", 8, 1, 0, 0, false, 21, 14, 68},
        {"unknown", 9, 1, 0, 0, false, 21, 0, -1},
        {"negative", -1, 1, 0, 0, false, 21, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows.Close();
        Title(c.king);
        info.fame = c.fame;
        info.respect = c.respect;
        // With the limits at 100, a fame or respect of 0 falls short and 10000 passes.
        info.info_warlord_fame = info.info_warlord_respect = 100;
        lord->fight = c.in_fight ? engine::handle_of(&fight) : engine::Handle<sc_global_fight>();
        Record(*lord).unit_count = c.soldiers;
        // Cleared for each case, so that a friend found afterwards was set by this order and not
        // by an earlier one.
        lord_move->target_friend = {};
        // Starts at 1 so that the garrison order's reset to 0 can be seen.
        windows.body_screen_interior = 1;
        castle.attack = c.num == 7;  // the opposite of what the order sets

        EXPECT_EQ(windows.DialogFunction(c.num), c.page);
        // The number is tested first because Win must not be called with a negative one.
        const bool shown = windows.window_num >= 0 && Win(windows.window_num).active_self();
        EXPECT_EQ(shown ? windows.window_num : -1, c.opened);
        // The castle orders answer with page 14 too, so the page alone does not prove that the
        // lord follows; the order must be number 4 as well.
        EXPECT_EQ(lord_move->target_friend.get() == player, c.num == 4 && c.page == 14);
        if (c.opened == 11) {
            EXPECT_EQ(windows.body_screen_interior, 0);
        }
        if (c.opened == 68) {
            EXPECT_EQ(castle.attack, c.num == 8);
        }
    }
}

TEST_F(DialogFunctions, TitleConditionPowerSumAndArmourPreview) {
    for (int king : {0, 1, 2}) {
        Title(king);
        // Condition 1 holds for a player without a title; number 2 is no known condition and is
        // false whatever the title.
        EXPECT_EQ(windows.DialogDoubleFunction(1), king == 0);
        EXPECT_FALSE(windows.DialogDoubleFunction(2));
    }

    lord->power = 70;
    player->power = 5;
    // The empty handle in the middle adds nothing and does not end the sum: 70 + 5 = 75.
    EXPECT_EQ(global_windows::CalculateUnitsPower(
                  {engine::handle_of(lord), engine::Handle<sc_global_unit>(), engine::handle_of(player)}),
              75);
    EXPECT_EQ(global_windows::CalculateUnitsPower({}), 0);
    // Together these are 4,000,000,000, beyond the largest int of 2,147,483,647. The sum is held
    // at that limit; a wrapped one could turn negative and make the strongest side look the
    // weakest.
    lord->power = player->power = 2'000'000'000;
    EXPECT_EQ(global_windows::CalculateUnitsPower({engine::handle_of(lord), engine::handle_of(player)}),
              std::numeric_limits<int>::max())
        << "two huge armies stay the strongest side";

    // Three entries make 0 to 2 valid, so -1 and 3 lie just outside at either end and 2 is the
    // last that opens.
    info.objects.resize(3);
    windows.OpenWindow(EnumGWN::menu_inventory, true);
    // A copy, so that the comparison at the end sees any entry the preview adds.
    const std::vector<int> history = windows.history;
    for (int outside : {-1, 3}) {
        engine::clear_log();
        windows.OpenArmorPreview(outside);
        EXPECT_EQ(windows.window_num, Gwn(EnumGWN::menu_inventory)) << "nothing opened";
        EXPECT_TRUE(Logged("no catalogue item")) << outside;
    }
    windows.OpenArmorPreview(2);
    EXPECT_EQ(windows.window_num, 82);
    EXPECT_TRUE(Win(82).active_self());
    EXPECT_EQ(windows.history, history) << "opened without history";
}
