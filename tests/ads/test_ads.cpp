// The ad manager, the scene's ad trigger, the free-money button and the promotion
// panel over the local house-ad provider, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_show.h"
#include "ads/ads_manager.h"
#include "ads/button_money.h"
#include "ads/sc_game_ads.h"
#include "battle/scene/sc_game.h"
#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "save/sc_info_simple.h"
#include "support/world.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_label.h"

namespace {

using engine::AdFormat;

// "Ads" with its manager, fields set before it wakes.
AdsManager& MakeAds(engine::Engine& e, bool alt_ads = false, bool test = false) {
    engine::GameObject& o = e.create_object("Ads");
    o.set_active(false);
    AdsManager& m = o.add_component<AdsManager>();
    // The position in this list is the scene's build index: MenuNew 0, Loading 1, GlobalMap_2 2,
    // Fight 3. The scene tests fill banner_scenes and inter_scenes with these numbers.
    m.build_scenes = {"MenuNew", "Loading", "GlobalMap_2", "Fight"};
    m.alt_ads = alt_ads;
    m.test = test;
    o.set_active(true);
    return m;
}

struct Scene {
    // `house` refers to a service of `world`, so `world` has to be declared first and outlive it.
    testing_support::World world;
    engine::LocalAdProvider& house = world->service<engine::Ads>().local();
    engine::GameObject* window = nullptr;
    AdShow* show = nullptr;

    Scene() {
        // Scenes start online; a test that wants to be offline changes the reachability
        // afterwards.
        world->service<engine::Platform>().set_network_reachability(
            engine::NetworkReachability::ViaLocalArea);
    }

    // "AdShow" with its prompt window; `refs` fills the scene references.
    template <class F>
    AdShow& MakeShow(F refs) {
        // The object stays inactive until the window and the references from `refs` are set, so
        // AdShow wakes with all of them in place. The window starts hidden, which lets a test read
        // its active state as the prompt's.
        engine::GameObject& o = world->create_object("AdShow");
        o.set_active(false);
        window = &world->create_object("Window", &o);
        window->set_active(false);
        show = &o.add_component<AdShow>();
        show->show_window = engine::handle_of(window);
        refs(*show);
        o.set_active(true);
        return *show;
    }
    AdShow& MakeShow() {
        return MakeShow([](AdShow&) {});
    }
};

// A campaign map: money goes to sc_info through the controller.
struct MapScene : Scene {
    // The members are built in this order, so language, profile, controller and ad manager all
    // exist before the constructor adds the AdShow that refers to the controller.
    sc_language& lang = world->create_object("Language").add_component<sc_language>();
    sc_info& info = world->create_object("Info").add_component<sc_info>();
    sc_global_game& game = world->create_object("GlobalGame").add_component<sc_global_game>();
    AdsManager& ads = MakeAds(*world);

    // One frame has already run when a test body begins. Stored counts and reachability set by a
    // test therefore take effect after the start but before the first reachability reading, 1 s
    // in.
    MapScene() {
        MakeShow([this](AdShow& s) { s.script_global_game = engine::handle_of(&game); });
        world.step();
    }
};

// ---- the counter and the pause -------------------------------------------------------

TEST(AdShowCounter, FirstPromptAfterTenSecondsOfPlayThenEveryTwentyAndAPausedMapStopsIt) {
    MapScene s;
    auto prompts_after = [&](float seconds) {
        // Steps of 0.1 s; a prompt is answered at once, so play goes on.
        int prompts = 0;
        // Adding 0.5 rounds the step count to the nearest whole number, so a product that lands
        // just under an integer does not lose a step: 9.5 s is 95 steps.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            s.world.step(1, 0.1f);
            if (s.show->prompt_open()) {
                ++prompts;
                s.show->ButtonPressed();
            }
        }
        return prompts;
    };
    EXPECT_EQ(prompts_after(1.0f), 0) << "play counts once the reachability is read, 1 s after the start";
    // 10.5 s have passed since the start, but only about 9.5 s of them count as play. The next
    // second carries the count over 10.
    EXPECT_EQ(prompts_after(9.5f), 0);
    EXPECT_EQ(prompts_after(1.0f), 1) << "fresh store: \"show\" starts at 1, the first tick opens the prompt";
    EXPECT_EQ(prompts_after(19.0f), 0);
    // The first prompt came about 11 s after the start and the next is due at about 31 s. The 19 s
    // above end at 30.5 s, and these 1.5 s reach 32 s.
    EXPECT_EQ(prompts_after(1.5f), 1) << "then one every 20 s";
    s.game.pause = true;
    EXPECT_EQ(prompts_after(60.0f), 0) << "a paused campaign counts nothing";
    s.game.pause = false;
    // 20.5 s of play is enough for one interval of 20 s and too short for two, so exactly one
    // prompt is expected after the pause.
    EXPECT_EQ(prompts_after(20.5f), 1);
}

