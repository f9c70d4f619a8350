// A new campaign on the game's own content opens the campaign map "GlobalMap_2"
// headless: the controller builds the landscape and the building set, and world
// creation turns every authored building and army into a map object of its clan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_add_global_builds.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_input.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace {

namespace fs = std::filesystem;

std::string LogText() {
    std::string out;
    int n = 0;
    for (const auto& l : engine::log_lines()) {
        if (++n > 40) {
            break;
        }
        out += l + "\n";
    }
    return out;
}

class GlobalMapScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = testing_support::ShippedMapSceneData();
        ASSERT_NE(data_, nullptr);
    }
    static void TearDownTestSuite() {
        data_.reset();
        sc_language::ForgetBuiltTables();
    }

    void SetUp() override {
        // The game's own registration, with the catalogue read once for the suite.
        engine_ = testing_support::ShippedMapEngine(testing_support::fresh_temp_dir("map-scene"), 31);
        engine::clear_log();
    }
    // Loads the map and runs its first frame; a fresh slot then starts its campaign
    // from the set-up window, as a tap on a background does, unless `start` is false.
    void Open(bool saved_slot = false, bool start = true) {
        if (saved_slot) {
            engine_->settings().set_int("0save", 1);
        }
        ASSERT_TRUE(engine_->load_scene("GlobalMap_2"));
        engine_->step_frames(1, 1.0f / 60);
        info_ = engine_->find("Info")->get_component<sc_info>();
        game_ = engine_->find("GlobalGame")->get_component<sc_global_game>();
        ASSERT_NE(info_, nullptr);
        ASSERT_NE(game_, nullptr);
        if (start && !info_->world_loaded) {
            // In the nation the player's army is authored for, as the map started before its set-up window.
            ASSERT_TRUE(testing_support::StartNewCampaign(*engine_, 0, data_->armies.global_unit[0].friend_));
        }
    }
    void TearDown() override { engine_.reset(); }

    // Markers of the building set as authored.
    int AuthoredBuildings() {
        engine::FieldReport report;
        auto desc = engine_->template_description(data_->campaign.mod_type[0].buildings, report);
        int n = 0;
        for (const auto& group : (*desc)["children"]) {
            n += static_cast<int>(group["children"].size());
        }
        return n;
    }

    static std::shared_ptr<const GlobalMapSceneData> data_;
    std::unique_ptr<engine::Engine> engine_;
    sc_info* info_ = nullptr;
    sc_global_game* game_ = nullptr;
};

std::shared_ptr<const GlobalMapSceneData> GlobalMapScene::data_;

TEST_F(GlobalMapScene, CreateMapBuildsTheLandscapeAndTheBuildingSet) {
    Open();
    engine::GameObject* point = engine_->find("GlobalMapPoint").get();
    ASSERT_NE(point, nullptr);
    EXPECT_NE(point->find_child("GlobalMap"), nullptr) << LogText();
    // Both templates build without a report (unknown components, fields or references).
    for (const auto& line : engine::log_lines()) {
        EXPECT_EQ(line.find("template maps/"), std::string::npos) << line;
    }
    engine::GameObject* set = point->find_child("GlobalBuilds");
    ASSERT_NE(set, nullptr) << LogText();
    const auto* registry = set->get_component<sc_add_global_builds>();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(static_cast<int>(registry->building_points.size()), AuthoredBuildings());
    int markers = 0;
    for (engine::GameObject* group : set->children()) {
        for (engine::GameObject* m : group->children()) {
            markers += m->get_component<sc_global_build_set>() != nullptr;
        }
    }
    EXPECT_EQ(markers, AuthoredBuildings());
    const ClassMap& map = info_->global_map[static_cast<std::size_t>(info_->current_mod.global_map)];
    EXPECT_EQ(static_cast<int>(game_->sector.size()), map.sector_count * map.sector_count);
    EXPECT_EQ(game_->sector_size, static_cast<float>(map.sector_size));
}

