// The campaign map "GlobalMap_2" in Spanish under a virtual X server: the panel's
// shop button opens the reward window, its reward page lists a pending pack with
// its "Receive" button, receiving it fills the things; then the rate prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ads/sc_menu_armour_prewiew.h"
#include "ads/uiwn_purchases.h"
#include "ads/uiwn_rate_app.h"
#include "campaign/sc_global_input.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "save/sc_info_simple.h"
#include "support/world.h"

namespace {

// The test runs as two processes: the parent starts itself again under the virtual X server with
// both variables set, and that child plays DrawRewards. The child checks the state of the windows
// and the save directly and captures four pictures, one for each window it visits. The parent,
// once the child has ended with status 0, only looks at those pictures, in boxes given mostly as
// percentages of the window size.
constexpr const char* kChildMark = "RAVEN_XVFB_REWARDS_CHILD";
constexpr const char* kCaptureDir = "RAVEN_REWARDS_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kSpanish = 5;

// The lower floor for blue lets cream such as (230, 220, 180) count as well as white.
bool Ink(xvfb::Rgb c) {
    return c.r > 200 && c.g > 190 && c.b > 150;
}

void DrawRewards(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("rewards-render-data", 9, kSpanish, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    auto* desktop = map.desktop.get();
    // A failed ASSERT in this lambda leaves only the lambda: the failure is recorded, but
    // DrawRewards carries on with its next step.
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    global_windows* w = map.windows();
    sc_info_simple* simple = w->script_info_simple.get();
    ASSERT_NE(simple, nullptr);
    const ClassPurchashing* pack = simple->GetP("vh2_helmet_pack");
    ASSERT_NE(pack, nullptr);
    // Replacing the whole list leaves exactly one pending entry, which the single row expected
    // below depends on.
    simple->cp = {*pack};
    auto* input = map.game->find("Input")->get_component<sc_global_input>();
    ASSERT_NE(input, nullptr);
    input->OpenShopMain();
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_purchases));
    auto* rewards = w->window[Gwn(EnumGWN::menu_purchases)].window->get_component<uiwn_purchases>();
    ASSERT_NE(rewards, nullptr);
    // The window opens on page 0, so the reward page has to be chosen before its rows are read.
    EXPECT_EQ(rewards->select_window, 0);
    rewards->OpenWindow(uiwn_purchases::kRewardPage);
    frames(3);
    ASSERT_EQ(rewards->my_purchases.size(), 1u);
    ui_purchase_element* row = rewards->my_purchases[0].get();
    EXPECT_EQ(row->text_button->text, "Recibir");
    EXPECT_TRUE(row->button->active_self());
    ASSERT_TRUE(desktop->capture_png(dir / "rewards.png"));
    desktop->swap();
    // Counted before the claim, so the check afterwards does not depend on what a new campaign
    // starts with.
    const std::size_t things = w->script_info->GetInventory(0).size();
    // Receiving takes two steps, the row's button and then UsePurchase; the pending list and the
    // things are compared only after both.
    row->ButtonPressed();
    frames(2);
    rewards->UsePurchase();
    frames(2);
    EXPECT_TRUE(simple->cp.empty());
    EXPECT_EQ(w->script_info->GetInventory(0).size(), things + 1);
    EXPECT_TRUE(rewards->text_no_purchases->enabled());

    // The claiming window lists the same entries; the pack in the things section.
    simple->cp = {*pack, *simple->GetP("vh2_money_free1000")};
    // This window is addressed by kGwnCount itself, not by an EnumGWN name. The two pending
    // entries give the two rows the parent measures.
    w->OpenWindow(kGwnCount);
    frames(4);
    ASSERT_EQ(w->window_num, kGwnCount);
    ASSERT_TRUE(desktop->capture_png(dir / "claim.png"));
    desktop->swap();
    // The preview is started from the purchases window, so that one is brought back first.
    w->OpenWindow(EnumGWN::menu_purchases, true);
    frames(2);

    rewards->ButtonView(0);  // the helmet on the stand-in dummy
    frames(20);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::armor_preview));
    ASSERT_TRUE(desktop->capture_png(dir / "preview.png"));
    desktop->swap();

    w->OpenWindow(EnumGWN::rate_app, true);
    frames(3);
    auto* rate = w->window[Gwn(EnumGWN::rate_app)].window->get_component<uiwn_rate_app>();
    ASSERT_NE(rate, nullptr);
    // The argument is a count, not an index from zero: 3 lights stars 0, 1 and 2 in the parent's
    // loop.
    rate->ButtonStar(3);
    frames(2);
    ASSERT_TRUE(desktop->capture_png(dir / "rate.png"));
}

}  // namespace

