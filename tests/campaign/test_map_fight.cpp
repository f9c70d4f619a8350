// Automatic map fights: start, bouts every two seconds of frame time, the exchange
// rules, experience, the end with defeat and release, and the camera check.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/camera.h"
#include "test_encounter_world.h"

namespace {

// Brings armies of clans 1 and 2, set at war here, into a fight through HitUnit or
// CreateGlobalFight, which give both sides a handle to one shared sc_global_fight. Bouts then come
// from its timer as the world steps, or from a direct Fight call, while GlobalFight is also run
// alone on plain side lists to look at a single resolution. Each test steps the world once before
// fighting, so the armies have counted their soldiers. Chance is held down by a seed, by sums that
// cannot vary, or by levels of zero.
class MapFight : public EncounterWorld {
protected:
    MapFight() { SetRelation(1, 2, kWar); }

    // Makes a side list for GlobalFight. Keep the result in a variable: GlobalFight takes beaten
    // armies out of the list it is given, and ZeroPowerFirstSideLosesEveryExchange reads that
    // afterwards.
    static std::vector<engine::Handle<sc_global_unit>> List(std::initializer_list<sc_global_unit*> units) {
        std::vector<engine::Handle<sc_global_unit>> out;
        for (sc_global_unit* u : units) {
            out.push_back(engine::handle_of(u));
        }
        return out;
    }
};

TEST_F(MapFight, ComputerMeetingIsFoughtOutAndTheLoserDefeated) {
    // Fixes the draws, so 21 against 2 runs the same way each time.
    world->random().seed(7);
    sc_global_unit& strong = Add(1, 0, {0, 0, 0}, {G(1, kLord, 1), G(1, kFoot, 20)});
    R(strong).unit[0].lord = true;
    sc_global_unit& weak = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 2)});
    world.step();
    game.HitUnit(strong, weak, false);
    sc_global_fight* fight = strong.fight.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(weak.fight.get(), fight);
    EXPECT_EQ(fight->units_count_1, 21);
    EXPECT_EQ(fight->units_count_2, 2);
    // Kept as a handle because the object is destroyed when the fight ends; the raw pointer must
    // not be used after that, but the handle can still be tested.
    const engine::Handle<engine::GameObject> fight_object = fight->object().handle();

    world.step(110, 0.0175f);  // 1.93 s: no bout yet
    EXPECT_EQ(R(weak).unit_count, 2);
    // Another 12 s, room for several bouts of two seconds each and for the defeat that follows.
    world.step(600, 0.02f);
    EXPECT_FALSE(fight_object) << "the fight object is removed at the end";
    EXPECT_FALSE(strong.fight);
    EXPECT_FALSE(weak.fight);
    EXPECT_TRUE(R(weak).unit.empty()) << "the beaten army with nowhere to go breaks up";
    EXPECT_FALSE(weak.object().active_self());
    EXPECT_TRUE(strong.object().active_self());
    EXPECT_FALSE(R(strong).unit.empty());

    // The band has left the map: an army that reaches where it stood meets no one.
    sc_global_unit& late = Add(1, 0, {6, 0, 0}, {G(1, kFoot, 5)});
    world.step();
    game.HitUnit(late, weak, false);
    EXPECT_FALSE(late.fight);
    EXPECT_FALSE(weak.fight);
    EXPECT_TRUE(R(weak).unit.empty());
}