TEST(AdShowCounter, NeverRunsInTheMenuNorOfflineAndABadStoredCountStartsAgain) {
    Scene menu;
    menu.MakeShow();
    // 30 s of frames, well past the 11 s or so after which a campaign map opens its first prompt.
    menu.world.step(300, 0.1f);
    EXPECT_FALSE(menu.show->prompt_open()) << "neither map nor battle: no counter";

    MapScene offline;
    offline.world->service<engine::Platform>().set_network_reachability(
        engine::NetworkReachability::NotReachable);
    // A marker value: a running counter would overwrite it, as the loop below shows with the same
    // −7, so finding it unchanged proves that the counter stood still.
    offline.world->settings().set_int(AdShow::kShowKey, -7);
    offline.world.step(300, 0.1f);
    EXPECT_FALSE(offline.show->prompt_open());
    EXPECT_EQ(offline.world->settings().get_int(AdShow::kShowKey), -7) << "offline the counter does not run";

    // One count below the valid range and one far above it.
    for (int bad : {-7, 1 << 30}) {
        MapScene s;
        s.world->settings().set_int(AdShow::kShowKey, bad);
        // 12 s cover the 1 s wait and the first tick at 10 s of play, and end long before a second
        // tick 20 s later.
        s.world.step(120, 0.1f);  // 1 s until the reachability is read, then a tick
        EXPECT_TRUE(s.show->prompt_open()) << bad << " reads as show_index: the first tick opens the prompt";
        EXPECT_EQ(s.world->settings().get_int(AdShow::kShowKey), 0);
    }
}

TEST(AdShowPause, ThePromptFreezesAndMutesTheMapAndASecondRequestLeavesTheRealValuesToRestore) {
    MapScene s;
    // The time scale here and the volume below differ from 1, so the checks after closing can pass
    // only if the prompt brings back the values it found, not defaults.
    s.world->set_time_scale(0.5f);
    engine::Audio& audio = s.world->service<engine::Audio>();
    audio.set_master_volume(0.7f);
    s.show->Show();
    EXPECT_TRUE(s.window->active_self());
    EXPECT_EQ(s.world->time().time_scale, 0.0f);
    EXPECT_EQ(audio.master_volume(), 0.0f);
    EXPECT_TRUE(s.game.pause);
    // By now the time scale and the volume are 0. If this second request saved them again, closing
    // the prompt would restore zeros and leave the map frozen and mute.
    s.show->Show();
    s.show->ShowButtonReward();
    EXPECT_FALSE(s.show->reward) << "a request while the prompt is open is ignored";
    s.show->ButtonPressed();
    EXPECT_FALSE(s.window->active_self());
    EXPECT_EQ(s.world->time().time_scale, 0.5f);
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.7f);
    EXPECT_FALSE(s.game.pause);

    s.world->service<engine::Platform>().set_network_reachability(engine::NetworkReachability::NotReachable);
    s.show->ShowButtonReward();
    EXPECT_FALSE(s.window->active_self()) << "offline: no prompt";
    EXPECT_FALSE(s.show->reward) << "and no rewarded mark left for the next prompt";
}

