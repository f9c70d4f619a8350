// The 3D world under a virtual X server with Mesa's software renderer: a lit box
// in linear fog before a blended skybox, water, a particle and a text mesh,
// captured from the window and from an off-screen target and checked by pixel;
// then off-screen only: a shadow, a label, instanced props, the water's modes and
// their passes, bloom above its threshold, a mesh of two material runs, a
// specular colour, a tint and an alpha cut-out by name and a sky from a material.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/desktop/render3d.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "support/world.h"

namespace {

using engine::Vec3;
using engine::desktop::Pixels;

// Set to 1 in the environment of the child process. Each test looks for it first: when present it
// draws, when absent it starts the child. Without the mark the child would start another child in
// turn.
constexpr const char* kChildMark = "RAVEN_XVFB_WORLD_CHILD";
// Names the variable that carries the PNG's path from the parent, which reads the picture, to the
// child, which writes it.
constexpr const char* kCaptureFile = "RAVEN_WORLD_CAPTURE";
// The pixel positions in check_world hold for exactly this window size; a change here moves all of
// them.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
};

// Reads red, green and blue and drops alpha; rows count from the top.
Rgb at(const Pixels& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    return {c[0], c[1], c[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 8) {
    // The tolerance applies to each channel on its own and is inclusive: 185 with the default 8
    // accepts 177 to 193.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // Returning the message instead of failing here lets a caller add its own text and also lets
    // it expect the opposite, as the water check does with EXPECT_FALSE.
    return ::testing::AssertionFailure() << "(" << got.r << "," << got.g << "," << got.b << ") is not near ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

void solid_png(const std::filesystem::path& file, Rgb c) {
    Pixels p(4, 4);
    for (int i = 0; i < 16; ++i) {
        p.rgba[i * 4] = static_cast<std::uint8_t>(c.r);
        p.rgba[i * 4 + 1] = static_cast<std::uint8_t>(c.g);
        p.rgba[i * 4 + 2] = static_cast<std::uint8_t>(c.b);
        p.rgba[i * 4 + 3] = 255;
    }
    // A fatal assertion needs a function returning void and leaves only this function: the test is
    // marked as failed, but the caller goes on.
    ASSERT_TRUE(engine::desktop::write_png(file, p));
}

// Expected colours. The box faces the light fully: white × (ambient 0.2 + light 0.6)
// = 0.8, then fogged over 0..20 units at 5 units: 0.8 × 0.75 + 0.5 × 0.25.
const Rgb kBoxFace{185, 185, 185};
// Past the end of the fog nothing of the object's own colour is left: 0.5 × 255 is 127.5, so 128.
const Rgb kFog{128, 128, 128};
// 0.75 × blue + 0.25 × red gives 64, 0, 191, with no fog mixed in.
const Rgb kSky{64, 0, 191};  // blue sky a quarter of the way to red
// The particle takes no light, only fog, and fog goes by straight-line distance rather than depth:
// the spark is 1.2 across, 0.5 up and 3 ahead, so 3.27 units away. That is 0.16 of the way to
// grey: red 0.84 + 0.08 = 0.92, or 234, and the others 0.08, or 21.
const Rgb kParticle{234, 21, 21};
// At 8.8 of 20 units the fog's share is 0.44: 0.8 × 0.56 + 0.5 × 0.44 = 0.668, or 170, for red and
// blue, and 0.22, or 56, for green.
const Rgb kTeamTorso{170, 56, 170};  // 0.8 × team colour, fogged at 8.8 units

/// The pixel of a world point as the scene's camera sees it (rows from the top).
void draw_world_and_capture(const std::filesystem::path& out) {
    const auto content = testing_support::fresh_temp_dir("world-content");
    std::filesystem::create_directories(content / "sky");
    solid_png(content / "sky" / "a.png", {0, 0, 255});
    solid_png(content / "sky" / "b.png", {255, 0, 0});
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("world-data");
    options.content_dir = content;
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;

    auto& rs = game.service<engine::RenderSystem>();
    rs.settings.ambient_light = {0.2f, 0.2f, 0.2f, 1};
    rs.settings.fog = true;
    rs.settings.fog_color = {0.5f, 0.5f, 0.5f, 1};
    // With a start of 0 and an end of 20 the fog's share is simply distance / 20, which the
    // expected colours above rely on.
    rs.settings.fog_start_distance = 0;
    rs.settings.fog_end_distance = 20;
    // One plain picture on every face makes the sky's colour the same whichever way the camera
    // looks.
    rs.settings.skybox.first.fill({"sky/a"});
    rs.settings.skybox.second.fill({"sky/b"});
    rs.settings.skybox.blend = 0.25f;

    engine::GameObject& cam_object = game.create_object("Camera");
    cam_object.set_tag(engine::kMainCameraTag);
    // Level with the box's centre and 6 units before it, so the middle pixel meets the front face,
    // at z = -1, from 5 units away.
    cam_object.transform().set_position({0, 1, -6});
    engine::Camera& cam = cam_object.add_component<engine::Camera>();

    // Left unrotated, the light meets the faces turned to the camera head on, so they take its
    // full 0.6.
    auto& sun = game.create_object("Sun").add_component<engine::Light>();  // shines along +z
    sun.color = {0.6f, 0.6f, 0.6f, 1};

    auto white = std::make_shared<engine::Material>();
    // The far box's front face is at z = 18, 24 units ahead of the camera, and so beyond the 20
    // where the fog is complete.
    for (Vec3 p : {Vec3(0, 1, 0), Vec3(10, 1, 19)}) {  // near, and beyond the fog's end
        engine::GameObject& o = game.create_object("Box");
        o.transform().set_position(p);
        auto& r = o.add_component<engine::MeshRenderer>();
        r.mesh = engine::make_box({2, 2, 2});
        r.set_shared_material(white);
    }
    game.create_object("Lake").add_component<engine::Water>();

    engine::GameObject& ground = game.create_object("Ground");
    ground.transform().set_position({1, 0, -5});
    auto& terrain = ground.add_component<engine::Terrain>();
    terrain.resolution = 5;
    terrain.size = {6, 0.4f, 6};
    // 25 heights are a 5 × 5 grid, matching the resolution of 5. They are all alike, so the ground
    // is flat and evenly lit.
    terrain.set_heights(std::vector<float>(25, 0.25f));
    terrain.layers = {{{}, {0.2f, 0.8f, 0.2f, 1}}};

    engine::GameObject& soldier = game.create_object("Soldier");
    soldier.transform().set_position({-4, 0, 2});
    engine::StandinLook look;
    look.team = {1, 0, 1, 1};
    engine::build_standin_soldier(game, soldier, look);

    engine::GameObject& spark = game.create_object("Spark");
    spark.transform().set_position({-1.2f, 1.5f, -3});
    auto& particles = spark.add_component<engine::ParticleSystem>();
    // No steady emission, a spawn box without extent and a lifetime far beyond the three frames
    // drawn leave just the three particles emitted below, born at one known point.
    particles.emission_rate = 0;
    particles.box = {0, 0, 0};
    particles.lifetime = 100;
    particles.start_size = 0.6f;
    particles.start_color = {1, 0, 0, 1};
    particles.emit(3);

    engine::GameObject& name = game.create_object("Name");
    name.transform().set_position({0, 2.6f, 0});
    auto& label = name.add_component<engine::TextMesh>();
    label.text = "Hrolf";
    label.font_size = 20;
    label.scale_with_distance = false;
    label.color = {1, 1, 0, 1};

    // Nothing is swapped in this loop, so the last frame drawn is still in the back buffer when it
    // is captured; after a swap its contents could not be relied on.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(desktop->poll_events());
        game.step(1.0f / 60);
        desktop->draw();
    }
    ASSERT_TRUE(desktop->capture_png(out));
    desktop->swap();

    // The same camera into a small off-screen picture.
    const auto image = rs.render_to_image(cam, 64, 48);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 64);
    // Four bytes a pixel, row by row: this is column 32 of row 24, the middle of a 64 × 48
    // picture. Its 4:3 shape is the window's, so the same box face is there.
    const std::uint8_t* c = image->rgba.data() + (24 * 64 + 32) * 4;
    EXPECT_TRUE(near({c[0], c[1], c[2]}, kBoxFace));
    const std::uint8_t* top = image->rgba.data() + (1 * 64 + 32) * 4;
    EXPECT_TRUE(near({top[0], top[1], top[2]}, kSky));
    // Rendering to a picture may change the camera's target only for the time of the call; 0 means
    // the screen.
    EXPECT_EQ(cam.target_size.x, 0) << "the camera draws to the screen again";
}

// Runs in the parent on the decoded PNG. The size is asserted first because the fixed positions
// below mean nothing in a picture of another size.
void check_world(const Pixels& p) {
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    EXPECT_TRUE(near(at(p, 160, 120), kBoxFace)) << "lit face in fog";
    // The far box is 9 to 11 units to the right at a depth of 24. Column 243 is 83 right of the
    // middle, which at about 208 pixels per unit of slope is 9.6 units across, inside the box.
    EXPECT_TRUE(near(at(p, 243, 120), kFog, 10)) << "a box beyond the fog's end";
    // Matching the sky colour and not the grey also shows that the skybox is left out of the fog.
    EXPECT_TRUE(near(at(p, 160, 8), kSky)) << "skybox";
    // The spark's slopes are 1.2 / 3 to the left and 0.5 / 3 upward; at about 208 pixels per unit
    // of slope that is 83 columns left and 35 rows up from (160, 120).
    EXPECT_TRUE(near(at(p, 77, 85), kParticle)) << "particle billboard";
    const Rgb water = at(p, 20, 230);
    EXPECT_GT(water.b, water.r) << "water below the horizon";
    // The sky is bluer than red too, so the test above would also pass if the lake were missing
    // and the sky showed there; this one rules that out.
    EXPECT_FALSE(near(water, kSky, 30));
    EXPECT_TRUE(near(at(p, 54, 112), kTeamTorso, 12)) << "stand-in soldier's torso";
    const Rgb grass = at(p, 300, 200);
    EXPECT_TRUE(grass.g > grass.r + 15 && grass.g > grass.b + 15) << "terrain layer";
    int yellow = 0;
    // The label hangs 1.6 units above the camera's height at a depth of 6, about 55 rows above the
    // middle, so near row 65. The searched area leaves room around it because glyph shapes are not
    // fixed to the pixel.
    for (int y = 50; y < 80; ++y) {
        for (int x = 110; x < 210; ++x) {
            const Rgb c = at(p, x, y);
            yellow += c.r > 200 && c.g > 200 && c.b < 80;
        }
    }
    EXPECT_GT(yellow, 20) << "the text mesh over the box";
}

// The viewport runs from 0 to 1 with y upward while picture rows run downward, hence 1 - y.
// Clamping turns a coordinate of exactly 1 into the last pixel (160 becomes 159), and a point out
// of view reads the nearest edge. Depth is ignored: if something stands before the point, its
// colour is returned.
Rgb pixel_of(const engine::RenderImage& image, const engine::Camera& cam, Vec3 world) {
    const Vec3 v = cam.world_to_viewport_point(world);
    const int x = std::clamp(static_cast<int>(v.x * static_cast<float>(image.width)), 0, image.width - 1);
    const int y =
        std::clamp(static_cast<int>((1 - v.y) * static_cast<float>(image.height)), 0, image.height - 1);
    const std::uint8_t* c = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {c[0], c[1], c[2]};
}

engine::Camera& add_camera(engine::Engine& game, Vec3 at, Vec3 target, int culling_mask = ~0) {
    engine::GameObject& o = game.create_object("Camera");
    o.transform().set_position(at);
    // The position has to be set first, since the direction to the target depends on it.
    o.transform().look_at(target);
    auto& cam = o.add_component<engine::Camera>();
    cam.culling_mask = culling_mask;
    return cam;
}

// Each call makes its own mesh and material, so these boxes are not alike in the way the posts are
// and do not add to the instanced draws counted below.
engine::MeshRenderer& add_box(engine::Engine& game, Vec3 at, Vec3 size, engine::Color color, int layer = 0) {
    engine::GameObject& o = game.create_object("Box");
    o.transform().set_position(at);
    o.set_layer(layer);
    auto& r = o.add_component<engine::MeshRenderer>();
    r.mesh = engine::make_box(size);
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    r.set_shared_material(m);
    return r;
}

// Layer numbers, used as bit positions in masks: 1 << 4 selects the lake and the red box in it, 1
// << 5 the green box below.
constexpr int kWaterLayer = 4;
constexpr int kUnderwaterLayer = 5;

/// Places far apart, each with its own camera: a box on a plain under a slanting
/// sun, water with a box above it and one below, a glowing box, a two-colour sign.
void draw_offscreen_checks() {
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("world-data-2");
    options.content_dir = testing_support::fresh_temp_dir("world-content-2");
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    auto& rs = game.service<engine::RenderSystem>();
    // The concrete renderer is needed for its counters. They describe the latest picture only, so
    // each must be read before the next render_to_image call.
    auto* world = dynamic_cast<engine::desktop::WorldRenderer*>(rs.backend());
    ASSERT_TRUE(world);
    rs.settings.ambient_light = {0.2f, 0.2f, 0.2f, 1};
    rs.settings.background = {0, 0, 0, 1};

    engine::GameObject& sun_object = game.create_object("Sun");
    // Falling at 45 degrees, the sun gives level ground 0.2 + 0.8 × 0.71 = 0.77, or about 196. In
    // shadow only the ambient 0.2 is left, which is 51.
    sun_object.transform().set_rotation(engine::euler(45, 90, 0));  // down and along +x
    auto& sun = sun_object.add_component<engine::Light>();
    sun.color = {0.8f, 0.8f, 0.8f, 1};

    // A box on a plain; its shadow falls to its right, in the camera's sight.
    const int without_water = ~(1 << kWaterLayer);
    engine::Camera& plain_cam = add_camera(game, {0, 6, -8}, {0, 0, 1}, without_water);
    engine::GameObject& plain = game.create_object("Plain");
    auto& ground = plain.add_component<engine::MeshRenderer>();
    ground.mesh = engine::make_plane({20, 20}, 4);
    ground.set_shared_material(std::make_shared<engine::Material>());
    add_box(game, {0, 0.5f, 0}, {1, 1, 1}, {1, 1, 1, 1});
    engine::GameObject& props = game.create_object("Props");
    auto& instanced = props.add_component<engine::InstancedMesh>();
    instanced.mesh = engine::make_box({1, 1, 1});
    auto blue = std::make_shared<engine::Material>();
    blue->color = {0, 0, 1, 1};
    instanced.set_shared_material(blue);
    instanced.add({-3, 0.5f, -2});
    instanced.add({3, 0.5f, -2});
    // A row of alike boxes: one mesh, one material, drawn as one instanced draw.
    const engine::MeshRef post = engine::make_box({0.5f, 0.5f, 0.5f});
    auto green = std::make_shared<engine::Material>();
    green->color = {0, 1, 0, 1};
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& o = game.create_object("Post");
        // The posts stand at x = -4, -2, 0, 2 and 4; the two ends are checked, so a draw that
        // loses or misplaces instances at either end is noticed.
        o.transform().set_position({-4.0f + 2 * i, 0.25f, 5});
        auto& r = o.add_component<engine::MeshRenderer>();
        r.mesh = post;
        r.set_shared_material(green);
    }
    engine::GameObject& name = game.create_object("Name");
    name.transform().set_position({-2, 2.5f, 0});
    auto& label = name.add_component<engine::TextMesh>();
    label.text = "Ulf";
    label.font_size = 18;
    label.scale_with_distance = false;
    label.color = {1, 1, 0, 1};

    // The box is 1 high with its right side at x = 0.5, so at 45 degrees its shadow covers the
    // ground from 0.5 to 1.5. The first point is in the middle of it, the second clear of it.
    const Vec3 shaded{1, 0, 0};
    const Vec3 sunny{2.5f, 0, 1.3f};
    const auto plain_lit = rs.render_to_image(plain_cam, 160, 120);
    // The only change between the two pictures, so a difference at the same point comes from the
    // shadow.
    sun.shadows = engine::LightShadows::Hard;
    const auto plain_shadowed = rs.render_to_image(plain_cam, 160, 120);
    ASSERT_TRUE(plain_lit && plain_shadowed);
    EXPECT_EQ(world->stats().shadow_passes, 1);
    EXPECT_TRUE(near(pixel_of(*plain_lit, plain_cam, shaded), {196, 196, 196}, 12)) << "lit ground";
    EXPECT_TRUE(near(pixel_of(*plain_shadowed, plain_cam, shaded), {51, 51, 51}, 12))
        << "ground in the shadow";
    EXPECT_TRUE(near(pixel_of(*plain_shadowed, plain_cam, sunny), pixel_of(*plain_lit, plain_cam, sunny), 4))
        << "the ground beside the shadow stays lit";
    for (Vec3 p : {Vec3(-3, 0.5f, -2), Vec3(3, 0.5f, -2)}) {
        const Rgb c = pixel_of(*plain_lit, plain_cam, p + Vec3(0, 0.5f, 0));
        EXPECT_TRUE(c.b > 100 && c.r < 30 && c.g < 30) << "instanced box at " << p.x;
    }
    EXPECT_EQ(world->stats().instanced_draws, 4) << "props and posts: in the shadow map and in the picture";
    for (float x : {-4.0f, 4.0f}) {
        const Rgb c = pixel_of(*plain_shadowed, plain_cam, {x, 0.5f, 5});
        EXPECT_TRUE(c.g > 100 && c.r < 30 && c.b < 30) << "post at " << x;
    }
    int yellow = 0;
    // Counted over the whole picture: the white ground and box fail the limit on blue, so only the
    // label can be yellow.
    for (std::size_t i = 0; i < plain_lit->rgba.size(); i += 4) {
        yellow += plain_lit->rgba[i] > 200 && plain_lit->rgba[i + 1] > 200 && plain_lit->rgba[i + 2] < 80;
    }
    EXPECT_GT(yellow, 10) << "the label in the off-screen capture";
    // Faces turned to the cameras below are parallel to the sun's rays and get ambient light
    // alone: at 0.6 a full channel comes out as 153, which the limits of 60 and 100 leave room
    // for.
    sun.shadows = engine::LightShadows::None;
    rs.settings.ambient_light = {0.6f, 0.6f, 0.6f, 1};  // the faces seen next stand side-on to the sun

    // Water with a red box standing in it and a green one under its surface.
    engine::Camera& lake_cam = add_camera(game, {100, 2, -6}, {100, 0, 1});
    engine::GameObject& lake = game.create_object("Lake");
    lake.set_layer(kWaterLayer);
    lake.transform().set_position({100, 0, 0});
    auto& water = lake.add_component<engine::Water>();
    water.size = {12, 12};
    // Too little red and green to reach the limit of 60, so a strong red or green on the surface
    // must come from a box.
    water.color = {0.05f, 0.1f, 0.3f, 1};
    add_box(game, {100, 1, 3}, {2, 2, 2}, {1, 0, 0, 1}, kWaterLayer);
    add_box(game, {100, -1.5f, -1}, {3, 1, 3}, {0, 1, 0, 1}, kUnderwaterLayer);
    // The centre at (100, 1, 3) mirrors to y = -1. The line there from the camera at height 2, z =
    // -6 drops 2 of its 3 units on reaching the surface, so it has gone 6 of its 9 units along z
    // and crosses at z = 0.
    const Vec3 mirror_point{100, 0, 0};      // the red box's centre seen in the surface
    // The line from the camera to the centre at y = -1.5, z = -1 drops 3.5 over 5 units of z and
    // meets the surface after 5 × 2 / 3.5 = 2.86, at z = -3.14.
    const Vec3 under_point{100, 0, -3.14f};  // the green box seen through it
    struct Case {
        engine::WaterQuality quality;
        int mask;
        int passes;
        bool red, green;
    };
    // The picture itself is one pass, and the reflection and the refraction add one each. In the
    // last case the refraction pass still runs, but its mask leaves the green box out, so the
    // count stays at 3 and the green goes.
    const Case cases[] = {
        {engine::WaterQuality::Simple, ~0, 1, false, false},
        {engine::WaterQuality::Reflective, ~0, 2, true, false},
        {engine::WaterQuality::Refractive, ~0, 3, true, true},
        {engine::WaterQuality::Refractive, ~(1 << kUnderwaterLayer), 3, true, false},
    };
    for (const Case& c : cases) {
        water.quality = c.quality;
        water.refraction_layer_mask = c.mask;
        const auto image = rs.render_to_image(lake_cam, 160, 120);
        ASSERT_TRUE(image);
        const int quality = static_cast<int>(c.quality);
        EXPECT_EQ(world->stats().scene_passes, c.passes) << quality;
        const Rgb mirrored = pixel_of(*image, lake_cam, mirror_point);
        const Rgb under = pixel_of(*image, lake_cam, under_point);
        // Comparing with the expected flag checks both ways: the colour must show in the modes
        // that have it and be missing in the others.
        EXPECT_EQ(mirrored.r > 60, c.red) << quality << " reflection " << mirrored.r;
        EXPECT_EQ(under.g > 60, c.green) << quality << " refraction " << under.g;
    }

    // A box brighter than the bloom threshold and a dim one below it.
    engine::Camera& glow_cam = add_camera(game, {200, 1, -6}, {200, 1, 0}, without_water);
    // Under the 0.6 ambient light this front face comes to 3.6, well above the threshold of 1. The
    // dim box reaches at most about 0.58 even where the sun strikes it.
    add_box(game, {199, 1, 0}, {1, 1, 1}, {6, 6, 6, 1});
    add_box(game, {201, 1, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1});
    // A quarter of a unit above the box's top edge, against the black background, so light found
    // here can only have spread from the box.
    const Vec3 by_bright{199, 1.75f, -0.5f};
    const Vec3 by_dim{201, 1.75f, -0.5f};
    // Taken before bloom is switched on, to show that the point is dark without it.
    const auto plain_image = rs.render_to_image(glow_cam, 160, 120);
    rs.settings.bloom = true;
    rs.settings.bloom_threshold = 1;
    rs.settings.bloom_intensity = 1;
    const auto glowing = rs.render_to_image(glow_cam, 160, 120);
    ASSERT_TRUE(plain_image && glowing);
    EXPECT_EQ(world->stats().bloom_passes, 1);
    EXPECT_LT(pixel_of(*plain_image, glow_cam, by_bright).r, 10);
    EXPECT_GT(pixel_of(*glowing, glow_cam, by_bright).r, 30) << "light bleeds past the bright box";
    EXPECT_LT(pixel_of(*glowing, glow_cam, by_dim).r, 10) << "nothing bleeds below the threshold";
    rs.settings.bloom = false;

    // A model of two material runs drawn each with its own material.
    auto model =
        engine::parse_obj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nusemtl red\nf 1 2 3\nusemtl green\nf 1 3 4\n");
    ASSERT_TRUE(model);
    engine::GameObject& sign = game.create_object("Sign");
    sign.transform().set_position({300, 0, 0});
    sign.transform().set_local_scale({2, 2, 2});
    auto& sign_renderer = sign.add_component<engine::MeshRenderer>();
    sign_renderer.mesh = std::make_shared<engine::Mesh>(*model);
    // The order counts: the first material goes to the first run of faces and the second to the
    // second.
    for (engine::Color c : {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}}) {
        auto m = std::make_shared<engine::Material>();
        m->color = c;
        sign_renderer.shared_materials.push_back(m);
    }
    engine::Camera& sign_cam = add_camera(game, {301, 1, -4}, {301, 1, 0}, without_water);
    const auto sign_image = rs.render_to_image(sign_cam, 160, 120);
    ASSERT_TRUE(sign_image);
    // The faces split a unit square along its diagonal, and these are the middles of the two
    // triangles. The lower one's, (2/3, 1/3), doubled by the scale and moved by 300, becomes
    // (301.33, 0.67).
    const Rgb lower = pixel_of(*sign_image, sign_cam, {301.33f, 0.67f, 0});
    const Rgb upper = pixel_of(*sign_image, sign_cam, {300.67f, 1.33f, 0});
    EXPECT_TRUE(lower.r > 100 && lower.g < 30) << "first run in the first material";
    EXPECT_TRUE(upper.g > 100 && upper.r < 30) << "second run in the second material";

    // Named properties: a specular colour lights up the sun's highlight on a dark
    // floor seen where the sun's reflection points at the camera.
    engine::GameObject& floor_object = game.create_object("Floor");
    floor_object.transform().set_position({400, 0, 0});
    auto& floor_renderer = floor_object.add_component<engine::MeshRenderer>();
    floor_renderer.mesh = engine::make_plane({4, 4}, 1);
    auto dark = std::make_shared<engine::Material>();
    dark->color = {0.2f, 0.2f, 0.2f, 1};
    floor_renderer.set_shared_material(dark);
    // The sun travels right and down at 45 degrees and is mirrored right and up at 45, straight
    // along the line from the floor's middle to this camera.
    engine::Camera& shine_cam = add_camera(game, {404, 4, 0}, {400, 0, 0}, without_water);
    const auto matt = rs.render_to_image(shine_cam, 160, 120);
    // The floor holds this same material, so changing it in place is enough for the next picture.
    dark->set_color("_SpecColor", {1, 1, 1, 1});
    const auto shiny = rs.render_to_image(shine_cam, 160, 120);
    ASSERT_TRUE(matt && shiny);
    EXPECT_LT(pixel_of(*matt, shine_cam, {400, 0, 0}).r, 90);
    EXPECT_GT(pixel_of(*shiny, shine_cam, {400, 0, 0}).r, 200) << "the highlight";

    // A white sign tinted red by "_TintColor" and cut by an alpha picture (left
    // texel kept, right one cut) whose offset of half a picture swaps the halves.
    Pixels mask(2, 1);
    for (int i = 0; i < 4; ++i) {
        mask.rgba[static_cast<std::size_t>(i)] = 255;
        // The right texel is black but opaque, so both texels have an alpha of 255 and the cut has
        // to come from the colour channels.
        mask.rgba[static_cast<std::size_t>(4 + i)] = i == 3 ? 255 : 0;
    }
    ASSERT_TRUE(engine::desktop::write_png(options.content_dir / "mask.png", mask));
    engine::GameObject& cut_object = game.create_object("Cut");
    cut_object.transform().set_position({500, 1, 0});
    cut_object.transform().set_rotation(engine::euler(90, 0, 0));  // upright, across the view
    auto& cut = cut_object.add_component<engine::MeshRenderer>();
    cut.mesh = engine::make_plane({2, 2}, 1);
    cut.set_shared_material(std::make_shared<engine::Material>());
    cut.material()->set_color("_TintColor", {1, 0, 0, 1});
    cut.material()->set_texture("_AlphaTex", {"mask"});
    engine::Camera& cut_cam = add_camera(game, {500, 1, -4}, {500, 1, 0}, without_water);
    // The sign is 2 wide around x = 500, so these are the middles of its halves.
    const Vec3 halves[2] = {{499.5f, 1, 0}, {500.5f, 1, 0}};
    bool shown[2][2] = {};
    for (int round = 0; round < 2; ++round) {
        cut.material()->set_texture_offset("_AlphaTex", {0.5f * static_cast<float>(round), 0});
        const auto image = rs.render_to_image(cut_cam, 160, 120);
        ASSERT_TRUE(image);
        for (int h = 0; h < 2; ++h) {
            const Rgb c = pixel_of(*image, cut_cam, halves[h]);
            // Holds for either half: the kept one is pure red, and the cut one shows the black
            // background.
            EXPECT_TRUE(c.g < 20 && c.b < 20)
                << "tinted red or cut away: " << c.r << "," << c.g << "," << c.b;
            shown[round][h] = c.r > 100;
        }
        // Which half is kept is left open, so the test does not depend on the direction the
        // plane's texture runs.
        EXPECT_NE(shown[round][0], shown[round][1]) << "one half cut, round " << round;
    }
    // One half is enough here: the two differ in each round, so if the left one changes the right
    // one does too.
    EXPECT_NE(shown[0][0], shown[1][0]) << "the offset moves the cut";

    // A sky read from a material: its blend value is followed as it changes.
    solid_png(options.content_dir / "a.png", {0, 0, 255});
    solid_png(options.content_dir / "b.png", {255, 0, 0});
    auto sky = std::make_shared<engine::Material>();
    sky->set_texture("_FrontTex1", {"a"});
    sky->set_texture("_FrontTex2", {"b"});
    sky->set_float("_Blend", 0.5f);
    rs.settings.skybox_material = sky;
    engine::Camera& sky_cam = add_camera(game, {600, 0, 0}, {600, 0, 10}, without_water);
    const auto half_way = rs.render_to_image(sky_cam, 160, 120);
    // The same material stays in place and only its value changes, so the renderer has to read it
    // again for each picture.
    sky->set_float("_Blend", 1);
    const auto evening = rs.render_to_image(sky_cam, 160, 120);
    ASSERT_TRUE(half_way && evening);
    // Nothing stands at this point; it only gives the direction straight ahead, where the front
    // face is seen.
    EXPECT_TRUE(near(pixel_of(*half_way, sky_cam, {600, 0, 10}), {128, 0, 128}, 10)) << "front faces blended";
    EXPECT_TRUE(near(pixel_of(*evening, sky_cam, {600, 0, 10}), {255, 0, 0})) << "the second set";
    rs.settings.skybox_material = nullptr;
}

