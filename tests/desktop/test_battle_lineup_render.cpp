// A line-up on the field of "Fight_forest" drawn under a virtual X server: a
// dressed stand-in soldier of each team (armour in the team's colour, helmet,
// boots and weapon in their own), a horse and three engines, and a volley of
// arrows stuck in the ground, checked by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_man.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/camera.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/engine.h"
#include "engine/platform_services.h"
#include "engine/standins.h"
#include "support/world.h"

namespace {

using engine::Vec3;
using engine::desktop::Pixels;

// Its presence in the environment tells a test run that it is the drawing child. The tests below
// have a mark each, and all of them share kCaptureFile for the path of the picture.
constexpr const char* kChildMark = "RAVEN_XVFB_LINEUP_CHILD";
constexpr const char* kCaptureFile = "RAVEN_LINEUP_CAPTURE";
// Parent and child both use this size: the child for its window, the parent for the camera that
// predicts where pieces appear. The pixel minimums further down are counts at this size, so a
// change here means measuring them anew.
constexpr int kWidth = 480;
constexpr int kHeight = 320;
const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

// Where the pieces stand, and the catalogue items each soldier wears.
const Vec3 kSoldierAt[2] = {{-0.9f, 0, 0}, {0.9f, 0, 0}};
const Vec3 kHorseAt{-3.4f, 0, 2.5f};
// Paired by index with kEngines: item 91 stands at (4.2, 0, 6), item 84 at (-1.5, 0, 11), item 86
// at (7, 0, 16). The parent builds its search boxes from the same places, so a moved piece is
// still looked for where it stands.
const Vec3 kEngineAt[3] = {{4.2f, 0, 6}, {-1.5f, 0, 11}, {7, 0, 16}};
constexpr int kEngines[3] = {91, 84, 86};  // catapult, ram, siege tower
// Indices into the campaign catalogue's objects. The order of the fields differs from the order of
// the equipment slots filled in PlaceDressed.
struct Kit {
    int body, helmet, boots, shield, weapon;
};
// Indexed by team, so the first kit is checked for green armour and the second for red.
constexpr Kit kKits[2] = {{135, 98, 162, 178, 196}, {140, 99, 163, 179, 210}};

// A bone anywhere below `root`, by name.
engine::GameObject* Deep(engine::GameObject& root, const std::string& name) {
    // Depth first: a child's whole subtree is searched before its next sibling, and the first
    // match wins. The name of `root` itself is not compared.
    for (engine::GameObject* child : root.children()) {
        if (child->name() == name) {
            return child;
        }
        if (engine::GameObject* found = Deep(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Hangs one of the item's models under `bone`. A null result stands for a missing bone or a model
// number the item lacks, so callers assert on it.
engine::GameObject* Wear(engine::Engine& e, const ClassObject& item, int model, engine::GameObject* bone) {
    // Accepting a null bone lets the result of Deep be passed straight in. With a single path in
    // the item, model 1 gives 1 <= 1 and returns null instead of reading past the end.
    if (!bone || static_cast<int>(item.res_objects.path.size()) <= model) {
        return nullptr;
    }
    return e.instantiate(item.res_objects.path[static_cast<std::size_t>(model)], bone);
}

// Dresses a soldier as the equipment step does: the body model turned half round
// under the soldier, the other pieces on its bones.
void Dress(engine::Engine& e, const CampaignCatalogue& c, engine::GameObject& man, const Kit& kit,
           engine::Color team) {
    // at() throws on an index outside the catalogue, so a wrong kit number fails the test instead
    // of reading foreign memory.
    const auto item = [&](int i) -> const ClassObject& { return c.objects.at(static_cast<std::size_t>(i)); };
    engine::GameObject* body = Wear(e, item(kit.body), 0, &man);
    ASSERT_NE(body, nullptr);
    // A local angle, added to the soldier's own: PlaceLineUp already turns the man by 180, so the
    // model ends at a world yaw of 360, the same as 0.
    body->transform().set_local_euler_angles({0, 180, 0});
    // Tinted while the body is still bare. The helmet, boots, shield and weapon join its bones
    // afterwards, so the team colour cannot spread to them and they keep the metal and leather the
    // test looks for.
    engine::tint_standin_armour(*body, team);
    ASSERT_TRUE(Wear(e, item(kit.helmet), 0, Deep(*body, "head")));
    ASSERT_TRUE(Wear(e, item(kit.boots), 0, Deep(*body, "calf.L")));
    ASSERT_TRUE(Wear(e, item(kit.boots), 1, Deep(*body, "calf.R")));
    ASSERT_TRUE(Wear(e, item(kit.shield), 0, Deep(*body, "forearm.L")));
    ASSERT_TRUE(Wear(e, item(kit.weapon), 0, Deep(*body, "item.R")));
}

// The forest field in a window: `place` puts the pieces on it, the camera stands at
// `eye` looking at `look`, and a few frames later the picture goes to `out`.
struct Shot {
    // The child's camera and the parent's measuring camera must be given the same Shot, or the
    // boxes miss the pieces in the picture.
    Vec3 eye, look;
};
constexpr Shot kLineUpShot{{0, 1.7f, -6.5f}, {0.5f, 1.6f, 6}};
constexpr Shot kDressedShot{{0, 1.4f, -3.6f}, {0, 1.1f, 0}};

// Runs in the child. It returns nothing because ASSERT macros need a void function; the parent
// learns the result from the exit status and the picture.
void DrawForestAndCapture(const std::filesystem::path& out, const Shot& shot,
                          const std::function<void(engine::Engine&, const Catalogue&, sc_game&)>& place) {
    auto data = std::make_shared<Catalogue>();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("forest-data");
    options.content_dir = kContent;
    engine::Engine game(options);
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(kContent, *data, report));
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    RegisterBattleScenes(game, data);
    ASSERT_TRUE(game.load_scene("Fight_forest"));
    game.step(1.0f / 60);
    sc_game* controller = game.find("Game")->get_component<sc_game>();
    ASSERT_NE(controller, nullptr);
    place(game, *data, *controller);
    // An ASSERT inside `place` leaves only the function it stands in, so the failure has to be
    // asked for here to stop before a half-built scene is drawn.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    // The shot places the view itself: the camera rig stands still and the HUD (checked
    // in its own capture) stays out of the picture.
    engine::GameObject* rig = game.find("Camera").get();
    ASSERT_NE(rig, nullptr);
    rig->get_component<sc_camera2>()->set_enabled(false);
    game.find("Input")->set_active(false);
    engine::Camera* view = engine::Camera::main(game);
    ASSERT_NE(view, nullptr);
    engine::GameObject* eye = &view->object();
    // Position first: look_at takes its direction from where the camera stands at that moment.
    eye->transform().set_position(shot.eye);
    eye->transform().look_at(shot.look);
    // Four steps of 1/60 come to about 0.07 seconds of game time, so the pieces have hardly moved
    // from where the parent expects them. The loop draws without swapping, and the picture is
    // taken from the fourth frame before the swap.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(desktop->poll_events());
        game.step(1.0f / 60);
        desktop->draw();
    }
    ASSERT_TRUE(desktop->capture_png(out));
    desktop->swap();
}

// Dresses the soldiers by hand through Dress, without the soldier's own equipment step, which
// PlaceDressed exercises.
void PlaceLineUp(engine::Engine& game, const Catalogue& data, sc_game& controller) {
    for (int t = 0; t < 2; ++t) {
        engine::GameObject* man =
            game.instantiate(controller.man_object, kSoldierAt[t], engine::euler(0, 180, 0));  // facing the camera
        ASSERT_NE(man, nullptr);
        // The colour comes from the battle's team table, not from the test. The Green and Red
        // checks therefore hold only while that table gives team 0 a green and team 1 a red.
        Dress(game, data.campaign, *man, kKits[t], data.battle.team_info[static_cast<std::size_t>(t)].all_mod.color);
    }
    engine::GameObject* horse = game.instantiate(controller.horse_object, kHorseAt, engine::euler(0, 90, 0));
    ASSERT_NE(horse, nullptr);
    // The horse's model hangs directly on the instantiated object, not on a named bone. PlaceMade
    // passes the same item number to the controller.
    ASSERT_TRUE(Wear(game, data.campaign.objects[60], 0, horse));
    for (int i = 0; i < 3; ++i) {
        const ClassObject& engine_item = data.campaign.objects[static_cast<std::size_t>(kEngines[i])];
        ASSERT_TRUE(game.instantiate(engine_item.res_objects.path[0], kEngineAt[i], engine::euler(0, 200, 0)));
    }
}

// Two soldiers made from the battle's soldier template and dressed by their own
// equipment step from a unit of each kit, facing the camera.
constexpr const char* kDressedMark = "RAVEN_XVFB_DRESSED_CHILD";
const Vec3 kDressedAt[2] = {{-0.7f, 0, 0}, {0.7f, 0, 0}};

void PlaceDressed(engine::Engine& game, const Catalogue&, sc_game& controller) {
    controller.team.resize(2);  // the two sides of the battle
    for (int t = 0; t < 2; ++t) {
        const Kit& kit = kKits[t];
        engine::GameObject* man =
            game.instantiate(controller.man_object, kDressedAt[t], engine::euler(0, 180, 0));  // facing the camera
        ASSERT_NE(man, nullptr);
        sc_man* soldier = man->get_component<sc_man>();
        ASSERT_NE(soldier, nullptr);
        ClassGlobalUnit unit;
        unit.name = "dressed";
        // Sized to the full number of slots first, because the loop below writes by index.
        unit.armor.assign(kEquipmentSlots, ClassInt{});
        // In slot order: helmet before body, unlike Kit. The first kit becomes 98, 135, 162, 178,
        // 196, 0, 0. The loop reads kEquipmentSlots entries, so this array must have at least that
        // many.
        const int slots[] = {kit.helmet, kit.body, kit.boots, kit.shield, kit.weapon, 0, 0};
        for (int i = 0; i < kEquipmentSlots; ++i) {
            unit.armor[static_cast<std::size_t>(i)].value = {slots[i]};
        }
        // The unit and the team are set before CreateMan, which dresses the soldier from them.
        soldier->unit = unit;
        soldier->SetTeam(t);
        soldier->CreateMan();
        // Checking the pieces here makes a missing one fail by name in the child's output, rather
        // than as a low pixel count in the parent.
        ASSERT_TRUE(soldier->transform_child);
        ASSERT_TRUE(soldier->c_helmet);
        ASSERT_TRUE(soldier->shield);
        ASSERT_TRUE(soldier->gauntle_l && soldier->gauntle_r) << "gauntlets from the scene's look tables";
        ASSERT_TRUE(soldier->current_weapon.weapon_object);
    }
}

// Two soldiers of the forest's second clan, an engine and a horse, made by the
// battle controller itself, as spawning and the campaign battle make them.
constexpr const char* kMadeMark = "RAVEN_XVFB_MADE_CHILD";

// Puts its pieces on the places of the line-up, so kLineUpShot and the same search boxes serve for
// both tests.
void PlaceMade(engine::Engine&, const Catalogue&, sc_game& controller) {
    controller.team.resize(2);
    for (int t = 0; t < 2; ++t) {
        sc_man* m = controller.CreateUnit(nullptr, 1, t, kSoldierAt[t], {0, 180, 0}, false, t, nullptr, 0, true, true);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->transform_child) << "dressed from its unit";
    }
    ASSERT_TRUE(controller.CreateSiege(kEngines[0], kEngineAt[0], {0, 200, 0}));
    ASSERT_TRUE(controller.CreateHorse(60, kHorseAt, {0, 90, 0}));  // a bay
}

// A volley of tower arrows shot into the ground in a row in front of the camera.
constexpr const char* kArrowsMark = "RAVEN_XVFB_ARROWS_CHILD";
// Looks down from a height of 1.6 to the ground at z 3. The row at kRowZ lies just before that
// point, five units in front of the camera.
constexpr Shot kArrowsShot{{0, 1.6f, -3}, {0, 0, 3}};
constexpr int kVolley = 15;
constexpr float kRowZ = 2;

void PlaceArrows(engine::Engine& game, const Catalogue&, sc_game& controller) {
    for (int i = 0; i < kVolley; ++i) {
        // Runs from -1.4 for the first arrow through 0 for the eighth to 1.4 for the last. The
        // parent's box reaches 1.6 to both sides and so holds the whole row.
        const float x = -1.4f + 0.2f * static_cast<float>(i);
        // Each arrow starts 4 up and 3 behind its target, seen from the camera, and so flies 5
        // units down and toward the viewer. Start and target share x, which keeps the volley
        // parallel.
        const Vec3 from{x, 4, kRowZ + 3};
        const Vec3 angles = engine::to_euler(engine::look_rotation(Vec3{x, 0, kRowZ} - from));
        controller.AttackTowerArrow(EnumProjectile::arrow, from, angles, 10, 100);
    }
    // Twenty steps are a third of a second. An arrow has to cover its 5 units in that time, or the
    // count below fails.
    for (int i = 0; i < 20; ++i) {
        game.step(1.0f / 60);
    }
    int stuck = 0;
    for (engine::GameObject* k : controller.game_setting.projectiles->children()) {
        const sc_arrow* a = k->get_component<sc_arrow>();
        // A landed arrow is one that is no longer `activate` but whose object is still active.
        // Children without an sc_arrow add 0. The count must match exactly, so an additional
        // resting arrow fails it as well.
        stuck += a && !a->activate && k->active_self();
    }
    ASSERT_EQ(stuck, kVolley) << "every arrow stuck in the ground";
}

// The parent's side: reruns `test` under a virtual X server with `mark` set and reads
// back its picture; a camera engine with the same view finds the pieces on it.
struct Captured {
    std::filesystem::path png;
    std::optional<Pixels> picture;
    std::string output;
    // Owns the engine that `cam` points into, so `cam` is valid only as long as this is held.
    // Returning or moving a Captured is fine, as the engine itself stays where it is.
    std::unique_ptr<engine::Engine> view;
    engine::Camera* cam = nullptr;
};

// `test` must repeat the suite and test name exactly as in its TEST line; renaming a test means
// changing the string too.
Captured CaptureInChild(const std::string& test, const char* mark, const char* tag, const Shot& shot) {
    Captured c;
    const auto dir = testing_support::fresh_temp_dir(tag);
    c.png = dir / "capture.png";
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        test, dir, {std::string(mark) + "=1", std::string(kCaptureFile) + "=" + c.png.string()}, 180);
    c.output = child.output;
    // EXPECT instead of ASSERT, since this function returns a value. After a failed child
    // `picture` stays empty, and the caller's assertion on it ends the test.
    EXPECT_EQ(child.status, 0) << child.output;
    if (child.status == 0) {
        c.picture = engine::desktop::read_picture(c.png);
    }
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir(std::string(tag) + "-view");
    c.view = std::make_unique<engine::Engine>(options);
    engine::GameObject& eye = c.view->create_object("Camera");
    c.cam = &eye.add_component<engine::Camera>();
    // Only the clip planes are set here. The field of view stays at the component's default, so
    // the boxes fit the picture only while the scene's main camera has that same angle.
    c.cam->far_clip_plane = 1000;
    c.cam->near_clip_plane = 0.3f;
    c.view->service<engine::Platform>().set_screen_size(kWidth, kHeight);
    eye.transform().set_position(shot.eye);
    eye.transform().look_at(shot.look);
    return c;
}

// Both corners belong to the box, so Count loops with <= and ScreenBox clamps to the last column
// and row.
struct Box {
    int x0, y0, x1, y1;
};

// The screen box around a world box, rows from the top.
Box ScreenBox(const engine::Camera& cam, Vec3 lo, Vec3 hi) {
    // Starts inside out, so that the first projected corner replaces the limits. A box wholly
    // beyond the right or lower edge ends with its start past its end after clamping, and Count
    // then finds 0.
    Box b{kWidth, kHeight, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose low or high for x, y and z: i = 5 takes hi.x, lo.y, hi.z. The
        // world box has to lie in front of the camera, as points behind it have no meaningful
        // place on the screen.
        const Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const Vec3 v = cam.world_to_viewport_point(p);
        const int x = static_cast<int>(v.x * kWidth);
        // Viewport y grows upward while rows grow downward: 0.75 becomes 0.25 * 320, row 80.
        const int y = static_cast<int>((1 - v.y) * kHeight);
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    }
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, kWidth - 1), std::min(b.y1, kHeight - 1)};
}