TEST_F(GlobalMapScene, ANewCampaignMakesEveryClanAndMapUnit) {
    Open();
    const int buildings = AuthoredBuildings();
    const int armies = static_cast<int>(data_->armies.global_unit.size());
    ASSERT_EQ(static_cast<int>(game_->building_points.size()), buildings) << LogText();
    engine_->step_frames(3, 1.0f / 60);

    ASSERT_EQ(static_cast<int>(info_->global_unit.size()), armies + buildings);
    EXPECT_EQ(static_cast<int>(game_->unit.size()), armies + buildings);
    EXPECT_EQ(static_cast<int>(game_->buildings.size()), buildings);
    int live = 0;
    for (const ClassGlobalMapUnit& r : info_->global_unit) {
        live += r.script_unit.get() != nullptr;
    }
    EXPECT_EQ(live, armies + buildings);
    // Every building stands on its marker and registers in the sector grid.
    int in_sectors = 0;
    for (const auto& h : game_->buildings) {
        const ClassGlobalMapUnit* r = h ? h->global_unit() : nullptr;
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->transform_point);
        EXPECT_LT(
            glm::distance(h->object().transform().position(), r->transform_point->transform().position()),
            0.01f)
            << r->name;
        in_sectors += h->sector >= 0;
    }
    EXPECT_EQ(in_sectors, buildings);
    // Every clan of the setting holds its armies and buildings in its own lists.
    int in_clans = 0;
    for (int c : info_->current_mod.all_clans) {
        const ClassClan& clan = info_->clan[static_cast<std::size_t>(c)];
        in_clans += static_cast<int>(clan.unit.size() + clan.building.size());
    }
    EXPECT_EQ(in_clans, armies + buildings);
    for (int c : {1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18, 21, 22, 23, 24, 25}) {
        const ClassClan& clan = info_->clan[static_cast<std::size_t>(c)];
        EXPECT_FALSE(clan.building.empty()) << "clan " << c;
        EXPECT_FALSE(clan.unit.empty()) << "clan " << c;
        EXPECT_GE(clan.king, 0) << "clan " << c;
    }
    // The controller reads the battle ground from the map under the player's army.
    ASSERT_TRUE(game_->script_unit);
    for (const auto& h : game_->buildings) {
        if (h->global_unit()->name == "Siwa") {
            game_->script_unit->object().transform().set_position(h->object().transform().position());
        }
    }
    const int desert = game_->GetLandscape();
    EXPECT_TRUE(desert == 2 || desert == 5 || desert == 8) << desert;
    // Lords start at their homes: within 10 units (in x and z) of the building that owns them.
    int homed = 0;
    for (int i = 1; i < armies; ++i) {
        const ClassGlobalMapUnit& r = info_->global_unit[static_cast<std::size_t>(i)];
        if (r.home < 0) {
            continue;
        }
        ++homed;
        const engine::Vec3 army = r.script_unit->object().transform().position();
        const engine::Vec3 home =
            info_->global_unit[static_cast<std::size_t>(r.home)].script_unit->object().transform().position();
        EXPECT_LE(std::abs(army.x - home.x), 10.5f) << r.name;
        EXPECT_LE(std::abs(army.z - home.z), 10.5f) << r.name;
    }
    EXPECT_GT(homed, 200);
}

// Where each army of a new campaign starts: inside the map and on land, or on the
// water only beside a building it may be based at (a fleet at its port, or at a town
// on an island too small for its army to land).
TEST_F(GlobalMapScene, ArmiesStartOnLandOrBesideABuildingInsideTheMap) {
    Open();
    const ClassMap& map = info_->global_map[static_cast<std::size_t>(info_->current_mod.global_map)];
    const float half = static_cast<float>(map.sector_count * map.sector_size) / 2;
    engine::QueryOptions ground;
    ground.mask = engine::layer_bit(8) | engine::layer_bit(4);  // the terrain and the sea
    std::vector<engine::Vec3> buildings;
    for (const auto& h : game_->buildings) {
        buildings.push_back(h->object().transform().position());
    }
    const int armies = static_cast<int>(data_->armies.global_unit.size());
    int afloat = 0;
    for (int i = 0; i < armies; ++i) {
        const ClassGlobalMapUnit& r = info_->global_unit[static_cast<std::size_t>(i)];
        ASSERT_TRUE(r.script_unit) << r.name;
        const engine::Vec3 p = r.script_unit->object().transform().position();
        const std::string who = r.name + " (" + std::to_string(i) + ")";
        EXPECT_LT(std::abs(p.x - map.sector_position.x), half) << who;
        EXPECT_LT(std::abs(p.z - map.sector_position.z), half) << who;
        const auto hit = engine_->service<engine::PhysicsWorld>().raycast(
            p + engine::Vec3(0, 500, 0), engine::Vec3(0, -1, 0), 1000, ground);
        ASSERT_TRUE(hit.has_value()) << who << ": no ground below";
        if (hit->tag != "global_water") {
            continue;
        }
        ++afloat;
        const bool beside = std::any_of(buildings.begin(), buildings.end(), [&](engine::Vec3 b) {
            return std::abs(b.x - p.x) <= 10.5f && std::abs(b.z - p.z) <= 10.5f;
        });
        EXPECT_TRUE(beside) << who << " starts on the open water";
    }
    // Coasts keep their towns' surroundings dry: only a few start afloat.
    EXPECT_LT(afloat, armies / 20);
}

