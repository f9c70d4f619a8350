// Two clients of one room, each with "Fight_forest" from the game's own content,
// over the loopback and an in-process room server: the master's soldiers walk and
// one dies, its riderless horses wander, and the guest's copies follow them; the
// master's round and match announcements reach both.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_show.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "room_server.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

struct Client {
    std::unique_ptr<engine::Engine> e;
    sc_game* game = nullptr;
    engine::NetClient* net = nullptr;
};

class ForestRoom : public ::testing::Test {
protected:
    engine::LoopbackHub hub;
    rooms::RoomServer server{hub};
    std::vector<Client> clients;
    double now = 0;

    ForestRoom() { clients.reserve(4); }  // the clients' references stay good

    void Pump(int frames) {
        for (int f = 0; f < frames; ++f) {
            for (Client& c : clients) {
                c.e->step_frames(1, kFrame);
            }
            now += kFrame;
            server.pump(now);
        }
    }
    template <class F>
    bool PumpUntil(F done, int frames = 240) {
        for (int f = 0; f < frames && !done(); ++f) {
            Pump(1);
        }
        return done();
    }

    Client& Join(const char* nickname, bool create, engine::NetProperties properties = {}) {
        Client c;
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir(nickname);
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        o.seed = clients.size() + 1;
        c.e = std::make_unique<engine::Engine>(o);
        auto data = std::make_shared<Catalogue>();
        engine::FieldReport report;
        EXPECT_TRUE(LoadBattleSceneData(o.content_dir, *data, report));
        RegisterBattleScenes(*c.e, data);
        c.net = &c.e->service<engine::NetClient>();
        c.net->use_loopback(hub);
        c.net->set_nickname(nickname);
        c.net->connect("1.0");
        clients.push_back(std::move(c));
        Client& me = clients.back();
        EXPECT_TRUE(PumpUntil([&] { return me.net->connected(); }));
        me.net->hold_room_until_next_scene();  // as the menu does: the room waits for the battle scene
        if (create) {
            engine::RoomOptions options;
            options.max_players = 4;
            me.net->create_room("forest", options, std::move(properties));
        } else {
            me.net->join_room("forest");
        }
        EXPECT_TRUE(PumpUntil([&] { return me.net->in_room(); }));
        EXPECT_TRUE(me.e->load_scene("Fight_forest"));
        Pump(2);
        GameObject* g = me.e->find("Game").get();
        me.game = g ? g->get_component<sc_game>() : nullptr;
        return me;
    }
};

// A custom battle's room: the mode, no bots, clans 1 and 2.
engine::NetProperties Battle(EnumGameMod mode) {
    engine::NetProperties p;
    p.set("gm", static_cast<int>(mode));
    p.set("b", 0);
    p.set("c0", 1);
    p.set("c1", 2);
    return p;
}

template <class T>
T* Copy(engine::NetClient& net, const T& original) {
    engine::NetView* v = net.find_view(original.template get_component<engine::NetView>()->id());
    return v ? v->template get_component<T>() : nullptr;
}

