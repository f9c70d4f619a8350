// The game's own "MenuNew" with its online lobby, playing against a room server:
// the in-process one over the loopback (every frame steps the menu, the other
// players' clients and then the server), or the real executable through ENet.
// The battle scenes are empty stand-ins; only their loading is watched.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net.h"
#include "engine/platform_services.h"
#include "menu/menu_content_world.h"
#include "menu/sc_main_menu.h"
#include "room_server.h"
#include "save/sc_info_simple.h"
#include "support/world.h"

namespace lobby_testing {

inline constexpr const char* kBattleScenes[] = {"Fight_forest", "FightBigTownTower", "FightCastleNew", "Fight_port",
                                                "FightVillageNew"};

/// Where the menu's client connects: the loopback hub, or host:port of a real server.
struct Server {
    engine::LoopbackHub* hub = nullptr;
    std::uint16_t port = 0;

    void Attach(engine::NetClient& net) const {
        if (hub) {
            net.use_loopback(*hub);
        } else {
            net.set_server("127.0.0.1", port);
        }
    }
};

/// Runs what the test hands it inside its engine's next frame, where that engine is
/// the current one for the static helpers (a process of several players).
class Doer : public engine::Component {
public:
    std::vector<std::function<void()>> queue;
    void on_update() override {
        auto now = std::move(queue);
        queue.clear();
        for (auto& fn : now) {
            fn();
        }
    }
};

/// One player's game in the main menu, online-capable.
struct Player {
    std::unique_ptr<MenuContentWorld> m;
    std::string loaded;  // the last scene loaded after the menu
    Doer* doer = nullptr;

    Player(const Server& server, const std::string& name) {
        m = std::make_unique<MenuContentWorld>([&](engine::Engine& e) {
            for (const char* scene : kBattleScenes) {
                e.register_scene(scene, engine::Engine::SceneBuilder{});
            }
            e.service<engine::Platform>().set_network_reachability(engine::NetworkReachability::ViaLocalArea);
            server.Attach(e.service<engine::NetClient>());
            e.on_scene_loaded([this](const std::string& scene) { loaded = scene; });
        });
        m->menu->script_info_simple->prifile_info.name = name;
        engine::GameObject& o = m->e.create_object("TestDoer");
        doer = &o.add_component<Doer>();
        m->e.dont_destroy_on_load(&o);
        m->Step();
        loaded.clear();  // the menu itself
    }
    /// `fn` inside a frame of no length of this player's engine.
    void Do(std::function<void()> fn) {
        doer->queue.push_back(std::move(fn));
        m->e.step(0);
    }
    sc_main_menu& menu() { return *m->menu; }
    engine::NetClient& net() { return m->e.service<engine::NetClient>(); }
    /// Online → the lobby, which connects within a second.
    void OpenLobby() {
        Do([this] { menu().ActivateWindow(sc_main_menu::EnumMenuWindow::online, 1, true); });
    }
};

/// The loopback server and the players around it.
struct LoopbackLobby {
    engine::LoopbackHub hub;
    rooms::RoomServer server{hub};
    double now = 0;
    std::vector<std::unique_ptr<Player>> players;

    ~LoopbackLobby() {
        while (!players.empty()) {
            players.pop_back();  // the newest engine first
        }
    }

    Player& Add(const std::string& name) {
        players.push_back(std::make_unique<Player>(Server{&hub, 0}, name));
        return *players.back();
    }
    /// `frames` frames of 1/120 s for every player, then the server.
    void Pump(int frames = 1) {
        for (int f = 0; f < frames; ++f) {
            for (auto& p : players) {
                p->m->Step();
            }
            now += 1.0 / 120;
            server.pump(now);
        }
    }
    template <class Done>
    bool PumpUntil(Done done, int frames = 1200) {
        for (int f = 0; f < frames; ++f) {
            if (done()) {
                return true;
            }
            Pump();
        }
        return done();
    }
    /// Every player's lobby open and connected with the room list in.
    void Connect() {
        for (auto& p : players) {
            p->OpenLobby();
        }
        ASSERT_TRUE(PumpUntil([&] {
            for (auto& p : players) {
                if (!p->net().connected()) {
                    return false;
                }
            }
            return true;
        }));
        Pump(4);
    }
};

}  // namespace lobby_testing
