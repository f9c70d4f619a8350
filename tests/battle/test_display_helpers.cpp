// The display helpers: the frame counter's average and colours, the shader quality of
// material groups, and skinned meshes rebound to another skeleton by bone name.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/display_helpers.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using testing_support::World;

// Counts log lines and not occurrences: the comparison adds 0 or 1 per line. The log outlives a
// single step, so clear it before the action being counted.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

TEST(FrameCounter, AveragesAHundredFramesAndColoursByRate) {
    World w;
    // The option has to be set before the first step, in which the counter reads it.
    w->settings().set_int("fps", 1);
    GameObject& o = w->create_object("Fps");
    engine::Text& label = w->create_object("Label").add_component<engine::Text>();
    // Switched off at first, so that finding it enabled later is the counter's doing.
    label.set_enabled(false);
    sc_fps& f = o.add_component<sc_fps>();
    f.lab_fps = engine::handle_of(&label);
    w.step(100, 0.0167f);
    EXPECT_TRUE(f.draw_fps);
    EXPECT_TRUE(label.enabled()) << "the option switches the label on";
    // The quotient is cut to a whole number, so 60.48 shows as 60.
    EXPECT_EQ(f.fps, 60) << "1.01 / 0.0167 is 60.5";
    EXPECT_EQ(label.text, "FPS: <color=lime>60</color>");

    // The values sit on both sides of the limits: below 20 is red, 20 to 49 yellow, and from 50 on
    // lime.
    const struct {
        int fps;
        const char* colour;
    } cases[] = {{0, "red"}, {19, "red"}, {20, "yellow"}, {49, "yellow"}, {50, "lime"}, {200, "lime"}};
    for (const auto& c : cases) {
        // Written directly with no frame before the check, so the counter can't replace it with a
        // measured value.
        f.fps = c.fps;
        EXPECT_EQ(f.SelectColor(), c.colour) << c.fps;
    }
}

TEST(FrameCounter, TheLowestAverageCountsOnlyAfterThirtySeconds) {
    World w;
    w->settings().set_int("fps", 1);
    sc_fps& f = w->create_object("Fps").add_component<sc_fps>();
    f.draw_low_fps = true;
    // Averages over ten frames instead of a hundred, so that several averages fit into the first
    // second.
    f.fps_count_max = 10;
    w.step(20, 0.05f);  // 20 a second
    EXPECT_EQ(f.fps_low, 0) << "0 until the timed start";
    // The first 20 frames took one second and these take 30 more, so the run ends at 31 seconds,
    // past the timed start.
    w.step(600, 0.05f);
    EXPECT_EQ(f.fps, 20);
    EXPECT_EQ(f.fps_low, 20);

    World off;  // without the option nothing counts
    sc_fps& g = off->create_object("Fps").add_component<sc_fps>();
    // Four seconds are long enough for an average, so the 0 below means that counting is off and
    // not merely unfinished.
    off.step(200, 0.02f);
    EXPECT_FALSE(g.draw_fps);
    EXPECT_EQ(g.fps, 0);
}

TEST(ShaderQuality, TheSettingOrTheQualityLevelChoosesEachGroupsShader) {
    const struct {
        int setting;  // -1: no key
        int quality;
        // Without the key the quality level decides: 0 gives the low shader, the top level the
        // high one. With the key the level is ignored, so setting 1 gives the high shader even at
        // level 0.
        bool high;
    } cases[] = {{-1, 0, false}, {-1, engine::kQualityLevelCount - 1, true}, {0, 5, false}, {1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " at level " + std::to_string(c.quality));
        World w;
        // For -1 the key is left out altogether, which is what brings in the fallback to the
        // quality level.
        if (c.setting >= 0) {
            w->settings().set_int("UseHightQuality", c.setting);
        }
        w->service<engine::RenderSystem>().settings.quality_level = c.quality;
        // The test owns the asset and the group holds a handle to it, so the asset has to live
        // through the step and the checks.
        auto asset = std::make_unique<engine::MaterialAsset>();
        sc_set_shader& s = w->create_object("Shaders").add_component<sc_set_shader>();
        ASSERT_EQ(s.shaders.size(), 7u);
        sc_set_shader::ClassSetShader group;
        group.hight_shader = sc_set_shader::EnumSetShader::Transparent_Cutout_Diffuse;
        group.low_shader = sc_set_shader::EnumSetShader::Unlit_Transparent;
        group.material.push_back(engine::asset_handle(asset.get()));
        s.material.push_back(group);
        // The group and the level have to be in place by now, because the shaders are applied in
        // this first step.
        w.step();
        const bool high = c.high;
        EXPECT_EQ(asset->shader, high ? "cutout" : "unlit_transparent");
        // The flag follows the shader: the cutout one counts as opaque, the unlit one as
        // transparent.
        EXPECT_EQ(engine::Material::from_asset(*asset)->transparent, !high);
    }
    engine::clear_log();
    EXPECT_EQ(engine::shader_kind("no such shader"), engine::ShaderKind::lit);
    EXPECT_EQ(LogCount("no shader \"no such shader\"; drawn lit"), 1);
}