TEST_F(ForestRoom, TheGuestSeesTheSameSoldiersWalkAndDieAndTheSameHorsesWander) {
    Client& master = Join("master", true);
    Client& guest = Join("guest", false);
    ASSERT_TRUE(master.game && guest.game);
    const sc_info* info = master.e->find("Info")->get_component<sc_info>();
    ASSERT_TRUE(info && !info->clan.empty() && !info->clan[1].units.empty());
    std::vector<sc_man*> men;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = master.net->instantiate_room_object(master.game->man_object, {i * 2.0f, 0.1f, 0});
        ASSERT_NE(o, nullptr);
        sc_man& m = *o->get_component<sc_man>();
        m.unit = info->clan[1].units[0];
        m.SetTeam(i % 2);
        men.push_back(&m);
    }
    std::vector<sc_horse*> horses;
    for (int i = 0; i < 2; ++i) {
        GameObject* o = master.net->instantiate_room_object(master.game->horse_object, {i * 4.0f, 0.1f, 10});
        ASSERT_NE(o, nullptr);
        horses.push_back(o->get_component<sc_horse>());
    }
    ASSERT_TRUE(PumpUntil([&] {
        for (sc_man* m : men) {
            if (!Copy(*guest.net, *m)) {
                return false;
            }
        }
        return Copy(*guest.net, *horses[0]) && Copy(*guest.net, *horses[1]);
    }));
    Pump(10);
    for (sc_man* m : men) {
        EXPECT_TRUE(m->is_mine);
        EXPECT_FALSE(Copy(*guest.net, *m)->is_mine);
    }
    for (sc_horse* h : horses) {
        h->ManDeath();  // their riders fell: they wander
        EXPECT_EQ(h->team, -1);
    }
    // The soldiers (undressed: in one process the model holders load through the last
    // engine made) walk north for 20 s; the horses' first choice comes within 15 s.
    for (int f = 0; f < 20 * 60; ++f) {
        for (sc_man* m : men) {
            m->Run({0, 0, 1}, {0, 0, 1}, 0, false);
        }
        Pump(1);
    }
    for (sc_man* m : men) {
        const sc_man* c = Copy(*guest.net, *m);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(m->transform().position().z, 1) << "the owner's soldier walked";
        EXPECT_LT(engine::distance(m->transform().position(), c->transform().position()), 1.0f)
            << "the copy walked with it";
    }
    bool wandered = false;
    for (sc_horse* h : horses) {
        const sc_horse* c = Copy(*guest.net, *h);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->team, -1) << "no side on the guest either";
        EXPECT_LT(engine::distance(h->transform().position(), c->transform().position()), 1.0f);
        wandered = wandered || engine::distance(h->transform().position(), {0, 0, 10}) > 3;
    }
    EXPECT_TRUE(wandered) << "a riderless horse galloped off";

    // One soldier dies on the master; the guest's copy dies with him.
    sc_man* dying = men[1];
    dying->Damage(100000, dying->transform().position() + Vec3(0, 1, 0), -1, nullptr,
                  sc_man::EnumDamageType::none);
    EXPECT_TRUE(dying->death);
    const sc_man* copy = Copy(*guest.net, *dying);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return copy->death; }));
    EXPECT_FALSE(Copy(*guest.net, *men[0])->death);
}

TEST_F(ForestRoom, TheMastersRoundAndMatchWinnersAreAnnouncedOnceOnBothClients) {
    Client& master = Join("master", true, Battle(EnumGameMod::BattleOfNations));
    Client& guest = Join("guest", false);
    ASSERT_TRUE(master.game && guest.game);
    ASSERT_TRUE(PumpUntil([&] { return guest.game->team.size() == 2; }));
    std::vector<battle_testing::announcement_probe*> ears;
    for (Client* c : {&master, &guest}) {
        ears.push_back(&c->game->object().add_component<battle_testing::announcement_probe>());
    }
    master.game->team[0].score = 2;
    master.game->team[1].score = 1;
    master.game->WinnerRound(1, 0);  // side 1 wins the round and keeps its point
    master.game->WinnerRound(0, 1);  // side 1 loses its last point: the match goes to side 0
    Pump(30);
    for (std::size_t i = 0; i < ears.size(); ++i) {
        EXPECT_EQ(ears[i]->heard, (std::vector<std::string>{"round 1", "match 0"})) << (i ? "guest" : "master");
    }
    EXPECT_TRUE(guest.game->hud.winner) << "the round winner's line shows on the guest";
    EXPECT_EQ(guest.game->hud.winner_text, "Winner: " + guest.game->team[1].team_name);
    EXPECT_EQ(guest.game->team_winner, 0);
}

TEST_F(ForestRoom, APrivilegedRoomPassesToAPhoneMasterAsAnOrdinaryRoom) {
    engine::NetProperties privileged;
    privileged.set("a", 1);
    Client& master = Join("master", true, privileged);
    Client& guest = Join("guest", false);
    ASSERT_TRUE(master.game && guest.game);
    EXPECT_TRUE(master.game->admin_master_client) << "a desktop master keeps the room's privilege";
    master.game->platform = EnumPlatform::android;
    Pump(10);
    EXPECT_FALSE(master.game->admin_master_client);
    EXPECT_EQ(guest.net->room_property_as<int>("a", -1), 0);
}

