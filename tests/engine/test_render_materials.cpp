// The 3D world headless, continued: OBJ material runs and libraries, named
// texture offsets, tints and a sky read from a material, shadow casters near the
// camera, what reflecting water mirrors, and the stand-in soldier's skeleton and
// levels of detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// disk when this returns and a loader can open it at once. Binary mode keeps each newline as the
// single byte given, on Windows too.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ObjMaterials, RunsByUsemtlTakeColourTransparencyAndPictureFromTheLibrary) {
    const auto content = testing_support::fresh_temp_dir("obj-content");
    // The picture line carries an option with three numbers before the file name, and the name
    // climbs out of models. A loader must skip the option and resolve the path against the
    // library's folder, which gives pictures/wood.png below the content folder.
    write(content / "models" / "cart.mtl",
          "newmtl wood\nKd 0.5 0.25 0\nmap_Kd -s 1 1 1 ../pictures/wood.png\n"
          "newmtl glass\nKd 0 0 1\nd 0.5\n");
    // The first face comes before any usemtl and so forms a run with an empty name. The
    // four-cornered wood face is split into two triangles and counts 6 indices, not 4. The name
    // rope is left out of the library on purpose.
    write(content / "models" / "cart.obj",
          "mtllib cart.mtl\n"
          "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
          "f 1 2 3\n"
          "usemtl wood\nf 1 2 3 4\n"
          "usemtl glass\nf 1 3 4\n"
          "usemtl rope\nf 2 3 4\n");
    std::string why;
    auto mesh = engine::load_obj(content / "models" / "cart.obj", &why);
    ASSERT_TRUE(mesh) << why;
    ASSERT_EQ(mesh->submeshes.size(), 4u);
    // Runs lie back to back in file order, so the expected starts are the running sums 0, 3, 9 and
    // 12, with 15 indices in all. The size check above must stop the test first if the count
    // differs, because the loop indexes this four-entry table.
    const std::pair<const char*, unsigned> runs[] = {{"", 3}, {"wood", 6}, {"glass", 3}, {"rope", 3}};
    unsigned first = 0;
    for (std::size_t i = 0; i < mesh->submeshes.size(); ++i) {
        EXPECT_EQ(mesh->submeshes[i].material, runs[i].first);
        EXPECT_EQ(mesh->submeshes[i].first_index, first);
        EXPECT_EQ(mesh->submeshes[i].index_count, runs[i].second);
        first += runs[i].second;
    }
    EXPECT_TRUE(mesh->valid(&why)) << why;

    // Emptied first, so that the message looked for below can only come from this load.
    engine::clear_log();
    const auto materials = engine::load_obj_materials(*mesh, content / "models" / "cart.obj", content);
    // One material comes back for each run, in the same order, even for the nameless run and the
    // unknown name. Indexing materials by submesh number depends on this.
    ASSERT_EQ(materials.size(), 4u);
    EXPECT_EQ(materials[0]->color, engine::Color::white());
    EXPECT_EQ(materials[1]->name, "wood");
    EXPECT_EQ(materials[1]->color, (engine::Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(materials[1]->main_texture.path, "pictures/wood.png") << "named below the content folder";
    EXPECT_FALSE(materials[1]->transparent);
    // The single line "d 0.5" has two effects: it becomes the colour's alpha and it marks the
    // material transparent. Wood has no such line and stays opaque with alpha 1.
    EXPECT_TRUE(materials[2]->transparent);
    EXPECT_FLOAT_EQ(materials[2]->color.a, 0.5f);
    EXPECT_EQ(materials[3]->color, engine::Color::white()) << "a name no library holds";
    EXPECT_TRUE(engine::log_contains("no material \"rope\""));

    // Appending keeps every run, with those of a mesh without any as one more.
    engine::Mesh joined = *mesh;
    joined.append(*engine::make_box());
    ASSERT_EQ(joined.submeshes.size(), 5u);
    // The box's run starts after the 15 indices already there, and its 36 are 6 sides of 2
    // triangles with 3 corners each.
    EXPECT_EQ(joined.submeshes.back().first_index, 15u);
    EXPECT_EQ(joined.submeshes.back().index_count, 36u);
    EXPECT_TRUE(joined.valid());
    // The joined mesh holds 15 + 36 = 51 indices. A run of 40 from 15 would end at 55, past the
    // last index, so valid must refuse it.
    joined.submeshes.back().index_count = 40;
    EXPECT_FALSE(joined.valid(&why));
}

TEST(ObjMaterials, MissingOrMalformedLibrariesGiveWhiteMaterialsAndALogLine) {
    // In order: a colour before any newmtl, a colour with two numbers instead of three, an opacity
    // that is not a number, and a picture line without a file name.
    for (const char* broken : {"Kd 1 0 0\n", "newmtl a\nKd 1 0\n", "newmtl a\nd x\n", "newmtl a\nmap_Kd\n"}) {
        std::string why;
        EXPECT_FALSE(engine::parse_mtl(broken, &why)) << broken;
        EXPECT_NE(why.find("line "), std::string::npos) << broken;
    }
    const auto dir = testing_support::fresh_temp_dir("obj-missing");
    auto mesh = engine::parse_obj("mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl a\nf 1 2 3\n");
    ASSERT_TRUE(mesh);
    engine::clear_log();
    // The mesh was parsed from text and model.obj is never written. Its path only tells the loader
    // which folder to search for gone.mtl.
    const auto materials = engine::load_obj_materials(*mesh, dir / "model.obj");
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0]->color, engine::Color::white());
    EXPECT_TRUE(engine::log_contains("gone.mtl: cannot read"));
}

