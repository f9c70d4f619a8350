// Horses and engine seats: getting on and off from either side with and without the
// animation, who may mount, the soldier's own starting horse and a hero's horse,
// crew places, the driver leaving, and the body activities.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_shells.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/animal_records.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// Puts soldiers, horses and siege engines into a small stepped world and checks that both sides of
// a bond agree: the man's use, doing and physics flags against the horse's rider or the engine's
// places. The Stable fixture builds the game, a three-entry item catalogue and the horse
// templates, and its helpers then add the actors. Tests call sc_man's methods directly and step
// frames where the result needs walking or a frame update. Where an animation event would finish a
// move, the test makes that call itself.
constexpr int kHorseItem = 1;

// Adds one per line that holds the text, however often it occurs in that line. The log may already
// hold matching lines, so callers take a count before the action and compare against it.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// The world owns the game and the catalogue; the two raw pointers are good only while this object
// lives. Build a fresh Stable for each case, so that no rider or reservation carries over.
struct Stable {
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;

    Stable() : w(3) {
        engine::Engine& e = *w;
        // The name must match the path given to the catalogue entry below, and the templates are
        // registered before anything asks for a horse.
        e.register_template("test/horse_model", [](GameObject& m) {
            m.engine().create_object("bone", &m).transform().set_local_position({0, 1.5f, 0});
        });
        // The battle's horse: a body, a hit box and a head, a seat.
        e.register_template("test/horse", [](GameObject& o) {
            engine::Engine& en = o.engine();
            // With gravity off the horse keeps its height while frames run, so the saddle height
            // can be checked exactly.
            o.add_component<engine::Rigidbody>().set_use_gravity(false);
            o.add_component<engine::BoxCollider>();
            GameObject& hit = en.create_object("collision", &o);
            engine::BoxCollider& box = hit.add_component<engine::BoxCollider>();
            GameObject& head = en.create_object("collider_head", &o);
            engine::BoxCollider& hb = head.add_component<engine::BoxCollider>();
            GameObject& seat = en.create_object("saddle", &o);
            seat.transform().set_local_position({0, 1.5f, 0});
            sc_horse& h = o.add_component<sc_horse>();
            // The casts make these handles to the base Collider, which is the type the horse's
            // fields are given, not to BoxCollider.
            h.collision = engine::handle_of(static_cast<engine::Collider*>(&box));
            h.collision_head = engine::handle_of(static_cast<engine::Collider*>(&hb));
            // The saddle lies 1.5 above the horse's origin; a rider on a horse at height 0 is
            // expected at y 1.5.
            h.bone = seat.handle();
        });
        GameObject& ih = e.create_object("Info");
        info = &ih.add_component<sc_info>();
        // Valid item numbers are 0 to 2. Entry 1 is the one that is filled in, and the table test
        // uses 77 as a number past the end.
        info->objects.resize(3);
        info->objects[kHorseItem].res_objects.path = {"test/horse_model"};
        info->objects[kHorseItem].info = {450, 50, 10};  // health, speed, agility
        GameObject& gh = e.create_object("Game");
        // The object stays inactive until its fields are filled, so that whatever sc_game does on
        // activation finds the catalogue, the horse template's name and the teams in place.
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->team.resize(2);
        game->team_controll.resize(3);
        game->horse_object = "test/horse";
        game->script_info = engine::handle_of(info);
        // Maps activities to the numbers the animator gets in "doing". The tests read 9 and 2 for
        // mounting from the right and left, 1 for dismounting and 25 for drink_table_left.
        // Changing an entry or its position changes those expectations.
        game->doing_man = {0, 9, 2, 1, 0, 0, 0, 21, 22, 23, 24, 25, 26, 27};
        gh.set_active(true);
        w.step(1);
    }

    // Goes through the game's own CreateHorse, so the horse gets its figures from the catalogue,
    // and runs one frame before handing it out.
    sc_horse& Horse(Vec3 at = Vec3(0), float yaw = 0) {
        sc_horse* h = game->CreateHorse(kHorseItem, at, {0, yaw, 0});
        w.step(1);
        return *h;
    }

