// The online lobby in a real window under a virtual X server, in Russian: the green
// status line of a connected client, the column headers and a listed room with a
// password in the browser: its row, its name, the Join caption and the lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/net.h"
#include "engine/platform_services.h"
#include "menu/menu_scene.h"
#include "menu/room_properties.h"
#include "menu/sc_main_menu.h"
#include "menu/sc_menu_online.h"
#include "room_server.h"
#include "save/sc_info_simple.h"
#include "support/world.h"
#include "widgets/gui_box.h"
#include "widgets/gui_label.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_LOBBY_CHILD";
constexpr const char* kCaptureDir = "RAVEN_LOBBY_CAPTURES";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRussian = 1;

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

void Capture(const std::filesystem::path& png, const std::filesystem::path& password_png) {
    engine::LoopbackHub hub;
    rooms::RoomServer server(hub);
    // The other player first: the menu's engine, made last, stays the current one.
    testing_support::World other;
    engine::NetClient& host = other->service<engine::NetClient>();
    host.use_loopback(hub);
    host.set_nickname("Brand");
    host.connect("1.0");

    sc_language::ForgetBuiltTables();
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("lobby-render");
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    engine::Engine game(o);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    game.settings().set_int("language", kRussian);
    game.service<engine::Platform>().set_network_reachability(engine::NetworkReachability::ViaLocalArea);
    game.service<engine::NetClient>().use_loopback(hub);
    RegisterMenuScene(game);
    ASSERT_TRUE(game.load_scene("MenuNew"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    desktop->swap();
    auto* menu = game.find_object_of_type<sc_main_menu>();
    ASSERT_NE(menu, nullptr);
    menu->script_info_simple->prifile_info.name = "Alda";
    menu->ActivateWindow(sc_main_menu::EnumMenuWindow::online, 1, true);

    double now = 0;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            other.step();
            now += 1.0 / 60;
            server.pump(now);
            if (!xvfb::draw_frames(*desktop, game, 1)) {
                return false;
            }
            if (i + 1 < n) {
                desktop->swap();
            }
        }
        return true;
    };
    ASSERT_TRUE(frames(90));
    ASSERT_TRUE(host.connected());
    room_properties::Created c;
    c.map = 2;
    c.game_mod = 1;
    c.bots = 12;
    c.password = "oak";
    engine::RoomOptions options;
    options.max_players = 16;
    options.listed = room_properties::ListedKeys();
    options.password_key = room_properties::kPassword;
    ASSERT_TRUE(host.create_room("Ravenhold", options, room_properties::Make(c)));
    ASSERT_TRUE(frames(30));
    ASSERT_EQ(game.service<engine::NetClient>().room_list().size(), 1u);
    ASSERT_TRUE(desktop->capture_png(png));
    auto* header = game.find_any("MainMenu/Canvas/Online/Header0")->get_component<gui_box>();
    EXPECT_EQ(header->text, "Название игры");
    auto* status = game.find_any("MainMenu/Canvas/Online/Status")->get_component<gui_label>();
    EXPECT_EQ(status->text, "Connected 1");
    desktop->swap();

    // The locked row's Join: the password window over the browser, which is off meanwhile.
    menu->password_room = game.service<engine::NetClient>().room_list()[0];
    game.find_any("MainMenu/Canvas/Online")->get_component<sc_menu_online>()->OpenPassword(true);
    ASSERT_TRUE(frames(3));
    ASSERT_TRUE(desktop->capture_png(password_png));
    desktop->swap();
}

template <class Ink>
int Count(const engine::desktop::Pixels& p, int x0, int y0, int x1, int y1, Ink ink) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += ink(At(p, x, y)) ? 1 : 0;
        }
    }
    return n;
}

TEST(LobbyRender, TheLobbyWithALockedRoomInRussian) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Capture(std::filesystem::path(dir) / "lobby.png", std::filesystem::path(dir) / "password.png");
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-lobby");
    const xvfb::Outcome child =
        xvfb::rerun_under_xvfb("LobbyRender.TheLobbyWithALockedRoomInRussian", dir,
                               {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()});
    ASSERT_EQ(child.status, 0) << child.output;
    const auto lobby = engine::desktop::read_picture(dir / "lobby.png");
    ASSERT_TRUE(lobby) << child.output;
    const engine::desktop::Pixels& p = *lobby;
    // The status line in green: connected.
    EXPECT_GT(Count(p, 440, 68, 590, 90, [](Rgb c) { return c.g > 150 && c.r < 130 && c.b < 130; }), 40);
    // The Russian headers in cream above the columns, "Название игры" over the names.
    const auto header = xvfb::ink_columns(p, 150, 234, 370, 252, [](Rgb c) { return c.r > 200 && c.g > 185; });
    EXPECT_GT(header.second - header.first, 70) << header.first << ".." << header.second;
    // The room's row: its name in white, the players in green, and the lock in gold at the Join column.
    EXPECT_GT(Count(p, 150, 270, 300, 310, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 30);
    EXPECT_GT(Count(p, 710, 270, 770, 310, [](Rgb c) { return c.g > 200 && c.r < 230 && c.b < 210 && c.g > c.b; }),
              10);
    EXPECT_GT(Count(p, 815, 262, 905, 315, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; }), 150);
    // Nothing listed below the one row.
    EXPECT_EQ(Count(p, 150, 330, 900, 560, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0);
    // The password window: its two captioned buttons in cream, and no room row drawn behind it.
    const auto password = engine::desktop::read_picture(dir / "password.png");
    ASSERT_TRUE(password) << child.output;
    const auto cream = [](Rgb c) { return c.r > 200 && c.g > 185 && c.b > 140; };
    EXPECT_GT(Count(*password, 360, 435, 480, 470, cream), 30) << "the Back caption";
    EXPECT_GT(Count(*password, 545, 435, 665, 470, cream), 30) << "the Join caption";
    EXPECT_EQ(Count(*password, 150, 270, 300, 310, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0)
        << "the browser is off while the password is asked";
    if (::testing::Test::HasFailure()) {
        std::cerr << child.output;
    }
    if (const char* keep = std::getenv("RAVEN_KEEP_LOBBY_CAPTURE")) {
        std::filesystem::copy_file(dir / "lobby.png", keep, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(dir / "password.png", std::string(keep) + ".password.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
