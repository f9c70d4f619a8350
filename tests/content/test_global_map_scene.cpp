// A new campaign on the game's own content opens the campaign map "GlobalMap_2"
// headless: the controller builds the landscape and the building set, and world
// creation turns every authored building and army into a map object of its clan.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_add_global_builds.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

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
        auto data = std::make_shared<GlobalMapSceneData>();
        engine::FieldReport report;
        ASSERT_TRUE(LoadGlobalMapSceneData(kContent, *data, report));
        data_ = data;
    }
    static void TearDownTestSuite() {
        data_.reset();
        sc_language::ForgetBuiltTables();
    }

    void SetUp() override {
        sc_language::ForgetBuiltTables();
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("map-scene");
        o.content_dir = kContent;
        o.seed = 31;
        engine_ = std::make_unique<engine::Engine>(o);
        // The game's own registration, with the catalogue read once for the suite.
        RegisterGlobalMapScene(*engine_, data_);
        engine::clear_log();
        ASSERT_TRUE(engine_->load_scene("GlobalMap_2"));
        engine_->step_frames(1, 1.0f / 60);
        info_ = engine_->find("Info")->get_component<sc_info>();
        game_ = engine_->find("GlobalGame")->get_component<sc_global_game>();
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
    ASSERT_NE(info_, nullptr);
    ASSERT_NE(game_, nullptr);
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
    ASSERT_NE(info_, nullptr);
    ASSERT_NE(game_, nullptr);
    const int buildings = AuthoredBuildings();
    const int armies = static_cast<int>(data_->armies.global_unit.size());
    ASSERT_EQ(static_cast<int>(game_->building_points.size()), buildings) << LogText();
    // The new-campaign window's start button.
    info_->CreateGlobalUnits();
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

// A minute of map time on the whole world: the computer armies set off toward their
// targets, none walks off the map, and the buildings stay on their markers.
TEST_F(GlobalMapScene, ComputerArmiesMoveAndStayOnTheMap) {
    ASSERT_NE(info_, nullptr);
    ASSERT_NE(game_, nullptr);
    info_->CreateGlobalUnits();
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

}  // namespace