    // Builds the soldier inactive, links him to the game and the catalogue, then activates him.
    // The animated flag decides which course mounting takes: with it he waits at the horse's side
    // for Mount, without it he gets into the saddle within the next frames.
    sc_man& Man(int team, Vec3 at, bool animated) {
        engine::Engine& e = *w;
        GameObject& o = e.create_object("Man");
        o.set_active(false);
        o.transform().set_position(at);
        o.add_component<engine::Rigidbody>().set_use_gravity(false);
        o.add_component<engine::CapsuleCollider>().set_height(1.8f);
        sc_man& m = o.add_component<sc_man>();
        m.script_game = engine::handle_of(game);
        m.script_info = engine::handle_of(info);
        if (animated) {
            // The controller has parameters but no states or clips. The tests can read what sc_man
            // writes to it, but no animation event can come from it, hence their own calls to
            // Mount and Dismount.
            engine::AnimatorControllerData data;
            using T = engine::AnimatorParameterType;
            for (auto [name, type] : {std::pair{"doing", T::Int}, {"doing_condition", T::Int}, {"kick", T::Int},
                                      {"horse", T::Bool}, {"shield", T::Bool}, {"fight", T::Bool}}) {
                engine::AnimatorParameterData p;
                p.name = name;
                p.type = type;
                data.parameters.push_back(p);
            }
            engine::FieldReport report;
            engine::Animator& a = o.add_component<engine::Animator>();
            a.set_controller(engine::AnimatorController::build(data, e.service<engine::AnimationSystem>(), report));
            m.animator = engine::handle_of(&a);
        }
        m.lod_controller = false;
        o.set_active(true);
        m.SetTeam(team);
        w.step(1);
        // Comes after activation and the first frame, and sets the animator on or off to match
        // whether one was added above.
        m.ActivateAnimator(animated);
        return m;
    }

    // Makes an engine with the given number of places, side by side and 2 behind its origin. Place
    // i gets animation 30 + i, so the man in place 0 shows 30.
    sc_siege& Engine(int places) {
        GameObject& o = w->create_object("Catapult");
        sc_siege& s = o.add_component<sc_siege>();
        // Must be above zero for the crew to stay: an engine with no projectiles sends them away
        // when its places are updated.
        s.projectile_count = 5;
        for (int i = 0; i < places; ++i) {
            sc_siege::ClassPlace p;
            GameObject& point = w->create_object("place", &o);
            point.transform().set_local_position({static_cast<float>(i), 0, -2});
            p.point = point.handle();
            p.anim = 30 + i;
            s.place.push_back(p);
        }
        return s;
    }
};

// Read together with Kinematic: both are set while a man mounts or sits at an engine, so his
// capsule does not push against it and forces do not move him. Both must be off again once he
// stands on foot.
bool Trigger(const sc_man& m) { return m.capsule_collider->is_trigger(); }
bool Kinematic(const sc_man& m) { return m.rigid_body->is_kinematic(); }

// ---- a horse ---------------------------------------------------------------------------------

