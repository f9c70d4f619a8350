// A campaign battle played through in a real window under a virtual X server: on the
// map "GlobalMap_2" the player's army meets an army at war, the encounter window's
// Fight leads through "Loading" to "Fight_forest", the player's side forms up first
// while the enemy waits for the ready button, waves refill the field until the enemy
// has no soldier left, the victors cheer, the loss window opens 10 s later and its
// Exit saves and brings the map back with the losses applied and the booty window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/scenes.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_man.h"
#include "battle/windows/win_fight_loss.h"
#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_fight.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "dialogue/sc_dialog.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "menu/loading_component.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_tumbler.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_ROUTE_CHILD";
constexpr const char* kCaptureDir = "RAVEN_ROUTE_CAPTURES";
constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kEnglish = 0;
using xvfb::Rgb;

struct Route {
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::desktop::Desktop> desktop;
    std::map<std::string, std::string> facts;  // written for the parent to check

    /// Steps frames without drawing until `done` holds or `limit` frames passed; then
    /// draws one frame for a capture. False when the limit passed first.
    bool Until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return xvfb::draw_frames(*desktop, *game, 1);
            }
            if (!desktop->poll_events()) {
                return false;
            }
            game->step(1.0f / 60);
        }
        return false;
    }
    template <class T>
    T* Find(const char* name) {
        engine::GameObject* o = game->find_any(name).get();
        return o ? o->get_component<T>() : nullptr;
    }
    bool Capture(const std::filesystem::path& file) {
        const bool ok = desktop->capture_png(file);
        desktop->swap();
        return ok;
    }
};

int Alive(const ClassGlobalMapUnit& a) {
    int n = 0;
    for (const ClassGlobalTypeUnit& e : a.unit) {
        n += e.count_alive;
    }
    return n;
}

void Press(const engine::Handle<gui_button2>& b) {
    ASSERT_TRUE(b);
    b->down_pressed = true;
}