TEST(MeshBones, RebindsByNameAndLeavesAMissingBoneEmpty) {
    World w;
    // Builds one object per name under a root that carries the skin, with the first name as root
    // bone. Two calls with the same names still give separate objects, so the pointer checks below
    // can tell whose bone is used.
    const auto skeleton = [&](const char* root_name, std::vector<const char*> names) {
        GameObject& root = w->create_object(root_name);
        engine::SkinnedMeshRenderer& skin = root.add_component<engine::SkinnedMeshRenderer>();
        for (const char* n : names) {
            skin.bones.push_back(w->create_object(n, &root).handle());
        }
        skin.root_bone = skin.bones.front();
        return &skin;
    };
    engine::SkinnedMeshRenderer* target = skeleton("Target", {"hips", "spine", "head"});
    engine::SkinnedMeshRenderer* worn = skeleton("Cloak", {"hips", "tail", "head"});
    sc_set_mesh_bones& set = worn->object().add_component<sc_set_mesh_bones>();
    set.target = target->object().handle();
    engine::clear_log();
    set.SetBones();
    ASSERT_EQ(worn->bones.size(), 3u);
    EXPECT_EQ(worn->bones[0].get(), target->bones[0].get());
    // The slot stays in the list, empty. Vertex weights refer to bones by index, so removing it
    // would shift "head" onto the wrong number.
    EXPECT_FALSE(worn->bones[1]);
    EXPECT_EQ(worn->bones[2].get(), target->bones[2].get());
    // The root bone is moved to the target's skeleton as well, not just the list of bones.
    EXPECT_EQ(worn->root_bone.get(), target->bones[0].get());
    EXPECT_EQ(LogCount("Unable to map bone \"tail\" to target skeleton."), 1);
}

TEST(FullScreenKey, FTwiceLeavesFullScreenThroughTheWindowAndReturns) {
    World w;
    w->create_object("Option").add_component<FullScreenOption>();
    engine::Platform& platform = w->service<engine::Platform>();
    engine::Input& input = w->service<engine::Input>();
    // The key is released and a frame run after each press, so that the next call counts as a new
    // press and not as a key still held.
    const auto press = [&] {
        input.feed_key_down(engine::Key::F5);
        w.step();
        input.feed_key_up(engine::Key::F5);
        w.step();
    };
    ASSERT_TRUE(platform.set_full_screen(true));
    press();
    EXPECT_FALSE(platform.full_screen());
    press();
    EXPECT_TRUE(platform.full_screen());
    w.step(5);  // held or not, no key: no switch
    EXPECT_TRUE(platform.full_screen());
}

TEST(MeshCombiner, OneChildPerMaterialAndExtraMaterialsTakeTheLastSubMesh) {
    World w;
    GameObject& root = w->create_object("Houses");
    // Away from the origin, so that positions relative to the combiner differ from world
    // positions.
    root.transform().set_position({10, 0, 0});
    auto stone = std::make_shared<engine::Material>();
    auto wood = std::make_shared<engine::Material>();
    auto straw = std::make_shared<engine::Material>();
    const auto house = [&](const char* name, engine::Vec3 at, std::vector<engine::MaterialRef> materials,
                           engine::MeshRef mesh) {
        GameObject& g = w->create_object(name, &root);
        g.transform().set_local_position(at);
        engine::MeshRenderer& r = g.add_component<engine::MeshRenderer>();
        r.mesh = std::move(mesh);
        r.shared_materials = std::move(materials);
        return &g;
    };
    house("A", {0, 0, 0}, {stone}, engine::make_box());
    house("B", {3, 0, 0}, {stone}, engine::make_box());
    // Two runs of a box, three materials: the third draws the last run again.
    auto two = engine::make_box();
    // A box has 36 indices; two runs of 18 make six triangles each. Wood takes the first run,
    // straw the second, and stone, having no run of its own, the second again.
    two->submeshes = {{0, 18, ""}, {18, 18, ""}};
    house("C", {0, 0, 5}, {wood, straw, stone}, two);

    MeshCombiner& c = root.add_component<MeshCombiner>();
    c.Combine();
    GameObject* combined = w->find("CombinedMeshes").get();
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->parent(), nullptr);
    EXPECT_NEAR(combined->transform().position().x, 10, 1e-5);
    ASSERT_EQ(combined->child_count(), 3) << "stone, wood and straw";
    // Finds the combined child by the identity of its material and checks its name and collider on
    // the way. It returns null if the material has no child.
    const auto of = [&](const engine::MaterialRef& m) -> engine::MeshRenderer* {
        for (GameObject* ch : combined->children()) {
            auto* r = ch->get_component<engine::MeshRenderer>();
            if (r->shared_material() == m) {
                EXPECT_EQ(ch->name(), "Combined mesh");
                EXPECT_NE(ch->get_component<engine::MeshCollider>(), nullptr);
                return r;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(of(stone) && of(wood) && of(straw));
    EXPECT_EQ(of(stone)->mesh->triangle_count(), 12 + 12 + 6) << "two boxes and the last run of the third";
    EXPECT_EQ(of(wood)->mesh->triangle_count(), 6);
    // Vertices in the combiner's space: house B sits 3 to the right.
    EXPECT_NEAR(of(stone)->mesh->bounds().max.x, 3.5f, 1e-4);
    EXPECT_EQ(root.child(0)->get_component<engine::MeshRenderer>()->mesh->triangle_count(), 12)
        << "the sources stay";
}

}  // namespace