TEST_F(ForestRoom, AShotFliesAsAHarmlessCopyOnTheOtherClientAlongTheSameSpreadLine) {
    Client& master = Join("master", true);
    Client& guest = Join("guest", false);
    ASSERT_TRUE(master.game && guest.game);
    const auto arrows = [](const Client& c) {
        std::vector<sc_arrow*> out;
        for (GameObject* k : c.game->game_setting.projectiles->children()) {
            if (sc_arrow* a = k->get_component<sc_arrow>(); a && k->active_self()) {
                out.push_back(a);
            }
        }
        return out;
    };
    // Accuracy 0: up to 2 degrees either way, drawn once, on the shooting client.
    master.game->AttackArcher(nullptr, {0, 30, 0}, {0, 0, 0}, 50, 0, EnumProjectile::arrow);
    ASSERT_EQ(arrows(master).size(), 1u);
    const sc_arrow& shot = *arrows(master)[0];
    const Vec3 along = shot.transform().forward();
    ASSERT_GT(std::abs(along.x) + std::abs(along.y), 1e-4f) << "a spread was drawn";
    ASSERT_TRUE(PumpUntil([&] { return arrows(guest).size() == 1; }));
    const sc_arrow& copy = *arrows(guest)[0];
    EXPECT_TRUE(copy.fake);
    EXPECT_EQ(copy.power, 0);
    EXPECT_FALSE(copy.script_man);
    // Gravity bends only the height: the level heading is the shot's own.
    const Vec3 v = copy.velocity;
    EXPECT_NEAR(v.x / v.z, along.x / along.z, 1e-4f);
    EXPECT_FALSE(shot.fake);
}

// Capture the flag over the room: the master's flags reach the guest as copies of each
// team's flag in its cloth; a carry order for the guest's own soldier is the guest's to
// carry out; the master's pick-up shows on that carrier and is heard on the guest.
TEST_F(ForestRoom, AFlagTakenOnTheMasterIsCarriedByTheGuestsSoldierAndHeardOnTheGuest) {
    Client& master = Join("master", true, Battle(EnumGameMod::CaptureFlag));
    Client& guest = Join("guest", false);
    ASSERT_TRUE(master.game && guest.game);
    const auto flags_on = [](const Client& c) {
        return c.game->team.size() == 2 && c.game->team[0].script_flag && c.game->team[1].script_flag;
    };
    ASSERT_TRUE(flags_on(master));
    // The flags were made before the guest came: they come into his battle scene.
    ASSERT_TRUE(PumpUntil([&] { return flags_on(guest); }));
    for (int t = 0; t < 2; ++t) {
        const sc_flag& mine = *master.game->team[static_cast<std::size_t>(t)].script_flag;
        const sc_flag& copy = *guest.game->team[static_cast<std::size_t>(t)].script_flag;
        EXPECT_EQ(Copy(*guest.net, mine), &copy) << "each team's copy registers for that team";
        engine::Renderer* cloth = copy.mesh->get_component_in_children<engine::Renderer>(true);
        ASSERT_TRUE(cloth && cloth->material());
        EXPECT_EQ(cloth->material()->main_texture, copy.texture[static_cast<std::size_t>(t)]);
    }
    sc_flag& green = *master.game->team[0].script_flag;
    auto& assets = guest.e->service<engine::Assets>();
    guest.game->team_info[0].flag_taken.sound = {assets.add("v/green_taken", std::make_unique<engine::SoundAsset>())};

    // The guest's own soldier, for side 1, beside the green flag.
    const sc_info* info = guest.e->find("Info")->get_component<sc_info>();
    GameObject* o = guest.net->instantiate(guest.game->man_object, green.transform().position() + Vec3(1, 0, 0));
    ASSERT_NE(o, nullptr);
    sc_man& soldier = *o->get_component<sc_man>();
    soldier.unit = info->clan[2].units[0];
    soldier.SetTeam(1);
    sc_man* on_master = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        on_master = Copy(*master.net, soldier);
        return on_master && on_master->team == 1;
    }));
    // A carry order on the master goes to the guest, whose stream brings it back.
    on_master->TakeObjectFlag(true, 1);
    EXPECT_EQ(on_master->current_take_object, 0) << "nothing changes on a client that does not own him";
    ASSERT_TRUE(PumpUntil([&] { return soldier.current_take_object == 2; }));
    on_master->TakeObjectFlag(false, 0);
    ASSERT_TRUE(PumpUntil([&] { return soldier.current_take_object == 0; }));

    // The master's once-a-second test gives him the green flag.
    ASSERT_TRUE(PumpUntil([&] { return green.condition == sc_flag::EnumCondition::Taken; }, 180));
    EXPECT_EQ(green.owner.get(), on_master);
    ASSERT_TRUE(PumpUntil([&] { return soldier.current_take_object == 1 && soldier.take_object_transform; }));
    ASSERT_TRUE(PumpUntil([&] { return guest.game->audio_source->clip == "v/green_taken"; }));
    EXPECT_EQ(guest.game->team[0].script_flag->condition, sc_flag::EnumCondition::Taken);

    // The standing red flag moved on the master: 11 away its copy jumps, 9 away it glides.
    sc_flag& red = *master.game->team[1].script_flag;
    sc_flag& red_copy = *guest.game->team[1].script_flag;
    for (float step : {11.0f, 9.0f}) {
        const Vec3 from = red_copy.transform().position();
        red.transform().set_position(red.transform().position() + Vec3(step, 0, 0));
        ASSERT_TRUE(PumpUntil([&] { return engine::distance(red_copy.transform().position(), from) > 1e-3f; }));
        const float moved = engine::distance(red_copy.transform().position(), from);
        if (step > 10) {
            EXPECT_NEAR(moved, step, 1e-3f);
        } else {
            EXPECT_NEAR(moved, 100 * kFrame, 1e-3f) << "a frame's glide at 100 a second";
            ASSERT_TRUE(PumpUntil([&] { return engine::distance(red_copy.transform().position(), from) > step - 1e-3f; }));
        }
    }
}