TEST(AdShowPause, InBattleTheCounterIgnoresTheBattlesPauseFlagAndThePromptRestoresIt) {
    Scene s;
    sc_game& game = s.world->create_object("Game").add_component<sc_game>();
    MakeAds(*s.world);
    s.MakeShow([&](AdShow& a) { a.script_game = engine::handle_of(&game); });
    s.world.step();
    game.pause = true;  // a battle window is open: the battle's own flag does not stop the counter
    // 11.5 s: 1 s until the reachability is read, then the 10 s of play before the first prompt.
    s.world.step(115, 0.1f);
    ASSERT_TRUE(s.show->prompt_open());
    EXPECT_EQ(s.world->time().time_scale, 0.0f);
    s.show->ButtonPressed();
    // The flag was already true when the prompt opened, so closing must not simply clear it.
    EXPECT_TRUE(game.pause) << "the flag goes back to what it was";
    EXPECT_EQ(s.world->time().time_scale, 1.0f);
}

// ---- the ad manager ------------------------------------------------------------------

TEST(AdsManagerFallback, BothKindsFollowTheOrderOfAltAdsLoadedAndSecondNetwork) {
    // The first three fields set up a case; the last three say which ad is shown and whether a new
    // load is requested.
    struct Case {
        bool alt_ads, loaded, second_ready;
        bool unit_shown, placement_shown, requested;
    };
    // With alt_ads the second network goes first: it shows when ready, and when it is not, nothing
    // is shown or requested even though a unit is loaded. Without alt_ads a loaded unit is shown.
    // If none is loaded, a new one is requested, and the second network fills in when it is ready.
    const Case cases[] = {
        {true, true, true, false, true, false},    {true, true, false, false, false, false},
        {false, true, true, true, false, false},   {false, false, true, false, true, true},
        {false, false, false, false, false, true},
    };
    for (const AdFormat kind : {AdFormat::Interstitial, AdFormat::RewardedVideo}) {
        for (const Case& c : cases) {
            Scene s;
            // Both outcomes are set before the manager exists, so its first load already meets
            // them.
            s.house.outcome(kind).fill = c.loaded;
            s.house.set_second_network(true, c.second_ready);
            AdsManager& m = MakeAds(*s.world, c.alt_ads);
            s.world.step();
            engine::AdUnit& unit = kind == AdFormat::Interstitial ? *m.interstitial : *m.rewardBasedVideo;
            // The manager has loaded once at its start, so the count is taken here to tell a later
            // request from that first one.
            const int loads = unit.load_count();
            kind == AdFormat::Interstitial ? m.ShowInterstitial() : m.ShowRewardBasedVideo();
            const auto& placements = s.world->service<engine::Ads>().shown_placements();
            engine::AdUnit& after = kind == AdFormat::Interstitial ? *m.interstitial : *m.rewardBasedVideo;
            const std::string where =
                std::string(kind == AdFormat::Interstitial ? "interstitial" : "rewarded") + " alt " +
                std::to_string(c.alt_ads) + " loaded " + std::to_string(c.loaded) + " ready " +
                std::to_string(c.second_ready);
            EXPECT_EQ(unit.show_count() == 1, c.unit_shown) << where;
            // An assertion, not an expectation, because the first placement is read just below.
            ASSERT_EQ(placements.size(), c.placement_shown ? 1u : 0u) << where;
            if (c.placement_shown) {
                EXPECT_EQ(placements[0],
                          kind == AdFormat::Interstitial ? m.ALT_ADS_inter_id : m.ALT_ADS_reward_id);
            }
            // A request can show in two ways: the manager holds a new unit, or the same unit has
            // been told to load again.
            const bool requested = &after != &unit || after.load_count() > loads;
            EXPECT_EQ(requested, c.requested) << where;
        }
    }
}

