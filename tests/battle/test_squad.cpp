// Squads on a small field: the unit filters, the soldier and engine grids, the random
// spread and the riders' spacing, the orders a formation and each command write, the
// squad object's walk and wait, and the sweep of lost members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "squad_field.h"
#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/squad/sc_squad_new.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/standins.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

using squad_testing::Arms;
using squad_testing::SquadField;

// Positions are relative to the squad, so the expected grids hold wherever it stands and whichever
// way it faces. An absent slot becomes NaN, which fails every near comparison instead of passing
// for the origin.
std::vector<Vec3> Slots(const sc_squad_soldiers& s, bool engines = false) {
    std::vector<Vec3> out;
    for (const auto& h : engines ? s.siege_point : s.point) {
        out.push_back(h ? h->transform().local_position() : Vec3(NAN));
    }
    return out;
}

// The sizes are compared first because the loop indexes both lists. A mismatch leaves this helper
// but not the test that called it, which goes on with its own checks.
void ExpectSlots(const std::vector<Vec3>& got, const std::vector<Vec3>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << what << ", slot " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << what << ", slot " << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << what << ", slot " << i;
    }
}

// ---- the builder ---------------------------------------------------------------------------

TEST(SquadBuilder, TheThirteenFiltersTakeTheirSoldiersAndOnlyFiltersZeroAndTwelveTheEngines) {
    SquadField f;
    const EnumWeaponType sword = EnumWeaponType::sword, bow = EnumWeaponType::bow;
    // Names by letter: foot sword, foot kind 5, foot kind 6, foot bow, rider sword,
    // rider kind 6, rider bow, and a foot soldier with neither a sword's nor a bow's kick.
    const std::vector<std::pair<char, Arms>> roster = {
        {'a', {sword, 1, false}}, {'b', {sword, 5, false}}, {'c', {sword, 6, false}}, {'d', {bow, 5, false}},
        {'e', {sword, 2, true}},  {'f', {sword, 6, true}},  {'g', {bow, 1, true}},   {'h', {static_cast<EnumWeaponType>(3), 1, false}},
    };
    std::vector<std::pair<char, sc_man*>> men;
    // The men are entered in the order of their letters, and the expected strings below rely on a
    // squad keeping that order.
    for (std::size_t i = 0; i < roster.size(); ++i) {
        men.emplace_back(roster[i].first, &f.Man(0, {static_cast<float>(i), 0, 0}, roster[i].second));
    }
    // Never taken: no computer control, bound for an engine seat, holding a start
    // point, and the enemy side's own.
    f.Man(0, {0, 0, -3}, {}, false);
    f.Man(0, {1, 0, -3}).script_bot->can_command = false;
    GameObject& post = f.w->create_object("Post");
    f.Man(0, {2, 0, -3}).position_point = post.handle();
    f.Man(1, {3, 0, 40});
    // Two engines of the player's army (one on the other side: engines are not
    // tested for team) and one of the computer's.
    f.Engine({0, 0, -10});
    // The flag tells whose army the engine belongs to and the last number its side. This one is
    // the computer's and is left out; the next is the player's although it stands on side 1, so
    // filters 0 and 12 find two engines.
    f.Engine({5, 0, -10}, false);
    f.Engine({10, 0, -10}, true, 1);

    struct Case {
        int filter;
        const char* men;
        std::size_t engines;
    };
    // Filters 1 to 11 narrow down by mount, weapon and kind. Soldier h, on foot with neither sword
    // nor bow, shows where the weapon starts to count: filter 2 takes him with all the men on
    // foot, while 3 for swords and 6 for bows do not. Filters 4 and 5 split the foot swords into
    // kind 1 and kinds 5 and 6.
    const Case cases[] = {
        {0, "abcdefgh", 2}, {1, "abcdefgh", 0}, {2, "abcdh", 0}, {3, "abc", 0}, {4, "a", 0},
        {5, "bc", 0},       {6, "d", 0},        {7, "efg", 0},   {8, "ef", 0},  {9, "e", 0},
        {10, "f", 0},       {11, "g", 0},       {12, "", 2},
    };
    for (const Case& c : cases) {
        sc_squad_soldiers* s = f.builder->AddSquad(c.filter);
        ASSERT_NE(s, nullptr) << "filter " << c.filter;
        std::string got;
        // Turns the members into their letters in the squad's order. A man who is not in the
        // roster adds no letter, so the size check after it is what catches a soldier who should
        // have stayed out.
        for (const auto& h : s->man) {
            for (const auto& [name, m] : men) {
                got += h.get() == m ? std::string(1, name) : "";
            }
        }
        EXPECT_EQ(got, c.men) << "filter " << c.filter;
        EXPECT_EQ(s->man.size(), got.size()) << "filter " << c.filter << " took a soldier it should not";
        EXPECT_EQ(s->siege.size(), c.engines) << "filter " << c.filter;
        // One rider is enough, so the mixed squads of filters 0 and 1 count as mounted too.
        EXPECT_EQ(s->horses, got.find_first_of("efg") != std::string::npos) << "filter " << c.filter;
        EXPECT_EQ(s->team, 0);
        EXPECT_EQ(s->team_enemy, 1);
        EXPECT_TRUE(s->point.empty() && s->siege_point.empty()) << "a new squad has no slots";
    }
    // Every call added a squad, although the same soldiers were picked again and again: being in
    // one squad does not keep a man out of the next.
    EXPECT_EQ(f.builder->squad.size(), std::size(cases));
}

