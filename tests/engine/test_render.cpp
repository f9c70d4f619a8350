// The 3D world headless: what each camera would draw, levels of detail, material
// copies, skinning, terrain, particles, water costs and the OBJ reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::MeshRenderer;
using engine::RenderSystem;
using engine::Vec3;

// Fixture with a fresh world for each test and an 800 by 600 screen, which settles the aspect
// ratio that culling works with. Tests place objects with camera() and box(), advance with
// world.step() and then read the frame the render system recorded. drawn() and drawn_names()
// report what the first camera listed, while exact_draw() works out separately what it should have
// listed.
class RenderTest : public ::testing::Test {
protected:
    testing_support::World world;
    RenderTest() { world->service<engine::Platform>().set_screen_size(800, 600); }

    // Makes another camera object on each call, so a test that needs the same camera later keeps
    // the returned reference.
    Camera& camera(Vec3 at = {0, 0, 0}) {
        GameObject& o = world->create_object("Camera");
        o.transform().set_position(at);
        return o.add_component<Camera>();
    }
    // The default box reaches 0.5 from its centre in x and y; the expected numbers in the bounds
    // tests build on that.
    MeshRenderer& box(const char* name, Vec3 at) {
        GameObject& o = world->create_object(name);
        o.transform().set_position(at);
        auto& r = o.add_component<MeshRenderer>();
        r.mesh = engine::make_box();
        return r;
    }
    // cameras.at(0) throws when the frame holds no camera, so a test has to step the world with an
    // enabled camera before calling this or the helpers built on it.
    const engine::CameraDraw& first_draw() { return world->service<RenderSystem>().frame().cameras.at(0); }
    bool drawn(const engine::Renderer& r) {
        const auto& list = first_draw().renderers;
        return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == &r; });
    }
    // The draw list as every renderer's own box and its group's level decide it, by path.
    std::vector<std::string> exact_draw(const Camera& cam) {
        // Takes world points straight to clip space. The camera's culling mask is not consulted
        // anywhere in this helper, so its answer matches a frame only when the renderers lie on
        // layers the camera draws.
        const engine::Mat4 vp = cam.projection_matrix() * cam.world_to_camera_matrix();
        // A box is rejected only when its eight corners all lie beyond the same clip plane. A
        // large box near a corner of the view can miss the view and still pass, and the culling
        // under test has to agree on such boxes as well.
        auto in_view = [&](const engine::Bounds& b) {
            for (int axis = 0; axis < 3; ++axis) {
                for (float side : {-1.0f, 1.0f}) {
                    int out = 0;
                    // The bits of k pick the corner: k = 5, binary 101, takes the largest x, the
                    // smallest y and the largest z.
                    for (int k = 0; k < 8; ++k) {
                        const engine::Vec4 c = vp * engine::Vec4(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y,
                                                                 k & 4 ? b.max.z : b.min.z, 1);
                        // Comparing with w instead of dividing by it keeps the test right for
                        // corners behind the camera, where w is negative and a division would flip
                        // the sign. With x = -3 and w = 2, side -1 gives 3 > 2, so that corner is
                        // out on the left.
                        out += side * c[axis] > c.w;
                    }
                    if (out == 8) {
                        return false;
                    }
                }
            }
            return true;
        };
        // shown takes the renderers listed at a group's chosen level and held those listed at its
        // other levels. A renderer listed at two levels can land in both, and then shown decides.
        // Groups that are off are skipped, so their renderers count as ungrouped.
        std::vector<const engine::Renderer*> held, shown;
        for (const engine::LodGroup* g : world->find_objects_of_type<engine::LodGroup>()) {
            if (!g->active_and_enabled()) {
                continue;
            }
            // A group too small on screen for its last level yields -1. No index equals that, so
            // the whole group goes to held.
            const int level = g->choose_level(cam);
            for (std::size_t l = 0; l < g->levels.size(); ++l) {
                for (const auto& h : g->levels[l].renderers) {
                    (static_cast<int>(l) == level ? shown : held).push_back(h.get());
                }
            }
        }
        std::vector<std::string> names;
        for (const engine::Renderer* r : world->find_objects_of_type<engine::Renderer>()) {
            // The two counts add up to nonzero when some active group lists the renderer. A
            // renderer outside such groups needs only to be enabled and in view.
            const bool grouped = std::count(held.begin(), held.end(), r) + std::count(shown.begin(), shown.end(), r);
            if (r->active_and_enabled() && (!grouped || std::count(shown.begin(), shown.end(), r)) &&
                in_view(r->world_bounds())) {
                names.push_back(r->object().path());
            }
        }
        // Sorting drops the draw order from the comparison but keeps repeats, so a renderer listed
        // twice in a frame still shows up as a mismatch.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> drawn_names() {
        std::vector<std::string> names;
        for (const auto& h : first_draw().renderers) {
            names.push_back(h->object().path());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Each box expected to be missing fails for a single reason: it is behind the camera, far to the
// side, on the masked layer or disabled. A failure therefore points at one rule of the culling.
TEST_F(RenderTest, CameraDrawsWhatIsInViewOnItsLayersAndFlagsItDrawnThisFrame) {
    Camera& cam = camera();
    // Clears bit 5 and leaves the other bits set, so layer 5 is the one layer this camera does not
    // draw.
    cam.culling_mask = ~(1 << 5);
    MeshRenderer& ahead = box("Ahead", {0, 0, 10});
    MeshRenderer& behind = box("Behind", {0, 0, -10});
    MeshRenderer& aside = box("Aside", {100, 0, 10});
    MeshRenderer& hidden_layer = box("Layer5", {0, 0, 12});
    hidden_layer.object().set_layer(5);
    MeshRenderer& disabled = box("Disabled", {0, 0, 14});
    disabled.set_enabled(false);
    MeshRenderer& straddling = box("Edge", {0, 0, 0.5f});  // crosses the near plane
    world.step();

    EXPECT_TRUE(drawn(ahead));
    EXPECT_TRUE(drawn(straddling));
    for (const MeshRenderer* r : {&behind, &aside, &hidden_layer, &disabled}) {
        EXPECT_FALSE(drawn(*r)) << r->object().name();
    }
    EXPECT_TRUE(ahead.is_visible());
    EXPECT_FALSE(behind.is_visible());

    ahead.transform().set_position({0, 0, -10});
    world.step();
    EXPECT_FALSE(ahead.is_visible()) << "the flag is for the last frame only";

    cam.set_enabled(false);
    world.step();
    // A disabled camera leaves no entry in the frame, so first_draw() would throw here and the
    // list is read directly. With no camera, the box that was visible a frame ago loses its flag
    // although it has not changed.
    EXPECT_TRUE(world->service<RenderSystem>().frame().cameras.empty());
    EXPECT_FALSE(straddling.is_visible());
}

// Turning renderers off and on, directly or through a parent, keeps the draw order
// they were made in; one on an object first shown late joins when it wakes, at the end.
TEST_F(RenderTest, RenderersTurnedBackOnDrawInTheOrderTheyWereMade) {
    camera();
    GameObject& parent = world->create_object("Parent");
    MeshRenderer& a = box("A", {0, 0, 10});
    MeshRenderer& b = box("B", {0, 0, 11});
    b.object().set_parent(&parent, false);
    GameObject& late = world->create_object("Late");
    // The object is switched off before the renderer is added, so that renderer has not yet woken
    // when D is made. This is why it ends up after D in spite of being created before it.
    late.set_active(false);
    late.transform().set_position({0, 0, 12});
    MeshRenderer& c = late.add_component<MeshRenderer>();
    c.mesh = engine::make_box();
    box("D", {0, 0, 13});
    // Each call runs one frame, so changes made since the previous call take effect together
    // before the names are joined.
    auto order = [&] {
        world.step();
        std::string names;
        for (const auto& h : first_draw().renderers) {
            names += h->object().name();
        }
        return names;
    };
    EXPECT_EQ(order(), "ABD");
    a.set_enabled(false);
    parent.set_active(false);
    EXPECT_EQ(order(), "D");
    // Things are switched back on in the order Late, B's parent, A, the reverse of the expected
    // list. An implementation that appended renderers as they were enabled would give a different
    // string.
    late.set_active(true);
    parent.set_active(true);
    a.set_enabled(true);
    EXPECT_EQ(order(), "ABDLate");
    world->destroy(&b.object());
    EXPECT_EQ(order(), "ADLate");
}

TEST_F(RenderTest, LodGroupShowsOneLevelChosenByScreenHeight) {
    Camera& cam = camera();
    // With a group size of 2, the share of the screen height at distance d is 2 / (2d), or 1 / d.
    cam.field_of_view = 90;  // the view is 2 × distance high
    MeshRenderer& fine = box("Fine", {0, 0, 0});
    MeshRenderer& coarse = box("Coarse", {0, 0, 0});
    GameObject& group_object = world->create_object("Group");
    auto& group = group_object.add_component<engine::LodGroup>();
    group.size = 2;
    // Each level gives the smallest screen share at which it still applies: the fine box from 0.25
    // upwards, the coarse one from 0.05 up to that, and nothing below.
    group.levels = {{0.25f, {engine::handle_of(static_cast<engine::Renderer*>(&fine))}},
                    {0.05f, {engine::handle_of(static_cast<engine::Renderer*>(&coarse))}}};
    struct Case {
        float distance;
        int level;  // screen height 2 / (2 d) = 1 / d
    };
    // Distance 4 gives exactly 0.25 and still takes level 0, so a threshold belongs to its own
    // level. Distances 19 and 21 give about 0.053 and 0.048, either side of the last threshold.
    const Case cases[] = {{2, 0}, {4, 0}, {5, 1}, {19, 1}, {21, -1}};
    for (const Case& c : cases) {
        // The boxes are not children of the group object, so the three have to be moved together.
        // The group's position decides the level, while the boxes' own positions decide whether
        // they are in view.
        group_object.transform().set_position({0, 0, c.distance});
        fine.transform().set_position({0, 0, c.distance});
        coarse.transform().set_position({0, 0, c.distance});
        // choose_level() answers at once from the present transforms, whereas current_level() is
        // read after the step has recorded a frame. Both have to agree.
        EXPECT_EQ(group.choose_level(cam), c.level) << c.distance;
        world.step();
        EXPECT_EQ(group.current_level(), c.level) << c.distance;
        EXPECT_EQ(fine.is_visible(), c.level == 0) << c.distance;
        EXPECT_EQ(coarse.is_visible(), c.level == 1) << c.distance;
    }
    cam.orthographic = true;
    // orthographic_size is half the view's height. The group still stands at distance 21, where
    // the perspective view gave -1, so getting level 1 here shows that distance no longer counts.
    cam.orthographic_size = 5;  // 2 of 10 units high: 0.2
    EXPECT_EQ(group.choose_level(cam), 1);
}

TEST_F(RenderTest, MaterialsAreCopiedPerRendererOnFirstUseAndKeepNamedProperties) {
    auto shared = std::make_shared<engine::Material>();
    shared->name = "cloth";
    shared->set_color("_TeamColor", {1, 0, 0, 1});
    MeshRenderer& a = box("A", {0, 0, 5});
    MeshRenderer& b = box("B", {0, 0, 5});
    a.set_shared_material(shared);
    // The second renderer never asks for a copy of its own and serves as the control: it must
    // still hold the shared material after the first one's copy is edited.
    b.set_shared_material(shared);

    EXPECT_FALSE(a.has_instanced_materials());
    // Calling material() is what makes the copy, so has_instanced_materials() has to be asked
    // before it. Code that only wants to read should use shared_material(), which keeps renderers
    // on one material.
    engine::MaterialRef own = a.material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.material(), own) << "one copy, kept";
    EXPECT_EQ(own->name, "cloth (Instance)");
    own->set_color("_TeamColor", {0, 0, 1, 1});
    // The name _Color reaches the material's color field, as the check on own->color.g shows,
    // while _TeamColor is a separate named entry that the copy took over from the shared material.
    own->set_color("_Color", {0, 1, 0, 1});
    own->texture_offset = {0.5f, 0};
    EXPECT_EQ(shared->get_color("_TeamColor").r, 1);
    EXPECT_EQ(b.shared_material(), shared);
    EXPECT_EQ(own->color.g, 1);
    EXPECT_EQ(own->get_color("_TeamColor").b, 1);

    own->set_texture("_BumpMap", {"tex/bump"});
    EXPECT_TRUE(own->has_property("_BumpMap"));
    EXPECT_FALSE(own->has_property("_Missing"));
    // Reading a name that was not set is no error: a texture comes back empty and a colour comes
    // back with its red at 1. has_property() is the way to tell a missing entry from a stored one.
    EXPECT_TRUE(own->get_texture("_Missing").empty());
    EXPECT_EQ(own->get_color("_Missing").r, 1);
}

TEST_F(RenderTest, SkinnedMeshFollowsItsBonesAndRebindsThemByName) {
    GameObject& root = world->create_object("Soldier");
    GameObject& hips = world->create_object("hips", &root);
    GameObject& arm = world->create_object("arm", &hips);
    arm.transform().set_local_position({1, 0, 0});
    auto& skin = root.add_component<engine::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    // The last argument is the index of the bone that the appended vertices follow, counted in
    // bone_names: 1 is the arm and 0 the hips. The arm's box is placed at (1, 0, 0), where the arm
    // bone stands, and is appended first, so its vertices come first.
    mesh->append(*engine::make_box({0.2f, 0.2f, 0.2f}), glm::translate(engine::Mat4(1.0f), Vec3(1, 0, 0)), 1);
    mesh->append(*engine::make_box({0.2f, 0.2f, 0.2f}), engine::Mat4(1.0f), 0);
    skin.mesh = mesh;
    // Names are paths below the object handed to rebind_bones(), so the arm needs its parent in
    // front. The call returns how many were not found, and a missing bone keeps its slot, since
    // the indices stored in the mesh depend on the positions in this list.
    skin.bone_names = {"hips", "hips/arm", "tail"};
    EXPECT_EQ(skin.rebind_bones(root), 1) << "tail is missing";
    ASSERT_EQ(skin.bones.size(), 3u);
    EXPECT_EQ(skin.bones[1].get(), &arm);

    arm.transform().set_local_position({1, 2, 0});  // the arm is raised by 2
    const engine::Mesh posed = skin.posed_mesh();
    const engine::Bounds arm_box = [&] {
        engine::Mesh part;
        // The first 24 positions belong to the box tied to the arm. Index 30, checked further
        // down, falls in the second box, tied to the hips.
        part.positions.assign(posed.positions.begin(), posed.positions.begin() + 24);
        return part.bounds();
    }();
    // The arm moved from (1, 0, 0) to (1, 2, 0), so the centre of its box must move by the same 2
    // in y and keep its x.
    EXPECT_NEAR(arm_box.center().x, 1, 1e-4f);
    EXPECT_NEAR(arm_box.center().y, 2, 1e-4f);
    EXPECT_NEAR(posed.positions[30].y, mesh->positions[30].y, 1e-4f) << "the hips' vertices stay";

    // A soldier rebuilt from another skeleton finds the same names there.
    GameObject& other = world->create_object("Other");
    GameObject& hips2 = world->create_object("hips", &other);
    world->create_object("arm", &hips2);
    // The second skeleton lacks a tail as well, so the count is 1 again, and the slots must now
    // point at its bones instead of the first soldier's.
    EXPECT_EQ(skin.rebind_bones(other), 1);
    EXPECT_EQ(skin.bones[0].get(), &hips2);
}

TEST_F(RenderTest, TerrainHeightsInterpolateAndLayersFollowHeight) {
    GameObject& o = world->create_object("Terrain");
    // The terrain starts at its object's position and extends from there, so a size of 20 from -10
    // puts the middle of the ground at world (0, 0).
    o.transform().set_position({-10, 1, -10});
    auto& t = o.add_component<engine::Terrain>();
    t.resolution = 3;
    t.size = {20, 10, 20};
    // Heights are fractions of size.y on a 3 by 3 grid, with samples 10 units apart. Index 4 is
    // the middle one, where the ground stands at 1 × 10 plus the object's own y of 1, which is 11.
    t.set_heights({0, 0, 0, 0, 1, 0, 0, 0, 0});  // a peak in the middle
    t.layers = {{}, {}};
    t.layers[1].min_height = 0.5f;
    EXPECT_NEAR(t.height_at(0, 0), 11, 1e-4f);
    // Halfway between an edge sample of 0 and the peak of 1 the height is 0.5, which gives 0.5 ×
    // 10 + 1 = 6.
    EXPECT_NEAR(t.height_at(-5, 0), 6, 1e-4f);
    EXPECT_NEAR(t.height_at(-50, -50), 1, 1e-4f) << "clamped at the edge";
    const engine::Mesh& ground = t.ground_mesh();
    ASSERT_EQ(ground.vertex_count(), 9);
    // The vertex colours carry the layer weights, red for layer 0 and green for layer 1. The peak
    // lies above the upper layer's min_height of 0.5, and the corner at height 0 stays with the
    // first layer.
    EXPECT_NEAR(ground.colors[4].g, 1, 1e-4f) << "the peak takes the upper layer";
    EXPECT_NEAR(ground.colors[0].r, 1, 1e-4f);
    // At this point the ground climbs towards +x, so its normal leans towards -x.
    EXPECT_LT(t.normal_at(-5, 0).x, -0.2f) << "the slope faces away from the peak";
}

// Boxes are kept between frames; each change that moves what is drawn must show.
TEST_F(RenderTest, WorldBoxesFollowMovesMeshChangesInstancesAndHeights) {
    GameObject& parent = world->create_object("Parent");
    MeshRenderer& r = box("Box", {0, 0, 0});
    r.object().set_parent(&parent, false);
    EXPECT_NEAR(r.world_bounds().max.x, 0.5f, 1e-4f);
    parent.transform().set_position({10, 0, 0});
    EXPECT_NEAR(r.world_bounds().max.x, 10.5f, 1e-4f) << "the parent moved";
    // The scale stretches the half width from 0.5 to 2 around the box's position at x = 10, so the
    // edge moves to 12.
    r.transform().set_local_scale({4, 1, 1});
    EXPECT_NEAR(r.world_bounds().max.x, 12, 1e-4f) << "its own scale";
    for (Vec3& p : r.mesh->positions) {
        p.y *= 3;
    }
    // The vertices were edited in place, which leaves the mesh pointer and the vertex count as
    // they were. mark_changed() is what announces such an edit to whoever keeps a box made from
    // the mesh.
    r.mesh->mark_changed();
    EXPECT_NEAR(r.world_bounds().max.y, 1.5f, 1e-4f) << "the mesh changed";
    // The half height of the new mesh is 1. A box still kept from the stretched mesh would answer
    // 1.5.
    r.mesh = engine::make_box({2, 2, 2});
    EXPECT_NEAR(r.world_bounds().max.y, 1, 1e-4f) << "another mesh";

    GameObject& trees = world->create_object("Trees");
    auto& batch = trees.add_component<engine::InstancedMesh>();
    batch.mesh = engine::make_box();
    batch.add({5, 0, 0});
    EXPECT_NEAR(batch.world_bounds().max.x, 5.5f, 1e-4f);
    // Clearing and adding one instance leaves the count at 1, so a box refreshed only on a change
    // of count would still answer 5.5. The right edge is now -5 + 0.5 = -4.5.
    batch.instances.clear();
    batch.add({-5, 0, 0});  // same count, same storage
    EXPECT_NEAR(batch.world_bounds().max.x, -4.5f, 1e-4f) << "an instance replaced in place";
    batch.add({0, 7, 0});
    EXPECT_NEAR(batch.world_bounds().max.y, 7.5f, 1e-4f) << "an instance added";

    auto& t = world->create_object("Ground").add_component<engine::Terrain>();
    t.resolution = 2;
    t.size = {10, 10, 10};
    // The highest sample sets the top of the box: 0.5 × size.y is 5 here, and the next set of
    // heights raises it to 10.
    t.set_heights({0, 0, 0, 0.5f});
    EXPECT_NEAR(t.world_bounds().max.y, 5, 1e-4f);
    t.set_heights({0, 0, 0, 1});
    EXPECT_NEAR(t.world_bounds().max.y, 10, 1e-4f) << "new heights";
}

TEST_F(RenderTest, ParticlesEmitAtTheirRateUpToTheLimitOnlyWhileShown) {
    GameObject& o = world->create_object("Rain");
    auto& p = o.add_component<engine::ParticleSystem>();
    // The preset goes first so that the rate, limit and lifetime set below replace whatever it
    // chose for them.
    p.apply_preset(engine::ParticlePreset::Rain);
    p.emission_rate = 30;
    p.max_particles = 40;
    p.lifetime = 10;
    // Thirty steps of 1/60 second at 30 particles a second make 15. There is no camera yet, so
    // emission does not wait for someone to see it.
    world.step(30, 1.0f / 60);  // half a second
    EXPECT_EQ(p.particle_count(), 15);
    // One more second would bring the total to 45, and the limit stops it at 40. With a lifetime
    // of 10 seconds no particle has expired after 1.5, so the count shows the limit alone.
    world.step(60, 1.0f / 60);
    EXPECT_EQ(p.particle_count(), 40);
    EXPECT_LT(p.particles()[0].velocity.y, -10);

    p.clear();
    // shown is switched off after the particles are cleared, so the count of 0 a second later
    // means that nothing new was emitted.
    p.shown = false;
    world.step(60, 1.0f / 60);
    EXPECT_EQ(p.particle_count(), 0);
    camera();
    world.step();
    EXPECT_TRUE(first_draw().particles.empty()) << "a hidden system is not drawn";
}

TEST_F(RenderTest, WaterQualityCostsPassesAndTextBehindTheCameraIsSkipped) {
    camera().object().set_tag(engine::kMainCameraTag);
    GameObject& lake = world->create_object("Lake");
    auto& water = lake.add_component<engine::Water>();
    GameObject& front = world->create_object("Name");
    front.transform().set_position({0, 0, 5});
    front.add_component<engine::TextMesh>().text = "Hrolf";
    GameObject& back = world->create_object("Back");
    back.transform().set_position({0, 0, -5});
    back.add_component<engine::TextMesh>().text = "Unseen";
    struct Case {
        engine::WaterQuality quality;
        int passes;
    };
    // The plain view costs one pass; the reflective setting adds one and the refractive setting
    // two. The same lake is reused, so the pass count has to follow the quality from one frame to
    // the next.
    for (const Case& c : {Case{engine::WaterQuality::Simple, 1}, Case{engine::WaterQuality::Reflective, 2},
                          Case{engine::WaterQuality::Refractive, 3}}) {
        water.quality = c.quality;
        world.step();
        EXPECT_EQ(first_draw().passes, c.passes);
    }
    ASSERT_EQ(first_draw().texts.size(), 1u);
    EXPECT_EQ(first_draw().texts[0].get()->text, "Hrolf");
    // This call creates a second camera, which does not matter here because no further frame is
    // stepped.
    EXPECT_FALSE(world->service<RenderSystem>().render_to_image(camera(), 8, 8))
        << "no picture without a backend";
}

TEST_F(RenderTest, LabelsThatAreOnDrawInTheOrderTheyWereMade) {
    camera();
    std::vector<engine::TextMesh*> labels;
    for (const char* name : {"Asa", "Bera", "Dag", "Eir"}) {
        GameObject& o = world->create_object(name);
        o.transform().set_position({0, 0, 5});
        engine::TextMesh& t = o.add_component<engine::TextMesh>();
        t.text = name;
        labels.push_back(&t);
    }
    GameObject& hidden = world->create_object("Hidden");
    // The parent is switched off before the label is made, so the label starts asleep and wakes
    // only when the parent is switched on further down.
    hidden.set_active(false);
    GameObject& late = world->create_object("Late", &hidden);
    late.transform().set_position({0, 0, 5});
    late.add_component<engine::TextMesh>().text = "Late";
    auto shown = [&] {
        world.step();
        std::string out;
        for (const auto& h : first_draw().texts) {
            // The separator goes in front of each label but the first, so a label drawn with empty
            // text would leave a stray space and fail the comparison.
            out += (out.empty() ? "" : " ") + h->text;
        }
        return out;
    };
    EXPECT_EQ(shown(), "Asa Bera Dag Eir");
    // Three ways of hiding a label are mixed here: the component is disabled, its object is
    // switched off, and its text is emptied while both stay on.
    labels[0]->set_enabled(false);
    labels[2]->object().set_active(false);
    labels[3]->text.clear();
    EXPECT_EQ(shown(), "Bera");
    // The labels return in another order than they were made, yet the expected string keeps the
    // order of making, with the label that wakes for the first time at the end.
    labels[2]->object().set_active(true);
    labels[0]->set_enabled(true);
    labels[3]->text = "Eir";
    hidden.set_active(true);
    EXPECT_EQ(shown(), "Asa Bera Dag Eir Late");
    world->destroy(&labels[1]->object());
    hidden.set_active(false);
    EXPECT_EQ(shown(), "Asa Dag Eir");
}

TEST_F(RenderTest, AGroupCountsAsDrawnByWhatItsLevelsListWhereverThoseLie) {
    camera();
    RenderSystem& rs = world->service<RenderSystem>();
    // One group's level lists a model on an object of its own; the other's lies below it.
    GameObject& apart = world->create_object("Apart");
    // Both group objects stand behind the camera, so a group can count as drawn only through the
    // renderers its levels list.
    apart.transform().set_position({0, 0, -10});
    MeshRenderer& flag = box("Flag", {0, 0, 5});
    // A threshold of 0 keeps level 0 chosen at any distance, which leaves the position of the
    // model as the one thing that varies.
    apart.add_component<engine::LodGroup>().levels = {{0.0f, {engine::handle_of(static_cast<engine::Renderer*>(&flag))}}};
    GameObject& own = world->create_object("Own");
    own.transform().set_position({0, 0, -10});
    GameObject& part = world->create_object("Part", &own);
    MeshRenderer& body = part.add_component<MeshRenderer>();
    body.mesh = engine::make_box();
    own.add_component<engine::LodGroup>().levels = {{0.0f, {engine::handle_of(static_cast<engine::Renderer*>(&body))}}};
    // step tells whether a frame is run between the change and the question. When it is false, the
    // expected answer is still that of the last frame, whatever has been moved between parents
    // since.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool step;
        bool apart_drawn, own_drawn;
    };
    const Step steps[] = {
        {"the listed model in view", [] {}, true, true, false},
        {"asked again", [] {}, false, true, false},
        {"the model out of view", [&] { flag.transform().set_position({0, 0, -20}); }, true, false, false},
        {"the model put below its group, in view",
         [&] {
             flag.object().set_parent(&apart, false);
             // The group stands at z = -10, so a local z of 15 puts the model at world z = 5, back
             // in front of the camera.
             flag.transform().set_local_position({0, 0, 15});
         },
         true, true, false},
        {"taken away again before the next frame", [&] { flag.object().set_parent(nullptr, true); }, false, true,
         false},
        {"and drawn there", [] {}, true, true, false},
        {"put below it again before the next frame", [&] { flag.object().set_parent(&apart, true); }, false, true,
         false},
        {"the other group in view", [&] { own.transform().set_position({1, 0, 5}); }, true, true, true},
        {"the model gone", [&] { world->destroy(&flag.object()); }, true, false, true},
    };
    // Each row starts from the state the previous one left behind, so rows cannot be reordered or
    // taken out on their own.
    for (const Step& s : steps) {
        s.change();
        if (s.step) {
            world.step();
        }
        EXPECT_EQ(rs.drawn(apart), s.apart_drawn) << s.what;
        EXPECT_EQ(rs.drawn(own), s.own_drawn) << s.what;
    }
}