TEST_F(MapFight, SeededSourceReplaysTheSameExchanges) {
    sc_global_unit& a = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 12), G(1, kLord, 1)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 14)});
    world.step();
    // Taken after the first frame and written back before each run, so both runs of a seed start
    // from equal armies and not from the survivors of the run before.
    const ClassGlobalMapUnit start_a = R(a), start_b = R(b);
    // What one resolution leaves: the dead and wounded of both sides, then the survivors.
    auto resolve = [&](std::uint64_t seed) {
        R(a) = start_a;
        R(b) = start_b;
        // Counts are taken again from the restored groups, so no losses of the previous run linger
        // in the components.
        a.ColculateSolders();
        b.ColculateSolders();
        // Seeded last, just before the exchanges, so no earlier draw can shift the sequence.
        world->random().seed(seed);
        auto side_1 = List({&a});
        auto side_2 = List({&b});
        const ClassAutoFightUnit loss = game.GlobalFight(side_1, side_2, 10);
        return std::vector<int>{static_cast<int>(loss.unit_0.size()),
                                static_cast<int>(loss.wounded_unit_0.size()),
                                static_cast<int>(loss.unit_1.size()),
                                static_cast<int>(loss.wounded_unit_1.size()),
                                R(a).unit_alive_count,
                                R(b).unit_alive_count};
    };
    std::set<std::vector<int>> outcomes;
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        const std::vector<int> first = resolve(seed);
        EXPECT_EQ(resolve(seed), first) << "seed " << seed;
        // Ten exchanges put ten soldiers into the four loss lists together; how they split between
        // dead and wounded is left to chance.
        EXPECT_EQ(first[0] + first[1] + first[2] + first[3], 10) << "one hit per exchange, seed " << seed;
        // 12 + 1 + 14 = 27 soldiers start, and a hit lowers the alive count whether it kills or
        // wounds, which leaves 17.
        EXPECT_EQ(first[4] + first[5], 27 - 10) << "seed " << seed;
        outcomes.insert(first);
    }
    // Guards the replay check, which a source that ignored its seed would pass as well.
    EXPECT_GT(outcomes.size(), 1u) << "the exchanges follow the seeded source";
}

TEST_F(MapFight, FightsAtThePlayersTownsTellThePlayer) {
    SetRelation(0, 1, kWar);
    sc_global_unit& p = AddPlayer();
    info.global_unit[0].king = 2;
    sc_global_unit& own = Add(0, 1, {100, 0, 0}, {G(1, kFoot, 5)});
    own.script_build->build.siege = true;
    sc_global_unit& town = Add(2, 1, {200, 0, 0}, {G(2, kFoot, 5)});
    sc_global_unit& guest = Add(2, 0, {200, 0, 0}, {G(2, kFoot, 2)});
    // Both the guest and the player shelter in the attacked town, so the fight has to tell a
    // computer army from the player.
    Shelter(guest, town);
    Shelter(p, town);
    sc_global_unit& raider = Add(1, 0, {90, 0, 0}, {G(1, kFoot, 5)});
    sc_global_unit& raider_2 = Add(1, 0, {190, 0, 0}, {G(1, kFoot, 5)});
    world.step();

    // The raider attacks a town of the player's own clan: the message names the attacking clan 1
    // and the town that is hit.
    game.CreateGlobalFight(raider, own);
    EXPECT_EQ(LastWindow(), 25);
    EXPECT_EQ(windows.mail.clan, 1);
    EXPECT_EQ(windows.mail.unit.get(), &own);
    EXPECT_EQ(windows.mail_index, 0);

    game.CreateGlobalFight(raider_2, town);  // the player shelters there: he is asked, not drawn in
    sc_global_fight* fight = town.fight.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(LastWindow(), 28);
    EXPECT_EQ(windows.global_unit_1.get(), &raider_2);
    // The attacked town comes first, then the sheltered guest; the player's index is missing
    // although he is inside.
    EXPECT_EQ(Indices(fight->units_all_2), (std::vector<int>{town.index, guest.index}));
    EXPECT_EQ(guest.fight.get(), fight);
    EXPECT_FALSE(p.fight);
}

TEST_F(MapFight, BoutTimerIgnoresTheCampaignsTimeSpeedAndThePause) {
    sc_global_unit& a = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 50)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 50)});
    world.step();
    // If the bout timer were scaled by this, a single frame of 0.02 s would count as 12 s and
    // start a bout at once.
    game.time_speed = 600;
    game.CreateGlobalFight(a, b);
    sc_global_fight* fight = a.fight.get();
    ASSERT_NE(fight, nullptr);
    game.pause = true;
    // 6 s of pause, long enough for three bouts if paused time counted.
    world.step(300, 0.02f);
    EXPECT_EQ(R(a).unit_alive_count + R(b).unit_alive_count, 100) << "no bout while paused";
    game.pause = false;
    // 99 x 0.02 = 1.98 s of running time; the two frames after the check bring it to 2.02 s and
    // past the limit.
    world.step(99, 0.02f);
    EXPECT_EQ(R(a).unit_alive_count + R(b).unit_alive_count, 100);
    world.step(2, 0.02f);
    EXPECT_LT(R(a).unit_alive_count + R(b).unit_alive_count, 100) << "one bout after 2 s";
}