TEST(Mounts, ASoldierMountsAndDismountsFromEitherSideWithAndWithoutTheAnimation) {
    for (bool animated : {false, true}) {
        for (float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(animated ? "animated " : "still ") + (side > 0 ? "right" : "left"));
            Stable s;
            sc_horse& h = s.Horse({0, 0, 0}, 90);  // facing +x: its right is -z
            // Side 1 puts him at z -2, the horse's right, and side -1 at z 2, its left.
            sc_man& m = s.Man(1, {0, 0, -2 * side}, animated);
            // Raised by hand so that the check below proves Mounting lowers it.
            m.fight = true;
            m.Mounting(&h);
            EXPECT_EQ(m.mount_horse_right, side > 0);
            EXPECT_FALSE(m.fight);
            EXPECT_EQ(m.doing, sc_man::EnumDoing::mounting_pos);
            // So far the horse is just reserved for him. The rider's own handle, script_man, is
            // filled when he is in the saddle, and the reservation is then cleared.
            EXPECT_EQ(h.script_man_busy.get(), &m);
            EXPECT_TRUE(Trigger(m) && Kinematic(m));
            if (animated) {
                // Gives him the frames to walk from 2 away to the side point.
                s.w.step(60);
                // At the side point the animation takes over; its event puts him up.
                EXPECT_EQ(m.doing, sc_man::EnumDoing::mounting);
                EXPECT_EQ(m.animator->get_integer("doing"), side > 0 ? 9 : 2);
                // The side point is 0.65 from the horse's middle on the side he came from: z -0.65
                // from the right, 0.65 from the left.
                EXPECT_NEAR(m.transform().position().z, -0.65f * side, 0.06f);
                EXPECT_EQ(m.use, sc_man::EnumUse::none);
                m.Mount();
            }
            // Without the animation these two frames carry him the whole way from the reservation
            // to the saddle.
            s.w.step(2);
            EXPECT_EQ(m.use, sc_man::EnumUse::horse);
            EXPECT_EQ(m.doing, sc_man::EnumDoing::none);
            EXPECT_EQ(h.script_man.get(), &m);
            EXPECT_FALSE(h.script_man_busy);
            EXPECT_EQ(h.team, 1);
            EXPECT_FLOAT_EQ(m.potencial_speed, 5);
            EXPECT_NEAR(m.transform().position().y, 1.5f, 1e-4);
            if (animated) {
                EXPECT_TRUE(m.animator->get_bool("horse"));
            }

            // Tilts him on purpose. Left as it is, this pose would have an up.y near 0.98, well
            // outside the tolerance of the upright check below.
            m.transform().set_euler_angles({10, 45, 5});
            // Without the animation he is on foot when this returns, with no frame stepped. With
            // it he stays in the dismounting state until Dismount is called.
            m.Dismounting();
            if (animated) {
                EXPECT_EQ(m.doing, sc_man::EnumDoing::dismounting);
                EXPECT_EQ(m.animator->get_integer("doing"), 1);
                m.Dismount();
                s.w.step(1);
            }
            EXPECT_EQ(m.use, sc_man::EnumUse::none);
            EXPECT_EQ(m.doing, sc_man::EnumDoing::none);
            EXPECT_FALSE(m.script_horse);
            EXPECT_FALSE(h.script_man);
            // A horse without a rider belongs to no side, which is written as -1.
            EXPECT_EQ(h.team, -1);
            EXPECT_FALSE(Trigger(m) || Kinematic(m));
            // Upright, off to the horse's left side.
            const Vec3 up = m.transform().up();
            EXPECT_NEAR(up.y, 1, 1e-3);
            // Left is +z for a horse facing +x, and the distance is 0.8 in both passes: the side
            // he mounted from does not matter.
            EXPECT_NEAR(m.transform().position().z, 0.8f, 0.05f);
        }
    }
}

TEST(Mounts, ASoldierOnAnEngineOrBusyAtATableCannotMount) {
    Stable s;
    sc_horse& h = s.Horse();
    sc_man& crew = s.Man(0, {3, 0, 0}, false);
    sc_siege& c = s.Engine(2);
    crew.UseSiege(&c);
    ASSERT_EQ(crew.use, sc_man::EnumUse::siege);
    crew.Mounting(&h);
    // Both ways onto a horse are tried, as each has to refuse a man who sits at an engine.
    crew.SetHorse(&h, true);
    EXPECT_FALSE(crew.script_horse);
    // A refusal must leave no reservation behind either, or the horse would stay taken by a man
    // who never comes.
    EXPECT_FALSE(h.script_man || h.script_man_busy);
    EXPECT_EQ(crew.use, sc_man::EnumUse::siege);

    sc_man& diner = s.Man(0, {-3, 0, 0}, false);
    diner.Doing(sc_man::EnumDoing::eat_table_left, 1);
    diner.Mounting(&h);
    EXPECT_FALSE(diner.script_horse);
}

