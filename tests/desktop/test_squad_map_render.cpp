// The tactical squad map over "Fight_forest" under a virtual X server: the practice
// armies stand on the field, the HUD's button opens the map, the all-soldiers slot is
// chosen, a box and the go-to-point command, and a dragged point puts the squad's
// marker on the ground. The picture shows the strips, the selected squad's magenta
// marker and no battle HUD; the title is drawn in each of the eleven languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/scenes.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/squad/gui_list_squad_type.h"
#include "battle/squad/sc_squad_controll.h"
#include "battle/squad/sc_squad_list.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/camera.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/settings.h"
#include "support/world.h"
#include "widgets/gui_canvas_event_buttons.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kChildMark = "RAVEN_XVFB_SQUAD_MAP_CHILD";
constexpr const char* kCaptureDir = "RAVEN_SQUAD_MAP_CAPTURE";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

bool Magenta(xvfb::Rgb c) {
    return c.r > 150 && c.b > 150 && c.g < 90;
}
bool Gold(xvfb::Rgb c) {  // the selected slot's frame
    return c.r > 200 && c.g > 160 && c.g < 215 && c.b < 110;
}
bool Ink(xvfb::Rgb c) {  // the icons' light drawing
    return c.r > 220 && c.g > 205 && c.b > 170;
}
bool HudBrown(xvfb::Rgb c) {  // the HUD buttons' plate
    return std::abs(c.r - 107) < 20 && std::abs(c.g - 74) < 20 && std::abs(c.b - 41) < 20;
}

// The child: plays the forest to the open map with a marked point, writes map.png with
// facts.txt (the marker's GUI position, then one title per language) and title_<i>.png.
void PlayAndCapture(const std::filesystem::path& dir) {
    auto data = std::make_shared<Catalogue>();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("squad-map-data");
    options.content_dir = kContent;
    options.seed = 9;
    engine::Engine game(options);
    engine::Settings& s = game.settings();
    s.set_int("language", 0);
    s.set_int("open_button_opt", 1);
    s.set_int("fog", 1);
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(kContent, *data, report));
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    RegisterBattleScenes(game, data);
    ravenmarch::give_practice_armies(game, "Fight_forest");
    ASSERT_TRUE(game.load_scene("Fight_forest"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 10));
    desktop->swap();
    if (engine::GameObject* ads = game.find("AdShow").get()) {
        ads->set_active(false);  // no prompt over the picture
    }
    sc_game* g = game.find("Game")->get_component<sc_game>();
    const sc_fight* fight = g->scrip_fight.get();
    ASSERT_TRUE(fight);
    for (int i = 0; i < 40 && !fight->fight_sit[0].create; ++i) {
        ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 30));
        desktop->swap();
    }
    ASSERT_TRUE(fight->fight_sit[0].create) << "the player's side stands on the field";
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 130));
    desktop->swap();

    sc_input* hud = g->script_input.get();
    ASSERT_TRUE(hud && hud->ui_but_squad);
    hud->ui_but_squad->down_pressed = true;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 5));
    desktop->swap();
    engine::GameObject* map_object = game.find_any("SquadMap").get();
    ASSERT_TRUE(map_object && map_object->active_self()) << "the squad button opened the map";
    sc_squad_controll* map = map_object->get_component<sc_squad_controll>();
    sc_squad_list* strip = map->list_squad.get();
    strip->select_num = 0;
    strip->select = true;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    desktop->swap();
    sc_squad_soldiers* squad = strip->objects[0].squad.get();
    ASSERT_TRUE(squad) << "the all-soldiers slot made a squad";
    map->list_squad_type->select_index = static_cast<int>(EnumSquadType::box);
    map->list_squad_type->select = true;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    desktop->swap();
    map->list_squad_command->select_index = 4;
    map->list_squad_command->select = true;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    desktop->swap();
    // A drag toward the east from a point 150 px left of the centre.
    engine::Input& in = game.service<engine::Input>();
    const Vec2 from{kWidth / 2.0f - 150, kHeight / 2.0f}, to{kWidth / 2.0f - 60, kHeight / 2.0f};
    in.feed_touch_down(3, from);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    desktop->swap();
    in.feed_touch_move(3, to);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    desktop->swap();
    in.feed_touch_up(3, to);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 30));
    const engine::Camera* top = map->main_camera.get();
    const Vec3 mark = top->world_to_screen_point(squad->target_point->transform().position());
    ASSERT_TRUE(desktop->capture_png(dir / "map.png"));
    desktop->swap();

    std::ofstream facts(dir / "facts.txt");
    facts << mark.x << " " << (kHeight - mark.y) << "\n";
    sc_language* l = game.find("Language")->get_component<sc_language>();
    for (int i = 0; i < sc_language::kLanguageCount; ++i) {
        l->SetLanguage(i);
        map->Activate(true);  // the title is written on every opening
        ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
        ASSERT_TRUE(desktop->capture_png(dir / ("title_" + std::to_string(i) + ".png")));
        desktop->swap();
        facts << l->GetText(l->global_menu, 2) << "\n";
    }
}

