// The dialogue window of the campaign map "GlobalMap_2" in a real window under a
// virtual X server, in German: meeting a lord opens the panel with its gold frame
// and the lord's greeting from the German dialogue lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "dialogue/sc_dialog.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_DIALOG_CHILD";
constexpr const char* kCaptureDir = "RAVEN_DIALOG_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kGerman = 8;
constexpr int kLineHelp = 45;  // "What can I do for you? "

void DrawDialog(const std::filesystem::path& dir) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("dialog-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 5;
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    game.settings().set_int("language", kGerman);
    RegisterGlobalMapScene(game);
    ASSERT_TRUE(game.load_scene("GlobalMap_2"));
    game.step_frames(1, 1.0f / 60);
    ASSERT_TRUE(testing_support::StartNewCampaign(game));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 5));
    sc_info* info = game.find("Info")->get_component<sc_info>();
    auto* windows = game.find_object_of_type<global_windows>();
    ASSERT_TRUE(info && windows);
    sc_global_unit* lord = nullptr;
    for (std::size_t i = 1; i < info->global_unit.size() && !lord; ++i) {
        if (info->global_unit[i].type == 0) {
            lord = info->global_unit[i].script_unit.get();
        }
    }
    ASSERT_NE(lord, nullptr) << "an army on the map";
    windows->OpenDialog(EnumDialog::Лорд, *lord, false);
    sc_dialog* panel = windows->script_dialog.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->open);
    sc_language* lang = panel->language.get();
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->language, kGerman);
    const std::string line = lang->GetText(lang->gwn_dialog, kLineHelp);
    EXPECT_NE(panel->answer.find(line), std::string::npos) << panel->answer;
    EXPECT_EQ(panel->button_dialog.size(), 2u) << "ask about him, leave";
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    ASSERT_TRUE(desktop->capture_png(dir / "dialog.png"));
    std::ofstream(dir / "answer.txt") << panel->answer;
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

bool Gold(Rgb c) {
    return std::abs(c.r - 194) < 30 && std::abs(c.g - 153) < 30 && std::abs(c.b - 77) < 30;
}
bool Ink(Rgb c) {
    return c.r > 200 && c.g > 185 && c.b > 140;
}

TEST(DialogRender, MeetingALordShowsThePanelWithAGermanLine) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawDialog(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-dialog");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "DialogRender.MeetingALordShowsThePanelWithAGermanLine", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 100);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "dialog.png");
    ASSERT_TRUE(picture) << child.output;
    ASSERT_EQ(picture->width, kWidth);

    // The panel: 8 % in from the sides, 6 % from top and bottom, a 6-pixel gold border.
    const int left = kWidth * 8 / 100, right = kWidth - left, top = kHeight * 6 / 100, bottom = kHeight - top;
    for (const auto& [x, y] : {std::pair{left + 3, kHeight / 2}, std::pair{right - 3, kHeight / 2},
                               std::pair{kWidth / 2, top + 3}, std::pair{kWidth / 2, bottom - 3}}) {
        EXPECT_TRUE(Gold(At(*picture, x, y))) << "frame at " << x << ", " << y;
    }
    // The answer's light text in its box right of the portrait.
    int ink = 0;
    for (int y = kHeight * 26 / 100; y < kHeight * 48 / 100; ++y) {
        for (int x = left + 160; x < right - 20; ++x) {
            ink += Ink(At(*picture, x, y));
        }
    }
    EXPECT_GT(ink, 100) << "the greeting drawn";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