TEST_F(RenderTest, StandinSoldierBindsEveryBoneOfItsSkeleton) {
    GameObject& root = world->create_object("Soldier");
    engine::SkinnedMeshRenderer& skin = engine::build_standin_soldier(*world, root);
    // bones and standin_bones() run in parallel: slot i must hold the object found at path i below
    // the root.
    ASSERT_EQ(skin.bones.size(), engine::standin_bones().size());
    for (std::size_t i = 0; i < skin.bones.size(); ++i) {
        ASSERT_TRUE(skin.bones[i]) << engine::standin_bones()[i];
        EXPECT_EQ(root.find_child(engine::standin_bones()[i]), skin.bones[i].get());
    }
    EXPECT_TRUE(skin.mesh->valid());
    const engine::Bounds standing = skin.posed_mesh().bounds();
    // The soldier stands with its feet at y = 0 and is about 1.8 units tall.
    EXPECT_NEAR(standing.min.y, 0, 0.05f);
    EXPECT_NEAR(standing.max.y, 1.8f, 0.1f);
    // Raising the right arm carries its vertices upwards; the culling box follows.
    root.find_child("abdomen/spine/thorax/shoulder.R")->transform().set_local_position({0.15f, 1.35f, 0});
    EXPECT_GT(skin.posed_mesh().bounds().max.y, standing.max.y + 0.5f);
    // The culling box may be looser than the posed mesh but must not be smaller, or a raised arm
    // at the edge of the view would vanish with its owner.
    EXPECT_GE(skin.world_bounds().max.y, skin.posed_mesh().bounds().max.y);
}