template <class Test>
int Count(const Pixels& p, Box b, Test test) {
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            n += test(xvfb::pixel_at(p, x, y)) ? 1 : 0;
        }
    }
    return n;
}

// The margin over both other channels keeps muted grass out: (40, 120, 60) passes, but (90, 130,
// 60) fails because 130 is not above 90 + 50.
bool Green(xvfb::Rgb c) {
    return c.g > 90 && c.g > c.r + 50 && c.g > c.b + 50;
}
bool Red(xvfb::Rgb c) {
    return c.r > 90 && c.r > c.g + 60 && c.r > c.b + 60;
}
bool Steel(xvfb::Rgb c) {  // helmets and blades: a light neutral grey
    return c.r > 90 && std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25;
}
// The lower limit on red keeps near-black shadow from counting as boots.
bool Leather(xvfb::Rgb c) {  // dark boots
    return c.r < 110 && c.r > c.b + 10 && c.g <= c.r && c.r > 20;
}
bool Coat(xvfb::Rgb c) {  // a bay horse
    return c.r > 30 && c.r > c.b + 20 && c.g > c.b && c.r < 200 && c.r > c.g;
}
// The brown tests overlap: (70, 50, 30) passes Leather, Coat and Wood alike. What tells boots,
// horse and timber apart is the box searched, not the colour.
bool Wood(xvfb::Rgb c) {
    return c.r > 50 && c.r > c.g + 15 && c.g > c.b + 10;
}