void PlayRoute(const std::filesystem::path& dir) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("route-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 11;
    Route r;
    r.game = std::make_unique<engine::Engine>(options);
    r.game->settings().set_int("language", kEnglish);
    r.game->settings().set_int("open_button_opt", 1);  // the control editor was shown in an earlier battle
    std::string why;
    r.desktop = xvfb::open_picture_window(*r.game, kWidth, kHeight, why);
    ASSERT_TRUE(r.desktop) << why;
    ravenmarch::register_scenes(*r.game);
    ASSERT_TRUE(r.game->load_scene("GlobalMap_2"));
    ASSERT_TRUE(xvfb::draw_frames(*r.desktop, *r.game, 1));
    r.desktop->swap();
    ASSERT_TRUE(testing_support::StartNewCampaign(*r.game));
    ASSERT_TRUE(xvfb::draw_frames(*r.desktop, *r.game, 2));
    r.desktop->swap();

    // The meeting: the lord at war answers, the attack answer opens the encounter window.
    auto* windows_map = r.Find<global_windows>("GlobalWindows");
    auto* map = r.Find<sc_global_game>("GlobalGame");
    ASSERT_TRUE(windows_map && map);
    sc_info* info = windows_map->script_info.get();
    ASSERT_NE(info, nullptr);
    sc_global_unit* player = map->script_unit.get();
    ASSERT_NE(player, nullptr);
    sc_global_unit* enemy = xvfb::EnemyArmy(*r.game, *info, *player);
    ASSERT_NE(enemy, nullptr) << "the setting starts with a war";
    const int enemy_index = enemy->global_unit()->index;
    // Eight recruits of the player's clan follow him, as if hired in a town.
    ClassGlobalMapUnit& own = *player->global_unit();
    ASSERT_FALSE(own.unit.empty());
    const int clan = own.unit[0].clan;
    const std::vector<ClassGlobalUnit>& types = info->clan[static_cast<std::size_t>(clan)].units;
    for (std::size_t t = 0; t < types.size(); ++t) {
        if (!types[t].character && !types[t].hero && !types[t].player) {
            ClassGlobalTypeUnit g;
            g.clan = clan;
            g.type = static_cast<int>(t);
            g.count = g.count_alive = 8;
            own.unit.push_back(g);
            break;
        }
    }
    own.ColculateSolders();
    r.facts["enemy_before"] = std::to_string(Alive(*enemy->global_unit()));
    r.facts["player_before"] = std::to_string(Alive(*player->global_unit()));
    player->HitUnit(*enemy);
    ASSERT_EQ(windows_map->window_num, Gwn(EnumGWN::dialog));
    sc_dialog* panel = windows_map->script_dialog.get();
    sc_language* lang = windows_map->language.get();
    ASSERT_TRUE(panel && lang);
    std::string attack = lang->GetText(lang->gwn_dialog, 53);
    attack.erase(attack.find_last_not_of(' ') + 1);
    sc_dialog_button* answer = nullptr;
    for (const auto& b : panel->button_dialog) {
        if (b && b->label.rfind(attack, 0) == 0) {
            answer = b.get();
        }
    }
    ASSERT_NE(answer, nullptr);
    answer->PressButton();
    ASSERT_EQ(windows_map->window_num, Gwn(EnumGWN::fight));
    auto* encounter = windows_map->window[Gwn(EnumGWN::fight)].window->get_component<gwn_fight>();
    ASSERT_NE(encounter, nullptr);
    Press(encounter->button_fight);
    ASSERT_TRUE(r.Until([&] { return windows_map->window_num == Gwn(EnumGWN::fight_set); }, 10));
    ASSERT_TRUE(r.Capture(dir / "encounter.png"));
    auto* set = windows_map->window[Gwn(EnumGWN::fight_set)].window->get_component<gwn_fight_set>();
    ASSERT_NE(set, nullptr);
    // A small field, so the enemy comes in waves, and time to form up before the enemy.
    ASSERT_TRUE(set->sla_fight_scale && set->tumb_fight_time);
    set->sla_fight_scale->value = 10;
    set->tumb_fight_time->pressed = true;
    Press(set->button_fight);

    // "Loading", then the forest.
    ASSERT_TRUE(r.Until([&] { return r.game->scene_name() == "Loading"; }, 30)) << r.game->scene_name();
    ASSERT_TRUE(r.Capture(dir / "loading.png"));
    ASSERT_TRUE(r.Until([&] { return r.game->scene_name() == "Fight_forest" && r.Find<sc_fight>("Fight"); }, 900))
        << r.game->scene_name();
    r.desktop->swap();
    sc_fight* fight = r.Find<sc_fight>("Fight");
    sc_game* battle = r.Find<sc_game>("Game");
    ASSERT_TRUE(fight && battle);
    const auto on_field = [&](int team) { return fight->OnField(team); };

    // The player's side forms first; the enemy waits for the ready button.
    const auto loading_gone = [&] { return r.game->find_object_of_type<LoadingComponent>() == nullptr; };
    // The equipment's models load first under the HUD's loading bar.
    sc_input* hud = battle->script_input.get();
    ASSERT_TRUE(hud && hud->bar && hud->text_bar);
    std::string loading_text;
    bool bar_captured = false;
    const auto watch_loading = [&] {
        if (hud->bar->object().active_self()) {
            loading_text = hud->text_bar->text;
            if (!bar_captured && loading_gone()) {  // the loading screen has gone, the bar is still up
                bar_captured = xvfb::draw_frames(*r.desktop, *r.game, 1) && r.Capture(dir / "preload.png");
            }
        }
    };
    int settled = 0;  // frames since the side formed, for the camera to reach its soldier
    ASSERT_TRUE(r.Until([&] {
        watch_loading();
        const bool formed = loading_gone() && fight->fight_sit[0].create && fight->button_ready &&
                            fight->button_ready->object().active_in_hierarchy();
        settled = formed ? settled + 1 : 0;
        return settled > 30;
    }, 1200))
        << "formed " << fight->fight_sit[0].count << "/" << fight->fight_sit[0].count_max << " queue " << fight->FU.size()
        << " reserves " << fight->FU_all[0].FU.size() << "/" << fight->FU_all[1].FU.size();
    ASSERT_TRUE(bar_captured) << "the loading bar outlasts the loading screen";
    r.facts["loading_text"] = loading_text.empty() ? "none" : loading_text.substr(0, loading_text.find(' '));
    r.facts["loading_bar_after"] = hud->bar->object().active_self() ? "1" : "0";
    r.facts["formed_0"] = std::to_string(on_field(0));
    r.facts["enemy_waiting"] = std::to_string(on_field(1));
    r.facts["player_first"] = battle->script_man && battle->script_man->fight_unit.player ? "1" : "0";
    ASSERT_TRUE(r.Capture(dir / "formed.png"));
    Press(fight->button_ready);
    ASSERT_TRUE(r.Until([&] { return fight->fight_sit[1].create && fight->FU.empty(); }, 1200));
    r.facts["ready_hidden"] = fight->button_ready->object().active_in_hierarchy() ? "0" : "1";
    // The camera's arrow points the player at an enemy soldier.
    sc_camera2* camera = battle->script_camera.get();
    sc_exit_arrow* arrow = camera ? camera->arrow.get() : nullptr;
    ASSERT_NE(arrow, nullptr);
    const engine::GameObject* aimed = arrow->target.get();
    const sc_man* aimed_man = aimed ? aimed->get_component<sc_man>() : nullptr;
    r.facts["arrow_on_enemy"] = aimed_man && aimed_man->team == 1 && arrow->object().active_self() ? "1" : "0";
    for (int i = 0; i < 90; ++i) {  // the armies close in
        ASSERT_TRUE(r.Until([] { return true; }, 1));
        r.desktop->swap();
    }
    r.facts["formed_1"] = std::to_string(on_field(1));
    r.facts["horn"] = fight->fight_ready ? "1" : "0";
    ASSERT_TRUE(r.Capture(dir / "armies.png"));

    // The enemy falls wave after wave (the developer's key does the fighting).
    int waves = 0;
    int frame = 0;
    bool was_empty = false;
    ASSERT_TRUE(r.Until([&] {
        if (fight->restart) {
            return true;
        }
        if (fight->FU.empty() && on_field(1) > 0 && ++frame % 20 == 0) {
            fight->Damage1();
        }
        const bool empty = on_field(1) == 0;
        if (was_empty && !empty) {
            ++waves;
        }
        was_empty = empty;
        return false;
    }, 20000));
    r.facts["waves"] = std::to_string(waves);
    r.facts["winner"] = fight->winner ? "1" : "0";
    r.facts["enemy_fallen"] = std::to_string(fight->unit_loss.unit_1.size() + fight->unit_loss.wounded_unit_1.size());
    r.facts["own_lost"] = std::to_string(fight->unit_loss.unit_0.size() + fight->unit_loss.wounded_unit_0.size());
    r.facts["restart"] = fight->restart ? "1" : "0";
    ASSERT_TRUE(r.Capture(dir / "cheering.png"));

    // The loss window 10 s later; its Exit saves and returns to the map.
    windows* battle_windows = battle->script_windows.get();
    ASSERT_NE(battle_windows, nullptr);
    ASSERT_FALSE(r.Until([&] { return battle_windows->current_window == EnumWindow::fight_loss; }, 9 * 60))
        << "the victors cheer for 10 s first";
    ASSERT_TRUE(r.Until([&] { return battle_windows->current_window == EnumWindow::fight_loss; }, 2 * 60))
        << static_cast<int>(battle_windows->current_window) << " time scale " << r.game->time().time_scale;
    ASSERT_TRUE(r.Capture(dir / "loss.png"));
    auto* loss = battle_windows->window[static_cast<std::size_t>(EnumWindow::fight_loss)]
                     .window->get_component<win_fight_loss>();
    ASSERT_NE(loss, nullptr);
    Press(loss->button_exit);
    ASSERT_TRUE(r.Until([&] { return r.game->scene_name() == "GlobalMap_2" && r.Find<global_windows>("GlobalWindows"); },
                        1200))
        << r.game->scene_name();
    auto* back = r.Find<global_windows>("GlobalWindows");
    ASSERT_TRUE(r.Until([&] { return back->window_num == Gwn(EnumGWN::booty); }, 600)) << back->window_num;
    ASSERT_TRUE(r.Capture(dir / "booty.png"));
    sc_info* after = back->script_info.get();
    ASSERT_NE(after, nullptr);
    const ClassGlobalMapUnit* fought = nullptr;
    for (const ClassGlobalMapUnit& u : after->global_unit) {
        if (u.index == enemy_index) {
            fought = &u;
        }
    }
    r.facts["enemy_after"] = fought ? std::to_string(Alive(*fought)) : "gone";
    r.facts["player_after"] = std::to_string(Alive(after->global_unit[0]));
    std::ofstream out(dir / "facts.txt");
    for (const auto& [k, v] : r.facts) {
        out << k << " " << v << "\n";
    }
}