TEST_F(RenderTest, AStandinCrowdDrawsOneInstancedRendererAColourFacingItsPoint) {
    auto crowd = [&](const char* name, std::string kind, std::vector<engine::Color> colors, int count) {
        GameObject& o = world->create_object(name);
        // The crowd builds its children when its object wakes, so the object stays off until the
        // kind, colours, positions and facing point are filled in.
        o.set_active(false);
        engine::StandinCrowd& c = o.add_component<engine::StandinCrowd>();
        c.kind = std::move(kind);
        c.colors = std::move(colors);
        for (int i = 0; i < count; ++i) {
            c.positions.push_back({static_cast<float>(i), 0, 5});
        }
        c.face = {0, 0, 0};
        o.set_active(true);
        return &o;
    };
    GameObject* stands = crowd("Stands", "spectator", {engine::Color::red(), engine::Color::green(), engine::Color::blue()}, 10);
    ASSERT_EQ(stands->child_count(), 3);
    std::size_t seated = 0;
    for (int i = 0; i < 3; ++i) {
        const engine::InstancedMesh* batch = stands->child(i)->get_component<engine::InstancedMesh>();
        ASSERT_NE(batch, nullptr);
        // The batches are summed to show that each of the ten onlookers was placed once, however
        // the colours divide them.
        seated += batch->instances.size();
    }
    EXPECT_EQ(seated, 10u);
    // Colours are dealt out in turn by position index, so with three colours the first one gets
    // indices 0, 3, 6 and 9.
    EXPECT_EQ(stands->child(0)->get_component<engine::InstancedMesh>()->instances.size(), 4u) << "0, 3, 6, 9";
    // The first onlooker sits at (0, 0, 5) and faces the point at the origin: his front is -z.
    const engine::Mat4& first = stands->child(0)->get_component<engine::InstancedMesh>()->instances[0];
    // glm matrices are indexed by column: column 2 is where the model's z axis points and column 3
    // is its position.
    EXPECT_NEAR(first[2][2], -1, 1e-4f);
    EXPECT_NEAR(first[3][2], 5, 1e-4f);
    EXPECT_EQ(crowd("White", "spectator", {}, 2)->child_count(), 1) << "no colours: white";
    // The count is taken beforehand so that only messages from the next two crowds matter. Each
    // refused kind must log exactly one.
    const int before = testing_support::LogCount("no one-mesh stand-in");
    EXPECT_EQ(crowd("Nobody", "dragon", {}, 3)->child_count(), 0);
    EXPECT_EQ(crowd("Rigged", "soldier", {}, 3)->child_count(), 0) << "a rigged soldier cannot be instanced";
    EXPECT_EQ(testing_support::LogCount("no one-mesh stand-in"), before + 2);
}