TEST(MaterialProperties, OffsetsByNameTintAndASkyReadFromTheMaterialEveryFrame) {
    engine::Material m;
    m.set_texture_offset("_AlphaTex", {0.25f, 0});
    // This one name is routed to the texture_offset field, so setting it by name and reading the
    // field must agree. Other names are kept apart, and one never set reads as zero.
    m.set_texture_offset("_MainTex", {0, 0.5f});
    EXPECT_EQ(m.get_texture_offset("_AlphaTex"), engine::Vec2(0.25f, 0));
    EXPECT_EQ(m.texture_offset, engine::Vec2(0, 0.5f)) << "the main picture's offset is texture_offset";
    EXPECT_EQ(m.get_texture_offset("_Missing"), engine::Vec2(0, 0));
    EXPECT_TRUE(m.has_property("_AlphaTex"));

    m.color = {1, 0.5f, 1, 1};
    EXPECT_EQ(m.tinted_color().g, 0.5f) << "no tint: the colour as it is";
    // Tint and colour multiply channel by channel: red 1 x 0.5, green 0.5 x 1, alpha 1 x 0.5, so
    // all three checked channels end at 0.5.
    m.set_color("_TintColor", {0.5f, 1, 1, 0.5f});
    const engine::Color t = m.tinted_color();
    EXPECT_FLOAT_EQ(t.r, 0.5f);
    EXPECT_FLOAT_EQ(t.g, 0.5f);
    EXPECT_FLOAT_EQ(t.a, 0.5f);

    engine::RenderSettings settings;
    settings.skybox.first.fill({"sky/plain"});
    EXPECT_EQ(settings.sky().first[0].path, "sky/plain") << "without a material the sky as set";
    auto sky = std::make_shared<engine::Material>();
    struct Face {
        const char* property;
        bool second;
        int index;  // +x, -x, +y, -y, +z, -z
    };
    // Left goes to +x and right to -x, which is easy to swap by mistake. The second set gets two
    // faces only, so that its +x face can be checked to stay empty.
    const Face faces[] = {{"_LeftTex1", false, 0}, {"_RightTex1", false, 1}, {"_UpTex1", false, 2},
                          {"_DownTex1", false, 3}, {"_FrontTex1", false, 4}, {"_BackTex1", false, 5},
                          {"_FrontTex2", true, 4}, {"_DownTex2", true, 3}};
    for (const Face& f : faces) {
        sky->set_texture(f.property, {std::string("sky/") + f.property});
    }
    sky->set_float("_Blend", 0.3f);
    sky->set_color("_Color", {0.5f, 0.5f, 0.5f, 1});
    // The settings share this material through the pointer, and its faces now win over the
    // sky/plain ones set before. The result of sky() is a copy, so a later change shows in a new
    // call and not in one already taken.
    settings.skybox_material = sky;
    engine::Skybox now = settings.sky();
    for (const Face& f : faces) {
        const auto& set = f.second ? now.second : now.first;
        EXPECT_EQ(set[static_cast<std::size_t>(f.index)].path, std::string("sky/") + f.property);
    }
    EXPECT_TRUE(now.second[0].empty());
    EXPECT_FALSE(now.empty()) << "a sky of some faces is drawn";
    EXPECT_TRUE(engine::Skybox{}.empty());
    EXPECT_FLOAT_EQ(now.blend, 0.3f);
    EXPECT_FLOAT_EQ(now.tint.r, 0.5f);
    sky->set_float("_Blend", 1);
    EXPECT_FLOAT_EQ(settings.sky().blend, 1) << "a later change to the material shows";
}

