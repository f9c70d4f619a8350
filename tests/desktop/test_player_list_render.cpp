// The battle's player list and chat windows on "Fight_forest" in a real window under
// a virtual X server, in German: the sides' blocks in their colours with the seats'
// names and the spectators last, then the chat window with two lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/windows/gui_player_list.h"
#include "battle/windows/win_chat.h"
#include "battle/windows/win_list.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_text_lists.h"

namespace {

// The test runs as two processes. The parent starts its own test again under the virtual X server
// with both variables set; that child calls Draw, which opens the player list and then the chat,
// and leaves two pictures and list.txt in the capture folder. The parent then compares the text by
// line number and measures colours in boxes of the pictures, so the order of writes in Draw and
// the window size bind both halves.
constexpr const char* kChildMark = "RAVEN_XVFB_PLAYER_LIST_CHILD";
constexpr const char* kCaptureDir = "RAVEN_PLAYER_LIST_CAPTURES";
// The pixel boxes in the test are absolute numbers for this size; another width or height means
// measuring them again.
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
using xvfb::Rgb;

void Draw(const std::filesystem::path& dir) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("player-list-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 7;
    auto game = std::make_unique<engine::Engine>(options);
    game->settings().set_int("language", kGerman);
    game->settings().set_int("game_mod", static_cast<int>(EnumGameMod::BattleOfNations));
    game->settings().set_int("max_bots", 3);
    game->settings().set_int("team_0", 1);
    game->settings().set_int("team_1", 2);
    game->settings().set_int("open_button_opt", 1);
    std::string why;
    auto desktop = xvfb::open_picture_window(*game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(options.content_dir, *data, report));
    RegisterBattleScenes(*game, data);
    ASSERT_TRUE(game->load_scene("Fight_forest"));
    // The battle's start closes every window once its round begins.
    ASSERT_TRUE(xvfb::draw_frames(*desktop, *game, 30));
    desktop->swap();
    windows* w = game->find("Windows")->get_component<windows>();
    sc_game* g = game->find("Game")->get_component<sc_game>();
    ASSERT_TRUE(w && g && g->player_info);
    // The tag makes the name look like markup. list.txt records no player names, so only the
    // pictures show how it was drawn.
    g->player_info->profile_name = "Aldric <b>";
    g->player_info->kills = 4;
    // A watching player: the unit choice does not call him onto the field.
    g->Spectator();
    // A watcher joins the spectators.
    sc_net_work* network = g->script_network.get();
    ASSERT_NE(network, nullptr);
    sc_player_info* watcher = network->AddPlayerInfo("Odo", "odo", false);
    ASSERT_NE(watcher, nullptr);
    // Team -1 puts Odo among the spectators; with the local player that makes the 2 in
    // "Zuschauer|2".
    watcher->team = -1;
    w->ActivateWindow(EnumWindow::player_list);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, *game, 4));
    // The capture comes between drawing and swap, since a swapped buffer need not keep its
    // picture.
    ASSERT_TRUE(desktop->capture_png(dir / "list.png"));
    desktop->swap();
    auto* list = w->window[static_cast<std::size_t>(EnumWindow::player_list)].window->get_component<win_list>();
    ASSERT_NE(list, nullptr);
    std::ofstream out(dir / "list.txt");
    out << list->player_list->element.size() << "\n";
    for (const auto& block : list->player_list->element) {
        out << block.team_name << "|" << block.element.size() << "\n";
    }
    out << list->but_back->text << "|" << list->but_spectator->text << "|" << list->but_kick_all->text << "\n";
    out << list->admin_window->active_self() << "\n";


    g->AddChatMessage("Guten Tag");
    // The tag is left open: read as markup it would vanish and colour the word red, while the
    // parent looks for white ink in this row.
    g->AddChatMessage("<color=red>rot");
    w->ActivateWindow(EnumWindow::chat);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, *game, 4));
    ASSERT_TRUE(desktop->capture_png(dir / "chat.png"));
    desktop->swap();
    auto* chat = w->window[static_cast<std::size_t>(EnumWindow::chat)].window->get_component<win_chat>();
    ASSERT_NE(chat, nullptr);
    out << chat->list_chat->element.size() << "|" << chat->but_back->text << "\n";
}

// A file that cannot be opened gives an empty vector, and the newline after the last line adds no
// empty entry.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(PlayerListRender, TheSidesTheSpectatorsAndTheChatInGerman) {
    // Both variables must be set to select the child, which has to return here or it would go on
    // to start a further process.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Draw(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-player-list");
    // The string repeats the suite and test name, so it has to follow any renaming of the test.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "PlayerListRender.TheSidesTheSpectatorsAndTheChatInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto lines = Lines(dir / "list.txt");
    // One count, three blocks, the captions, the admin flag and the chat line make 7. It is an
    // ASSERT because the indexing below relies on it.
    ASSERT_EQ(lines.size(), 7u) << child.output;
    EXPECT_EQ(lines[0], "3");
    EXPECT_EQ(lines[3], "Zuschauer|2") << "the watchers with the spectators, named from the German table";
    EXPECT_EQ(lines[4], "Zurück|Spielen|Rauswerfen Alle") << "a watching player is offered to play";
    EXPECT_EQ(lines[5], "1") << "offline the admin panel shows";
    EXPECT_EQ(lines[6], "2|Zurück");
    const auto list = engine::desktop::read_picture(dir / "list.png");
    const auto chat = engine::desktop::read_picture(dir / "chat.png");
    ASSERT_TRUE(list && chat);
    auto share = [](const engine::desktop::Pixels& p, int x0, int x1, int y0, int y1, auto test) {
        return xvfb::share_of(p, x0, x1, y0, y1, test);
    };
    // Green must lead both other channels by more than 50, so white text fails however bright it
    // is.
    const auto green = [](Rgb c) { return c.g > 120 && c.g > c.r + 50 && c.g > c.b + 50; };
    const auto red = [](Rgb c) { return c.r > 150 && c.r > c.g + 70 && c.r > c.b + 70; };
    // Each side's header and rows in its colour: the green block on top, the red one under it.
    EXPECT_GT(share(*list, 60, 535, 52, 72, green), 0.01) << "the green side's header";
    EXPECT_GT(share(*list, 60, 535, 148, 165, red), 0.01) << "the red side's header";
    // The same band must be nearly free of green, which fails if the sides swap places or the
    // green block runs down into the red one.
    EXPECT_LT(share(*list, 60, 535, 148, 165, green), 0.001);
    // The spectators' names and numbers in white, and nothing drawn below the last block.
    EXPECT_GT(share(*list, 60, 535, 238, 292, xvfb::light_ink), 0.002) << "the spectators' rows";
    EXPECT_LT(share(*list, 60, 535, 310, 440, xvfb::light_ink), 0.0005) << "the list ends with its last block";
    // Chat: the sender's name in green, then the escaped text in white.
    EXPECT_GT(share(*chat, 110, 170, 64, 80, green), 0.003) << "the sender's green name";
    // This band lies 28 pixels below the first message's, on the second message's row.
    EXPECT_GT(share(*chat, 170, 260, 92, 108, xvfb::light_ink), 0.02) << "the escaped line as text";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept at " << dir << "\n" << child.output;
    }
}

}  // namespace