TEST_F(MapFight, ZeroPowerFirstSideLosesEveryExchange) {
    // With both levels at 0 neither side has any power, and that tie goes to the second side, so
    // the result needs no seed.
    info.clan[1].units[kFoot].level = 0;
    info.clan[2].units[kFoot].level = 0;
    sc_global_unit& a1 = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 2)});
    sc_global_unit& a2 = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 2)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 3)});
    world.step();
    auto side_1 = List({&a1, &a2});
    auto side_2 = List({&b});
    // Ten exchanges are asked for, but side 1 has 2 + 2 = 4 soldiers; the run has to stop there
    // without touching side 2.
    const ClassAutoFightUnit loss = game.GlobalFight(side_1, side_2, 10);
    // Armies with nobody left standing are removed from the caller's list.
    EXPECT_TRUE(side_1.empty());
    EXPECT_EQ(side_2.size(), 1u);
    EXPECT_EQ(loss.unit_0.size() + loss.wounded_unit_0.size(), 4u);
    EXPECT_TRUE(loss.unit_1.empty());
    EXPECT_TRUE(loss.wounded_unit_1.empty());
    EXPECT_EQ(R(b).unit_count, 3);
    EXPECT_EQ(R(a1).unit_alive_count + R(a2).unit_alive_count, 0);
}

TEST_F(MapFight, KnockedOutJoinerIsReleasedAndDefeatedWithItsSide) {
    info.clan[1].units[kFoot].level = 0;
    info.clan[2].units[kFoot].level = 0;
    sc_global_unit& a = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 1)});
    sc_global_unit& joiner = Add(1, 0, {3, 0, 0}, {G(1, kFoot, 1)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 5)});
    world.step();
    game.CreateGlobalFight(a, b);
    sc_global_fight* fight = a.fight.get();
    ASSERT_NE(fight, nullptr);
    // The joiner enters on the side of a, so it has to share that side's release and defeat.
    game.AddTeamFight(joiner, a, true);
    ASSERT_EQ(joiner.fight.get(), fight);
    // Called directly instead of waiting for the timer. The fight is over afterwards, so the
    // checks go through the armies and no longer through the fight pointer.
    fight->Fight();  // zero power: side 1 loses every exchange and ends empty
    EXPECT_FALSE(a.fight);
    EXPECT_FALSE(joiner.fight);
    EXPECT_FALSE(b.fight);
    // Either form counts as beaten: no groups left, or groups without a fit soldier.
    EXPECT_TRUE(R(joiner).unit.empty() || R(joiner).unit_alive_count == 0);
    EXPECT_FALSE(joiner.object().active_self()) << "defeated with its side";
    EXPECT_TRUE(b.object().active_self());
}

TEST_F(MapFight, ExperienceGoesOnlyToThePlayersArmy) {
    sc_global_unit& p = AddPlayer();
    info.global_unit[0].unit = {G(0, 0, 1), G(1, kFoot, 3)};
    sc_global_unit& enemy = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 3)});
    world.step();
    ClassGlobalTypeUnit dead = G(2, kLord, 1);  // level 5
    int before = 0;
    for (const ClassGlobalTypeUnit& g : info.global_unit[0].unit) {
        before += g.experience;
    }
    // The points may land in any group of the army, so totals are compared. Ten calls at 50 points
    // make 500.
    for (int i = 0; i < 10; ++i) {
        game.GFAddExperience(p, dead);
    }
    int after = 0;
    for (const ClassGlobalTypeUnit& g : info.global_unit[0].unit) {
        after += g.experience;
    }
    EXPECT_EQ(after - before, 10 * 50);  // 10 x level 5 each time
    game.GFAddExperience(enemy, dead);
    EXPECT_EQ(R(enemy).unit[0].experience, 0);
}

