// The menu's map list against the battle levels from the game's own content: each
// entry names a battle scene, and every mode it offers has its data in that scene —
// a rules row and a mode entry, spawn areas for its teams on the walking mesh, flag
// points for capture the flag, the bomb's base and targets for the bomb.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle_world.h"
#include "data/catalogue.h"
#include "engine/engine.h"
#include "engine/navigation.h"

namespace {

using engine::Vec3;

bool OnMesh(engine::Engine& e, Vec3 p) {
    return e.service<engine::Navigation>().sample_position(p, 1.0f).has_value();
}

TEST(LevelModes, EveryMapOfTheMenuOffersOnlyModesItsSceneHoldsTheDataFor) {
    MenuCatalogue data;
    engine::FieldReport report;
    ASSERT_TRUE(LoadMenuCatalogue(std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "catalogue", data, report))
        << (report.issues().empty() ? "" : report.issues().front());
    ASSERT_FALSE(data.map.empty());
    for (const ClassGameMap& map : data.map) {
        SCOPED_TRACE(map.name + " in " + map.name_level);
        ASSERT_NE(std::find(kBattleScenes.begin(), kBattleScenes.end(), map.name_level), kBattleScenes.end())
            << "not a battle scene";
        battle_testing::ForestField field("modes-" + map.name_level, {}, map.name_level);
        ASSERT_NE(field.game, nullptr);
        engine::Engine& e = *field.e;
        e.step_frames(2, 1.0f / 60);
        const sc_game& game = *field.game;
        const ClassGameSetting& setting = game.game_setting;
        for (EnumGameMod mode : map.mod) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
            EXPECT_TRUE(std::any_of(game.game_mod_info.begin(), game.game_mod_info.end(),
                                    [&](const ClassGameModInfo& r) { return r.game_mod == mode; }))
                << "no rules row";
            EXPECT_TRUE(std::any_of(setting.mod.begin(), setting.mod.end(),
                                    [&](const ClassGameModSetting& m) { return m.game_mod == mode; }))
                << "no mode entry";
            if (mode == EnumGameMod::Bomb) {
                ASSERT_NE(setting.bomb_base_point.get(), nullptr) << "no bomb base";
                EXPECT_TRUE(OnMesh(e, setting.bomb_base_point->transform().position()));
                ASSERT_FALSE(setting.bomb_target_point.empty()) << "no bomb target";
                for (const auto& t : setting.bomb_target_point) {
                    ASSERT_NE(t.get(), nullptr);
                    EXPECT_TRUE(OnMesh(e, t->transform().position())) << t->name();
                }
            }
        }
        ASSERT_GE(static_cast<int>(setting.spawn_area.size()), map.teams) << "fewer spawn areas than teams";
        const bool flags = std::find(map.mod.begin(), map.mod.end(), EnumGameMod::CaptureFlag) != map.mod.end();
        for (std::size_t i = 0; i < static_cast<std::size_t>(map.teams); ++i) {
            const ClassSpawnArea& s = setting.spawn_area[i];
            ASSERT_FALSE(s.area.empty()) << "spawn area " << i;
            for (const auto& h : s.area) {
                const sc_area* a = h.get();
                ASSERT_NE(a, nullptr) << "spawn area " << i;
                const Vec3 c = a->transform().position();
                for (Vec3 corner : {Vec3(0, 0, 0), Vec3(a->width, 0, a->height), Vec3(-a->width, 0, a->height),
                                    Vec3(a->width, 0, -a->height), Vec3(-a->width, 0, -a->height)}) {
                    EXPECT_TRUE(OnMesh(e, c + corner)) << a->object().name() << " at " << corner.x << ", " << corner.z;
                }
            }
            if (flags) {
                ASSERT_NE(s.flag_point.get(), nullptr) << "spawn area " << i << " has no flag point";
                EXPECT_TRUE(OnMesh(e, s.flag_point->transform().position()));
            }
        }
    }
}

}  // namespace
