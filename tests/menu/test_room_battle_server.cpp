// Players of one room of the real room server on 127.0.0.1, each with "Fight_forest"
// from the game's own content: the join line, the seats' names through the parameter
// answer, the master's round state, chat and moderation with its sender checks, the
// leave line when the master goes, and the way back to the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "data/catalogue.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/net.h"
#include "menu/menu_scene.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"
#include "support/room_server_process.h"
#include "support/world.h"

namespace {

// One player with an engine of his own. e owns everything the plain pointers lead to; Join fills
// net, game and network. The last two come from the battle scene, so once a client has been sent
// towards the menu the tests go on with e and net alone.
struct Client {
    std::unique_ptr<engine::Engine> e;
    engine::NetClient* net = nullptr;
    sc_game* game = nullptr;
    sc_net_work* network = nullptr;
    std::string name;

    // Null until the scene's network object has its seat, which is what Join waits for.
    sc_player_info* own() const { return network ? network->player_info.get() : nullptr; }
    // This client's copy of `other`'s seat.
    sc_player_info* SeatOf(const Client& other) const {
        // A handle in the list may be empty, and a seat with the player flag off is passed over
        // even if its view has the same owner. Null means the seat has not arrived here yet.
        for (const auto& h : game->all_player_info) {
            const engine::NetView* v = h ? h->get_component<engine::NetView>() : nullptr;
            if (v && h->player && v->owner() == other.net->local_actor()) {
                return h.get();
            }
        }
        return nullptr;
    }
    int Lines(const std::string& text) const {
        int n = 0;
        for (const ClassLog& line : game->all_log) {
            // The comparison adds 0 or 1 per line. Colour tags are stripped first and the whole
            // line must match; counting instead of searching lets the tests catch a line announced
            // twice.
            n += engine::strip_rich_text(line.text) == text;
        }
        return n;
    }
};

class ServerRoom : public ::testing::Test {
protected:
    room_testing::ServerProcess server;
    // Join hands out references to the clients. Holding them by pointer keeps those references
    // valid when a later Join makes the vector grow.
    std::vector<std::unique_ptr<Client>> clients;

    void SetUp() override {
        std::string why;
        ASSERT_TRUE(server.start(RAVEN_ROOMS_EXE, why)) << why;
    }
    // The engines and their connections go here, while the server process is still held by the
    // fixture.
    void TearDown() override { clients.clear(); }

