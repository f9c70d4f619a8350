// The dialogue window of the campaign map "GlobalMap_2" in a real window under a
// virtual X server, in German: meeting a lord opens the panel with its gold frame,
// the lord's greeting from the German dialogue lines and the German answer buttons.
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

// The test runs twice: the parent restarts it under a virtual X server with both environment
// variables set, and the child goes through DrawDialog. The child checks the dialogue's strings
// itself, where the live panel and language tables are at hand, and saves a picture. The parent
// requires a zero exit status, which carries the child's checks over, and then measures colours in
// that picture at places worked out from the window size.
constexpr const char* kChildMark = "RAVEN_XVFB_DIALOG_CHILD";
constexpr const char* kCaptureDir = "RAVEN_DIALOG_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kGerman = 8;
constexpr int kLineHelp = 45;   // "What can I do for you? "
constexpr int kLineAbout = 0;   // "Tell us about yourself"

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
    // Entry 0 supplies the clan that the others are compared with, so the search starts at 1.
    const int clan = info->global_unit[0].clan;
    for (std::size_t i = 1; i < info->global_unit.size() && !lord; ++i) {
        const ClassGlobalMapUnit& r = info->global_unit[i];
        // Takes the first entry of type 0 from another clan that is not at war with this one. If
        // its script_unit is null, lord stays null and the search goes on.
        if (r.type == 0 && r.clan != clan && !info->GetClanWar(r.clan, clan)) {
            lord = r.script_unit.get();
        }
    }
    ASSERT_NE(lord, nullptr) << "a lord at peace on the map";
    // Nobody rides on the map in this test, so the flag is set by hand before the dialogue opens.
    windows->player_hit_unit = true;  // the player rode up to him
    windows->OpenDialog(EnumDialog::Лорд, *lord, false);
    sc_dialog* panel = windows->script_dialog.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->open);
    sc_language* lang = panel->language.get();
    ASSERT_NE(lang, nullptr);
    // The expected strings below come from this same object, so they would match in any language;
    // this check is what ties them to German.
    EXPECT_EQ(lang->language, kGerman);
    const std::string line = lang->GetText(lang->gwn_dialog, kLineHelp);
    // A search, not an equality, so the greeting may have other text around it.
    EXPECT_NE(panel->answer.find(line), std::string::npos) << panel->answer;
    // Guards the indexing below; an ASSERT stops here if the buttons were not made.
    ASSERT_GE(panel->button_dialog.size(), 2u);
    // The label ends in a space that the table's text lacks, hence the one appended.
    EXPECT_EQ(panel->button_dialog[0]->label, lang->GetText(lang->gwn_dialog, kLineAbout) + " ")
        << "the first answer, in German";
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    ASSERT_TRUE(desktop->capture_png(dir / "dialog.png"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child exits.
    std::ofstream(dir / "answer.txt") << panel->answer;
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

// Each channel may differ by up to 29 from (194, 153, 77), so green ends at 182. Ink needs green
// above 185, so no pixel counts as both.
bool Gold(Rgb c) {
    return std::abs(c.r - 194) < 30 && std::abs(c.g - 153) < 30 && std::abs(c.b - 77) < 30;
}
bool Ink(Rgb c) {
    return c.r > 200 && c.g > 185 && c.b > 140;
}

TEST(DialogRender, MeetingALordShowsThePanelWithAGermanLineAndAnswers) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawDialog(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-dialog");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "DialogRender.MeetingALordShowsThePanelWithAGermanLineAndAnswers", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 100);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "dialog.png");
    ASSERT_TRUE(picture) << child.output;
    ASSERT_EQ(picture->width, kWidth);

    // The panel: 8 % in from the sides, 6 % from top and bottom, a 6-pixel gold border.
    const int left = kWidth * 8 / 100, right = kWidth - left, top = kHeight * 6 / 100, bottom = kHeight - top;
    // Three pixels in is the middle of the six-pixel border, which leaves room for blended edges.
    // The left point, for example, is (67, 300).
    for (const auto& [x, y] : {std::pair{left + 3, kHeight / 2}, std::pair{right - 3, kHeight / 2},
                               std::pair{kWidth / 2, top + 3}, std::pair{kWidth / 2, bottom - 3}}) {
        EXPECT_TRUE(Gold(At(*picture, x, y))) << "frame at " << x << ", " << y;
    }
    // The answer's light text in its box right of the portrait.
    int ink = 0;
    // Rows 156 to 287 and columns 224 to 715, clear of both the border and the portrait.
    for (int y = kHeight * 26 / 100; y < kHeight * 48 / 100; ++y) {
        for (int x = left + 160; x < right - 20; ++x) {
            // The bool adds 0 or 1, so ink is a count of pixels.
            ink += Ink(At(*picture, x, y));
        }
    }
    EXPECT_GT(ink, 100) << "the greeting drawn";
    // The first answer button below it: a brown bar with the German caption in light text.
    const int button_top = kHeight * 51 / 100, button_bottom = kHeight * 57 / 100;
    int bar = 0, caption = 0;
    for (int y = button_top; y < button_bottom; ++y) {
        for (int x = left + 20; x < right - 20; ++x) {
            const Rgb c = At(*picture, x, y);
            bar += std::abs(c.r - 112) < 25 && std::abs(c.g - 76) < 25 && std::abs(c.b - 45) < 25;
            // Caption pixels are counted in the left half only, while the bar is measured over its
            // full width.
            caption += x < kWidth / 2 && Ink(c);
        }
    }
    // Half the rectangle must be brown, leaving room for the caption: 632 * 36 / 2 is 11376
    // pixels.
    EXPECT_GT(bar, (right - left - 40) * (button_bottom - button_top) / 2) << "the answer button";
    EXPECT_GT(caption, 50) << "its caption drawn";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
