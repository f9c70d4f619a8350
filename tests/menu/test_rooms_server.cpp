// Two players' main menus against the real room server on 127.0.0.1: one creates a
// room with a password through the create-game path, the other finds it locked in
// the browser, is refused with a wrong password and let in with the right one; both
// end in the map's scene in one room. A full room and a taken name give their texts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "engine/log.h"
#include "menu/gui_servers_list.h"
#include "menu/lobby_world.h"
#include "menu/sc_menu_online.h"
#include "support/room_server_process.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_mobile_label.h"

namespace {

using W = sc_main_menu::EnumMenuWindow;
using lobby_testing::Player;
using lobby_testing::Server;

struct RealLobby {
    room_testing::ServerProcess process;
    std::vector<std::unique_ptr<Player>> players;

    ~RealLobby() {
        while (!players.empty()) {
            players.pop_back();
        }
    }
    /// The server started and two players in the lobby, connected.
    std::pair<Player*, Player*> StartTwo() {
        std::string why;
        EXPECT_TRUE(process.start(RAVEN_ROOMS_EXE, why)) << why;
        Player& a = Add("Alda");
        Player& b = Add("Brand");
        a.OpenLobby();
        b.OpenLobby();
        EXPECT_TRUE(PumpUntil([&] { return a.net().connected() && b.net().connected(); }));
        return {&a, &b};
    }
    Player& Add(const std::string& name) {
        players.push_back(std::make_unique<Player>(Server{nullptr, process.port()}, name));
        return *players.back();
    }
    /// Frames of 1/120 s game time for everybody, with a short wait for the network.
    template <class Done>
    bool PumpUntil(Done done, double seconds = 15) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) {
                return true;
            }
            for (auto& p : players) {
                p->m->Step();
            }
            players.front()->net().wait_for_traffic(2);
        }
        return done();
    }
};

TEST(RoomsThroughTheServer, APasswordRoomIsJoinedWithTheRightPasswordOnly) {
    RealLobby lobby;
    auto [pa, pb] = lobby.StartTwo();
    ASSERT_FALSE(::testing::Test::HasFailure());
    Player& a = *pa;
    Player& b = *pb;

    a.menu().room_name = "Keep";
    a.menu().password = "oak";
    a.Do([&] { a.menu().StartGame(); });
    EXPECT_EQ(a.menu().window_num, W::loading);
    ASSERT_TRUE(lobby.PumpUntil([&] { return b.net().room_list().size() == 1; }));
    const engine::wire::RoomListing row = b.net().room_list()[0];
    EXPECT_TRUE(row.has_password);
    EXPECT_EQ(row.properties.find("p"), nullptr);
    auto* list = b.m->Get<gui_servers_list>("Online/Servers");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Row(0, row).lock);

    // A taken name: this client's list already holds "Keep".
    b.menu().room_name = "Keep";
    b.Do([&] { b.menu().StartGame(); });
    EXPECT_EQ(b.menu().log, "The name of the game must be different");
    EXPECT_EQ(b.menu().window_num, W::online);

    auto* online = b.m->Get<sc_menu_online>("Online");
    auto* field = b.m->Get<gui_mobile_label>("Online/PasswordWindow/Password");
    const auto join = [&](const std::string& typed) {
        b.menu().password_room = b.net().room_list()[0];
        b.Do([&] { online->OpenPassword(true); });
        field->text = typed;
        b.m->Get<gui_button2>("Online/PasswordWindow/Join")->down_pressed = true;
        b.m->Step();
    };
    join("pine");
    ASSERT_TRUE(lobby.PumpUntil([&] { return b.menu().log == "Invalid password"; }));
    EXPECT_EQ(b.menu().window_num, W::online);
    EXPECT_FALSE(b.net().in_room());
    EXPECT_EQ(b.loaded, "");

    join("oak");
    ASSERT_TRUE(lobby.PumpUntil([&] { return b.loaded == "Fight_forest" && a.loaded == "Fight_forest"; }));
    EXPECT_TRUE(a.net().in_room());
    EXPECT_TRUE(b.net().in_room());
    EXPECT_EQ(b.net().room_name(), "Keep");
    ASSERT_TRUE(lobby.PumpUntil([&] { return a.net().players().size() == 2; }));
    for (const engine::NetPlayer* p : a.net().players()) {
        EXPECT_EQ(p->properties.find("p"), nullptr) << p->nickname;
    }
    EXPECT_EQ(a.net().room_property("p"), nullptr);
}

TEST(RoomsThroughTheServer, AFullRoomGivesTheServerIsFull) {
    RealLobby lobby;
    auto [pa, pb] = lobby.StartTwo();
    ASSERT_FALSE(::testing::Test::HasFailure());
    Player& a = *pa;
    Player& b = *pb;
    a.menu().room_name = "Small";
    a.menu().max_players = 1;
    a.Do([&] { a.menu().StartGame(); });
    ASSERT_TRUE(lobby.PumpUntil([&] { return b.net().room_list().size() == 1; }));
    engine::wire::RoomListing row = b.net().room_list()[0];
    EXPECT_EQ(row.max_players, 1);
    b.Do([&] { b.menu().Join(row); });
    EXPECT_EQ(b.menu().log, "The server is full");
    // A row read before the room filled: the server refuses the join.
    row.player_count = 0;
    b.Do([&] { b.menu().Join(row); });
    EXPECT_EQ(b.menu().window_num, W::loading);
    b.menu().log.clear();
    ASSERT_TRUE(lobby.PumpUntil([&] { return b.menu().log == "The server is full"; }));
    EXPECT_EQ(b.menu().window_num, W::online);
    EXPECT_FALSE(b.net().in_room());
}

}  // namespace