// A fresh slot opens on the set-up window with no world behind it; the campaign starts
// only through the window's PlayGame, and only once. A saved slot opens without it.
TEST_F(GlobalMapScene, AFreshSlotStartsOnlyThroughTheSetUpWindowOnce) {
    const int all = static_cast<int>(data_->armies.global_unit.size()) + AuthoredBuildings();
    Open(false, false);
    engine_->step_frames(2, 1.0f / 60);
    auto* w = engine_->find("GlobalWindows")->get_component<global_windows>();
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::player_menu));
    EXPECT_TRUE(game_->pause) << "the map waits behind the set-up";
    EXPECT_FALSE(info_->world_loaded);
    EXPECT_TRUE(game_->unit.empty());
    EXPECT_EQ(info_->money, 0);
    ASSERT_TRUE(testing_support::StartNewCampaign(*engine_));
    engine_->step_frames(2, 1.0f / 60);
    EXPECT_TRUE(info_->world_loaded);
    EXPECT_EQ(static_cast<int>(game_->unit.size()), all);
    EXPECT_EQ(info_->money, 25000) << "difficulty 0";
    EXPECT_TRUE(static_cast<bool>(game_->script_unit));
    ASSERT_TRUE(testing_support::StartNewCampaign(*engine_));  // a second press changes nothing
    EXPECT_EQ(static_cast<int>(game_->unit.size()), all);
    EXPECT_EQ(info_->money, 25000);

    TearDown();
    SetUp();
    Open(true);
    EXPECT_TRUE(info_->world_loaded) << "a saved slot reads its world";
    EXPECT_NE(engine_->find("GlobalWindows")->get_component<global_windows>()->window_num,
              Gwn(EnumGWN::player_menu));
}

// Every army can show itself: each icon, camp and ship a clan names is a template of
// the content, and a new campaign gives every army its walking icon.
TEST_F(GlobalMapScene, EveryClanNamesIconsCampsAndShipsThatExist) {
    const CampaignCatalogue& c = data_->campaign;
    const auto& icons = data_->icons.res_icon.path;
    const auto& camps = data_->icons.res_icon_camp.path;
    const auto exists = [&](const std::vector<std::string>& paths, int i) {
        return i >= 0 && i < static_cast<int>(paths.size()) &&
               engine_->has_template(paths[static_cast<std::size_t>(i)]);
    };
    for (int k = 0; k < static_cast<int>(c.clan.size()); ++k) {
        const ClassClan& clan = c.clan[static_cast<std::size_t>(k)];
        for (int i : clan.icon_man) {
            EXPECT_TRUE(exists(icons, i)) << "clan " << k << " icon " << i;
        }
        for (int i : clan.icon_horse) {
            EXPECT_TRUE(exists(icons, i)) << "clan " << k << " mounted icon " << i;
        }
        for (int i : clan.icon_camp) {
            EXPECT_TRUE(exists(camps, i)) << "clan " << k << " camp " << i;
        }
        for (int ship : clan.ships) {
            const bool model = ship >= 0 && ship < static_cast<int>(c.objects.size()) &&
                               exists(c.objects[static_cast<std::size_t>(ship)].res_objects.path, 0);
            EXPECT_TRUE(model) << "clan " << k << " ship " << ship;
        }
    }
    Open();
    engine_->step_frames(2, 1.0f / 60);
    int shown = 0;
    for (const auto& h : game_->unit) {
        const sc_global_move* move = h ? h->script_move.get() : nullptr;
        shown += move && move->icon_player && move->icon_ship && move->icon_camp;
    }
    EXPECT_EQ(shown, static_cast<int>(data_->armies.global_unit.size()));
    // The player's own army shows its icon beside the building it starts at.
    ASSERT_TRUE(game_->script_unit_move);
    const engine::GameObject* icon = game_->script_unit_move->icon_player.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->active_in_hierarchy());
}