TEST(BattleLineUpRender, SoldiersOfBothTeamsAHorseAndEnginesStandOnTheField) {
    // The test runs twice. The parent gets past this branch, starts the same test again with the
    // mark set, and then examines the picture that the child left at kCaptureFile.
    if (std::getenv(kChildMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        DrawForestAndCapture(out, kLineUpShot, PlaceLineUp);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Captured shot = CaptureInChild("BattleLineUpRender.SoldiersOfBothTeamsAHorseAndEnginesStandOnTheField",
                                         kChildMark, "xvfb-lineup", kLineUpShot);
    ASSERT_TRUE(shot.picture) << shot.output;
    const Pixels* picture = &*shot.picture;
    const engine::Camera& cam = *shot.cam;
    ASSERT_EQ(picture->width, kWidth);

    const auto soldier = [&](int t) {
        return ScreenBox(cam, kSoldierAt[t] + Vec3{-0.55f, 0, -0.4f}, kSoldierAt[t] + Vec3{0.55f, 2, 0.4f});
    };
    const Box team0 = soldier(0);
    const Box team1 = soldier(1);
    EXPECT_GT(Count(*picture, team0, Green), 200) << "team 0's armour in its colour";
    EXPECT_GT(Count(*picture, team1, Red), 200) << "team 1's armour in its colour";
    // A small allowance instead of zero, so a few stray pixels do not fail the test.
    EXPECT_LT(Count(*picture, team0, Red), 20) << "no other team's colour on team 0";
    for (const Box& b : {team0, team1}) {
        EXPECT_GT(Count(*picture, b, Steel), 40) << "helmet and weapon in their metal";
        EXPECT_GT(Count(*picture, b, Leather), 15) << "boots in their leather";
    }
    // The horse is turned by 90 degrees, so its length runs along x: the box is 2.4 wide but only
    // 1 deep. It begins 0.3 above the ground.
    const Box horse = ScreenBox(cam, kHorseAt + Vec3{-1.2f, 0.3f, -0.5f}, kHorseAt + Vec3{1.2f, 2.2f, 0.5f});
    EXPECT_GT(Count(*picture, horse, Coat), 150) << "a bay horse";
    // One minimum serves for all three engines, though the last stands 22.5 units from the camera
    // along z and the first 12.5. The farthest engine therefore has the least to spare.
    for (const Vec3& at : kEngineAt) {
        const Box b = ScreenBox(cam, at + Vec3{-1.5f, 0, -1.5f}, at + Vec3{1.5f, 3, 1.5f});
        EXPECT_GT(Count(*picture, b, Wood), 60) << "an engine's timber at " << at.x << ", " << at.z;
    }
    // Reached after failed EXPECTs; a failed ASSERT returns earlier and prints no path.
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << shot.png << "\n" << shot.output;
    }
}

TEST(BattleDressedRender, SoldiersDressedFromTheirUnitsWearTheirKitsInTheirSidesColours) {
    if (std::getenv(kDressedMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        DrawForestAndCapture(out, kDressedShot, PlaceDressed);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Captured shot =
        CaptureInChild("BattleDressedRender.SoldiersDressedFromTheirUnitsWearTheirKitsInTheirSidesColours",
                       kDressedMark, "xvfb-dressed", kDressedShot);
    ASSERT_TRUE(shot.picture) << shot.output;
    const Pixels* picture = &*shot.picture;
    const engine::Camera& cam = *shot.cam;
    // A slice of the soldier between two heights, so that a piece must show up on the right part
    // of the body and not just somewhere on it.
    const auto box = [&](int t, float y0, float y1) {
        return ScreenBox(cam, kDressedAt[t] + Vec3{-0.5f, y0, -0.3f}, kDressedAt[t] + Vec3{0.5f, y1, 0.3f});
    };
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const Box whole = box(t, 0, 2);
        const Box chest = box(t, 1.0f, 1.5f);
        EXPECT_GT(Count(*picture, chest, t == 0 ? Green : Red), 150) << "the armour in the side's colour";
        // For side 1 this also relies on the grass behind the soldier failing Green.
        EXPECT_LT(Count(*picture, chest, t == 0 ? Red : Green), 10) << "no other side's colour";
        EXPECT_GT(Count(*picture, box(t, 1.75f, 2.0f), Steel), 20) << "a steel helmet on the head";
        EXPECT_GT(Count(*picture, box(t, 0, 0.45f), Leather), 15) << "boots on the calves";
        EXPECT_GT(Count(*picture, whole, Wood), 40) << "the shield's board";
        if (t == 0) {  // the other kit's axe shows little of its head from the front
            EXPECT_GT(Count(*picture, box(t, 0.3f, 1.2f), Steel), 10) << "the blade in the hand";
        }
    }
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << shot.png << "\n" << shot.output;
    }
}

TEST(BattleMadeRender, TheControllerMakesDressedSoldiersOfBothSidesAnEngineAndAHorse) {
    if (std::getenv(kMadeMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        DrawForestAndCapture(out, kLineUpShot, PlaceMade);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Captured shot = CaptureInChild("BattleMadeRender.TheControllerMakesDressedSoldiersOfBothSidesAnEngineAndAHorse",
                                         kMadeMark, "xvfb-made", kLineUpShot);
    ASSERT_TRUE(shot.picture) << shot.output;
    const Pixels* picture = &*shot.picture;
    const engine::Camera& cam = *shot.cam;
    const auto soldier = [&](int t) {
        return ScreenBox(cam, kSoldierAt[t] + Vec3{-0.55f, 0, -0.4f}, kSoldierAt[t] + Vec3{0.55f, 2, 0.4f});
    };
    // The gear comes from the unit the controller makes, not from kKits, so the armour's colour is
    // checked here but no particular helmet, boots or blade.
    EXPECT_GT(Count(*picture, soldier(0), Green), 100) << "side 0's armour in its colour";
    EXPECT_GT(Count(*picture, soldier(1), Red), 100) << "side 1's armour in its colour";
    EXPECT_LT(Count(*picture, soldier(0), Red), 20);
    const Vec3 at = kEngineAt[0];
    EXPECT_GT(Count(*picture, ScreenBox(cam, at + Vec3{-1.5f, 0, -1.5f}, at + Vec3{1.5f, 3, 1.5f}), Wood), 60)
        << "the engine's timber";
    const Box horse = ScreenBox(cam, kHorseAt + Vec3{-1.2f, 0.3f, -0.5f}, kHorseAt + Vec3{1.2f, 2.2f, 0.5f});
    EXPECT_GT(Count(*picture, horse, Coat), 150) << "the horse in its item's coat";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << shot.png << "\n" << shot.output;
    }
}

TEST(BattleArrowsRender, AVolleyOfArrowsStandsInTheGroundWhereItStruck) {
    if (std::getenv(kArrowsMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        DrawForestAndCapture(out, kArrowsShot, PlaceArrows);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Captured shot = CaptureInChild("BattleArrowsRender.AVolleyOfArrowsStandsInTheGroundWhereItStruck",
                                         kArrowsMark, "xvfb-arrows", kArrowsShot);
    ASSERT_TRUE(shot.picture) << shot.output;
    const Pixels* picture = &*shot.picture;
    const engine::Camera& cam = *shot.cam;
    // The shafts stand out of the ground along the row; beside it the ground is bare.
    const Box row = ScreenBox(cam, {-1.6f, 0, kRowZ - 0.3f}, {1.6f, 0.5f, kRowZ + 0.3f});
    // The same size of box, two units farther away. Seen from the camera the two overlap in a
    // narrow band, where the top of the near box rises in front of the foot of this one, so the
    // limit below is not zero.
    const Box beside = ScreenBox(cam, {-1.6f, 0, kRowZ + 1.7f}, {1.6f, 0.5f, kRowZ + 2.3f});
    // Takes brown wood or a dark neutral grey such as (100, 95, 90). Grass fails the grey part
    // once its green stands 12 or more above its red.
    const auto shaft = [](xvfb::Rgb c) { return Wood(c) || (c.r < 120 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12); };
    EXPECT_GT(Count(*picture, row, shaft), 60) << "arrow shafts along the row";
    // The counterpart of the check above: if the bare ground itself passed `shaft`, the count
    // along the row would prove nothing about arrows.
    EXPECT_LT(Count(*picture, beside, shaft), 15) << "bare ground beside it";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << shot.png << "\n" << shot.output;
    }
}

}  // namespace