/// Runs this test again in a child under xvfb-run; its status and output come back.
int run_under_xvfb(const std::string& test, const std::filesystem::path& dir,
                   const std::filesystem::path& png, std::string& output) {
    // The status is the child's exit code, 128 plus the signal's number if it was killed, or -1 if
    // it could not be started. The output is handed back in each case for the failure message.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "WorldRender." + test, dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureFile) + "=" + png.string()});
    output = child.output;
    return child.status;
}

TEST(WorldRender, LitBoxInFogBeforeABlendedSkyUnderXvfb) {
    // In the child: draw, write the picture and return, leaving the window's picture to be checked
    // by the parent.
    if (std::getenv(kChildMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        draw_world_and_capture(out);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-world");
    const auto png = dir / "world.png";
    std::string output;
    // The name has to match this test's own, as it becomes the child's filter; a filter that
    // matches nothing runs no test.
    const int status = run_under_xvfb("LitBoxInFogBeforeABlendedSkyUnderXvfb", dir, png, output);
    // The child's own assertions arrive only as a status, so its log is printed to show which of
    // them failed.
    ASSERT_EQ(status, 0) << output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture) << output;
    check_world(*picture);
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n";
    }
}

TEST(WorldRender, ShadowLabelPropsWaterBloomAndMaterialRunsOffscreenUnderXvfb) {
    if (std::getenv(kChildMark)) {
        // All checks of this test run in the child, on pictures held in memory. The parent judges
        // by the exit status alone, and the PNG path it passes is never written.
        draw_offscreen_checks();
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-world-2");
    std::string output;
    ASSERT_EQ(run_under_xvfb("ShadowLabelPropsWaterBloomAndMaterialRunsOffscreenUnderXvfb", dir,
                             dir / "unused.png", output),
              0)
        << output;
}

}  // namespace