TEST(Mounts, AHorseThatDiesUnderItsRiderPutsHimOnFoot) {
    Stable s;
    sc_horse& h = s.Horse();
    sc_man& m = s.Man(0, {2, 0, 0}, false);
    m.Mounting(&h);
    s.w.step(2);
    ASSERT_EQ(m.use, sc_man::EnumUse::horse);
    // Far more than the 450 health the horse starts with. The rider is put on foot within this
    // call; no frame is stepped before the checks.
    h.Damage(100000, 0, nullptr);
    EXPECT_EQ(m.use, sc_man::EnumUse::none);
    EXPECT_FALSE(m.script_horse);
    EXPECT_FALSE(Trigger(m));
    // A horse destroyed outright is found gone by the frame update.
    sc_horse& other = s.Horse({5, 0, 0});
    // The same man mounts again, which also shows that the first horse's death left him free to
    // ride.
    m.Mounting(&other);
    s.w.step(2);
    ASSERT_EQ(m.use, sc_man::EnumUse::horse);
    s.w->destroy(&other.object());
    s.w.step(2);
    EXPECT_EQ(m.use, sc_man::EnumUse::none);
}

// ---- the soldier's own horse -------------------------------------------------------------

TEST(Mounts, TheStartingHorseFollowsTheBattleAndAHerosHorseItsHealth) {
    struct Case {
        const char* name;
        bool campaign, castle, horses_on, arena, hero;
        float item_health;
        int index;
        bool rides;
        int health;
    };
    // The first row is the plain case that rides. The refusing rows after it turn one condition
    // against it; the hero rows show that 29 is too little health and 50 is enough. A hero's horse
    // takes 4 x 50 = 200 in place of the catalogue's 450.
    const Case cases[] = {
        {"a campaign battle in the field", true, false, true, false, false, 100, kHorseItem, true, 450},
        {"no item", true, false, true, false, false, 100, 0, false, 0},
        {"a castle battle", true, true, true, false, false, 100, kHorseItem, false, 0},
        {"horses switched off", true, false, false, false, false, 100, kHorseItem, false, 0},
        {"a quick battle", false, false, true, false, false, 100, kHorseItem, false, 0},
        {"the arena", false, false, false, true, false, 100, kHorseItem, true, 450},
        {"a hero's horse at 29 stays home", true, false, true, false, true, 29, kHorseItem, false, 0},
        {"a hero's horse at 50 starts at 4 x 50", true, false, true, false, true, 50, kHorseItem, true, 200},
        {"an item outside the catalogue", true, false, true, false, false, 100, 77, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stable s;
        sc_man& m = s.Man(0, {0, 0, 0}, false);
        GameObject& fo = s.w->create_object("FightHolder");
        // The two holders are never activated: sc_fight and sc_arena serve here as data for the
        // soldier to look at.
        fo.set_active(false);
        sc_fight& fight = fo.add_component<sc_fight>();
        fight.castle = c.castle;
        // Having a script_fight is what makes this a campaign battle. The castle flag is reached
        // through it, so it counts for nothing in the rows without one.
        if (c.campaign) {
            m.script_fight = engine::handle_of(&fight);
        }
        GameObject& ao = s.w->create_object("ArenaHolder");
        ao.set_active(false);
        if (c.arena) {
            m.script_arena = engine::handle_of(&ao.add_component<sc_arena>());
        }
        // The switch is kept in two places, and both are set alike. The arena row has them off and
        // still rides.
        s.game->horses_active = c.horses_on;
        s.game->game_setting.horses = c.horses_on;
        m.unit.hero = c.hero;
        // Item 6 is the hero's horse; HorseDamage writes the horse's health back to the same
        // entry.
        m.unit.item[6].health = c.item_health;
        // Seats him within the call. No frame follows, so the checks would catch a soldier who was
        // still walking up to his horse.
        m.CreateHorse(c.index);
        EXPECT_EQ(m.use == sc_man::EnumUse::horse, c.rides);
        EXPECT_EQ(m.script_horse.get() != nullptr, c.rides);
        if (c.rides) {
            ASSERT_TRUE(m.script_horse);
            EXPECT_EQ(m.script_horse->health, c.health);
            EXPECT_EQ(m.script_horse->script_man.get(), &m);
            EXPECT_EQ(m.doing, sc_man::EnumDoing::none);  // in the saddle from the start
        }
    }
}

TEST(Mounts, AHerosHorseReportsItsHealthToHisItem) {
    Stable s;
    sc_man& m = s.Man(0, {0, 0, 0}, false);
    m.unit.hero = true;
    m.HorseDamage(37);
    EXPECT_FLOAT_EQ(m.unit.item[6].health, 37);
    const int before = LogCount("sc_man.HorseDamage");
    // Both values are refused and the item stays at 37, yet the pair may add one log line, not
    // two.
    m.HorseDamage(140);
    m.HorseDamage(-3);
    EXPECT_FLOAT_EQ(m.unit.item[6].health, 37);
    EXPECT_EQ(LogCount("sc_man.HorseDamage"), before + 1);
    // For a soldier who is no hero, even a valid value such as 10 leaves the item alone.
    m.unit.hero = false;
    m.HorseDamage(10);
    EXPECT_FLOAT_EQ(m.unit.item[6].health, 37);
}

// ---- engine seats --------------------------------------------------------------------------

TEST(Mounts, ACrewmanTakesTheFirstFreePlaceAndTheLowestOneDrives) {
    Stable s;
    sc_siege& c = s.Engine(3);
    sc_man& a = s.Man(1, {0, 0, 0}, true);
    sc_man& b = s.Man(1, {1, 0, 0}, false);
    sc_man& waiting = s.Man(1, {2, 0, 0}, false);
    c.place[0].busy_man = engine::handle_of(&waiting);  // a reservation holds nothing
    a.weapon_index = 3;
    a.UseSiege(&c);
    // The reservation of the waiting man is overwritten: a gets both the place and its busy_man
    // entry.
    EXPECT_EQ(a.siege_place, 0);
    EXPECT_EQ(a.doing, sc_man::EnumDoing::force_siege);
    EXPECT_EQ(a.animator->get_integer("doing"), 30);
    EXPECT_TRUE(a.lerp_pos && Trigger(a) && Kinematic(a));
    EXPECT_EQ(c.place[0].man.get(), &a);
    EXPECT_EQ(c.place[0].busy_man.get(), &a);
    b.UseSiege(&c);
    EXPECT_EQ(b.siege_place, 1);
    EXPECT_EQ(c.controll_man.get(), &a);
    EXPECT_EQ(c.controll_place, 0);
    EXPECT_EQ(c.team, 1);
    // The share of places that are manned: two men in three places.
    EXPECT_FLOAT_EQ(c.mans_throttle, 2.0f / 3);
    // He walks to his place and holds it.
    s.w.step(90);
    EXPECT_NEAR(engine::distance(a.transform().position(), c.place[0].point->transform().position()), 0, 1e-3);
    EXPECT_FALSE(a.lerp_pos);

    // The driver leaves: the engine stops, the next place drives.
    c.throttle = 1;
    // Both controls are set off zero, so the zeros after the driver leaves are his doing.
    c.steer = -1;
    a.UnuseSiege();
    EXPECT_FLOAT_EQ(c.throttle, 0);
    EXPECT_FLOAT_EQ(c.steer, 0);
    EXPECT_EQ(c.controll_man.get(), &b);
    EXPECT_EQ(c.controll_place, 1);
    EXPECT_FALSE(c.place[0].man || c.place[0].busy_man);
    EXPECT_EQ(a.use, sc_man::EnumUse::none);
    EXPECT_FALSE(Trigger(a) || Kinematic(a));
    // Zero is both the first place and the value after leaving, so siege_place has a meaning only
    // while use is siege.
    EXPECT_EQ(a.siege_place, 0);
    // A crewman who does not drive leaves it moving.
    a.UseSiege(&c);
    // Back in place 0 he takes control from b, who sits in place 1: the lowest manned place
    // drives, not the longest served.
    EXPECT_EQ(c.controll_man.get(), &a);
    sc_man& d = s.Man(1, {3, 0, 0}, false);
    d.UseSiege(&c);
    EXPECT_EQ(d.siege_place, 2);
    c.throttle = 1;
    d.UnuseSiege();
    EXPECT_FLOAT_EQ(c.throttle, 1);
    // An engine out of stones sends its crew away.
    c.projectile_count = 0;
    c.UpdatePlaces();
    EXPECT_EQ(a.use, sc_man::EnumUse::none);
    EXPECT_EQ(b.use, sc_man::EnumUse::none);
    EXPECT_FALSE(c.controll_man || c.place[0].man || c.place[1].man);
}

TEST(Mounts, AFullEngineTakesNobodyAndLeavesHisWeaponInHand) {
    Stable s;
    sc_siege& c = s.Engine(1);
    sc_man& a = s.Man(0, {0, 0, 0}, false);
    sc_man& b = s.Man(0, {1, 0, 0}, false);
    a.UseSiege(&c);
    // Set before the attempt, so that a refusal which first lowers his guard or puts his weapon
    // away would show.
    b.fight = true;
    b.current_weapon_index = 2;
    b.UseSiege(&c);
    EXPECT_EQ(b.use, sc_man::EnumUse::none);
    EXPECT_EQ(b.doing, sc_man::EnumDoing::none);
    EXPECT_EQ(b.current_weapon_index, 2);
    EXPECT_TRUE(b.fight);
    EXPECT_EQ(c.place[0].man.get(), &a);
    EXPECT_TRUE(c.full);
    // A place number that is not his frees the place he really holds, with one line.
    const int before = LogCount("sc_man.UnuseSiege");
    // The engine has one place, so 7 must not be used as an index; the place is found by the man
    // recorded in it.
    a.siege_place = 7;
    a.UnuseSiege();
    EXPECT_FALSE(c.place[0].man);
    EXPECT_FALSE(c.full);
    EXPECT_EQ(a.use, sc_man::EnumUse::none);
    EXPECT_EQ(LogCount("sc_man.UnuseSiege"), before + 1);
}

TEST(Mounts, ABotLeavingAnEngineTakesOrdersAgain) {
    Stable s;
    sc_siege& c = s.Engine(1);
    sc_man& m = s.Man(0, {0, 0, 0}, false);
    sc_bot& bot = m.object().add_component<sc_bot>();
    m.script_bot = engine::handle_of(&bot);
    m.UseSiege(&c);
    // Set after he is seated, so the checks prove that leaving restores them whatever UseSiege did
    // to them.
    bot.other_doing = true;
    bot.can_command = false;
    m.UnuseSiege();
    EXPECT_FALSE(bot.other_doing);
    EXPECT_TRUE(bot.can_command);
}

// ---- activities -----------------------------------------------------------------------------

TEST(Mounts, AnActivityPlaysItsAnimationAndTheSameOneChangesNothing) {
    Stable s;
    sc_man& m = s.Man(0, {0, 0, 0}, true);
    m.fight = true;
    m.Doing(sc_man::EnumDoing::drink_table_left, 3);
    EXPECT_EQ(m.doing, sc_man::EnumDoing::drink_table_left);
    EXPECT_EQ(m.animator->get_integer("doing"), 25);
    EXPECT_EQ(m.animator->get_integer("doing_condition"), 3);
    EXPECT_FALSE(m.fight);
    // Raised again to tell a repeat from a new activity: a new one would lower it and write
    // condition 7 over the 3.
    m.fight = true;
    m.Doing(sc_man::EnumDoing::drink_table_left, 7);
    EXPECT_TRUE(m.fight);
    EXPECT_EQ(m.animator->get_integer("doing_condition"), 3);
    // An activity the scene's table does not cover plays none.
    s.game->doing_man.resize(8);
    m.Doing(sc_man::EnumDoing::bad_idle, 1);
    EXPECT_EQ(m.animator->get_integer("doing"), 0);
}

}  // namespace