TEST(ObjReader, ReadsFacesWithEveryIndexFormAndRejectsBrokenOnes) {
    // OBJ indices start at 1, and negative ones count back from the latest entry. The last corner,
    // -1/-1/-1, therefore means position 4, texture coordinate 4 and normal 1.
    const char* quad =
        "# a unit quad\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 1\n"
        "f 1/1/1 2/2/1 3/3/1 -1/-1/-1\n";
    std::string why;
    auto mesh = engine::parse_obj(quad, &why);
    ASSERT_TRUE(mesh) << why;
    // The four corners differ from one another, so each becomes one vertex, and the four-sided
    // face is split into two triangles that share them.
    EXPECT_EQ(mesh->vertex_count(), 4);
    EXPECT_EQ(mesh->triangle_count(), 2);
    EXPECT_TRUE(mesh->valid());
    EXPECT_NEAR(mesh->normals[0].z, -1, 1e-6f) << "z mirrors into the left-handed world";
    // Without normals they are made from the faces, pointing the same way.
    auto bare = engine::parse_obj("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
    ASSERT_TRUE(bare);
    EXPECT_NEAR(bare->normals[0].z, -1, 1e-6f);

    // In turn: a position with two coordinates, a face with two corners, an index past the three
    // positions, an index that is not a number, and a coordinate that is not finite. The message
    // has to name a line for each.
    for (const char* broken : {"v 0 0\n", "v 0 0 0\nf 1 2\n", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 9\n",
                               "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/x 2 3\n", "v nan 0 0\n"}) {
        EXPECT_FALSE(engine::parse_obj(broken, &why)) << broken;
        EXPECT_NE(why.find("line "), std::string::npos);
    }
}

}  // namespace