TEST(SquadMapRender, TheOpenMapShowsTheStripsAndTheSelectedSquadsMagentaMarker) {
    if (std::getenv(kChildMark)) {
        const char* out = std::getenv(kCaptureDir);
        ASSERT_TRUE(out);
        PlayAndCapture(out);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-squad-map");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "SquadMapRender.TheOpenMapShowsTheStripsAndTheSelectedSquadsMagentaMarker", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 240);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "map.png");
    ASSERT_TRUE(picture) << child.output;
    std::ifstream facts(dir / "facts.txt");
    float mx = 0, my = 0;
    facts >> mx >> my;
    const int x = static_cast<int>(mx), y = static_cast<int>(my);
    ASSERT_GT(x, 20);
    ASSERT_LT(x, kWidth - 20);
    EXPECT_GT(xvfb::share_of(*picture, x - 12, x + 12, y - 12, y + 12, Magenta), 0.05)
        << "the selected squad's marker at " << x << ", " << y;
    // The strip along the bottom: the chosen first slot framed in gold, the icons drawn.
    EXPECT_GT(xvfb::share_of(*picture, 19, 115, 612, 620, Gold), 0.5) << "the first slot's frame";
    EXPECT_GT(xvfb::share_of(*picture, 19, 595, 620, 700, Ink), 0.02) << "the slot pictures";
    // The formation and command columns on the right, shown for the squad.
    EXPECT_GT(xvfb::share_of(*picture, 1210, 1274, 101, 421, Ink), 0.02) << "the formation icons";
    EXPECT_GT(xvfb::share_of(*picture, 1139, 1203, 101, 421, Ink), 0.02) << "the command icons";
    // The battle HUD is away: no plate of its squad button (0.04, 0.8 of the canvas).
    EXPECT_LT(xvfb::share_of(*picture, 31, 71, 124, 164, HudBrown), 0.05) << "the HUD is hidden";
    // The title in every language: the table's text, in light ink at the top centre.
    std::string line;
    std::getline(facts, line);
    const char* expected[] = {"Squad", "Отряд",  "部队",  "部隊",   "Grupo",  "Tropa",
                              "الفوج", "Birlik", "Trupp", "Troupe", "Squadra"};
    for (int i = 0; i < 11; ++i) {
        std::getline(facts, line);
        if (i != 6) {  // Arabic is stored reversed for the right-to-left drawing
            EXPECT_EQ(line, expected[i]) << "language " << i;
        }
        const auto title = engine::desktop::read_picture(dir / ("title_" + std::to_string(i) + ".png"));
        ASSERT_TRUE(title) << "language " << i;
        const auto [low, high] = xvfb::ink_columns(*title, 500, 18, 780, 54, Ink);
        EXPECT_GT(high - low, 20) << "the title drawn in language " << i;
    }
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