// A guest who comes late, as from the lobby: the master's own soldier and two bots
// already fight when he joins. His battle scene comes up with them in it, each named
// and dressed by its owner's answer, on its side's list, and his copies follow their
// moves and a death.
TEST_F(ForestRoom, ALateGuestFindsTheMastersSoldierAndBotsInTheFieldAndFollowsThem) {
    engine::NetProperties p = Battle(EnumGameMod::Standard);
    p.set("b", 2);
    Client& master = Join("master", true, p);
    ASSERT_TRUE(master.game);
    const auto fielded = [](const Client& c) {
        std::vector<sc_man*> out;
        for (const ClassTeam& t : c.game->team) {
            for (const auto& h : t.man) {
                if (sc_man* m = h.get(); m && !m->death) {
                    out.push_back(m);
                }
            }
        }
        return out;
    };
    ASSERT_TRUE(PumpUntil([&] { return fielded(master).size() == 2; }, 20 * 60)) << "the bots after the buying";
    sc_player_info* seat = master.game->player_info.get();
    ASSERT_NE(seat, nullptr);
    seat->team = 0;
    master.game->SetPIUnit(master.game->team[0].clan, 0, 0);
    master.game->SpawnMe();
    ASSERT_TRUE(master.game->script_man) << "the master's own soldier";
    Pump(3 * 60);
    const std::vector<sc_man*> men = fielded(master);
    ASSERT_EQ(men.size(), 3u);

    Client& guest = Join("guest", false);
    ASSERT_TRUE(guest.game);
    ASSERT_TRUE(PumpUntil([&] {
        for (sc_man* m : men) {
            const sc_man* c = Copy(*guest.net, *m);
            if (!c || !c->set_params) {
                return false;
            }
        }
        return true;
    })) << "every soldier in the field has a copy that took its owner's answer";
    Pump(30);
    for (sc_man* m : men) {
        const sc_man* c = Copy(*guest.net, *m);
        SCOPED_TRACE(m->object().name());
        EXPECT_EQ(c->object().parent(), nullptr);
        EXPECT_EQ(c->clan, m->clan);
        EXPECT_EQ(c->type, m->type);
        EXPECT_EQ(c->team, m->team);
        EXPECT_EQ(c->player_name, m->player_name);
        EXPECT_FALSE(c->is_mine);
        EXPECT_LT(engine::distance(m->transform().position(), c->transform().position()), 1.0f);
    }
    EXPECT_EQ(fielded(guest).size(), 3u) << "on their sides' lists";
    const sc_man* own_copy = Copy(*guest.net, *master.game->script_man.get());
    EXPECT_TRUE(own_copy->is_player);
    // Every seat: the master's, the two bots' and the guest's own.
    ASSERT_TRUE(PumpUntil([&] {
        int named = 0;
        for (const auto& h : guest.game->all_player_info) {
            named += h && !h->profile_name.empty();
        }
        return guest.game->all_player_info.size() == 4 && named == 4;
    })) << guest.game->all_player_info.size() << " seats";

    // The bots fight on for 10 s; a death on the master is a death on the guest.
    Pump(10 * 60);
    for (sc_man* m : fielded(master)) {
        const sc_man* c = Copy(*guest.net, *m);
        ASSERT_NE(c, nullptr);
        EXPECT_LT(engine::distance(m->transform().position(), c->transform().position()), 1.0f);
    }
    sc_man* dying = men[1];
    dying->Damage(100000, dying->transform().position() + Vec3(0, 1, 0), -1, nullptr, sc_man::EnumDamageType::none);
    const sc_man* copy = Copy(*guest.net, *dying);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return copy->death; }));
}

