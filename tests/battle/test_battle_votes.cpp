// Kick and ban votes between loopback clients of one room, through an in-process
// room server: each client holds a bare battle controller with its network view
// and its own seat; the master client counts one yes per room player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/gui.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "room_server.h"
#include "support/world.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Client {
    std::unique_ptr<engine::Engine> e;
    engine::NetClient* net = nullptr;
    sc_game* game = nullptr;
    sc_net_work* network = nullptr;
    sc_player_info* seat = nullptr;
};

class VoteRoom : public ::testing::Test {
protected:
    engine::LoopbackHub hub;
    rooms::RoomServer server{hub};
    std::vector<std::unique_ptr<Client>> clients;
    double now = 0;
    std::string room = "votes";

    void Pump(int frames = 1) {
        for (int f = 0; f < frames; ++f) {
            for (auto& c : clients) {
                c->e->step_frames(1, kFrame);
            }
            now += kFrame;
            server.pump(now);
        }
    }
    template <class F>
    bool PumpUntil(F done, int frames = 240) {
        for (int f = 0; f < frames && !done(); ++f) {
            Pump();
        }
        return done();
    }

    // A client in the room with a controller "Game" (view 1) and its own seat.
    Client& Join(const std::string& nickname) {
        auto c = std::make_unique<Client>();
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("vote_" + nickname);
        o.content_dir = RAVEN_FIXTURES_DIR;
        o.seed = clients.size() + 1;
        c->e = std::make_unique<engine::Engine>(o);
        c->e->register_template("templates/player_info",
                                [](engine::GameObject& g) { g.add_component<sc_player_info>(); });
        c->net = &c->e->service<engine::NetClient>();
        const std::string address = "10.0.0." + std::to_string(clients.size() + 1);
        c->net->set_transport_factory([this, address] { return hub.connect(address); });
        c->net->set_nickname(nickname);
        c->net->connect("1.0");
        const bool first = clients.empty();
        clients.push_back(std::move(c));
        Client& me = *clients.back();
        EXPECT_TRUE(PumpUntil([&] { return me.net->connected(); }));
        if (first) {
            engine::RoomOptions options;
            options.max_players = 10;
            me.net->create_room(room, options, {});
        } else {
            me.net->join_room(room);
        }
        EXPECT_TRUE(PumpUntil([&] { return me.net->in_room(); }));

        engine::Engine& e = *me.e;
        me.network = &e.create_object("Network").add_component<sc_net_work>();
        me.network->prefab_player_info = "templates/player_info";
        engine::GameObject& hud = e.create_object("Hud");
        sc_input& input = hud.add_component<sc_input>();
        input.input_vote = e.create_object("VotePanel", &hud).handle();
        input.input_vote->set_active(false);
        engine::GameObject& holder = e.create_object("Game");
        holder.set_active(false);
        engine::NetView& view = holder.add_component<engine::NetView>();
        view.view_id = 1;
        me.game = &holder.add_component<sc_game>();
        me.game->net_view = engine::handle_of(&view);
        me.game->game_mod = EnumGameMod::Standard;
        me.game->team_info.resize(2);
        me.game->team_controll.resize(2);
        me.game->script_input = engine::handle_of(&input);
        holder.set_active(true);
        // The controller's start seats the local player (the room's nickname names him).
        EXPECT_TRUE(PumpUntil([&] { return static_cast<bool>(me.network->player_info); }));
        me.seat = me.network->player_info.get();
        return me;
    }

    void Room(int players) {
        for (int i = 0; i < players; ++i) {
            Join("p" + std::to_string(i));
        }
        // Every client sees every seat before anyone votes.
        EXPECT_TRUE(PumpUntil([&] {
            for (auto& c : clients) {
                if (c->game->all_player_info.size() != static_cast<std::size_t>(players)) {
                    return false;
                }
            }
            return true;
        })) << Sizes();
    }
    std::string Sizes() const {
        std::string out;
        for (auto& c : clients) {
            out += std::to_string(c->game->all_player_info.size()) + " ";
        }
        return out;
    }

    Client& master() { return *clients.front(); }
    int actor(const Client& c) const { return c.net->local_actor(); }
};

TEST_F(VoteRoom, HalfTheRoomPassesAKickAndFewerThanFourNeverDo) {
    struct Case {
        int players;
        int yes;
        bool passes;
    };
    for (const Case& c : std::vector<Case>{{4, 1, false}, {4, 2, true}, {5, 2, true}, {7, 2, false},
                                           {7, 3, true}, {3, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.players) + " players, " + std::to_string(c.yes) + " yes");
        clients.clear();
        room = "votes" + std::to_string(c.players) + "_" + std::to_string(c.yes);
        Room(c.players);
        Client& target = *clients.back();
        // A guest asks for the vote; every client, the target included, is asked.
        clients[1]->game->Vote(actor(target), "cheat", EnumVoteType::kick);
        ASSERT_TRUE(PumpUntil([&] { return master().game->vote_player.vote; }));
        ASSERT_TRUE(PumpUntil([&] { return target.game->script_input->input_vote->active_self(); }));
        for (int i = 0; i < c.yes; ++i) {
            clients[static_cast<std::size_t>(i)]->game->VotePlus();
        }
        Pump(20);
        EXPECT_EQ(target.net->in_room(), !c.passes);
        EXPECT_EQ(master().game->vote_player.vote, !c.passes);
        if (!c.passes) {
            EXPECT_EQ(master().game->vote_player.vote_count, c.yes);
        }
    }
}