TEST(RewardsRender, TheRewardWindowAndTheRatePromptShowInSpanish) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawRewards(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-rewards");
    // The name passed here must match the TEST line, as it picks what the child runs.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "RewardsRender.TheRewardWindowAndTheRatePromptShowInSpanish", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    using xvfb::Rgb;
    const auto shot = engine::desktop::read_picture(dir / "rewards.png");
    ASSERT_TRUE(shot) << child.output;
    // The boxes are worked out from kWidth, so a picture of another width would be measured in the
    // wrong places.
    ASSERT_EQ(shot->width, kWidth);
    // The panel spans x 80 to 720 and y 30 to 450; the box measured next, x 120 to 200 and y 288
    // to 408, lies well inside it.
    const auto dark = [](Rgb c) { return c.r < 80 && std::abs(c.r - c.b) < 30; };
    // The panel (640 × 420 in the middle) covers the map.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 15 / 100, kWidth * 25 / 100, kHeight * 60 / 100, kHeight * 85 / 100,
                             dark),
              0.8)
        << "the reward window's panel";
    // The pending pack's row with its "Recibir" caption on the right.
    const auto receive = xvfb::ink_columns(*shot, kWidth * 60 / 100, kHeight * 26 / 100, kWidth * 80 / 100,
                                           kHeight * 34 / 100, Ink);
    // The width shows that a caption is drawn, not which word; the child has already compared the
    // text with "Recibir".
    EXPECT_GT(receive.second - receive.first, 30) << "the Spanish caption of the row's button";
    // The claiming window: two rows, each with its white "Recibir" under the slot.
    const auto claim = engine::desktop::read_picture(dir / "claim.png");
    ASSERT_TRUE(claim);
    for (int top : {kHeight * 31 / 100, kHeight * 48 / 100}) {
        // The tops come to 148 and 230, and each box is 19 pixels high, so one row's caption
        // cannot stand in for the other's.
        const auto caption = xvfb::ink_columns(*claim, kWidth * 20 / 100, top, kWidth * 40 / 100, top + kHeight * 4 / 100,
                                               xvfb::light_ink);
        EXPECT_GT(caption.second - caption.first, 40) << "a row's button caption at " << top;
    }
    // The preview: the stage's dark backdrop at the right, the grey helmet on the dummy's head.
    const auto preview = engine::desktop::read_picture(dir / "preview.png");
    ASSERT_TRUE(preview);
    EXPECT_GT(xvfb::share_of(*preview, kWidth * 53 / 100, kWidth * 62 / 100, kHeight * 14 / 100, kHeight * 24 / 100,
                             [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 45; }),
              0.8)
        << "the preview stage";
    // The box is only 16 by 10 pixels, so a small shift of the dummy or the camera can move the
    // helmet out of it.
    EXPECT_GT(xvfb::share_of(*preview, kWidth * 71 / 100, kWidth * 73 / 100, kHeight * 31 / 100, kHeight * 33 / 100,
                             [](Rgb c) { return c.r > 85 && c.r < 125 && std::abs(c.r - c.b) < 8; }),
              0.8)
        << "the helmet";
    const auto rate = engine::desktop::read_picture(dir / "rate.png");
    ASSERT_TRUE(rate);
    // The low limit on blue keeps white and cream from counting as gold.
    const auto gold = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 80; };
    for (int k = 0; k < 5; ++k) {  // the stars stand 80 apart about the middle
        // The centres run 240, 320, 400, 480 and 560; boxes 40 wide leave a gap of 40 between
        // neighbours.
        const int x = kWidth / 2 + (k - 2) * 80;
        const double share = xvfb::share_of(*rate, x - 20, x + 20, kHeight * 48 / 100, kHeight * 56 / 100, gold);
        if (k < 3) {
            EXPECT_GT(share, 0.9) << "star " << k << " lit";
        } else {
            EXPECT_LT(share, 0.1) << "star " << k << " unlit";
        }
    }
    // Reached only when no ASSERT above has returned early, so the folder is named here for failed
    // EXPECT checks.
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}