class RenderMoreTest : public ::testing::Test {
protected:
    testing_support::World world;
    // The world member is built before this body runs, so its services can be used here. A fixed
    // 800 by 600 screen gives the view tests a known shape, and each test gets a fresh world.
    RenderMoreTest() { world->service<engine::Platform>().set_screen_size(800, 600); }
    engine::Camera& camera() {
        GameObject& o = world->create_object("Camera");
        o.set_tag(engine::kMainCameraTag);
        return o.add_component<engine::Camera>();
    }
    engine::MeshRenderer& box(Vec3 at) {
        GameObject& o = world->create_object("Box");
        o.transform().set_position(at);
        auto& r = o.add_component<engine::MeshRenderer>();
        r.mesh = engine::make_box();
        return r;
    }
    // Compares addresses, not contents, so two boxes with equal meshes still count as different
    // renderers.
    static bool holds(const std::vector<engine::Handle<engine::Renderer>>& list, const engine::Renderer& r) {
        return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == &r; });
    }
};

TEST_F(RenderMoreTest, HardShadowsListCastersNearTheCameraEvenOutOfView) {
    engine::Camera& cam = camera();  // at the origin looking along +z
    engine::MeshRenderer& seen = box({0, 0, 10});
    engine::MeshRenderer& behind = box({0, 0, -5});  // out of view, its shadow may fall into it
    engine::MeshRenderer& far = box({0, 0, 500});
    engine::MeshRenderer& no_shadow = box({2, 0, 10});
    no_shadow.cast_shadows = false;
    auto& sun = world->create_object("Sun").add_component<engine::Light>();
    auto& rs = world->service<engine::RenderSystem>();

    EXPECT_TRUE(rs.collect(cam).shadow_casters.empty()) << "a light without shadows";
    sun.shadows = engine::LightShadows::Hard;
    // Collected again because a draw list is a snapshot: the one taken before the light was
    // switched to hard shadows would still list no casters.
    const engine::CameraDraw draw = rs.collect(cam);
    EXPECT_TRUE(holds(draw.shadow_casters, seen));
    EXPECT_TRUE(holds(draw.shadow_casters, behind));
    EXPECT_FALSE(holds(draw.renderers, behind));
    EXPECT_FALSE(holds(draw.shadow_casters, far));
    EXPECT_FALSE(holds(draw.shadow_casters, no_shadow));
    // Switching off shadow casting removes the box from the caster list but must not stop it being
    // drawn.
    EXPECT_TRUE(holds(draw.renderers, no_shadow));
}

TEST_F(RenderMoreTest, ReflectingWaterListsWhatItMirrorsFromOutOfView) {
    engine::Camera& cam = camera();
    cam.transform().set_position({0, 5, 0});
    cam.transform().set_rotation(engine::euler(30, 0, 0));  // looking down at the water
    // The box is 3 up and 10 ahead of the camera, about 17 degrees above level. With 60 degrees of
    // view tilted down by 30, the top edge of the view is level, so the box is outside. Mirrored
    // in water at height 0 it sits at -8, about 52 degrees down, which is inside the view.
    engine::MeshRenderer& above = box({0, 8, 10});          // over the top of the view
    auto& water = world->create_object("Lake").add_component<engine::Water>();
    auto& rs = world->service<engine::RenderSystem>();
    EXPECT_TRUE(rs.collect(cam).mirrored.empty()) << "plain water mirrors nothing";
    water.quality = engine::WaterQuality::Reflective;
    const engine::CameraDraw draw = rs.collect(cam);
    EXPECT_FALSE(holds(draw.renderers, above));
    EXPECT_TRUE(holds(draw.mirrored, above));
}