TEST(SquadBuilder, MakesNothingWithoutMembersForABadFilterOrWithoutItsTemplate) {
    SquadField f;
    f.Men(2);
    EXPECT_EQ(f.builder->AddSquad(12), nullptr) << "no engine of the player's army";
    // Now there is an engine, but the false puts it in the computer's army, so filter 12 still
    // finds no member.
    f.Engine({0, 0, 0}, false);
    EXPECT_EQ(f.builder->AddSquad(12), nullptr) << "the computer's engine is not the player's";
    EXPECT_EQ(f.builder->AddSquad(11), nullptr) << "no mounted archer";
    engine::clear_log();
    EXPECT_EQ(f.builder->AddSquad(13), nullptr);
    EXPECT_EQ(f.builder->AddSquad(-1), nullptr);
    EXPECT_TRUE(engine::log_contains("unit filter 13"));
    // The filter itself would find the two soldiers; the squad fails because its template cannot
    // be loaded, and the log line carries the path.
    f.builder->squad_ob = "templates/no_such_squad";
    EXPECT_EQ(f.builder->AddSquad(1), nullptr);
    EXPECT_TRUE(engine::log_contains("no_such_squad"));
    EXPECT_TRUE(f.builder->squad.empty());
    // A refused request must leave nothing half made, neither an entry in the builder's list nor
    // an object in the world.
    EXPECT_EQ(f.w->find_objects_of_type<sc_squad_soldiers>(true).size(), 0u);
}

TEST(SquadBuilder, ANewSquadStandsOnItsFirstSoldierFacingTheEnemysFirstSoldier) {
    // Built with false, the field holds no enemy of its own, so the man placed below is the first
    // one the squad can face.
    SquadField f(3, false);
    f.Man(0, {10, 0, 5});
    f.Man(0, {0, 0, 0});
    f.Man(1, {20, 3, 5});  // due east, a little higher
    // The soldier entered first gives the place, not the one nearest to the origin. From (10, 0,
    // 5) to the enemy at (20, 3, 5) the offset is (10, 3, 0); without its height it points along
    // x, a heading of 90 degrees.
    sc_squad_soldiers& s = f.Squad();
    EXPECT_NEAR(engine::distance(s.transform().position(), Vec3(10, 0, 5)), 0, 1e-5f);
    EXPECT_NEAR(s.transform().euler_angles().y, 90, 1e-3f);
    EXPECT_NEAR(s.transform().euler_angles().x, 0, 1e-3f) << "heights are left out of the heading";
}

// ---- soldier formations --------------------------------------------------------------------