// A minute of map time on the whole world: the computer armies set off toward their
// targets, none walks off the map, and the buildings stay on their markers.
TEST_F(GlobalMapScene, ComputerArmiesMoveAndStayOnTheMap) {
    Open();
    std::vector<engine::Vec3> start;
    for (const auto& h : game_->unit) {
        start.push_back(h->object().transform().position());
    }
    const int armies = static_cast<int>(data_->armies.global_unit.size());
    engine_->step_frames(600, 0.1f);

    const ClassMap& map = info_->global_map[static_cast<std::size_t>(info_->current_mod.global_map)];
    const float half = static_cast<float>(map.sector_count * map.sector_size) / 2;
    int moved = 0;
    for (std::size_t i = 0; i < game_->unit.size(); ++i) {
        const auto& h = game_->unit[i];
        if (!h) {
            continue;  // an outlaw band beaten with nowhere to go disbands
        }
        const engine::Vec3 p = h->object().transform().position();
        EXPECT_LT(std::abs(p.x - map.sector_position.x), half) << h->object().name();
        EXPECT_LT(std::abs(p.z - map.sector_position.z), half) << h->object().name();
        if (static_cast<int>(i) >= armies) {
            EXPECT_LT(glm::distance(p, start[i]), 0.01f) << "building " << i << " moved";
        } else if (glm::distance(p, start[i]) > 5) {
            ++moved;
        }
    }
    EXPECT_GT(moved, armies / 4);
}

// A map started on an empty data folder creates the profile and every slot's files, and
// a save goes through them: the slot's seven files hold the campaign, the settings file
// keeps only a few small keys.
TEST_F(GlobalMapScene, LaunchCreatesTheSaveFilesAndASaveFillsTheSlot) {
    const fs::path data = engine_->data().root();
    Open();
    int files = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        files += e.path().extension() == ".xml";
    }
    EXPECT_EQ(files, 1 + kSaveSlotCount * static_cast<int>(kSlotFilePrefixes.size()));
    ASSERT_TRUE(info_->Save());
    for (std::string_view prefix : kSlotFilePrefixes) {
        EXPECT_GT(fs::file_size(data / SlotFileName(prefix, 0)), 0u) << prefix;
        EXPECT_EQ(fs::file_size(data / SlotFileName(prefix, 1)), 0u) << prefix;
    }
    EXPECT_EQ(engine_->settings().get_int("0save"), 1);
    ASSERT_TRUE(engine_->settings().save());
    EXPECT_LT(fs::file_size(engine_->settings().file()), 4096u);

    // The next start of the map reads the campaign back from the files.
    const int money = info_->money;
    TearDown();
    engine_ = testing_support::ShippedMapEngine(data, 32);
    Open();
    EXPECT_TRUE(info_->world_loaded);
    EXPECT_EQ(info_->money, money);
}

// A save that cannot write one of its files says so and leaves the slot as it was; the
// map plays on and the next save goes through.
TEST_F(GlobalMapScene, ASaveThatCannotWriteAFileReportsFalseAndKeepsTheSlot) {
    const fs::path data = engine_->data().root();
    Open();
    SetSaveWriteFault([](std::string_view name) { return name == SlotFileName("SCH", 0) + ".new"; });
    const bool saved = info_->Save();
    SetSaveWriteFault({});
    EXPECT_FALSE(saved);
    EXPECT_EQ(fs::file_size(data / SlotFileName("SM", 0)), 0u);
    EXPECT_NE(engine_->settings().get_int("0save"), 1);
    engine_->step_frames(10, 0.1f);
    EXPECT_TRUE(info_->Save());
    EXPECT_GT(fs::file_size(data / SlotFileName("SM", 0)), 0u);
}