std::map<std::string, std::string> ReadFacts(const std::filesystem::path& file) {
    std::map<std::string, std::string> facts;
    std::ifstream in(file);
    std::string k, v;
    while (in >> k >> v) {
        facts[k] = v;
    }
    return facts;
}

TEST(CampaignRouteRender, AMeetingIsFoughtInTheForestAndTheMapReturnsWithTheLosses) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        PlayRoute(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-route");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "CampaignRouteRender.AMeetingIsFoughtInTheForestAndTheMapReturnsWithTheLosses", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string(),
         "RAVENMARCH_OFFLINE=1"},  // no ad prompt pauses the battle
        110);
    ASSERT_EQ(child.status, 0) << child.output;
    auto facts = ReadFacts(dir / "facts.txt");
    ASSERT_FALSE(facts.empty()) << child.output;
    const auto n = [&](const char* k) { return std::stoi(facts.count(k) ? facts[k] : "-1"); };
    // Both armies form up, the player first; the enemy waits for the ready button.
    EXPECT_EQ(n("player_first"), 1);
    EXPECT_EQ(n("formed_0"), 3) << "the player's share of a field of 10 (9 against 16)";
    EXPECT_EQ(n("enemy_waiting"), 0);
    EXPECT_EQ(n("ready_hidden"), 1);
    EXPECT_EQ(n("formed_1"), 7);
    EXPECT_EQ(n("horn"), 1);
    EXPECT_EQ(facts["loading_text"], "loading") << "the loading bar's caption from the text tables";
    EXPECT_EQ(n("loading_bar_after"), 0);
    EXPECT_EQ(n("arrow_on_enemy"), 1);
    // Waves, the end, the losses on the map.
    EXPECT_GE(n("waves"), 2);
    EXPECT_EQ(n("winner"), 1);
    EXPECT_EQ(n("enemy_fallen"), n("enemy_before"));
    EXPECT_LT(n("enemy_after"), n("enemy_before"));
    EXPECT_EQ(n("player_after"), n("player_before") - n("own_lost"));

    const auto share = [&](const char* file, int x0, int x1, int y0, int y1, auto test) {
        const auto picture = engine::desktop::read_picture(dir / file);
        EXPECT_TRUE(picture) << file;
        return picture ? xvfb::share_of(*picture, x0, x1, y0, y1, test) : 0.0;
    };
    // Grass, also under the dimmer sun of the landscape's rainy weathers.
    const auto green = [](Rgb c) { return c.g > c.r + 8 && c.g > c.b + 20; };
    const auto brown = [](Rgb c) { return c.r >= 25 && c.r <= 150 && c.r - c.b >= 12 && c.r + 8 >= c.g; };
    // The forest's ground under the sky once the loading screen went.
    EXPECT_GT(share("formed.png", 0, kWidth, kHeight * 55 / 100, kHeight * 80 / 100, green), 0.15);
    EXPECT_GT(share("armies.png", 0, kWidth, kHeight * 55 / 100, kHeight * 80 / 100, green), 0.15);
    // The HUD's loading bar: its gold fill, most of the way along.
    const auto gold = [](Rgb c) { return c.r > 200 && c.g > 160 && c.g < 230 && c.b < 130; };
    EXPECT_GT(share("preload.png", kWidth * 20 / 100, kWidth * 40 / 100, kHeight * 69 / 100, kHeight * 71 / 100, gold),
              0.8);
    // The loss window's frame with its caption, then the booty window over the map.
    EXPECT_GT(share("loss.png", kWidth * 8 / 100, kWidth * 92 / 100, kHeight * 8 / 100, kHeight * 20 / 100, brown), 0.6);
    EXPECT_GT(share("loss.png", kWidth * 40 / 100, kWidth * 60 / 100, kHeight * 9 / 100, kHeight * 17 / 100,
                    xvfb::light_ink),
              0.03)
        << "the victory caption";
    EXPECT_GT(share("booty.png", kWidth * 8 / 100, kWidth * 92 / 100, kHeight * 8 / 100, kHeight * 14 / 100, brown), 0.5);
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