// Culling passes a soldier out of view by its group's kept box, without reading its
// bones, and tests each renderer by its own box near the view's edge: what is drawn
// must be what those boxes and the groups' levels say, frame after frame, while
// soldiers walk in and out, a model joins a level, a group is turned off or goes.
TEST_F(RenderTest, LevelGroupsDrawWhatTheirRenderersOwnBoxesAndLevelsSay) {
    Camera& cam = camera({0, 1, 0});
    cam.field_of_view = 60;
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < 24; ++i) {
        GameObject& s = world->create_object("Soldier" + std::to_string(i));
        // Six columns stand 4 apart from x = -10 to 10, and four rows 12 apart from z = 3 to 39,
        // so near and far soldiers call for different levels in the same frame.
        s.transform().set_position({static_cast<float>(i % 6) * 4 - 10, 0, static_cast<float>(i / 6) * 12 + 3});
        GameObject& body = world->create_object("Body", &s);
        engine::build_standin_soldier_body(*world, body);
        soldiers.push_back(&s);
    }
    MeshRenderer& loose = box("Loose", {0, 0, 8});
    auto group_of = [](GameObject* s) { return s->child(0)->get_component<engine::LodGroup>(); };
    // A helmet worn on the head, shown at the two finer levels.
    auto wear_helmet = [&](GameObject* s) {
        GameObject& head = *s->child(0)->find_child("abdomen/spine/thorax/head");
        MeshRenderer& helmet = world->create_object("Helmet", &head).add_component<MeshRenderer>();
        helmet.mesh = engine::make_standin_item("helmet_open", engine::Color::white());
        // The same helmet is listed at levels 0 and 1, so it is held back by one level while the
        // other shows it, and it disappears at the coarser ones.
        for (int l = 0; l < 2; ++l) {
            group_of(s)->levels[static_cast<std::size_t>(l)].renderers.push_back(
                engine::handle_of(static_cast<engine::Renderer*>(&helmet)));
        }
    };
    for (int i = 0; i < 24; i += 3) {
        wear_helmet(soldiers[static_cast<std::size_t>(i)]);
    }
    // A banner on a pole in the hand, listed by no level: seen at every level.
    const char* const kRightHand = "abdomen/spine/thorax/shoulder.R/upperarm.R/forearm.R/hand.R";
    const char* const kLeftHand = "abdomen/spine/thorax/shoulder.L/upperarm.L/forearm.L/hand.L";
    std::vector<MeshRenderer*> banners;
    for (int i = 1; i < 24; i += 4) {
        GameObject& hand = *soldiers[static_cast<std::size_t>(i)]->child(0)->find_child(kRightHand);
        GameObject& pole = world->create_object("Pole", &hand);
        // The cloth hangs 1.5 above the hand's origin, well away from the body, so a banner can be
        // in view when its bearer is not. Skipping a soldier by the group's box must not take the
        // banner along.
        pole.transform().set_local_position({0, 1.5f, 0});
        MeshRenderer& cloth = world->create_object("Banner", &pole).add_component<MeshRenderer>();
        cloth.mesh = engine::make_box({0.6f, 0.8f, 0.02f});
        banners.push_back(&cloth);
    }

    auto expected = [&] { return exact_draw(cam); };
    auto drawn_any = [&](const std::string& part) {
        const auto names = drawn_names();
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != n.npos; });
    };
    // Whether a soldier counts as drawn: some renderer on it or below it is listed.
    auto soldiers_drawn = [&](const std::vector<std::string>& names) {
        std::vector<bool> out;
        for (const GameObject* s : soldiers) {
            // The slash at the end matters: without it, Soldier1 would also match the paths of
            // Soldier10 to Soldier19.
            const std::string at = s->path() + "/";
            out.push_back(
                std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(at, 0) == 0; }));
        }
        return out;
    };
    // Moves the whole crowd, runs a frame and compares both the draw list and drawn() with the
    // separate calculation. A failed ASSERT here leaves this lambda but not the test, so later
    // walks still run.
    auto walk = [&](int frames, Vec3 step) {
        for (int f = 0; f < frames; ++f) {
            for (GameObject* s : soldiers) {
                s->transform().set_position(s->transform().position() + step);
            }
            world.step();
            // Worked out after the step, from the same transforms the frame was drawn with; moving
            // anything in between would make the two disagree.
            const std::vector<std::string> want = expected();
            ASSERT_EQ(drawn_names(), want) << "frame " << f;
            std::vector<bool> asked;
            for (const GameObject* s : soldiers) {
                asked.push_back(world->service<RenderSystem>().drawn(*s));
            }
            ASSERT_EQ(asked, soldiers_drawn(want)) << "frame " << f;
        }
    };
    // Forty frames of 0.5 shift the crowd by 20 units, small enough steps for boxes to cross the
    // edge gradually.
    walk(40, {0.5f, 0, 0});  // the crowd crosses the view's right edge
    // These make sure the last compared frame really held a helmet, a middle level and a banner.
    // The comparison alone would also pass if none of them had been in view.
    ASSERT_TRUE(drawn_any("Helmet"));
    ASSERT_TRUE(drawn_any("lod_mid"));
    ASSERT_TRUE(drawn_any("Banner"));
    // Models of a group wholly in view switched off and on again, a banner handed to
    // another soldier.
    group_of(soldiers[0])->levels[0].renderers.back()->set_enabled(false);
    group_of(soldiers[0])->levels[1].renderers.back()->set_enabled(false);
    // The banner's parent is the pole, so pole and cloth move together from soldier 1 to soldier
    // 22, and the cloth must then count for its new bearer.
    banners[0]->object().parent()->set_parent(soldiers[22]->child(0)->find_child(kLeftHand), false);
    walk(3, {-0.5f, 0, 0});
    group_of(soldiers[0])->levels[0].renderers.back()->set_enabled(true);
    group_of(soldiers[0])->levels[1].renderers.back()->set_enabled(true);
    walk(3, {-0.5f, 0, 0});
    wear_helmet(soldiers[1]);  // a model joins the levels of a group in view
    walk(2, {-0.5f, 0, 0});
    group_of(soldiers[1])->set_enabled(false);  // its renderers draw by their own boxes alone
    walk(2, {-0.5f, 0, 0});
    // Only the group component goes here; the soldier's renderers remain and are judged one by
    // one. The next line removes a whole soldier instead.
    world->destroy(group_of(soldiers[4]));
    world->destroy(soldiers[7]);
    // walk() follows each pointer in the list, so the destroyed soldier has to leave it before the
    // next call. Later entries move down by one, and soldiers[7] is now Soldier8.
    soldiers.erase(soldiers.begin() + 7);
    walk(2, {-0.5f, 0, 0});
    EXPECT_TRUE(loose.is_visible());
    walk(30, {-1, 0, 0});  // and leaves by the left

    // A pose moving a model far from where the group's box was made shows before the box
    // has aged out.
    GameObject& s0 = *soldiers[0];
    s0.transform().set_position({0, -12, 10});  // below the view
    // These frames let the group be found out of view while the helmet is still on the head, so
    // that the move below happens after its box was judged.
    for (int f = 0; f < 2; ++f) {
        world.step();
    }
    engine::Renderer* helmet = group_of(&s0)->levels[0].renderers.back().get();
    ASSERT_FALSE(helmet->is_visible());
    helmet->object().set_parent(s0.child(0), false);
    // The body is at y = -12, so the helmet ends up at y = -2, three units below the camera. At
    // depth 10 a 60 degree view reaches about 5.8 units down, so the helmet is in view while the
    // rest of the soldier is not.
    helmet->transform().set_local_position({0, 10, 0});
    int frames = 0;
    // A helmet moved this way may appear some frames late, so the test waits for it instead of
    // asking for an exact match at once. The cap of 30 frames is the longest delay it accepts.
    while (!helmet->is_visible() && frames < 30) {
        world.step();
        ++frames;
    }
    EXPECT_TRUE(helmet->is_visible()) << "within the box's life";
}