TEST_F(RenderMoreTest, StandinSoldierStandsOnTheNamedSkeletonAndIsDrawnInTheClipsPose) {
    GameObject& root = world->create_object("Soldier");
    engine::SkinnedMeshRenderer& skin = engine::build_standin_soldier(*world, root);
    // The chains the soldier and the animation clips look bones up by.
    for (const char* path :
         {"abdomen/spine/thorax/head", "abdomen/spine/thorax/shoulder.L/upperarm.L/forearm.L/hand.L/item.L",
          "abdomen/spine/thorax/shoulder.R/upperarm.R/forearm.R/hand.R/item.R", "abdomen/thigh.L/calf.L",
          "abdomen/thigh.R/calf.R"}) {
        EXPECT_TRUE(root.find_child(path)) << path;
    }
    const auto& names = engine::standin_bones();
    auto bone_of = [&](const std::string& tail) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Names are matched by their ending because they are full paths. The leading slash in
            // the tails passed below makes the last part match whole. A tail that fits no bone
            // gives -1.
            if (names[i].ends_with(tail)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Highest point of the vertices on one bone, posed now.
    auto top_of = [&](int bone) {
        // Poses the mesh anew on each call from the skeleton as it stands, so heights to compare
        // must be read before and after the clip is written. Posed vertices keep the order of the
        // source mesh, which lets its bone list be indexed alike.
        const engine::Mesh posed = skin.posed_mesh();
        float top = -1e9f;
        for (int i = 0; i < posed.vertex_count(); ++i) {
            if (skin.mesh->bones[static_cast<std::size_t>(i)] == bone) {
                top = std::max(top, posed.positions[static_cast<std::size_t>(i)].y);
            }
        }
        return top;
    };
    const int weapon = bone_of("/item.R");
    const int shield = bone_of("/forearm.L");
    const int calf = bone_of("/calf.R");
    ASSERT_GE(weapon, 0);
    const float weapon_before = top_of(weapon), shield_before = top_of(shield);
    EXPECT_LT(top_of(calf), 0.6f) << "the right leg has its calf";

    // A clip swinging the right upper arm overhead, by bare bone name.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->bones.push_back({"upperarm.R", {}, {{0, engine::euler(0, 0, 180)}}});
    engine::SkeletonBinding skeleton;
    skeleton.reset(&root);
    const std::vector<int> slots = skeleton.slots(clip);
    ASSERT_GE(slots[0], 0) << "the clip's bone is found";
    engine::SkeletonPose pose;
    // The pose is sized to the skeleton before the clip is added, and the bones move only when
    // write is called with the binding. Reading heights before that step would show the old pose.
    pose.clear(skeleton.size());
    pose.add(*clip, slots, 0, 1);
    pose.write(skeleton);
    EXPECT_GT(top_of(weapon), weapon_before + 0.6f) << "the weapon goes up with the arm";
    EXPECT_NEAR(top_of(shield), shield_before, 1e-4f) << "the other arm stays";
    // The bounds must follow the pose. Bounds kept from the rest pose would end below the raised
    // weapon.
    EXPECT_GE(skin.world_bounds().max.y, top_of(weapon));
}

TEST_F(RenderMoreTest, StandinSoldierShowsSkinnedNearCoarseFurtherAndNothingFarAway) {
    // The returned camera is not used here, but it must exist: the level is chosen by how large
    // the soldier appears on screen.
    camera();
    GameObject& root = world->create_object("Soldier");
    engine::LodGroup& group = engine::build_standin_soldier_lod(*world, root);
    auto* skinned = root.get_component<engine::SkinnedMeshRenderer>();
    auto* coarse = root.find_child("lod_far")->get_component<engine::MeshRenderer>();
    ASSERT_TRUE(skinned && coarse);
    EXPECT_TRUE(coarse->mesh->valid());
    // 60 degrees of view: a 1.9-unit soldier fills 1.65 / distance of the screen's height.
    struct Case {
        float distance;
        int level;
    };
    // The shares of the screen's height are about 0.33, 0.04 and 0.004. Level -1 means that no
    // level is shown, so both renderers must be hidden.
    for (const Case& c : {Case{5, 0}, Case{40, 1}, Case{400, -1}}) {
        root.transform().set_position({0, 0, c.distance});
        // The level is read after a step, so that the world has taken in the soldier's new
        // distance.
        world.step();
        EXPECT_EQ(group.current_level(), c.level) << c.distance;
        EXPECT_EQ(skinned->is_visible(), c.level == 0) << c.distance;
        EXPECT_EQ(coarse->is_visible(), c.level == 1) << c.distance;
    }
}

}  // namespace