TEST_F(VoteRoom, OneClientCountsOnceHoweverOftenItSaysYes) {
    Room(4);
    Client& target = *clients.back();
    clients[1]->game->Vote(actor(target), "", EnumVoteType::ban);
    ASSERT_TRUE(PumpUntil([&] { return master().game->vote_player.vote; }));
    for (int i = 0; i < 5; ++i) {
        clients[1]->game->VotePlus();
        // A client may also call the counter directly, as a forged message would.
        clients[1]->game->net_view->rpc("VotePlusNet", engine::NetTarget::Master);
    }
    Pump(20);
    EXPECT_EQ(master().game->vote_player.vote_count, 1);
    EXPECT_TRUE(target.net->in_room());
    // The voter's own yes is one more voice like any other: two of four pass the ban.
    master().game->VotePlus();
    ASSERT_TRUE(PumpUntil([&] { return !target.net->in_room(); }));
    EXPECT_FALSE(master().game->vote_player.vote);
    // A timed ban is obeyed by the target; the master's list keeps only bans and permanent bans.
    EXPECT_TRUE(master().network->ban_list.empty());
}

TEST_F(VoteRoom, TheVoterIsWhoSentTheRequestAndASecondVoteWaits) {
    Room(4);
    Client& target = *clients[3];
    Client& voter = *clients[2];
    // A forged request naming someone else as the voter.
    voter.game->net_view->rpc("VoteNet", engine::NetTarget::Master,
                              {actor(target), std::string("spam"), std::string("<color=red>p0"), 1});
    ASSERT_TRUE(PumpUntil([&] { return master().game->vote_player.vote; }));
    EXPECT_EQ(master().game->vote_player.player_info.get(), master().game->FindPlayerInfo(actor(target)));
    // Every client announces the real voter, never the name the request carried.
    const auto announced = [&](const Client& c, const std::string& prefix) {
        for (const ClassLog& line : c.game->all_log) {
            if (engine::strip_rich_text(line.text).rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(PumpUntil([&] { return announced(target, "p2 "); }));
    for (const Client* c : {&target, &master()}) {
        for (const ClassLog& line : c->game->all_log) {
            EXPECT_EQ(line.text.find("color=red"), std::string::npos) << line.text;
        }
    }

    // A second vote while one runs, and kinds other than kick or ban, are dropped.
    clients[1]->game->Vote(actor(voter), "", EnumVoteType::kick);
    clients[1]->game->net_view->rpc("VoteNet", engine::NetTarget::Master, {actor(voter), std::string(), std::string(), 7});
    Pump(10);
    EXPECT_EQ(master().game->vote_player.player_info.get(), master().game->FindPlayerInfo(actor(target)));
    master().game->VoteFalse();
    clients[1]->game->net_view->rpc("VoteNet", engine::NetTarget::Master, {actor(voter), std::string(), std::string(), 7});
    Pump(10);
    EXPECT_FALSE(master().game->vote_player.vote);
}

TEST_F(VoteRoom, OnlyTheMasterClientThrowsAPlayerOut) {
    Room(4);
    Client& target = *clients[3];
    // A guest that sends the kick itself is ignored by the target.
    sc_player_info* copy = clients[1]->game->FindPlayerInfo(actor(target));
    ASSERT_NE(copy, nullptr);
    copy->get_component<engine::NetView>()->rpc_to(actor(target), "KickNet");
    Pump(20);
    EXPECT_TRUE(target.net->in_room());
}

TEST_F(VoteRoom, BotSeatsAreTheMastersAndTheRoomCountsThem) {
    Room(4);
    clients[2]->game->AddBot();  // a guest adds nothing
    Pump(5);
    EXPECT_EQ(clients[2]->game->bots, 0);
    master().game->AddBot();
    master().game->AddBot();
    ASSERT_TRUE(PumpUntil([&] { return clients[2]->net->room_property_as<int>("b", 0) == 2; }));
    // Every client lists the bot seats, which belong to the room.
    ASSERT_TRUE(PumpUntil([&] { return clients[2]->game->all_player_info.size() == 6u; }));
    master().game->RemBot();
    ASSERT_TRUE(PumpUntil([&] { return clients[2]->net->room_property_as<int>("b", 0) == 1; }));
    EXPECT_TRUE(PumpUntil([&] {
        int live = 0;
        for (const auto& h : clients[2]->game->all_player_info) {
            live += h ? 1 : 0;
        }
        return live == 5;
    }));
}

}  // namespace