TEST(AdsManagerRewards, OnlyAFinishedViewRewardsAndTwoRewardsBeforeACollectionGiveOne) {
    MapScene s;
    // 1.4 s, enough for the reachability reading; a reward is not granted before the manager knows
    // it is online.
    s.world.step(70, 0.02f);  // the reachability is read 1 s after the start
    const int money = s.info.money;
    // Both calls raise the same flag, which cannot count, so one collection pays 500 and not 1000.
    s.ads.HandleRewardBasedVideoRewarded();
    s.ads.HandleRewardBasedVideoRewarded();
    s.world.step();
    EXPECT_EQ(s.info.money, money + 500);
    EXPECT_FALSE(s.ads.reward_money);
    // Further frames must pay nothing, which shows that the flag was cleared when the reward was
    // collected.
    s.world.step(5);
    EXPECT_EQ(s.info.money, money + 500);

    // Second network: skipped and failed views earn nothing.
    for (engine::AdViewResult r : {engine::AdViewResult::Skipped, engine::AdViewResult::Failed}) {
        // No frame runs between the call and the check, so the flag is seen before anything could
        // collect it.
        s.ads.ShowResult(r);
        EXPECT_FALSE(s.ads.reward_money);
    }
    s.ads.ShowResult(engine::AdViewResult::Finished);
    EXPECT_TRUE(s.ads.reward_money);
}

TEST(AdsManagerRewards, TheFreeMoneyPromptPlaysARewardedHouseViewThatPaysOnTheMap) {
    MapScene s;
    const int money = s.info.money;
    s.show->ShowButtonReward();
    ASSERT_TRUE(s.show->prompt_open());
    s.show->ButtonPressed();
    EXPECT_TRUE(s.house.viewing());
    // Three frames are enough for the house view to end, the reward to be collected and the next
    // video to load.
    s.world.step(3);
    EXPECT_FALSE(s.house.viewing());
    EXPECT_EQ(s.info.money, money + 500);
    EXPECT_TRUE(s.ads.rewardBasedVideo->is_loaded()) << "a new video is loaded after the close";

    // The same path with a view that is broken off. The expected sum stays at the 500 earned by
    // the first one.
    s.house.outcome(AdFormat::RewardedVideo).result = engine::AdViewResult::Skipped;
    s.show->ShowButtonReward();
    s.show->ButtonPressed();
    s.world.step(3);
    EXPECT_EQ(s.info.money, money + 500) << "a skipped view pays nothing";
}

TEST(AdsManagerRewards, RewardsGoByScene) {
    // The menu adds the pending reward entry.
    Scene menu;
    sc_info_simple& profile = menu.world->create_object("InfoSimple").add_component<sc_info_simple>();
    ClassPurchashing product;
    product.id = "vh2_money_free1000";
    product.consume = true;
    profile.p = {product};
    AdsManager& ads = MakeAds(*menu.world);
    // This scene has a profile but no campaign controller, so the reward becomes an entry in the
    // profile's `cp` instead of money on a map.
    menu.MakeShow([&](AdShow& a) { a.script_info_simple = engine::handle_of(&profile); });
    menu.world.step(70, 0.02f);  // the reachability is read 1 s after the start
    // Raising the flag by hand stands for a finished view, so that only the granting is tested.
    ads.reward_money = true;
    menu.world.step();
    EXPECT_EQ(profile.cp.size(), 1u);
    EXPECT_FALSE(ads.reward_money);

    // A battle grants nothing and offline nothing is granted: the reward waits.
    Scene battle;
    AdsManager& kept = MakeAds(*battle.world);
    // No references are filled in, so there is neither a profile nor a map to receive the reward.
    battle.MakeShow();
    battle.world.step(70, 0.02f);
    kept.reward_money = true;
    battle.world.step(5);
    EXPECT_TRUE(kept.reward_money) << "left pending for a scene that can grant it";

    MapScene map;
    // The scene has already run one frame, but the first reading comes 1 s after the start, so it
    // still finds the network gone.
    map.world->service<engine::Platform>().set_network_reachability(
        engine::NetworkReachability::NotReachable);
    map.world.step(70, 0.02f);
    const int money = map.info.money;
    map.ads.reward_money = true;
    map.world.step(5);
    EXPECT_EQ(map.info.money, money);
    EXPECT_TRUE(map.ads.reward_money) << "offline the reward waits";
    map.world->service<engine::Platform>().set_network_reachability(
        engine::NetworkReachability::ViaLocalArea);
    // 12 s of frames, enough to include the next check. Until that check the manager goes on
    // treating the game as offline.
    map.world.step(600, 0.02f);  // the next reachability check, 10 s later
    EXPECT_EQ(map.info.money, money + 500);
    EXPECT_FALSE(map.ads.reward_money);
}