TEST_F(RenderTest, GroupsLongOutOfViewDrawAsSoonAsTheyComeIntoView) {
    Camera& cam = camera({0, 1, 0});
    cam.field_of_view = 60;
    // Soldiers behind the camera for many frames, each changed in its own way while out
    // of view and then put before the camera in one jump.
    struct Case {
        const char* name;
        // change runs while the soldier is still behind the camera. shows tells whether the
        // soldier should then be drawn once it stands in front.
        std::function<void(GameObject& soldier, engine::LodGroup& group)> change;
        bool shows;
    };
    const Case cases[] = {
        {"moved only", [](GameObject&, engine::LodGroup&) {}, true},
        {"group switched off", [](GameObject&, engine::LodGroup& g) { g.set_enabled(false); }, true},
        {"levels swapped",
         [](GameObject&, engine::LodGroup& g) { std::swap(g.levels.front().renderers, g.levels.back().renderers); },
         true},
        {"thresholds out of reach",
         [](GameObject&, engine::LodGroup& g) {
             for (auto& level : g.levels) {
                 // A share of 100 would need a soldier a hundred times as high as the view, so no
                 // level is reached and choose_level() gives -1.
                 level.screen_relative_height = 100;
             }
         },
         false},
        {"scaled up", [](GameObject& s, engine::LodGroup&) { s.transform().set_local_scale({3, 3, 3}); }, true},
    };
    auto out_of_view = [](std::size_t i) { return Vec3(static_cast<float>(i) * 3, 0, -20); };
    // Within a group box's life and long past it.
    for (int wait : {12, 100}) {
        std::vector<GameObject*> soldiers;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            GameObject& s = world->create_object(cases[i].name);
            s.transform().set_position(out_of_view(i));
            engine::build_standin_soldier_body(*world, world->create_object("Body", &s));
            soldiers.push_back(&s);
        }
        GameObject& gone = world->create_object("Gone");
        gone.transform().set_position({0, 0, -25});
        engine::build_standin_soldier_body(*world, world->create_object("Body", &gone));
        for (int f = 0; f < wait; ++f) {
            world.step();
            ASSERT_TRUE(drawn_names().empty()) << "frame " << f;
        }
        // Only the group is removed. The body's renderers stay behind the camera at z = -25
        // without one and must remain undrawn through the cases below.
        world->destroy(gone.child(0)->get_component<engine::LodGroup>());
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            cases[i].change(*soldiers[i], *soldiers[i]->child(0)->get_component<engine::LodGroup>());
            // This frame lets the change be met while the soldier is still out of view, and the
            // jump follows in a frame of its own.
            world.step();
            soldiers[i]->transform().set_position({0, 0, 6});
            world.step();
            EXPECT_EQ(drawn_names(), exact_draw(cam)) << cases[i].name << " after " << wait;
            // Checked as well as the exact list, because two empty lists would also be equal and
            // hide a soldier that failed to appear.
            EXPECT_EQ(!drawn_names().empty(), cases[i].shows) << cases[i].name << " after " << wait;
            // The soldier goes back behind the camera so that the next case has the view to
            // itself.
            soldiers[i]->transform().set_position(out_of_view(i));
            world.step();
        }
        world->destroy(&gone);
        for (GameObject* s : soldiers) {
            world->destroy(s);
        }
        // The second round builds its soldiers anew in the same world, so the first round's must
        // be gone from the frame before it starts.
        world.step();
        EXPECT_TRUE(drawn_names().empty());
    }
}