// Outlaw bands own no building and are at war with the land they start in. A fresh
// campaign sets them down out of reach of its garrisons, so none is broken before the
// campaign begins; through the first game week only fights beat armies, and few.
TEST_F(GlobalMapScene, AFreshCampaignKeepsItsArmiesThroughTheFirstWeek) {
    Open();
    const int armies = static_cast<int>(data_->armies.global_unit.size());
    const auto disbanded = [&] {
        int n = 0;
        for (int i = 0; i < armies; ++i) {
            const sc_global_unit* u = game_->unit[static_cast<std::size_t>(i)].get();
            n += !u || !u->object().active_self();
        }
        return n;
    };
    constexpr float kSearchReach = 30;  // the computer armies look for enemies this far
    int bands = 0;
    for (int i = 1; i < armies; ++i) {
        const ClassGlobalMapUnit& r = info_->global_unit[static_cast<std::size_t>(i)];
        if (!info_->clan[static_cast<std::size_t>(r.clan)].building.empty()) {
            continue;
        }
        ++bands;
        const engine::Vec3 p = r.script_unit->object().transform().position();
        for (const auto& h : game_->unit) {
            const ClassGlobalMapUnit* o = h->global_unit();
            if (o->index != i && info_->GetClanWar(r.clan, o->clan)) {
                const engine::Vec3 q = h->object().transform().position();
                EXPECT_GE(std::hypot(p.x - q.x, p.z - q.z), kSearchReach)
                    << r.name << " (" << i << ") starts beside map unit " << o->index;
            }
        }
    }
    EXPECT_GT(bands, 50);
    engine_->step_frames(60, 0.1f);  // long enough for any fight met at the start to end
    EXPECT_EQ(disbanded(), 0);
    const auto day = [&] { return (game_->time.mounth * 31 + game_->time.day) * 24 + game_->time.hour; };
    const int start = day();
    for (int f = 0; f < 4000 && day() - start < 7 * 24; ++f) {
        game_->pause = false;  // nobody is there to close the windows that pause the map
        engine_->set_time_scale(1);
        engine_->step_frames(1, 0.1f);
    }
    EXPECT_GE(day() - start, 7 * 24);
    // Which bands meet a garrison in that week is the draws' to decide: over seeds 31 to 35
    // up to 51 of the 379 armies were beaten.
    EXPECT_LE(disbanded(), armies / 7);
}

}  // namespace

namespace {

// The map's own HUD: bound to the controller, the window manager and the player's
// control, its buttons captioned from the text table and wired to the manager; a
// tap on open ground walks the player's army there; the save button writes the slot.
TEST_F(GlobalMapScene, TheHudIsWiredAndAGroundTapWalksTheArmy) {
    Open();
    engine_->step_frames(3, 1.0f / 60);
    auto* w = engine_->find("GlobalWindows")->get_component<global_windows>();
    auto* panel = engine_->find("Input")->get_component<sc_global_input>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(w->global_input.get(), panel);
    EXPECT_EQ(game_->script_global_input.get(), panel);
    ASSERT_TRUE(w->script_player);
    EXPECT_EQ(game_->script_global_player.get(), w->script_player.get());
    ASSERT_TRUE(w->help_simple);
    EXPECT_FALSE(w->help_simple->active_self());
    EXPECT_TRUE(panel->object().active_in_hierarchy());
    ASSERT_EQ(panel->text_button.size(), 7u);
    EXPECT_EQ(panel->text_button[0]->text, "Menu");
    EXPECT_EQ(panel->text_button[6]->text, "Invent");
    ASSERT_TRUE(panel->rect_transform_task);
    EXPECT_FALSE(panel->rect_transform_task->object().active_self()) << "a new campaign has no task";

    // The map's info lines show in the panel's list, one row each.
    game_->InfoAdd("Hello from the map");
    engine_->step_frames(3, 1.0f / 60);
    engine::GameObject* lines = engine_->find_any("Input/InfoList/Lines").get();
    ASSERT_NE(lines, nullptr);
    ASSERT_FALSE(lines->children().empty()) << LogText();
    const engine::Text* row = lines->children().back()->get_component<engine::Text>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, "Hello from the map");
    EXPECT_TRUE(engine_->find_any("Input/TopBar/ClearInfo")->active_self()) << "its clear button";