TEST_F(MapFight, ForceEndReleasesEveryoneWithoutDefeat) {
    sc_global_unit& a = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 4)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 4)});
    world.step();
    game.CreateGlobalFight(a, b);
    sc_global_fight* fight = a.fight.get();
    ASSERT_NE(fight, nullptr);
    // Copies, so whatever EndFight does to its arguments leaves the fight's own lists alone.
    auto u0 = fight->units1, u1 = fight->units2, all0 = fight->units_all_1, all1 = fight->units_all_2;
    game.EndFight(u0, u1, all0, all1, nullptr, false);
    EXPECT_TRUE(a.fight) << "both sides still stand";
    // The last argument forces the end even though nobody has won, so both armies keep their 4
    // soldiers and stay on the map.
    game.EndFight(u0, u1, all0, all1, nullptr, true);
    EXPECT_FALSE(a.fight);
    EXPECT_FALSE(b.fight);
    EXPECT_EQ(R(a).unit_count, 4);
    EXPECT_EQ(R(b).unit_count, 4);
    EXPECT_TRUE(a.object().active_self());
    EXPECT_TRUE(b.object().active_self());
}

TEST_F(MapFight, CameraCheckShowsLabelsNearAndSpacesLaterChecks) {
    engine::GameObject& cam = world->create_object("MapCamera");
    game._camera = cam.handle();
    sc_global_unit& a = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 4)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 4)});
    world.step();
    game.CreateGlobalFight(a, b);
    sc_global_fight* fight = a.fight.get();
    ASSERT_NE(fight, nullptr);
    struct Case {
        float distance;
        bool draw;
        float interval;
    };
    // The expected interval is a hundredth of the distance with a ceiling of 10: 250 gives 2.5,
    // while 1500 would give 15 and is held at 10.
    for (const Case& c : {Case{50, true, 0.5f}, Case{250, false, 2.5f}, Case{1500, false, 10}}) {
        cam.transform().set_position({0, 0, c.distance});
        fight->InCamera();
        EXPECT_EQ(fight->draw_name, c.draw) << c.distance;
        EXPECT_FLOAT_EQ(fight->camera_timer_max, c.interval) << c.distance;
    }
}

TEST_F(MapFight, LabelsCountBothSides) {
    engine::GameObject& cam = world->create_object("MapCamera");
    game._camera = cam.handle();
    // The turn sits on the parent and the tilt on the child below. A label that copied this
    // object's rotation would be 50 degrees off and fail the angle check.
    cam.transform().set_rotation(engine::euler(0, 30, 0));
    // The view tilts down from the camera point: the fight label faces the view.
    engine::GameObject& view = world->create_object("View", &cam);
    view.set_tag(engine::kMainCameraTag);
    view.add_component<engine::Camera>();
    view.transform().set_local_rotation(engine::euler(50, 0, 0));
    sc_global_unit& a = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 4)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 3)});
    engine::GameObject& label_a = world->create_object("LabelA", &a.object());
    a.name_text_mesh = engine::handle_of(&label_a.add_component<engine::Text>());
    world.step();
    R(a).name_text = "Lord";
    game.CreateGlobalFight(a, b);
    sc_global_fight* fight = a.fight.get();
    ASSERT_NE(fight, nullptr);
    engine::GameObject& label = world->create_object("FightLabel", &fight->object());
    fight->name_text = engine::handle_of(&label.add_component<engine::Text>());
    // Set by hand instead of through InCamera, so the texts do not depend on the camera's
    // distance.
    fight->draw_name = true;
    fight->UpdateUnits();
    EXPECT_EQ(fight->name_text->text, "4 VS 3");
    EXPECT_EQ(a.name_text_mesh->text, "Lord-4");
    EXPECT_EQ(a.name_text_mesh->font_size, 70);
    EXPECT_LT(engine::angle(label.transform().rotation(), view.transform().rotation()), 0.01f);
    // With drawing off, the next UpdateUnits has to switch the label object off, not just stop
    // refreshing its text.
    fight->draw_name = false;
    fight->UpdateUnits();
    EXPECT_FALSE(label.active_self());
}

}  // namespace