TEST_F(RenderTest, AModelTakenFromAGroupLongOutOfViewDrawsWhereItGoes) {
    Camera& cam = camera({0, 1, 0});
    cam.field_of_view = 60;
    // Far behind the camera, shown by its coarsest level, for longer than a group's box lives.
    GameObject& soldier = world->create_object("Soldier");
    soldier.transform().set_position({0, 0, -90});
    engine::LodGroup& group = engine::build_standin_soldier_body(*world, world->create_object("Body", &soldier));
    for (int f = 0; f < 100; ++f) {
        world.step();
        ASSERT_TRUE(drawn_names().empty()) << "frame " << f;
    }
    // The level is still known although nothing has been drawn for 100 frames. The test needs it
    // to be 2, since the renderer taken below has to be one the group currently shows.
    ASSERT_EQ(group.current_level(), 2);
    engine::Renderer* far = group.levels[2].renderers.front().get();
    GameObject& holder = world->create_object("Holder");
    holder.transform().set_position({0, 0, 6});
    // The renderer changes parent but stays listed in level 2 of a group that remains far behind
    // the camera. It must be drawn by where it now is, at z = 6, and not be skipped together with
    // the group.
    far->object().set_parent(&holder, false);
    far->transform().set_local_position({0, 0, 0});
    world.step();
    EXPECT_TRUE(far->is_visible());
    EXPECT_EQ(drawn_names(), exact_draw(cam));
}