TEST(AdsManagerScenes, TheSceneRuleRenewsBannersShowsSceneInterstitialsAndTimer5DropsAStrayBanner) {
    testing_support::World world;
    // The scenes are empty, because the manager's rules depend only on which scene is loaded.
    for (const char* name : {"MenuNew", "Loading", "GlobalMap_2"}) {
        world->register_scene(name, engine::Engine::SceneBuilder{});
    }
    world->load_scene("MenuNew");
    AdsManager& m = MakeAds(*world);
    // Indices into build_scenes: banners in MenuNew and GlobalMap_2, an interstitial in Loading.
    m.banner_scenes = {0, 2};
    m.inter_scenes = {1};
    world.step();
    EXPECT_FALSE(m.bannerView) << "build index 0 equals the starting current_scene: no change";
    const int inter_shows = m.interstitial->show_count();

    world->load_scene("GlobalMap_2");
    world.step();
    ASSERT_TRUE(m.bannerView);
    EXPECT_TRUE(m.show_banner);
    // This shared pointer keeps the old banner alive after the manager lets go of it, so that
    // destroyed() can still be asked below.
    const std::shared_ptr<engine::AdUnit> first = m.bannerView;
    world->load_scene("GlobalMap_2");
    world.step();
    EXPECT_EQ(m.bannerView, first) << "the same scene again changes nothing";

    world->load_scene("MenuNew");
    world.step();
    EXPECT_NE(m.bannerView, first) << "entering a banner scene renews the banner";
    EXPECT_TRUE(first->destroyed());

    // Loading is listed for interstitials and not for banners, so this one load checks both the
    // removal of the banner and the showing of an interstitial.
    world->load_scene("Loading");
    world.step();
    EXPECT_FALSE(m.bannerView) << "a scene without banners destroys it";
    EXPECT_EQ(m.interstitial->show_count() + (m.interstitial->load_count() > 1 ? 1 : 0), inter_shows + 1)
        << "entering an interstitial scene shows one at once";

    // A banner left in a scene that shows none goes at the next Timer5.
    m.bannerView = world->service<engine::Ads>().create_banner("stray", engine::AdPosition::Top);
    const std::shared_ptr<engine::AdUnit> stray = m.bannerView;
    // These 240 frames end before the next Timer5, and the 120 after them pass it. The scene does
    // not change meanwhile, so only the timer can remove the banner.
    world.step(4 * 60);
    EXPECT_FALSE(stray->destroyed());
    world.step(2 * 60);
    EXPECT_TRUE(stray->destroyed());
    EXPECT_FALSE(m.bannerView);
}

