// Graphics presets: the keys a preset writes, the engine quality level and what
// each level lets the renderer draw, and the menu backdrop following a preset.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "menu/menu_world.h"
#include "menu/sc_menu_controll.h"
#include "menu/sc_menu_options.h"

namespace {

sc_menu_options& Options(MenuWorld& m) {
    return *m.Find("MainMenu/Canvas/Options")->get_component<sc_menu_options>();
}

TEST(GraphicsPresets, SetGraphicsWritesThePresetKeysAndTheQualityLevel) {
    MenuWorld m;
    Options(m).SetGraphics(4);
    // Fixture preset 4: quality 2, camera 300, water 0, rain and snow 1, shadows, fog and trees.
    const std::pair<const char*, int> keys[] = {{"graphics", 4},
                                                {"camera_distance", 300},
                                                {"rain_particles", 1},
                                                {"water_quality", 0},
                                                {"trees", 1},
                                                {"shadow", 1},
                                                {"fog", 1},
                                                {"storm", 0}};
    for (const auto& [key, value] : keys) {
        EXPECT_EQ(m.settings().get_int(key), value) << key;
    }
    EXPECT_EQ(m.world->service<engine::RenderSystem>().settings.quality_level, 2);
    // A preset past the end is clamped to the last one.
    Options(m).SetGraphics(40);
    EXPECT_EQ(m.settings().get_int("graphics"), 9);
    EXPECT_EQ(m.settings().get_int("camera_distance"), 550);
}

TEST(GraphicsPresets, ThePlayersShadowSwitchKeepsTheMenuLightFromCasting) {
    MenuWorld m;
    auto* sun = m.Find("Sun")->get_component<engine::Light>();
    Options(m).SetGraphics(9);
    EXPECT_EQ(sun->shadows, engine::LightShadows::Hard);
    m.settings().set_int("shadows", 0);
    for (int p = 0; p < 10; ++p) {
        Options(m).SetGraphics(p);
        EXPECT_EQ(sun->shadows, engine::LightShadows::None) << "preset " << p;
    }
}

TEST(GraphicsPresets, SnowAndFireFollowTheRainAndSnowAmount) {
    MenuWorld m;
    auto* backdrop = m.Find("Backdrop")->get_component<sc_menu_controll>();
    ClassQuality q;
    q.rain_snow = 2;
    q.post_process = true;
    backdrop->SetQuality(q);
    auto* snow = m.Find("Backdrop/Snow")->get_component<engine::ParticleSystem>();
    EXPECT_TRUE(m.Find("Backdrop/Snow")->active_self());
    EXPECT_EQ(snow->max_particles, 16);
    EXPECT_FLOAT_EQ(snow->emission_rate, 8);
    EXPECT_TRUE(m.Find("Backdrop/Fire")->active_self());
    EXPECT_TRUE(m.Find("Backdrop/FireLight")->get_component<engine::Light>()->enabled());
    // Eight a second: after a second of snowing the limit is not reached yet.
    m.world.step(60, 1.0f / 60);
    EXPECT_NEAR(snow->particle_count(), 8, 1);

    q.rain_snow = 0;
    q.post_process = false;
    backdrop->SetQuality(q);
    EXPECT_FALSE(m.Find("Backdrop/Snow")->active_self());
    EXPECT_FALSE(m.Find("Backdrop/Fire")->active_self());
    EXPECT_FALSE(m.Find("Backdrop/FireLight")->get_component<engine::Light>()->enabled());
}

// ---- the quality level as the renderer sees it --------------------------------------

struct LevelCase {
    int level;
    bool shadows;
    int water_passes;  // scene passes of a camera over refractive water
    float far_clip;    // of a camera whose own far plane is 5000
    int lod;           // level a soldier shows just inside its full-detail distance
};

TEST(QualityLevel, EachLevelLimitsShadowsBloomWaterDetailAndDistance) {
    const LevelCase cases[] = {
        {0, false, 1, 200, 1}, {1, false, 1, 350, 1}, {2, true, 2, 600, 1},   {3, true, 2, 1000, 1},
        {4, true, 3, 2000, 0}, {5, true, 3, 5000, 0}, {-3, false, 1, 200, 1}, {17, true, 3, 5000, 0},
    };
    testing_support::World w;
    auto& rs = w->service<engine::RenderSystem>();
    auto& sun = w->create_object("Sun").add_component<engine::Light>();
    sun.shadows = engine::LightShadows::Hard;
    auto& cam_object = w->create_object("Camera");
    cam_object.transform().set_position({0, 1, -10});
    auto& camera = cam_object.add_component<engine::Camera>();
    camera.far_clip_plane = 5000;
    w->create_object("Water").add_component<engine::Water>().quality = engine::WaterQuality::Refractive;
    auto& soldier = w->create_object("Soldier");
    soldier.transform().set_position({0, 0, 5.67f});  // just over the near threshold at full detail
    engine::LodGroup& group = engine::build_standin_soldier_lod(*w, soldier, {}, nullptr, 0.1f, 0.01f);
    auto& far_object = w->create_object("FarWall");
    far_object.transform().set_position({0, 0, 1500});
    far_object.set_active(false);  // the model is built when it wakes up with its kind
    far_object.add_component<engine::StandinModel>().kind = "wall";
    far_object.set_active(true);
    rs.settings.bloom = true;
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        rs.settings.quality_level = c.level;
        const engine::CameraDraw draw = rs.collect(camera);
        EXPECT_EQ(rs.settings.casts_shadows(sun), c.shadows);
        EXPECT_EQ(draw.shadow_casters.empty(), !c.shadows);
        EXPECT_EQ(draw.passes, c.water_passes);
        EXPECT_FLOAT_EQ(rs.settings.far_clip(camera), c.far_clip);
        EXPECT_EQ(rs.settings.draws_bloom(), c.level >= 4);
        const bool wall_drawn = std::any_of(draw.renderers.begin(), draw.renderers.end(), [&](const auto& h) {
            return h.get() && &h.get()->object() == &far_object;
        });
        EXPECT_EQ(wall_drawn, c.far_clip > 1500) << "a wall 1510 units away";
        EXPECT_EQ(group.choose_level(camera, rs.settings.quality().lod_bias), c.lod);
    }
}

}  // namespace