TEST(SquadFormation, GridsFillFilesFromTheRearAndCentreTheFullOnes) {
    struct Case {
        const char* name;
        EnumSquadType type;
        int n;
        std::vector<Vec3> slots;
        int width, depth;
    };
    // A file is filled from the rear forward before the next one to the right begins. Ten men in a
    // box stand four deep: two full files centred at x -0.5 and 0.5, then the two men left over in
    // a third file at 1.5 that the centring ignores. A line is one deep for nine men and two deep
    // for ten.
    const Case cases[] = {
        {"box of 10",
         EnumSquadType::box,
         10,
         {{-0.5f, 0, -1.5f},
          {-0.5f, 0, -0.5f},
          {-0.5f, 0, 0.5f},
          {-0.5f, 0, 1.5f},
          {0.5f, 0, -1.5f},
          {0.5f, 0, -0.5f},
          {0.5f, 0, 0.5f},
          {0.5f, 0, 1.5f},
          {1.5f, 0, -1.5f},
          {1.5f, 0, -0.5f}},
         2,
         4},
        {"line of 10",
         EnumSquadType::line,
         10,
         {{-2, 0, -0.5f},
          {-2, 0, 0.5f},
          {-1, 0, -0.5f},
          {-1, 0, 0.5f},
          {0, 0, -0.5f},
          {0, 0, 0.5f},
          {1, 0, -0.5f},
          {1, 0, 0.5f},
          {2, 0, -0.5f},
          {2, 0, 0.5f}},
         5,
         2},
        {"line of 9",
         EnumSquadType::line,
         9,
         {{-4, 0, 0}, {-3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
         9,
         1},
        {"box_big of 4", EnumSquadType::box_big, 4, {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}}, 2, 2},
        {"box of 1", EnumSquadType::box, 1, {{0, 0, 0}}, 1, 1},
        {"box_big of 1", EnumSquadType::box_big, 1, {{0, 0, 0}}, 1, 1},
        {"line of 1", EnumSquadType::line, 1, {{0, 0, 0}}, 1, 1},
        {"line_big of 1", EnumSquadType::line_big, 1, {{0, 0, 0}}, 1, 1},
    };
    for (const Case& c : cases) {
        SquadField f;
        f.Men(c.n);
        sc_squad_soldiers& s = f.Squad();
        s.CreateSquad(c.type);
        ExpectSlots(Slots(s), c.slots, c.name);
        // The width counts full files: the box of ten reports 2 although its last two men stand in
        // a third.
        EXPECT_EQ(s.size_x, c.width) << c.name;
        EXPECT_EQ(s.size_y, c.depth) << c.name;
        for (const auto& h : s.point) {
            ASSERT_TRUE(h);
            EXPECT_EQ(h->parent(), &s.object()) << c.name << ": slots move with the squad";
            const sc_point_radius* marker = h->get_component<sc_point_radius>();
            ASSERT_NE(marker, nullptr);
            // The marker's radius does not grow with the spacing; in box_big, where the slots are
            // 2 apart, it is still 0.5.
            EXPECT_FLOAT_EQ(marker->radius, 0.5f);
        }
    }
}

TEST(SquadFormation, RidersDoubleTheFormationsOwnSpacingOnce) {
    struct Case {
        const char* name;
        std::vector<EnumSquadType> chosen;
        bool mounted;
        float spacing;
    };
    // Line sets the spacing to 1 and box_big to 2 before the riders' doubling, so choosing line
    // twice gives 2 both times. Random sets none of its own and keeps what is there: after box_big
    // it stays at 4 and must not double that to 8, and random twice stays at 2.
    const Case cases[] = {
        {"riders in box_big", {EnumSquadType::box_big}, true, 4},
        {"riders in random twice", {EnumSquadType::random, EnumSquadType::random}, true, 2},
        {"riders in box_big, then random", {EnumSquadType::box_big, EnumSquadType::random}, true, 4},
        {"riders in line twice", {EnumSquadType::line, EnumSquadType::line}, true, 2},
        {"foot in line_big", {EnumSquadType::line_big}, false, 2},
        {"foot in random", {EnumSquadType::random}, false, 1},
    };
    for (const Case& c : cases) {
        SquadField f;
        f.Men(4, {EnumWeaponType::sword, 1, c.mounted});
        sc_squad_soldiers& s = f.Squad();
        for (EnumSquadType t : c.chosen) {
            s.CreateSquad(t);
        }
        EXPECT_FLOAT_EQ(s.distance, c.spacing) << c.name;
    }
    // The grid uses the doubled spacing: riders in box_big of 4 stand 4 apart.
    SquadField f;
    f.Men(4, {EnumWeaponType::sword, 1, true});
    sc_squad_soldiers& s = f.Squad();
    s.CreateSquad(EnumSquadType::box_big);
    ExpectSlots(Slots(s), {{-2, 0, -2}, {-2, 0, 2}, {2, 0, -2}, {2, 0, 2}}, "riders' box_big");
}

TEST(SquadFormation, TheRandomSpreadStaysWithinAFifthOfTheCountAndReplaysWithTheSeed) {
    // Builds a whole new field for each call, so that nothing but the seed can make two spreads
    // differ or agree.
    const auto spread = [](std::uint64_t seed) {
        SquadField f(seed);
        f.Men(10);
        sc_squad_soldiers& s = f.Squad();
        s.CreateSquad(EnumSquadType::random);
        return Slots(s);
    };
    const std::vector<Vec3> a = spread(11);
    ExpectSlots(spread(11), a, "same seed");
    const std::vector<Vec3> b = spread(12);
    EXPECT_NE(a[0].x, b[0].x) << "another seed, another spread";
    std::set<float> xs;
    // Ten men give 10 / 5 = 2, so every slot lies within 2 of the squad's middle along x and z,
    // and on its level.
    for (const Vec3& p : a) {
        EXPECT_LE(std::abs(p.x), 2.0f);
        EXPECT_LE(std::abs(p.z), 2.0f);
        EXPECT_EQ(p.y, 0);
        xs.insert(p.x);
    }
    // Guards against a spread that keeps within its bounds by putting the men on the same few
    // spots.
    EXPECT_GT(xs.size(), 5u);
}

TEST(SquadFormation, EveryMemberTakesItsSlotOrdersAndTheLastSquadLaidOutOwnsASharedSoldier) {
    SquadField f;
    std::vector<sc_man*> men = f.Men(3);
    sc_man& stranger = f.Man(1, {0, 0, 30});
    // The first soldier gets leftovers of an earlier order, an enemy, a stop distance of 3 and an
    // angle of 40, so that the loop below can tell written values from defaults.
    sc_bot& b0 = *men[0]->script_bot;
    b0.target_enemy = engine::handle_of(&stranger);
    b0.stop_distance = 3;
    b0.offset_angle = 40;
    // Filters 1 and 2 both match foot soldiers, so the two squads share all three men. Membership
    // alone settles nothing; the squad that lays out a formation takes the men over.
    sc_squad_soldiers& first = f.Squad(1);
    sc_squad_soldiers& second = f.Squad(2);  // the same three soldiers
    first.CreateSquad(EnumSquadType::box);
    f.Step();  // the gait and the guard go out on the squad's next frame
    for (std::size_t i = 0; i < men.size(); ++i) {
        const sc_bot& b = *men[i]->script_bot;
        EXPECT_TRUE(b.target && b.other_doing);
        EXPECT_FALSE(b.target_enemy);
        EXPECT_FLOAT_EQ(b.stop_distance, 1);
        EXPECT_FLOAT_EQ(b.offset_angle, 0);
        EXPECT_EQ(b.squad.get(), &first);
        EXPECT_EQ(b.squad_target.get(), first.point[i].get());
        EXPECT_FLOAT_EQ(men[i]->speed_factor, 0.75f) << "the common marching speed";
    }
    // The slot and the owner change within the call itself, with no frame between, so the soldiers
    // do not spend a moment in two squads' orders.
    second.CreateSquad(EnumSquadType::line);
    EXPECT_EQ(b0.squad.get(), &second);
    EXPECT_EQ(b0.squad_target.get(), second.point[0].get());
    second.CreateSquad(EnumSquadType::random);
    f.Step();
    EXPECT_NE(men[0]->speed_factor, 0.75f) << "random gives each his own athletics speed back";
}

TEST(SquadFormation, ANewFormationHoldsTheSquadFiveSecondsWhileTheMembersMove) {
    SquadField f;
    f.Men(4);
    sc_squad_soldiers& s = f.Squad();
    s.Command(1);  // no walking of its own while the marker is set up
    f.Step();
    // The marker is put 20 ahead so that the squad has somewhere to go; standing still would
    // otherwise prove nothing about the wait.
    s.SetPosition(s.transform().position() + Vec3(0, 0, 20), 0);
    s.CreateSquad(EnumSquadType::box);
    // Command 4 lets the squad walk to its marker again, and the position is set once more after
    // it. What holds the squad from here on is the formation's wait alone.
    s.Command(4);
    s.SetPosition(s.transform().position() + Vec3(0, 0, 20), 0);
    EXPECT_TRUE(s.wait);
    const Vec3 start = s.transform().position();
    // 4.9 seconds are just short of the wait and the 0.5 that follow carry it past five.
    f.Seconds(4.9f);
    EXPECT_NEAR(engine::distance(s.transform().position(), start), 0, 1e-4f) << "waits while the members move";
    f.Seconds(0.5f);
    EXPECT_FALSE(s.wait);
    EXPECT_FLOAT_EQ(s.wait_timer, 0);
    f.Seconds(1);
    // The wait ended within the half second before, so this allows for well over a second of
    // walking, more than enough for 2.
    EXPECT_GT(engine::distance(s.transform().position(), start), 2) << "walks on after 5 s";
    // The type is compared with the current one: choosing box again must not stop a squad that is
    // already on its way.
    s.CreateSquad(EnumSquadType::box);
    EXPECT_FALSE(s.wait) << "the same formation again is no change";
}

TEST(SquadFormation, TheSquadWalksUnderItsSlowestMarchersPaceSoItsRanksKeepUp) {
    // Who sets the pace: soldiers on foot marching in this squad's ranks, no one else.
    struct Case {
        const char* name;
        bool mounted;
        int slow_one;  // 0 none, 1 slowed, 2 slowed and fallen, 3 slowed and laid out by another squad
        // Zero stands for the ordinary pace and is worked out in the loop, because the others'
        // speed is known there. The slowed man walks at 1, which gives 0.8 * 1 = 0.8. With riders
        // no one on foot sets the pace, and it is 4.
        float want;    // 0: four fifths of the others' marching speed
    };
    const Case cases[] = {
        {"foot soldiers", false, 0, 0},
        {"a slow soldier", false, 1, 0.8f},
        {"a slow soldier who fell", false, 2, 0},
        {"a slow soldier now in another squad", false, 3, 0},
        {"riders", true, 0, 4},
    };
    for (const Case& c : cases) {
        SquadField f;
        std::vector<sc_man*> men = f.Men(4, {EnumWeaponType::sword, 1, c.mounted});
        sc_squad_soldiers& s = f.Squad();
        sc_squad_soldiers& other = f.Squad();
        s.CreateSquad(EnumSquadType::box);
        // The first soldier is not the one slowed in any case, so his speed stands for the other
        // marchers'.
        const float marching = men[0]->speed;
        if (c.slow_one > 0) {
            men[2]->speed = 1;
        }
        if (c.slow_one == 2) {
            men[2]->death = true;
        } else if (c.slow_one == 3) {
            // The second squad gets the man by direct assignment and lays him out. He is still in
            // the first squad's list, but his orders now come from the other one, so the first
            // must not wait for him.
            other.man = {engine::handle_of(men[2])};
            other.CreateSquad(EnumSquadType::line);
            // Set again after the layout, so that he is slow whatever speed the other squad's
            // orders left him with.
            men[2]->speed = 1;
        }
        EXPECT_NEAR(s.Pace(), c.want > 0 ? c.want : 0.8f * marching, 1e-5f) << c.name;
        // Four fifths of a fast marcher must not push the squad past its own speed, which stays
        // the upper limit.
        EXPECT_LT(s.Pace(), s.speed + 1e-5f) << c.name;
    }

    // On a march the squad object keeps that pace and every soldier stays by his slot.
    SquadField f;
    std::vector<sc_man*> men = f.Men(9);
    sc_squad_soldiers& s = f.Squad();
    s.Command(1);
    f.Step();
    s.CreateSquad(EnumSquadType::box);
    f.Seconds(6);  // formed up
    s.Command(4);
    const Vec3 start = s.transform().position();
    s.SetPosition(start + Vec3(0, 0, 40), 0);
    const float pace = s.Pace();
    ASSERT_LT(pace, 3) << "soldiers march slower than the squad's own speed";
    // The first two seconds are left out of the measurement, which then covers steady walking
    // without the start.
    f.Seconds(2);  // under way
    const Vec3 at = s.transform().position();
    f.Seconds(6);
    // The pace is below 3, so eight seconds take the squad less than 24 of the 40 to its marker.
    // It does not arrive while it is being measured, and the distance is simply pace times 6.
    EXPECT_NEAR(engine::distance(s.transform().position(), at), pace * 6, 0.2f);
    for (std::size_t i = 0; i < men.size(); ++i) {
        // Heights are dropped because a soldier and his slot need not be on the same level; the
        // check is about ground distance.
        Vec3 a = men[i]->transform().position();
        Vec3 b = s.point[i]->transform().position();
        a.y = b.y = 0;
        EXPECT_LT(engine::distance(a, b), 1.5f) << "member " << i << " fell behind his slot";
    }
}

TEST(SquadFormation, MembersAskTheirPathsThroughTheBudgetAndWalkRoundWallsToTheirSlots) {
    SquadField f(3, false);
    engine::NavGeometry ground;
    ground.add_box({0, -0.5f, 0}, {60, 1, 60});
    // Walls between the outer soldiers and the middle: straight on, they would stand against them.
    for (float x : {-4.0f, 4.0f}) {
        // Each wall is entered twice, as ground that cannot be walked for the paths and as a
        // collider for the bodies. With one of the two missing, paths would lead through the wall
        // or men could pass it.
        ground.add_box({x, 1, 0}, {1, 2, 8}, engine::kNotWalkable);
        GameObject& wall = f.w->create_object("Wall");
        wall.set_layer(battle_layers::kScenery);
        wall.transform().set_position({x, 1, 0});
        wall.add_component<engine::BoxCollider>().set_size({1, 2, 8});
    }
    engine::Navigation& nav = f.w->service<engine::Navigation>();
    ASSERT_TRUE(nav.build(ground));
    // Ten requests at four a frame are answered as 4, 8 and 10, so the last two wait until the
    // third frame.
    nav.set_path_budget(4);
    std::vector<sc_man*> men;
    for (int i = 0; i < 10; ++i) {
        // The men stand at x -9, -7 and so on to 9. The walls lie around -4 and 4, which leaves
        // three men outside on each side and four between them.
        men.push_back(&f.Man(0, {static_cast<float>(2 * i - 9), 0, 0}));
    }
    sc_squad_soldiers& s = f.Squad();
    f.Step();
    for (sc_man* m : men) {
        m->script_bot->nav_mesh = true;  // after the control's first frame, which reads the scene's
    }
    s.CreateSquad(EnumSquadType::line);  // ten slots between the walls at x -2..2; six soldiers outside
    s.Command(4);                         // the marker on the squad: it stands
    // Every member must hold a path object already; those whose answer is still out are pending
    // and do not count.
    const auto answered = [&] {
        int n = 0;
        for (sc_man* m : men) {
            const auto& p = m->script_bot->path;
            EXPECT_NE(p, nullptr);
            n += p && !p->pending() ? 1 : 0;
        }
        return n;
    };
    f.Step();  // every member asks on the squad's next frame
    EXPECT_LE(answered(), 4) << "more paths at once than the frame's budget";
    f.Step();
    EXPECT_LE(answered(), 8);
    f.Step(2);
    EXPECT_EQ(answered(), 10);
    f.Seconds(20);
    for (std::size_t i = 0; i < men.size(); ++i) {
        Vec3 a = men[i]->transform().position();
        // The slots are read after the walk, and the squad has stood on its marker all the while,
        // so being near them means the outer men came round the walls.
        Vec3 b = s.point[i]->transform().position();
        a.y = b.y = 0;
        EXPECT_LT(engine::distance(a, b), 1.5f) << "member " << i;
    }
}

TEST(SquadFormation, ALargeSquadReadiesItsMembersAShareAFrameAndTheyHeadForTheSameSlots) {
    SquadField f(3, false);
    engine::NavGeometry ground;
    ground.add_box({0, -0.5f, 0}, {200, 1, 200});
    engine::Navigation& nav = f.w->service<engine::Navigation>();
    ASSERT_TRUE(nav.build(ground));
    // Generous on purpose: this test is about how many members the squad readies in a frame, not
    // about the budget for answering paths.
    nav.set_path_budget(1000);
    const std::size_t share = sc_squad_soldiers::kOrdersPerFrame;
    // Two full shares and 44 men over, so the orders take exactly three frames and the last one is
    // not full, as long as a share is at least 44.
    const int n = static_cast<int>(2 * share + 44);
    std::vector<sc_man*> men;
    for (int i = 0; i < n; ++i) {
        men.push_back(&f.Man(0, {static_cast<float>(i % 20) * 2 - 20, 0, static_cast<float>(i / 20) * 2 - 20}));
    }
    sc_squad_soldiers& s = f.Squad();
    sc_squad_soldiers& other = f.Squad();
    f.Step();
    for (sc_man* m : men) {
        m->script_bot->nav_mesh = true;
        // Paths from the first frame are cleared, so a path found later was asked for by the
        // formation under test.
        m->script_bot->path = nullptr;
    }
    s.CreateSquad(EnumSquadType::box);
    s.SetPosition(s.transform().position(), s.transform().euler_angles().y);  // it stands and keeps its heading
    // The slots' places are kept now, to show at the end that men readied in a later frame head
    // for the same ones as those in the first.
    std::vector<Vec3> slots;
    for (const auto& h : s.point) {
        slots.push_back(h->transform().position());
    }
    // Counts the paths asked for, answered or not, and so shows the squad's own shares.
    const auto asked = [&] {
        return static_cast<std::size_t>(
            std::count_if(men.begin(), men.end(), [](const sc_man* m) { return m->script_bot->path != nullptr; }));
    };
    EXPECT_EQ(asked(), 0u) << "the frame that chose the formation carries no path";
    EXPECT_EQ(s.pending_orders(), men.size());
    for (std::size_t i = 0; i < men.size(); ++i) {
        // Slots are cheap to hand out, so each soldier knows his at once; the paths are what is
        // spread over the frames.
        ASSERT_EQ(men[i]->script_bot->squad_target.get(), s.point[i].get()) << "every slot is handed out at once";
    }
    f.Step();
    EXPECT_EQ(asked(), share) << "the first share on the squad's next frame";
    EXPECT_EQ(s.pending_orders(), men.size() - share);
    // Mid-way a command and another squad's layout of the last soldier: neither is undone.
    s.Command(1);
    other.man = {engine::handle_of(men.back())};
    other.CreateSquad(EnumSquadType::line);
    // The first squad readies its second share, and the second squad readies its single man on the
    // same frame, which makes the one extra.
    f.Step();
    EXPECT_EQ(asked(), 2 * share + 1) << "a second share, and the last soldier through the other squad";
    // The rest is done here. The last soldier is in that rest, but he belongs to the other squad
    // by now, so his entry is used up without an order.
    f.Step();
    EXPECT_EQ(s.pending_orders(), 0u);
    EXPECT_EQ(asked(), men.size());
    // Stops one short of the end, because the last soldier went to the other squad and is checked
    // by himself below.
    for (std::size_t i = 0; i + 1 < men.size(); ++i) {
        const sc_bot& b = *men[i]->script_bot;
        EXPECT_EQ(b.squad.get(), &s);
        EXPECT_FLOAT_EQ(men[i]->speed_factor, 0.75f) << "member " << i;
        EXPECT_NEAR(b.target_position.x, slots[i].x, 1e-3f) << "member " << i;
        EXPECT_NEAR(b.target_position.z, slots[i].z, 1e-3f) << "member " << i;
    }
    const sc_bot& last = *men.back()->script_bot;
    EXPECT_EQ(last.squad.get(), &other) << "the last squad laid out keeps him";
    EXPECT_EQ(last.squad_target.get(), other.point[0].get());
    // The remaining orders went out after the hold was given, and they must not put an older
    // command back.
    EXPECT_EQ(s.squad_command, 1);
}

// ---- engine formations ---------------------------------------------------------------------

TEST(SquadEngines, EnginesStandInRowsBehindTheSoldiersAndTakeTheirSlots) {
    struct Case {
        const char* name;
        EnumSquadType type;
        std::vector<Vec3> slots;
    };
    // Three engines with ten soldiers at spacing 1: the block is 10 / 5 = 2 behind.
    const Case cases[] = {
        {"box", EnumSquadType::box, {{-5, 0, -2}, {0, 0, -2}, {5, 0, -2}}},
        {"line: fewer engines than four still give one row", EnumSquadType::line, {{-5, 0, -2}, {0, 0, -2}, {5, 0, -2}}},
        {"line_big", EnumSquadType::line_big, {{-10, 0, -4}, {0, 0, -4}, {10, 0, -4}}},
    };
    // Box and line set the engines 5 apart and line_big 10, centred on the squad: three in a row
    // stand at -5, 0 and 5. The row is as far back as a fifth of the soldiers times their spacing,
    // 2 * 1 for ten men in box and line and 2 * 2 in line_big.
    for (const Case& c : cases) {
        SquadField f;
        f.Men(10);
        std::vector<sc_siege*> engines;
        for (float x : {0.0f, 10.0f, 20.0f}) {
            engines.push_back(&f.Engine({x, 0, -20}));
        }
        sc_squad_soldiers& s = f.Squad(0);
        s.CreateSquad(c.type);
        ExpectSlots(Slots(s, true), c.slots, c.name);
        // The engines' layout leaves its own depth in size_y. Ten soldiers in a box are four deep,
        // so the 1 shows that the engines are laid out after them.
        EXPECT_EQ(s.size_y, 1) << c.name;
        for (std::size_t i = 0; i < engines.size(); ++i) {
            EXPECT_EQ(engines[i]->target.get(), s.siege_point[i].get()) << c.name;
            EXPECT_TRUE(engines[i]->other_doing) << c.name;
        }
    }
}

TEST(SquadEngines, AnEnginesOnlySquadCentresOnItsEngines) {
    SquadField f;
    f.Engine({0, 0, -20});
    f.Engine({10, 0, -20});
    sc_squad_soldiers& s = f.Squad(12);
    s.CreateSquad(EnumSquadType::box);
    EXPECT_TRUE(s.point.empty()) << "no soldier slots without soldiers";
    // With no first soldier to stand on, the squad moves to the middle of its engines: between (0,
    // 0, -20) and (10, 0, -20) that is (5, 0, -20).
    EXPECT_NEAR(engine::distance(s.transform().position(), Vec3(5, 0, -20)), 0, 1e-5f);
    // Two engines 5 apart lie 2.5 to each side of the middle, and no soldiers means 0 / 5 = 0, so
    // the row is not set back.
    ExpectSlots(Slots(s, true), {{-2.5f, 0, 0}, {2.5f, 0, 0}}, "two engines in box");
    // The average over no members must not divide by zero, so the result is a plain zero and not
    // NaN.
    EXPECT_NEAR(engine::magnitude(s.MiddlePos()), 0, 0) << "no soldiers: the zero vector";
}

// ---- commands ------------------------------------------------------------------------------

TEST(SquadCommand, ANewSquadToldToHoldStopsAndToldToAttackFightsOnItsOwn) {
    SquadField f;
    std::vector<sc_man*> men = f.Men(3);
    sc_squad_soldiers& s = f.Squad();
    s.Command(1);
    EXPECT_TRUE(s.point.empty()) << "hold lays nothing out";
    for (sc_man* m : men) {
        const sc_bot& b = *m->script_bot;
        EXPECT_FALSE(b.target);
        EXPECT_TRUE(b.command_stop);
        EXPECT_FALSE(b.squad) << "a hold without slots hands out no squad";
    }
    // Attack leaves target set but other_doing off, which frees the soldier to fight as he likes,
    // and it takes back the stop that the hold had set. Like hold it needs no slots.
    s.Command(0);
    EXPECT_TRUE(s.point.empty());
    for (sc_man* m : men) {
        const sc_bot& b = *m->script_bot;
        EXPECT_TRUE(b.target);
        EXPECT_FALSE(b.other_doing);
        EXPECT_FALSE(b.command_stop);
    }
    engine::clear_log();
    // Both ends of the range are tried. The squad must keep command 0 from above, and the log
    // names the number it was given.
    s.Command(5);
    s.Command(-1);
    EXPECT_EQ(s.squad_command, 0) << "a command outside 0..4 changes nothing";
    EXPECT_TRUE(engine::log_contains("command 5"));
}

TEST(SquadCommand, AdvanceLaysOutTheRandomSpreadAndWalksTenAhead) {
    SquadField f;
    std::vector<sc_man*> men = f.Men(5);
    sc_squad_soldiers& s = f.Squad();
    f.Step();
    s.Command(2);
    ASSERT_EQ(s.point.size(), men.size()) << "the random spread made first";
    EXPECT_FALSE(s.wait) << "random was already the formation";
    for (std::size_t i = 0; i < men.size(); ++i) {
        const sc_bot& b = *men[i]->script_bot;
        EXPECT_TRUE(b.target && b.other_doing);
        EXPECT_FALSE(b.command_stop);
        EXPECT_EQ(b.squad_target.get(), s.point[i].get());
        EXPECT_NE(men[i]->speed_factor, 0.75f) << "their own athletics speed";
    }
    const Vec3 start = s.transform().position();
    // The squad faces along z here, so ten ahead of it is ten more on z.
    const Vec3 goal = s.target_point->transform().position();
    EXPECT_NEAR(engine::distance(goal, start + Vec3(0, 0, 10)), 0, 1e-4f);
    f.Seconds(8);  // at four fifths of the slowest soldier's own pace
    const Vec3 end = s.transform().position();
    EXPECT_LE(s.target_distance, 1);
    // The squad stops once its marker is within 1, so of the 10 to go it covers about 9; the bound
    // leaves a little room below that.
    EXPECT_GT(end.z - start.z, 8.9f);
    // Two more seconds show that it does not creep on over the last stretch after it has stopped.
    f.Seconds(2);
    EXPECT_NEAR(engine::distance(s.transform().position(), end), 0, 1e-4f) << "it stops there";
    // The members follow their slots.
    float near = 0;
    for (std::size_t i = 0; i < men.size(); ++i) {
        near = std::max(near, engine::distance(men[i]->transform().position(), s.point[i]->transform().position()));
    }
    EXPECT_LT(near, 3) << "a member is still far from its slot";
}

TEST(SquadCommand, InABoxHoldKeepsTheSlotOrdersAndTheSquadTurnsButStands) {
    SquadField f;
    std::vector<sc_man*> men = f.Men(4);
    sc_squad_soldiers& s = f.Squad();
    s.CreateSquad(EnumSquadType::box);
    // Once slots exist, hold stops the squad object and not the men: they keep walking to their
    // slots and keep them, where a hold without slots sets command_stop on each.
    s.Command(1);
    for (sc_man* m : men) {
        EXPECT_TRUE(m->script_bot->target && m->script_bot->other_doing) << "the formation's orders stay";
        EXPECT_FALSE(m->script_bot->command_stop);
    }
    f.Seconds(6);  // past the formation's wait
    const Vec3 start = s.transform().position();
    // The marker goes 30 to the east, so a squad that did not hold would walk there. Holding, it
    // keeps its place and still turns to a heading of 90.
    s.SetPosition(start + Vec3(30, 0, 0), 0);
    f.Seconds(2);
    EXPECT_NEAR(engine::distance(s.transform().position(), start), 0, 1e-4f);
    EXPECT_NEAR(s.transform().euler_angles().y, 90, 2) << "still turning toward its marker";
}

TEST(SquadCommand, FollowAndAttackMoveTheMarkerEveryFrame) {
    // The false gives a field without an enemy, so the first attack order has nobody to put the
    // marker on.
    SquadField f(3, false);
    f.Men(2);
    sc_squad_soldiers& s = f.Squad();
    s.Command(4);
    // One frame with command 4 first, so that the marker is detached and at rest before its place
    // is noted.
    f.Step();
    const Vec3 kept = s.target_point->transform().position();
    s.Command(3);
    f.Step(3);
    EXPECT_NEAR(engine::distance(s.target_point->transform().position(), kept), 0, 1e-5f)
        << "no soldier of the player's: the marker stays";
    s.Command(0);
    f.Step(3);
    EXPECT_NEAR(engine::distance(s.target_point->transform().position(), kept), 0, 1e-5f)
        << "no enemy: the marker stays";

    // He stands at x 20 and is turned to 90 degrees, so ten ahead of him is (30, 0, 0). The marker
    // takes his heading too.
    sc_man& me = f.Man(0, {20, 0, 0});
    me.transform().set_euler_angles({0, 90, 0});
    // Follow goes by this handle, the player's own soldier; a man who is merely on side 0 would
    // not be followed.
    f.game->script_man = engine::handle_of(&me);
    s.Command(3);
    f.Step();
    EXPECT_NEAR(engine::distance(s.target_point->transform().position(), Vec3(30, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(s.target_point->transform().euler_angles().y, 90, 1e-3f);

    sc_man& foe = f.Man(1, {0, 0, 40});
    s.Command(0);
    f.Step();
    ASSERT_EQ(s.target_man.get(), &foe.object());
    EXPECT_NEAR(engine::distance(s.target_point->transform().position(), Vec3(0, 0, 40)), 0, 1e-3f);
    // The enemy is moved without a new command, so the marker can match him on the next frame only
    // by reading his position each time.
    foe.transform().set_position({5, 0, 40});
    f.Step();
    EXPECT_NEAR(engine::distance(s.target_point->transform().position(), Vec3(5, 0, 40)), 0, 1e-3f);
    sc_man& next = f.Man(1, {-5, 0, 40});
    // The destroyed enemy's handle reads as null, which sends the squad to look for another; ten
    // frames give it time to do so.
    f.w->destroy(&foe.object());
    f.Step(10);
    EXPECT_EQ(s.target_man.get(), &next.object()) << "a new enemy once the old one is gone";
}

TEST(SquadCommand, EnginesHoldAttackAndAdvanceAndDropTheirEnemyForANewTargetKind) {
    SquadField f;
    sc_siege& a = f.Engine({0, 0, -20});
    sc_siege& b = f.Engine({10, 0, -20});
    sc_squad_soldiers& s = f.Squad(12);
    // For an engine, other_doing without a target means standing still. Attack clears both, and
    // advance gives a target slot while leaving other_doing off, so that it can fight on the way.
    s.Command(1);
    for (sc_siege* e : {&a, &b}) {
        EXPECT_TRUE(e->other_doing);
        EXPECT_FALSE(e->target);
    }
    s.Command(0);
    for (sc_siege* e : {&a, &b}) {
        EXPECT_FALSE(e->other_doing);
        EXPECT_FALSE(e->target) << "no destination: its driver chooses";
    }
    s.Command(2);
    ASSERT_EQ(s.siege_point.size(), 2u);
    EXPECT_EQ(a.target.get(), s.siege_point[0].get());
    EXPECT_EQ(b.target.get(), s.siege_point[1].get());
    EXPECT_FALSE(a.other_doing || b.other_doing);

    GameObject& stone = f.w->create_object("Something");
    sc_man& foe = f.Man(1, {0, 0, 30});
    // Every engine gets a leftover enemy and a current target kind, so that the checks after the
    // next call show them being cleared.
    for (sc_siege* e : {&a, &b}) {
        e->enemy = stone.handle();
        e->enemy_man = engine::handle_of(&foe);
        e->current_target_type = sc_siege::EnumTarget::man;
    }
    // The first number is the order type and the second the target kind, 3 being the gate. The old
    // enemy has to go along with the change, or the engine would stay busy with a man while it is
    // told to go for gates.
    s.CatapultCommand(1, 3);
    for (sc_siege* e : {&a, &b}) {
        EXPECT_EQ(e->main_target_type, sc_siege::EnumTarget::gate);
        EXPECT_FALSE(e->enemy || e->enemy_man || e->enemy_siege);
        EXPECT_EQ(e->current_target_type, sc_siege::EnumTarget::none);
    }
    engine::clear_log();
    s.CatapultCommand(1, 4);
    EXPECT_EQ(a.main_target_type, sc_siege::EnumTarget::gate) << "a kind outside 0..3 changes nothing";
    EXPECT_TRUE(engine::log_contains("target kind 4"));
    // The destination slot from the advance must survive an order type that the engines do not
    // know.
    s.CatapultCommand(2, 1);
    EXPECT_TRUE(a.target) << "another order type does nothing";
}

// ---- clean-up ------------------------------------------------------------------------------

TEST(SquadCleanUp, LostMembersLeaveWithTheirSlotsAndAnEmptySquadIsDestroyed) {
    SquadField f;
    std::vector<sc_man*> men = f.Men(3);
    sc_siege& e = f.Engine({0, 0, -20});
    sc_squad_soldiers& s = f.Squad(0);
    s.CreateSquad(EnumSquadType::box);
    // Handles and not pointers: they read as null once the object is gone, so they can be asked
    // about after the sweep.
    const engine::Handle<GameObject> slot1 = s.point[1];
    const engine::Handle<GameObject> slot2 = s.point[2];
    f.w->destroy(&men[1]->object());
    // One frame removes the soldier, but the squad's lists keep his place until the sweep, which
    // here comes within about ten seconds.
    f.Step();
    EXPECT_NEAR(engine::distance(s.MiddlePos(), (men[0]->transform().position() + men[2]->transform().position()) / 2.0f),
                0, 1e-4f)
        << "the lost member is skipped before the sweep";
    // A new layout meets the gap in the list and must step over it. It moves the slots that exist
    // and makes no new ones, which is why the handle taken before it is still good further down.
    s.CreateSquad(EnumSquadType::line);  // a formation step over a lost member
    f.Seconds(10.1f);
    // Soldiers and slots are matched by index, so both lists have to lose the same entry. After
    // the sweep the former third soldier is at index 1, and so is his slot.
    ASSERT_EQ(s.man.size(), 2u);
    ASSERT_EQ(s.point.size(), 2u);
    EXPECT_FALSE(slot1) << "its slot went with it";
    EXPECT_EQ(s.point[1].get(), slot2.get()) << "the rest keep their slots";
    EXPECT_EQ(s.siege.size(), 1u);

    const engine::Handle<GameObject> squad = s.object().handle();
    // The marker no longer hangs under the squad by now, so it would not go with it; the squad has
    // to remove it as well.
    const engine::Handle<GameObject> marker = s.target_point;
    for (sc_man* m : {men[0], men[2]}) {
        f.w->destroy(&m->object());
    }
    // The engine has to go too: a squad lives on while it has either soldiers or engines.
    f.w->destroy(&e.object());
    f.Seconds(10.1f);
    EXPECT_FALSE(squad) << "no soldiers and no engines: the squad is gone";
    EXPECT_FALSE(marker);
    // The entry stays and reads as null, so code that walks the builder's list must check each
    // squad before using it.
    ASSERT_EQ(f.builder->squad.size(), 1u);
    EXPECT_FALSE(f.builder->squad[0]) << "the builder's list keeps an absent squad";
}

TEST(SquadCleanUp, TheTargetMarkerIsDetachedBeforeTheFirstFrame) {
    SquadField f;
    f.Men(2);
    sc_squad_soldiers& s = f.Squad();
    ASSERT_TRUE(s.target_point);
    // The marker comes as a child of the squad, where it would be carried along by every step the
    // squad took toward it.
    EXPECT_EQ(s.target_point->parent(), &s.object()) << "the template's child";
    ASSERT_GT(s.target_point->child_count(), 0);
    EXPECT_NE(s.target_point->child(0)->get_component<engine::StandinModel>(), nullptr)
        << "the renderer the map colours";
    // The first frame sets the marker loose in the world and starts the repeated sweep for lost
    // members.
    f.Step();
    EXPECT_EQ(s.target_point->parent(), nullptr);
    EXPECT_TRUE(s.is_invoking("CheckSquad"));
}

}  // namespace