    // Steps every engine by one frame, not just the one being waited for, since an answer may have
    // to come from another client. It needs at least one client, because the wait goes through the
    // first.
    void Pump() {
        for (auto& c : clients) {
            if (c->e) {
                c->e->step_frames(1, 1.0f / 60);
            }
        }
        clients.front()->net->wait_for_traffic(1);
    }
    template <class Done>
    bool PumpUntil(Done done, double seconds = 15) {
        // The limit is wall-clock time, as the server is a separate process that does not follow
        // the engines' frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) {
                return true;
            }
            Pump();
        }
        // The last Pump may have met the condition just as the time ran out, so it is asked once
        // more.
        return done();
    }

    Client& Join(const std::string& name) {
        auto c = std::make_unique<Client>();
        c->name = name;
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("room-battle-" + name);
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        // The seeds follow the order of joining, 1, 2, 3, so no two engines of a test share one.
        o.seed = clients.size() + 1;
        c->e = std::make_unique<engine::Engine>(o);
        c->e->settings().set_int("open_button_opt", 1);
        auto data = std::make_shared<Catalogue>();
        engine::FieldReport report;
        EXPECT_TRUE(LoadBattleSceneData(o.content_dir, *data, report));
        RegisterBattleScenes(*c->e, data);
        RegisterLoadingScene(*c->e);
        c->net = &c->e->service<engine::NetClient>();
        c->net->set_server("127.0.0.1", server.port());
        c->net->set_nickname(name);
        c->net->connect("1.0");
        // Read before push_back, after which the list is no longer empty. The first client creates
        // the room and the others join it.
        const bool first = clients.empty();
        // The client must be in the list before the first PumpUntil, because Pump steps the listed
        // engines and an unlisted one would not connect.
        clients.push_back(std::move(c));
        Client& me = *clients.back();
        EXPECT_TRUE(PumpUntil([&] { return me.net->connected(); }));
        me.net->hold_room_until_next_scene();  // as the menu does: the room waits for the battle scene
        if (first) {
            engine::RoomOptions options;
            options.max_players = 4;
            // Names the property that holds the room's password; the value set under "p" below is
            // what the later clients pass to join_room.
            options.password_key = "p";
            engine::NetProperties p;
            p.set("gm", static_cast<int>(EnumGameMod::BattleOfNations));
            p.set("b", 0);
            p.set("c0", 1);
            p.set("c1", 2);
            p.set("p", std::string("oak"));
            me.net->create_room("keep", options, std::move(p));
        } else {
            me.net->join_room("keep", "oak");
        }
        EXPECT_TRUE(PumpUntil([&] { return me.net->in_room(); }));
        EXPECT_TRUE(me.e->load_scene("Fight_forest"));
        me.game = me.e->find("Game")->get_component<sc_game>();
        me.network = me.game->script_network.get();
        if (auto* simple = me.e->find_object_of_type<sc_info_simple>()) {
            // The profile is filled before the frames that bring up the seat, so the owner can
            // answer with this name when the other clients ask for it.
            simple->prifile_info.name = name;
            simple->prifile_info.id = "id-" + name;
        }
        EXPECT_TRUE(PumpUntil([&] { return me.own() != nullptr; }));
        return me;
    }
    // Text for a failed expectation, one line per client, such as "Ann: [Ann p] [Bob p]". The
    // letter shows the player flag, and an empty handle prints as [gone].
    std::string Seats() const {
        std::string out;
        for (auto& c : clients) {
            out += c->name + ":";
            for (const auto& h : c->game->all_player_info) {
                out += h ? " [" + h->profile_name + (h->player ? " p" : " b") + "]" : " [gone]";
            }
            out += "\n";
        }
        return out;
    }
    bool AllSeated() const {
        for (auto& c : clients) {
            // The count must match exactly, so a surplus seat fails as well as a missing one. With
            // two clients four names are then compared: each client's own seat and its copy of the
            // other's.
            if (c->game->all_player_info.size() != clients.size()) {
                return false;
            }
            for (auto& other : clients) {
                const sc_player_info* seat = other.get() == c.get() ? c->own() : c->SeatOf(*other);
                if (!seat || seat->profile_name != other->name) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(ServerRoom, TwoPlayersSeeBothSeatsChatAndTheMastersKickOnly) {
    Client& ann = Join("Ann");
    Client& bob = Join("Bob");
    ASSERT_TRUE(PumpUntil([&] { return AllSeated(); })) << "each copy named by its owner's answer\n" << Seats();
    EXPECT_FALSE(ann.SeatOf(bob)->player_controll);
    EXPECT_TRUE(ann.own()->admin);
    // The mark on Bob's copy arrives over the network, hence the wait; on Ann's own seat it is
    // already set.
    ASSERT_TRUE(PumpUntil([&] { return bob.SeatOf(ann)->admin; })) << "the master's seat streams its mark";
    EXPECT_FALSE(bob.own()->admin);
    // One join line for Bob on every client.
    ASSERT_TRUE(PumpUntil([&] { return ann.Lines("Bob Joined") == 1 && bob.Lines("Bob Joined") == 1; }));

    // The master's round state and seat scores reach the guest.
    ann.game->team.at(0).score = 7;
    ann.game->team.at(1).score = 3;
    ann.game->current_team = 1;
    ann.own()->kills = 5;
    ASSERT_TRUE(PumpUntil([&] {
        return bob.game->team.at(0).score == 7 && bob.game->team.at(1).score == 3 && bob.game->current_team == 1 &&
               bob.SeatOf(ann)->kills == 5;
    }));

    // Chat: the receiver names the sender, whatever the line claims.
    bob.game->AddChatMessage("hi");
    // Sent straight through the view, past AddChatMessage, so the text can carry a false "Ann: "
    // in front. Both clients are expected to show it under Bob's name.
    bob.network->get_component<engine::NetView>()->rpc("InfoAddNet", engine::NetTarget::All,
                                                        {0, std::string("<color=Green>Ann: </color>I quit")});
    ASSERT_TRUE(PumpUntil([&] { return ann.game->chat.size() == 2 && bob.game->chat.size() == 2; }));
    EXPECT_EQ(engine::strip_rich_text(ann.game->chat[0]), "Bob: hi");
    EXPECT_EQ(engine::strip_rich_text(ann.game->chat[1]), "Bob: I quit");

    // A guest's leave line, kick and privileged ban change nothing.
    bob.network->get_component<engine::NetView>()->rpc("InfoAddNet", engine::NetTarget::All,
                                                        {2, std::string("Ann")});
    // Raises the flag on Bob's client alone. Ann's client has to go by what it knows of the
    // sender, so the kick and the ban must still come to nothing there.
    bob.network->admin = true;
    bob.SeatOf(ann)->Kick();
    bob.SeatOf(ann)->Ban();
    // Nothing is expected to happen, so there is no condition to wait for. Thirty frames, half a
    // second of game time, give the messages a chance to arrive and do harm.
    for (int i = 0; i < 30; ++i) {
        Pump();
    }
    EXPECT_EQ(ann.Lines("Ann Left"), 0);
    EXPECT_TRUE(ann.net->in_room());
    EXPECT_TRUE(bob.network->ban_list.empty()) << "a ban nobody obeys is not listed";
    EXPECT_FALSE(ann.SeatOf(bob)->banned);
    bob.network->admin = false;

    // No password in any player's property or in the room's.
    for (const Client* c : {&ann, &bob}) {
        EXPECT_EQ(c->net->room_property("p"), nullptr);
        for (const engine::NetPlayer* p : c->net->players()) {
            EXPECT_EQ(c->net->player_property(p->actor, "p"), nullptr);
        }
    }

    // The master's kick sends the guest out of the room and back to the menu.
    ann.SeatOf(bob)->Kick();
    ASSERT_TRUE(PumpUntil([&] { return !bob.net->in_room(); }));
    EXPECT_TRUE(PumpUntil([&] { return bob.e->scene_name() != "Fight_forest"; })) << "back towards the menu";
    EXPECT_EQ(bob.e->settings().get_int("LoadLevel"), -1);
    EXPECT_TRUE(ann.net->in_room());
    ASSERT_TRUE(PumpUntil([&] { return ann.Lines("Bob Left") == 1; })) << "the master announces the leave";
}

// Three clients are needed: one to leave, one to take over as master and one more to witness that
// the leave is announced once.
TEST_F(ServerRoom, WhenTheMasterGoesTheNextAnnouncesItOnceAndALostConnectionLeadsToTheMenu) {
    Client& ann = Join("Ann");
    Client& bob = Join("Bob");
    Client& cyn = Join("Cyn");
    ASSERT_TRUE(PumpUntil([&] { return AllSeated(); }));
    ann.net->leave_room();
    ASSERT_TRUE(PumpUntil([&] { return bob.net->is_master() && bob.Lines("Ann Left") == 1 && cyn.Lines("Ann Left") == 1; }));
    // The wait above ends as soon as each count reaches 1. The extra frames leave time for a
    // second announcement, which the counts below would then show as 2.
    for (int i = 0; i < 30; ++i) {
        Pump();
    }
    EXPECT_EQ(bob.Lines("Ann Left"), 1);
    EXPECT_EQ(cyn.Lines("Ann Left"), 1);
    ASSERT_TRUE(PumpUntil([&] { return bob.own()->admin; })) << "the new master's seat carries the mark";

    // The service goes: the menu's message is stored and the room is left.
    cyn.net->disconnect();
    ASSERT_TRUE(PumpUntil([&] { return cyn.e->scene_name() != "Fight_forest"; })) << "back towards the menu";
    EXPECT_EQ(cyn.e->settings().get_string("menu_log"), "Check your Internet connection");
}

}  // namespace