// The standard battle of a room on a device that reaches the network: the timed ad
// prompt would freeze the master's clock, and with it the room's rounds; an ad asked
// for on a guest (after its soldier's death) opens without stopping its battle.
TEST_F(ForestRoom, AStandardRoundEndsOnBothClientsWhatEverTheAdsAsk) {
    engine::NetProperties p = Battle(EnumGameMod::Standard);
    p.set("b", 2);
    Client& master = Join("master", true, p);
    Client& guest = Join("guest", false);
    ASSERT_TRUE(master.game && guest.game);
    AdShow* ads[2] = {};
    for (int i = 0; i < 2; ++i) {
        Client& c = i ? guest : master;
        c.e->service<engine::Platform>().set_network_reachability(engine::NetworkReachability::ViaLocalArea);
        GameObject* o = c.e->find("AdShow").get();
        ads[i] = o ? o->get_component<AdShow>() : nullptr;
        ASSERT_NE(ads[i], nullptr) << "the battle scene offers ads";
        ASSERT_EQ(ads[i]->script_game.get(), c.game);
    }
    std::vector<battle_testing::announcement_probe*> ears;
    for (Client* c : {&master, &guest}) {
        ears.push_back(&c->game->object().add_component<battle_testing::announcement_probe>());
    }
    // 15 s of buying; the bots' soldiers, one a side, are listed on the guest too (side 0
    // as well, the soldier template's own).
    const auto listed = [](const Client& c, std::size_t side) { return c.game->team.at(side).man.size(); };
    ASSERT_TRUE(PumpUntil([&] { return listed(master, 0) == 1 && listed(master, 1) == 1; }, 20 * 60));
    EXPECT_TRUE(PumpUntil([&] { return listed(guest, 0) == 1 && listed(guest, 1) == 1; }, 60))
        << listed(guest, 0) << " and " << listed(guest, 1) << " listed";
    // Then play until a side is wiped or 120 s pass.
    ASSERT_TRUE(PumpUntil([&] { return !ears[0]->heard.empty(); }, 140 * 60))
        << "phase " << static_cast<int>(master.game->round_condition) << ", timer " << master.game->game_timer;
    Pump(30);
    for (int i = 0; i < 2; ++i) {
        Client& c = i ? guest : master;
        SCOPED_TRACE(i ? "guest" : "master");
        EXPECT_FALSE(ads[i]->prompt_open()) << "no timed prompt in a room";
        EXPECT_EQ(c.e->time().time_scale, 1.0f);
        ASSERT_FALSE(ears[i]->heard.empty());
        EXPECT_EQ(ears[i]->heard[0].rfind("round ", 0), 0u) << ears[i]->heard[0];
        EXPECT_TRUE(c.game->hud.winner) << "the round's winner shows";
    }
    EXPECT_EQ(master.game->round_condition, EnumRoundCondition::cheer);

    AdShow& asked = *ads[1];
    asked.Show();
    EXPECT_TRUE(asked.prompt_open());
    EXPECT_TRUE(asked.show_window->active_self());
    EXPECT_EQ(guest.e->time().time_scale, 1.0f) << "the guest's battle runs on under the prompt";
    EXPECT_FALSE(guest.game->pause);
    asked.ButtonPressed();
    EXPECT_FALSE(asked.prompt_open());
    EXPECT_EQ(guest.e->time().time_scale, 1.0f);
}

}  // namespace
