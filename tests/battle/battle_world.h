// A headless battle scene in a few lines: the texts, the room layer, a HUD with a
// score panel and its chat, list and voice buttons, and the controller "Game" woken
// with three team slots after the settings are written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/methods.h"
#include "engine/net.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "support/unit_group.h"
#include "support/world.h"
#include "widgets/gui_canvas_event_buttons.h"

namespace battle_testing {

inline constexpr int kTeamSlots = 3;

using testing_support::Group;

/// The controller's soldier template "Soldier": a networked soldier with his squad marker.
inline void RegisterSoldier(engine::Engine& e) {
    e.register_template("Soldier", [](engine::GameObject& o) {
        o.add_component<engine::NetView>();
        sc_man& m = o.add_component<sc_man>();
        engine::GameObject& marker = o.engine().create_object("marker", &o);
        m.script_squad_gui = engine::handle_of(&marker.add_component<sc_scuad_soldier>());
    });
}

/// A window table of empty rows that all let the battle run, for scenes whose
/// tests open windows by number without showing any.
inline windows& RunningTable(windows& m) {
    m.window.resize(kBattleWindowCount);
    for (ClassWindow& row : m.window) {
        row.pause = false;
        row.time = 1;
        row._camera = row.camera_controll = row.input = true;
    }
    return m;
}

/// Hears the controller's round and match announcements on its object (registered
/// in test_battle_frame.cpp).
class announcement_probe : public engine::Component {
public:
    std::vector<std::string> heard;
    void Round(int team) { heard.push_back("round " + std::to_string(team)); }
    void Match(int team) { heard.push_back("match " + std::to_string(team)); }
    template <class V>
    void fields(V&) {}
    static void methods(engine::Methods<announcement_probe>& m) {
        m.remote("WinnerRoundNet", &announcement_probe::Round).remote("WinnerNet", &announcement_probe::Match);
    }
};

/// The pieces of a battle scene around the controller, not yet woken.
struct BattleScene {
    engine::Engine& e;
    sc_game* game = nullptr;
    sc_input* input = nullptr;
    sc_net_work* network = nullptr;
    engine::GameObject* holder = nullptr;

    explicit BattleScene(engine::Engine& engine, EnumGameMod scene_mode = EnumGameMod::Change) : e(engine) {
        sc_language& l = e.create_object("Language").add_component<sc_language>();
        l.team_name.language.assign(1, ClassString{});
        l.team_name.language[0].text = {"Green Team", "Red Team", "Blue Team"};
        l.language = 0;

        network = &e.create_object("Network").add_component<sc_net_work>();
        network->prefab_player_info = "templates/player_info";
        e.register_template("templates/player_info",
                            [](engine::GameObject& g) { g.add_component<sc_player_info>(); });

        engine::GameObject& hud = e.create_object("Hud");
        input = &hud.add_component<sc_input>();
        input->input_scores = e.create_object("Scores", &hud).handle();
        input->ui_but_chat = engine::handle_of(&e.create_object("Chat", &hud).add_component<gui_convas_button>());
        input->ui_but_list = engine::handle_of(&e.create_object("List", &hud).add_component<gui_convas_button>());
        input->ui_but_voice = engine::handle_of(&e.create_object("Voice", &hud).add_component<gui_convas_button>());
        input->input_scores->set_active(false);

        RunningTable(e.create_object("Windows").add_component<windows>());

        holder = &e.create_object("Game");
        holder->set_active(false);
        game = &holder->add_component<sc_game>();
        game->game_mod = scene_mode;
        game->team_info.resize(kTeamSlots);
        for (int i = 0; i < kTeamSlots; ++i) {
            game->team_info[static_cast<std::size_t>(i)].all_mod.name = i;
        }
        game->team_controll.resize(kTeamSlots);
    }

    /// Wakes the controller and runs `frames` frames.
    void Start(testing_support::World& w, int frames = 1) {
        holder->set_active(true);
        w.step(frames);
    }
};

/// "Fight_forest" from the game's own content, headless, two frames in: the
/// controller and the catalogue holder are found (both null when it failed to open).
struct ForestField {
    std::unique_ptr<engine::Engine> e;
    sc_game* game = nullptr;
    sc_info* info = nullptr;

    /// `before` writes the settings the battle starts from; `loaded` sees the scene
    /// before its first frame (the controller's rules are read at the match start).
    explicit ForestField(const std::string& tag, const std::function<void(engine::Engine&)>& before = {},
                         const std::string& scene = "Fight_forest", std::uint64_t seed = 1,
                         const std::function<void(engine::Engine&)>& loaded = {}) {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir(tag);
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        o.seed = seed;
        e = std::make_unique<engine::Engine>(o);
        // A player who has placed the controls before: the first battle's layout editor stays shut.
        e->settings().set_int("open_button_opt", 1);
        if (before) {
            before(*e);
        }
        auto data = std::make_shared<Catalogue>();
        engine::FieldReport report;
        if (!LoadBattleSceneData(o.content_dir, *data, report)) {
            return;
        }
        RegisterBattleScenes(*e, data);
        if (!e->load_scene(scene)) {
            return;
        }
        if (loaded) {
            loaded(*e);
        }
        e->step_frames(2, 1.0f / 60);
        engine::GameObject* g = e->find("Game").get();
        engine::GameObject* i = e->find("Info").get();
        game = g ? g->get_component<sc_game>() : nullptr;
        info = i ? i->get_component<sc_info>() : nullptr;
    }

    /// Two swordsmen of the catalogue's units (a blade with two swing directions and its
    /// trigger), of teams 0 and 1, `apart` metres apart on z and facing each other;
    /// `also` may ask more of a candidate. Empty entries when the catalogue has none.
    std::array<sc_man*, 2> Swordsmen(float apart, const std::function<bool(sc_man&)>& also = {}) {
        std::array<sc_man*, 2> men = {nullptr, nullptr};
        for (const ClassClan& clan : info->clan) {
            for (const ClassGlobalUnit& u : clan.units) {
                for (int t = 0; t < 2 && !(men[0] && men[1]); ++t) {
                    if (men[t]) {
                        continue;
                    }
                    engine::GameObject* made = e->instantiate(game->man_object, {0, 0, static_cast<float>(t) * apart},
                                                              engine::euler(0, static_cast<float>(t) * 180.0f, 0));
                    sc_man* m = made ? made->get_component<sc_man>() : nullptr;
                    if (!m) {
                        return men;
                    }
                    m->unit = u;
                    m->fight_unit.flag = 1;
                    m->SetTeam(t);
                    m->CreateMan();
                    if (m->current_weapon.kick_type.type == EnumWeaponType::sword && m->current_weapon.weapon_collider &&
                        m->current_weapon.kick_type.direction.size() > 1 && (!also || also(*m))) {
                        men[t] = m;
                    } else {
                        e->destroy(made);
                    }
                }
            }
        }
        return men;
    }
};

}  // namespace battle_testing