TEST(AdsManagerRequests, TargetingAndTestDevicesGoOnlyWithTestModeAndOneManagerSurvivesLoads) {
    testing_support::World world;
    world->register_scene("A", engine::Engine::SceneBuilder{});
    AdsManager& plain = MakeAds(*world);
    world.step();
    // The request of a manager without test mode must carry none of the optional targeting.
    const engine::AdRequest& r = *plain.interstitial->last_request();
    EXPECT_TRUE(r.test_devices.empty());
    EXPECT_TRUE(r.keywords.empty());
    EXPECT_FALSE(r.birthday.has_value());
    EXPECT_TRUE(r.extras.empty());
    EXPECT_EQ(plain.inter_adUnitId, "house-interstitial");

    // The second manager has test mode on and the first has not. After the step below its object
    // may be gone, so `copy` is not read again.
    AdsManager& copy = MakeAds(*world, false, true);
    world.step();
    world->load_scene("A");
    world.step();
    const auto managers = world->find_objects_of_type<AdsManager>();
    ASSERT_EQ(managers.size(), 1u) << "the later copy goes, the first survives the load";
    EXPECT_EQ(managers[0], &plain);
    (void)copy;

    testing_support::World test_world;
    // A world of its own is needed here, since beside another manager this one would be removed as
    // the later copy.
    AdsManager& test = MakeAds(*test_world, false, true);
    test_world.step();
    const engine::AdRequest& t = *test.interstitial->last_request();
    EXPECT_EQ(t.test_devices.size(), 2u);
    EXPECT_EQ(t.test_devices[1].size(), 32u);
    EXPECT_EQ(t.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(t.gender, engine::AdGender::Male);
    EXPECT_EQ(t.extras.at(0), (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));
    EXPECT_EQ(test.inter_adUnitId, AdsManager::kTestInterId);
    EXPECT_TRUE(test_world->service<engine::Ads>().second_network_test_mode());
}

TEST(HouseAds, AFileThatDoesNotReadFillsNothingAndCaptionsFallBackToLanguageZero) {
    Scene s;
    EXPECT_TRUE(s.house.fill(AdFormat::Interstitial, "x"));
    // Language 1 has its own caption. There is no language 42, so the lookup falls back to
    // language 0 and gives "Second".
    s.house.set_language(1);
    EXPECT_EQ(s.house.caption(1), "Второй");
    s.house.set_language(42);
    EXPECT_EQ(s.house.caption(1), "Second");
    // A failed read empties the provider instead of keeping the earlier inventory: the fill that
    // succeeded at the top of the test now fails, and the second network is no longer ready.
    EXPECT_FALSE(s.house.read_file("ads/missing.json"));
    EXPECT_FALSE(s.house.fill(AdFormat::Interstitial, "x"));
    EXPECT_FALSE(s.house.second_network_ready());
}

// ---- the free-money button, the bonus hook and the promotion panel --------------------

struct MoneyButton {
    testing_support::World world;
    sc_language& lang = world->create_object("Language").add_component<sc_language>();
    sc_info& info = world->create_object("Info").add_component<sc_info>();
    ButtonMoney* button = nullptr;

    explicit MoneyButton(bool developer) {
        // The switch and the network are set before the button is created, so both are in place at
        // its start.
        world->service<engine::DeveloperSwitch>().set_on(developer);
        world->service<engine::Platform>().set_network_reachability(
            engine::NetworkReachability::ViaLocalArea);
        engine::GameObject& o = world->create_object("ButtonMoney");
        // With `center` set below, the position (0.5, 0.5) is the middle of the button, which is
        // (960, 540) on a 1920 × 1080 screen.
        o.transform().set_local_position({0.5f, 0.5f, 0});
        o.transform().set_local_scale({0.1f, 0.1f, 1});
        button = &o.add_component<ButtonMoney>();
        button->center = true;
        button->script_info = engine::handle_of(&info);
        world.step();
    }
    // The button's centre as a touch point (touches count from the bottom).
    engine::Vec2 Centre() const { return {1920 * 0.5f, 1080 * 0.5f}; }
};

TEST(ButtonMoney, StaysOffWithoutTheDeveloperSwitchAndGrantsNothing) {
    MoneyButton m(false);
    const int money = m.info.money;
    // Even a direct Show() must not bring the button up while the switch is off.
    m.button->Show();
    EXPECT_FALSE(m.button->enabled());
    EXPECT_FALSE(m.button->intrnetAn);
    EXPECT_EQ(m.info.money, money);
}

TEST(ButtonMoney, WithTheSwitchOnePressOfTwoFingersGrantsOnceAndTheButtonReturnsAfterSixtyGameSeconds) {
    MoneyButton m(true);
    ASSERT_TRUE(m.button->enabled());
    const int money = m.info.money;
    engine::Input& input = m.world->service<engine::Input>();
    // Both fingers land in the same frame. The button has to stop at the first press, or the
    // second would grant the money again.
    input.feed_touch_down(0, m.Centre());
    input.feed_touch_down(1, m.Centre());
    m.world.step();
    EXPECT_EQ(m.info.money, money + m.button->money);
    EXPECT_FALSE(m.button->enabled());
    // Both fingers are lifted before the wait, so no touch is resting on the button when it comes
    // back.
    input.feed_touch_up(0, m.Centre());
    input.feed_touch_up(1, m.Centre());
    // 59 s of game time pass here. The 300 steps that follow run at time scale 0 and add nothing,
    // and the last two bring the total to 61 s, past the 60 s wait.
    m.world.step(59, 1.0f);
    m.world->set_time_scale(0);
    m.world.step(300, 1.0f);
    EXPECT_FALSE(m.button->enabled()) << "game time stands still at time scale 0";
    m.world->set_time_scale(1);
    m.world.step(2, 1.0f);
    EXPECT_TRUE(m.button->enabled());
    EXPECT_EQ(m.info.money, money + m.button->money);

    // A touch that slides on from outside tints the button and grants nothing.
    input.feed_touch_down(2, {100, 100});
    m.world.step();
    input.feed_touch_move(2, m.Centre());
    m.world.step();
    EXPECT_TRUE(m.button->pressed);
    EXPECT_EQ(m.info.money, money + m.button->money);
}

TEST(RewardBonus, GrantsTheSceneTriggersRewardWithNoAdAndNothingWithoutOne) {
    MapScene s;
    // The reward needs a known connection, so the first reachability reading has to pass.
    s.world.step(70, 0.02f);
    const int money = s.info.money;
    RewardBonus& bonus = s.world->create_object("Bonus").add_component<RewardBonus>();
    bonus.Bonus();
    // Checked without a frame in between: the bonus pays within the call and does not wait for a
    // later collection.
    EXPECT_EQ(s.info.money, money + 500);

    // A world without an AdShow: the bonus finds no trigger, and its handle stays empty.
    testing_support::World empty;
    RewardBonus& alone = empty->create_object("Bonus").add_component<RewardBonus>();
    alone.Bonus();
    EXPECT_FALSE(alone.adShow);
}

struct Promotion {
    testing_support::World world;
    std::vector<engine::GameObject*> panels;
    // Initialised after `world`, which the constructor has seeded by then. The fixed seed makes
    // the panel draws repeat from run to run.
    engine::GameObject* picture = &world->create_object("Picture");

    explicit Promotion(bool with_ads, std::uint64_t seed) : world(seed) {
        if (with_ads) {
            MakeAds(*world);
        }
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& p = world->create_object("Game" + std::to_string(i));
            p.set_active(false);
            panels.push_back(&p);
        }
    }
    // One start of the panel; the index of the panel shown, or -1.
    int Start(gui_button_link* link = nullptr) {
        // The picture and the panels are reset, so the result belongs to this start alone. The
        // stored show counts are kept on purpose, as they limit the panels across starts.
        picture->set_active(true);
        for (engine::GameObject* p : panels) {
            p->set_active(false);
        }
        // Each start uses a new object, built inactive so that its lists are complete when it
        // wakes. It is destroyed afterwards, and the extra frame lets it go before the next start.
        engine::GameObject& o = world->create_object("MoreGames");
        o.set_active(false);
        sc_game_ads& ads = o.add_component<sc_game_ads>();
        ads.loading = engine::handle_of(picture);
        for (engine::GameObject* p : panels) {
            ads.game.push_back(engine::handle_of(p));
        }
        if (link) {
            ads.button = {engine::handle_of(link)};  // shorter than the panels: the rest are skipped
        }
        o.set_active(true);
        world.step();
        world->destroy(&o);
        world.step();
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (panels[i]->active_self()) {
                EXPECT_FALSE(picture->active_self()) << "the panel takes the loading picture's place";
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST(PromotionPanel, ShowsOnAboutOneStartInThreeEachPanelAtMostThreeTimes) {
    struct Case {
        bool ads;
        int more_games;
        bool expect_any;
    };
    // Panels appear only with an ad manager and a stored value of at least 3: the values 0 and 2
    // show none, 3 without a manager shows none, and 3 and 99 with one do.
    for (const Case c : {Case{true, 0, false}, Case{true, 2, false}, Case{false, 3, false},
                         Case{true, 3, true}, Case{true, 99, true}}) {
        Promotion p(c.ads, 7);
        // With 0 the key is not written at all, so that case covers a fresh store.
        if (c.more_games) {
            p.world->settings().set_int(sc_game_ads::kMoreGamesKey, c.more_games);
        }
        std::vector<int> shown(2, 0);
        int starts_shown = 0;
        for (int i = 0; i < 12; ++i) {
            if (int k = p.Start(); k >= 0) {
                ++shown[k];
                ++starts_shown;
            }
        }
        if (!c.expect_any) {
            EXPECT_EQ(starts_shown, 0) << c.more_games << " ads " << c.ads;
            continue;
        }
        // One in three of 12 starts is 4 on average, and the bounds allow 2 to 6. Six is also the
        // most that two panels with three shows each can reach.
        EXPECT_GE(starts_shown, 2) << "about one start in three of the first twelve";
        EXPECT_LE(starts_shown, 6);
        // At one in three, 200 more starts would show a panel about 67 times, so both panels are
        // sure to run into their limit.
        for (int n = 0; n < 200; ++n) {
            if (int k = p.Start(); k >= 0) {
                ++shown[k];
            }
        }
        EXPECT_EQ(shown, (std::vector<int>{3, 3})) << "each panel at most three times";
        // The limit rests on this stored count, since the panel object itself is new at each
        // start.
        EXPECT_EQ(p.world->settings().get_int(sc_game_ads::CountKey(0)), 3);
    }
}

TEST(PromotionPanel, ATappedLinkIsNeverShownAgainAndNegativeCountsReadZero) {
    Promotion p(true, 3);
    p.world->settings().set_int(sc_game_ads::kMoreGamesKey, 3);
    // If −5 were taken as it stands, panel 1 could be shown eight times before its count reached
    // 3.
    p.world->settings().set_int(sc_game_ads::CountKey(1), -5);
    gui_button_link& link = p.world->create_object("Link").add_component<gui_button_link>();
    link.set_enabled(false);  // its own touch test stays out of the way
    link.down_pressed = true;
    // The start finds the link of panel 0 pressed and sets that panel's count to the maximum, as
    // if all its shows were used up.
    p.Start(&link);
    EXPECT_EQ(p.world->settings().get_int(sc_game_ads::CountKey(0)), sc_game_ads::kMaxShows);
    // The press is cleared, so from here on only the stored count can keep panel 0 away.
    link.down_pressed = false;
    int shown1 = 0;
    // Enough starts for panel 1 to use up its shows, and for panel 0 to turn up if it still could.
    for (int n = 0; n < 200; ++n) {
        const int k = p.Start(&link);
        EXPECT_NE(k, 0) << "a tapped link never comes back";
        shown1 += k == 1 ? 1 : 0;
    }
    EXPECT_EQ(shown1, 3) << "a negative count reads 0: three more shows";
}

}  // namespace