    // The task button as a tap on it calls it: the notice, the HUD hidden behind it.
    auto* task = engine_->find_any("Input/Buttons/Task")->get_component<engine::Button>();
    ASSERT_NE(task, nullptr);
    task->on_click.invoke();
    engine_->step_frames(2, 1.0f / 60);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::help1));
    EXPECT_EQ(w->help_index, 24);
    EXPECT_FALSE(panel->object().active_self());
    w->Back();
    EXPECT_TRUE(panel->object().active_self());
    EXPECT_FALSE(game_->pause);

    // A point of open land 25 units from the army, with no map object near it.
    auto* control = w->script_player.get();
    ASSERT_TRUE(control->main_camera && game_->script_unit_move);
    const engine::Vec3 army = game_->script_unit->object().transform().position();
    engine::QueryOptions ground;
    ground.mask = engine::layer_bit(8) | engine::layer_bit(4);
    std::optional<engine::Vec3> spot;
    for (int k = 0; k < 16 && !spot; ++k) {
        const float a = static_cast<float>(k) * 0.3927f;
        const engine::Vec3 p = army + engine::Vec3(std::cos(a), 0, std::sin(a)) * 25.0f;
        const auto hit = engine_->service<engine::PhysicsWorld>().raycast(p + engine::Vec3(0, 500, 0),
                                                                          engine::Vec3(0, -1, 0), 1000, ground);
        if (hit && hit->tag != "global_water" && hit->tag != "map_collider" && hit->point.y < 15 &&
            control->FindNearUnit(hit->point).empty()) {
            spot = hit->point;
        }
    }
    ASSERT_TRUE(spot) << "no open land round the army";
    // A tap on a HUD button is the button's, not an order to walk.
    auto& input = engine_->service<engine::Input>();
    const engine::Rect squad = engine_->find_any("Input/Buttons/Squad")->get_component<engine::RectTransform>()->screen_rect();
    const engine::Vec2 on_button{squad.x + squad.width / 2, squad.y + squad.height / 2};
    input.feed_touch_down(0, on_button);
    engine_->step_frames(1, 1.0f / 60);
    input.feed_touch_up(0, on_button);
    engine_->step_frames(1, 1.0f / 60);
    EXPECT_FALSE(game_->script_unit_move->move) << "the button took the tap";
    EXPECT_FALSE(panel->CanPress(on_button));
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::menu_squad)) << "the squad button opens the squad menu";
    w->Back();
    engine_->step_frames(1, 1.0f / 60);

    const engine::Vec3 s = control->main_camera->world_to_screen_point(*spot);
    ASSERT_TRUE(panel->CanPress({s.x, s.y})) << s.x << ", " << s.y;
    input.feed_touch_down(0, {s.x, s.y});
    engine_->step_frames(1, 1.0f / 60);
    input.feed_touch_up(0, {s.x, s.y});
    engine_->step_frames(1, 1.0f / 60);
    const sc_global_move& move = *game_->script_unit_move;
    EXPECT_TRUE(move.move) << LogText();
    EXPECT_LT(std::hypot(move.target_position.x - spot->x, move.target_position.z - spot->z), 2.0f);
    ASSERT_TRUE(control->target);
    EXPECT_TRUE(control->target->active_self()) << "the target marker shows where";
    engine_->step_frames(60, 1.0f / 60);
    EXPECT_GT(glm::distance(game_->script_unit->object().transform().position(), army), 1.0f) << "it walks";

    // The save button writes the slot a moment later.
    const fs::path main_file = engine_->data().root() / SlotFileName("SM", 0);
    ASSERT_EQ(fs::file_size(main_file), 0u);
    w->Button(6);
    engine_->step_frames(12, 1.0f / 60);
    EXPECT_GT(fs::file_size(main_file), 0u);
    EXPECT_EQ(engine_->settings().get_int("0save"), 1);
}

}  // namespace
