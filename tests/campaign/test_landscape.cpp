// Battle landscape: the ground kind from the tagged colliders under the player's
// army, the sea battle on water, the castle backdrop and the preview's rebuild rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics.h"
#include "menu/loading_component.h"
#include "test_encounter_world.h"

namespace {

constexpr int kGroundLayer = 8, kWaterLayer = 4, kKindLayer = 9;

// Land around the origin (x -100..100) with a tagged kind collider far below it,
// water at x 200..400 with nothing below.
class Landscape : public EncounterWorld {
protected:
    engine::GameObject& ground = Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, kGroundLayer, "map_ground");
    engine::GameObject& water = Box("Water", {300, -0.05f, 0}, {200, 0.1f, 200}, kWaterLayer, "global_water");
    engine::GameObject& kind = Box("Kind", {0, -400, 0}, {200, 1, 200}, kKindLayer, "ls_g");

    Landscape() {
        game.lm_landscape = (1 << kGroundLayer) | (1 << kWaterLayer);
        game.lm_landscape_ray = 1 << kKindLayer;
        game.lm_global_unit = 1 << kGroundLayer;
    }

    engine::GameObject& Box(const char* name, engine::Vec3 pos, engine::Vec3 size, int layer,
                            const char* tag) {
        engine::GameObject& o = world->create_object(name);
        o.transform().set_position(pos);
        o.set_layer(layer);
        o.set_tag(tag);
        o.add_component<engine::BoxCollider>().set_size(size);
        return o;
    }
};

TEST_F(Landscape, KindFromTheGroundTag) {
    struct Case {
        const char* tag;
        int battle;   // SetLandscape; -1 keeps the previous value
        int preview;  // GetLandscape
    };
    const Case cases[] = {
        {"ls_g", 0, 0},    {"ls_s", 1, 1},    {"ls_d", 2, 2},      {"ls_em_g", 3, 3},
        {"ls_em_s", 4, 4}, {"ls_em_d", 5, 5}, {"ls_m_g", 6, 6},    {"ls_m_s", 7, 7},
        {"ls_m_d", 8, 8},  {"ls_g2", 9, 0},   {"ls_em_g2", 10, 0}, {"map_ground", -1, 0},
    };
    AddPlayer({10, 0, 10});
    world.step();
    for (const Case& c : cases) {
        kind.set_tag(c.tag);
        record.landscape = 42;
        game.SetLandscape();
        EXPECT_EQ(record.landscape, c.battle < 0 ? 42 : c.battle) << c.tag;
        EXPECT_EQ(game.GetLandscape(), c.preview) << c.tag;
    }
}

TEST_F(Landscape, FieldBattleOnWaterGoesToSea) {
    sc_global_unit& p = AddPlayer({300, 0, 0});
    sc_global_unit& lord = Add(1, 0, {310, 0, 0});
    world.step();
    game.HitUnit(p, lord, true);
    ASSERT_EQ(windows.level, 1);
    EXPECT_EQ(game.GetLandscape(), 9) << "the preview's water";
    record.landscape = 4;
    game.SetLandscape();
    EXPECT_EQ(windows.level, 6);
    EXPECT_EQ(record.landscape, 4);

    windows.level = 2;  // a castle battle keeps its level on water
    game.SetLandscape();
    EXPECT_EQ(windows.level, 2);
    EXPECT_EQ(record.landscape, 4);
    EXPECT_EQ(game.GetLandscape(), 0);
}

// Attacking a port opens the port level, on land or on the water: only a field battle
// becomes a sea battle; the loading screen maps both levels to their scenes.
TEST_F(Landscape, AttackingAPortOpensThePortLevelAndAFieldBattleOnWaterTheSea) {
    ClassGlobalTypeUnit guard;
    guard.clan = 1;
    guard.count = guard.count_alive = 5;
    sc_global_unit& p = AddPlayer({300, 0, 0});
    sc_global_unit& port = Add(1, 3, {305, 0, 0}, {guard});
    world.step();
    game.HitUnit(p, port, true);
    EXPECT_EQ(windows.level, 8);
    game.SetLandscape();
    EXPECT_EQ(windows.level, 8) << "the port level stays on water";
    EXPECT_EQ(LoadingComponent::LevelScene(8), "Fight_port");
    EXPECT_EQ(LoadingComponent::LevelScene(6), "Fight_sea");
    EXPECT_EQ(LoadingComponent::LevelScene(1), "Fight_forest");
}

TEST_F(Landscape, CastleBackdropByTheNearestBuilding) {
    sc_global_unit& p = AddPlayer({0, 0, 0});
    sc_global_unit& castle = Add(1, 1, {40, 0, 0});
    R(castle).type_level = 2;
    world.step();
    struct Case {
        const char* what;
        engine::Vec3 army;
        int type_level;
        int fon_castle;  // starting from 7
    };
    const Case cases[] = {
        {"castle", {0, 0, 0}, 2, 1},  {"port", {0, 0, 0}, 8, 1},      {"town", {0, 0, 0}, 4, 2},
        {"village", {0, 0, 0}, 3, 7}, {"too far", {-20, 0, 0}, 4, 7},
    };
    for (const Case& c : cases) {
        p.object().transform().set_position(c.army);
        R(castle).type_level = c.type_level;
        record.fon_castle = 7;
        game.LoadFonCastle();
        EXPECT_EQ(record.fon_castle, c.fon_castle) << c.what;
    }
}

TEST_F(Landscape, EachMeetingStartsFromTheDefaultGroundAndBackdrop) {
    sc_global_unit& p = AddPlayer({0, 0, 0});
    sc_global_unit& castle = Add(1, 1, {30, 0, 0});
    R(castle).type_level = 2;
    sc_global_unit& near = Add(1, 0, {5, 0, 0});
    sc_global_unit& far = Add(2, 0, {-150, 0, 0});
    kind.set_tag("ls_d");
    world.step();
    game.HitUnit(p, near, true);
    game.SetLandscape();
    EXPECT_EQ(record.landscape, 2);
    EXPECT_EQ(record.fon_castle, 1);

    // The next battle is fought off the tagged land and far from any castle.
    p.object().transform().set_position({-150, 0, 0});
    game.HitUnit(p, far, true);
    game.SetLandscape();
    EXPECT_EQ(record.landscape, 0);
    EXPECT_EQ(record.fon_castle, 0);
}

TEST_F(Landscape, PreviewRebuildsFirstAndAfterMovingMoreThan30) {
    sc_global_unit& p = AddPlayer({10, 0, 0});
    world.step();
    EXPECT_TRUE(game.GetLandscapeDistance());
    p.object().transform().set_position({30, 0, 0});
    EXPECT_FALSE(game.GetLandscapeDistance());
    p.object().transform().set_position({40.5f, 0, 0});
    EXPECT_TRUE(game.GetLandscapeDistance());
    EXPECT_FALSE(game.GetLandscapeDistance());
}

TEST_F(Landscape, GroundPointUnderAPosition) {
    world.step();
    const engine::Vec3 on_land = game.GetPosition({10, 50, 10});
    EXPECT_FLOAT_EQ(on_land.y, 0);
    EXPECT_FLOAT_EQ(on_land.x, 10);
    const engine::Vec3 off_map{1000, 7, 0};
    EXPECT_EQ(game.GetPosition(off_map), off_map);
}

}  // namespace
