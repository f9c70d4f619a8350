// Shooting: a bow's release and its power, the arrow's flight and what it does to
// what it meets, the pools, the ballistic aim point and the spread of a shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/shield_exploder.h"
#include "battle/siege/sc_stone.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// Follows shots from release to rest in a bare world: bow arrows, tower arrows and catapult
// stones. Range sets up a small catalogue, a game and an arrow template; a shot enters through a
// soldier's Shoot or the game's attack calls, reuses a pooled arrow or has the template build one,
// and moves as the world steps at 60 frames a second. Tests look for live arrows among the active
// children of the Projectiles object and for returned ones in projectile[0]. The rest covers aim,
// spread, harmless copies, shield pieces and the armour sum.
enum : int { kHands = 0, kBow = 1, kSword = 2, kCatalogueSize = 3 };

// Counts over the whole log, which may already hold matching lines, so a caller takes the count
// before and compares the difference.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// The arrow template: a visible part holding the flight and the struck models.
void BuildArrow(GameObject& g, float speed) {
    engine::Engine& e = g.engine();
    GameObject& root = e.create_object("root", &g);
    GameObject& flight = e.create_object("flight", &root);
    GameObject& struck = e.create_object("hit", &root);
    // The arrow starts with its flight model on and its struck model off, and the whole root
    // hidden until a shot shows it.
    struck.set_active(false);
    root.set_active(false);
    sc_arrow& a = g.add_component<sc_arrow>();
    a.root = root.handle();
    a.transform_0 = flight.handle();
    a.transform_1 = struck.handle();
    a.speed = speed;
}

// The common setting for these tests: a catalogue of three entries, a game with two teams and
// pools for its projectile kinds, where only kind 0 has a template path. The seed feeds the
// world's random draws, and speed is the launch speed of the arrows that the template builds.
struct Range {
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    GameObject* flying = nullptr;  // the container of live projectiles
    int made = 0;                  // arrows the template has built

    explicit Range(std::uint64_t seed = 1, float speed = 100) : w(seed) {
        engine::Engine& e = *w;
        GameObject& ih = e.create_object("Info");
        // Info and Game are never activated here. They hold data and have their methods called
        // directly, so no start-up of their own runs over the values set below.
        ih.set_active(false);
        info = &ih.add_component<sc_info>();
        info->objects.resize(kCatalogueSize);
        ClassObject& bow = info->objects[kBow];
        // The type is also the index of the hero's item slot, which the shot power test relies on.
        bow.type = 4;
        bow.info = {40, 0, 5};  // value, projectile kind, stamina
        info->objects[kSword].info = {40, 1, 5};

        GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->team.resize(2);
        game->team_info.resize(2);
        // All bits set, so no layer is left out of the hit tests.
        game->layer_mask_kick = -1;
        game->script_info = engine::handle_of(info);
        game->projectile.resize(kProjectileKinds);
        game->res_projectile.path.assign(kProjectileKinds, "");
        game->res_projectile.path[0] = "test/arrow";
        flying = &e.create_object("Projectiles");
        game->game_setting.projectiles = flying->handle();
        // The template captures this to count its builds, so a Range must stay at its address for
        // as long as its world may build arrows.
        e.register_template("test/arrow", [this, speed](GameObject& g) {
            ++made;
            BuildArrow(g, speed);
        });
    }

    // A soldier of `team` woken at `at`, holding a bow, with a few bones.
    sc_man& Man(int team, Vec3 at, float yaw = 0, bool bones = true) {
        engine::Engine& e = *w;
        sc_man& m = battle_testing::BareSoldier(e, game, info, at, yaw);
        GameObject& o = m.object();
        engine::CapsuleCollider& capsule = *o.get_component<engine::CapsuleCollider>();
        m.capsule_collider = engine::handle_of(&capsule);
        o.set_active(true);
        m.SetTeam(team);
        w.step(1);
        // The stats are written after the waking step, over anything that waking has set. 1000
        // health keeps the soldier alive through the hits in these tests, and no armour dulls
        // them.
        m.health = m.health_max = 1000;
        m.armor = 0;
        m.stamina = 100;
        m.current_weapon.index = kBow;
        // The soldier gets his own copy of the entry. Changing the catalogue later does not change
        // the weapon in his hand, nor the other way round.
        m.current_weapon.info = info->objects[kBow];
        m.current_weapon.kick_type.type = EnumWeaponType::bow;
        if (bones) {
            // The bones are direct children of the soldier at heights 0.9 and 1.6, which lets a
            // test tell a body's bone by its parent. With bones false the list stays as
            // BareSoldier left it.
            m.bone.clear();
            for (float y : {0.9f, 1.6f}) {
                GameObject& b = e.create_object("bone", &o);
                b.transform().set_local_position({0, y, 0});
                m.bone.push_back(b.handle());
            }
        }
        return m;
    }

    // A shield collider held 0.6 in front of `m`.
    GameObject& Shield(sc_man& m) {
        engine::Engine& e = *w;
        // The arm exists because an arrow caught by the shield is hung on the shield's parent, and
        // the shield needs one that is not the soldier himself.
        GameObject& arm = e.create_object("arm", &m.object());
        GameObject& s = e.create_object("shield", &arm);
        s.set_tag("shield");
        s.transform().set_local_position({0, 1.2f, 0.6f});
        s.add_component<engine::BoxCollider>().set_size({1, 1, 0.05f});
        m.shield = s.handle();
        m.have_shield = true;
        m.shield_health = m.shield_health_max = 200;
        return s;
    }

    // An arrow of power `power` shot by `shooter` (or a tower when null) from `from` at `to`, straight.
    sc_arrow* Shoot(sc_man* shooter, Vec3 from, Vec3 to, int power = 100) {
        // The two points must differ, or there is no direction to look along. The 100 after the
        // power is the accuracy, at which a shot has no spread.
        const Vec3 angles = engine::to_euler(engine::look_rotation(to - from));
        if (shooter) {
            game->AttackArcher(shooter, from, angles, power, 100, EnumProjectile::arrow);
        } else {
            game->AttackTowerArrow(EnumProjectile::arrow, from, angles, power, 100);
        }
        return Last();
    }
    // Skips pooled arrows, which are inactive, and returns null when none is live. With several
    // live ones it returns the last in child order. An arrow stuck in something has a new parent
    // and is no longer found here.
    sc_arrow* Last() {
        const auto& kids = flying->children();
        sc_arrow* last = nullptr;
        for (GameObject* k : kids) {
            if (sc_arrow* a = k->get_component<sc_arrow>(); a && k->active_self()) {
                last = a;
            }
        }
        return last;
    }
    std::vector<engine::Handle<GameObject>>& Pool() { return game->projectile[0]._transform; }
    // Compares by object, so an entry whose arrow was destroyed reads as null and matches nothing.
    bool Pooled(const sc_arrow* a) {
        for (const auto& h : Pool()) {
            if (h.get() == &a->object()) {
                return true;
            }
        }
        return false;
    }
};

// ---- the release -----------------------------------------------------------------------

TEST(Ranged, ShotPowerIsSkillPlusWornValueTimesTwoPointEightPlusAgility) {
    struct Case {
        int skill, agility;
        float value;
        bool hero;
        float condition;  // a hero's bow, in percent
        int power;
    };
    const Case cases[] = {
        {0, 0, 40, false, 0, 112},       // 40 x 2.8
        {50, 10, 25, false, 0, 130},     // 50 + 70 + 10
        {30, 5, 10.9f, false, 0, 63},    // the value is truncated first: 10 x 2.8 = 28
        {0, 0, 30, true, 100, 84},       // a hero's bow in perfect condition: full value
        {0, 0, 30, true, 0, 28},         // worn out: a third of it, 10 x 2.8
    };
    for (const Case& c : cases) {
        Range r;
        sc_man& m = r.Man(0, {0, 0, 0});
        m.weapon_skill = c.skill;
        m.agility = c.agility;
        m.current_weapon.info.info[0] = c.value;
        if (c.hero) {
            m.unit.hero = true;
            // The slot is picked by the weapon's type, 4 for the bow, and names the same catalogue
            // entry as the weapon in hand. The value is also written to the catalogue, so both
            // places agree whichever one the hero's path reads.
            m.unit.item[static_cast<std::size_t>(m.current_weapon.info.type)].index = kBow;
            m.unit.item[static_cast<std::size_t>(m.current_weapon.info.type)].condition = c.condition;
            r.info->objects[kBow].info[0] = c.value;
        }
        EXPECT_EQ(m.ShotPower(), c.power) << c.skill << " " << c.value;
    }
}

TEST(Ranged, TheOwnerReleasesAnArrowAtItsAimPointAndPaysStamina) {
    Range r;
    sc_man& m = r.Man(0, {0, 0, 0});
    m.weapon_skill = 100;  // no spread
    GameObject& held = r.w->create_object("held", &m.object());
    m.current_weapon.temp_object = held.handle();
    m.ActivateArrow();
    EXPECT_TRUE(held.active_self());
    EXPECT_NEAR(held.transform().local_euler_angles().x, 270, 1e-3);  // -90
    // The target is as high as the point of release, 1.5, so the arrow must leave level: forward
    // is close to +z and all of its speed of 100 is in z.
    m.target_position = {0, 1.5f, 30};
    m.Shoot();
    EXPECT_TRUE(m.shoot);
    EXPECT_FALSE(held.active_self());
    // The catalogue gives the bow a stamina cost of 5, so 100 becomes 95.
    EXPECT_FLOAT_EQ(m.stamina, 95);
    sc_arrow* a = r.Last();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->power, m.ShotPower());
    EXPECT_EQ(a->script_man.get(), &m);
    EXPECT_FALSE(a->fake);
    const Vec3 p = a->transform().position();
    EXPECT_NEAR(p.y, 1.5f, 1e-4);
    const Vec3 f = a->transform().forward();
    EXPECT_NEAR(f.z, 1, 1e-4);
    EXPECT_NEAR(a->velocity.z, 100, 1e-3);
}

TEST(Ranged, AMeleeSoldierIgnoresTheReleaseAndACopyOnlyShowsIt) {
    Range r;
    // A sword: no stamina, no sound, no arrow.
    sc_man& s = r.Man(0, {0, 0, 0});
    // Only the weapon's kind is changed; its entry is still the bow's. The kind alone has to stop
    // the release.
    s.current_weapon.kick_type.type = EnumWeaponType::sword;
    ClassAudio twang;
    twang.audio = r.w->service<engine::Assets>().add("s/twang", std::make_unique<engine::SoundAsset>());
    s.current_weapon.kick_type.sound_shot = {twang};
    engine::AudioSource& src = r.w->create_object("fx", &s.object()).add_component<engine::AudioSource>();
    s.audio_source = engine::handle_of(&src);
    s.Shoot();
    EXPECT_FALSE(s.shoot);
    EXPECT_FLOAT_EQ(s.stamina, 100);
    EXPECT_EQ(r.w->service<engine::Audio>().count(engine::SoundEvent::Kind::Play, "s/twang"), 0);
    // Another client's soldier: the hand is emptied and the string heard, nothing flies.
    s.current_weapon.kick_type.type = EnumWeaponType::bow;
    s.is_mine = false;
    GameObject& held = r.w->create_object("held", &s.object());
    s.current_weapon.temp_object = held.handle();
    s.Shoot();
    EXPECT_TRUE(s.shoot);
    EXPECT_FALSE(held.active_self());
    // The refused sword release cost nothing, so this is the first payment: 100 - 5.
    EXPECT_FLOAT_EQ(s.stamina, 95);
    EXPECT_EQ(r.w->service<engine::Audio>().count(engine::SoundEvent::Kind::Play, "s/twang"), 1);
    EXPECT_EQ(r.Last(), nullptr);
    // Not even a hidden arrow was built; the template never ran.
    EXPECT_EQ(r.made, 0);
}

// ---- the flight ------------------------------------------------------------------------

TEST(Ranged, GravityActsOnTheVelocityBeforeTheArrowMoves) {
    Range r;
    // No shooter, so this is a tower's arrow. At a height of 100 it has room for the whole two
    // seconds.
    sc_arrow* a = r.Shoot(nullptr, {0, 100, 0}, {0, 100, 50});
    ASSERT_NE(a, nullptr);
    r.w.step(1);
    // Gravity is 8 per second squared, so one frame adds 8/60 of downward speed, and the move in
    // that same frame already uses it: 8/60 x 1/60 = 8/3600. With the move first, the first frame
    // would show no drop at all.
    EXPECT_NEAR(a->velocity.y, -8.0f / 60, 1e-5);
    EXPECT_NEAR(a->transform().position().y, 100 - 8.0f / 3600, 1e-4);
    r.w.step(119);
    // 8 x (1/60)^2 x 120 x 121 / 2 below the straight line after 2 s.
    EXPECT_NEAR(a->transform().position().y, 100 - 16.133f, 0.01f);
    EXPECT_NEAR(a->transform().position().z, 200, 0.01f);
    // It points along its path.
    EXPECT_NEAR(glm::dot(a->transform().forward(), engine::normalized(a->velocity)), 1, 1e-4);
}

TEST(Ranged, AFastFallingArrowDoesNotSkipAThinBoard) {
    // Shot slowly from high up, it falls nearly straight at close to 28 per second
    // when it reaches the board: far more than its launch speed of 1 a frame.
    Range r(1, 1);
    GameObject& board = r.w->create_object("board");
    board.add_component<engine::BoxCollider>().set_size({20, 0.02f, 20});
    sc_arrow* a = r.Shoot(nullptr, {0, 50, 0}, {0, 50, 1});
    ASSERT_NE(a, nullptr);
    // A fall of 50 under gravity 8 takes about 3.5 s, or 212 frames, so 240 are enough. At 28 per
    // second the arrow covers about 0.47 a frame, over twenty times the board's thickness, so a
    // test of the end positions alone would miss it.
    r.w.step(240);
    EXPECT_FALSE(a->activate);
    // The board's upper face is at 0.01, half its thickness above the origin.
    EXPECT_NEAR(a->transform().position().y, 0.01f, 0.02f);
    EXPECT_TRUE(a->ray_cast);
    EXPECT_EQ(a->ray_cast_hit.object.get(), &board);
}

// ---- what it meets ---------------------------------------------------------------------

TEST(Ranged, AShieldTakesHalfThePowerAndHoldsTheArrowWhateverTheSide) {
    for (int team : {1, 0}) {
        SCOPED_TRACE(team);
        Range r;
        sc_man& shooter = r.Man(0, {0, 0, 0});
        // Turned by 180 the target faces the shooter, which puts the shield between them at z =
        // 9.4.
        sc_man& target = r.Man(team, {0, 0, 10}, 180);
        GameObject& shield = r.Shield(target);
        sc_arrow* a = r.Shoot(&shooter, {0, 1.2f, 1}, {0, 1.2f, 10}, 120);
        // Ten frames at 100 a second cover more than 16, while the shield is 8.4 away.
        r.w.step(10);
        EXPECT_FALSE(a->activate);
        EXPECT_TRUE(a->object().active_self());
        // It hangs on the arm beside the shield, not on the shield itself.
        EXPECT_EQ(a->object().parent(), shield.parent());
        EXPECT_FALSE(r.Pooled(a));
        EXPECT_EQ(target.health, 1000);
        // ShieldDamage(60): a draw between 60 and 20, a quarter of it.
        EXPECT_GE(target.shield_health, 200 - 15);
        EXPECT_LE(target.shield_health, 200 - 5);
    }
}

TEST(Ranged, WhoIsHitDecidesWhetherTheArrowHurtsStaysOrGoesBack) {
    struct Case {
        const char* name;
        bool same_team, shooter_player, target_player, bones, fake;
        bool hurt, stuck;
    };
    const Case cases[] = {
        {"an ally: it vanishes, harmless", true, false, false, true, false, false, false},
        {"an enemy away from the player: hurt, back to the pool", false, false, false, true, false, true, false},
        {"the player's arrow stays in the body", false, true, false, true, false, true, true},
        {"an arrow in the player stays", false, false, true, true, false, true, true},
        {"no bone within reach: back to the pool", false, true, false, false, false, true, false},
        {"a harmless copy in the player: stuck, no damage", false, false, true, true, true, false, true},
        {"a harmless copy in another soldier: back to the pool", false, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        sc_man& shooter = r.Man(0, {0, 0, 0});
        shooter.player = c.shooter_player;
        sc_man& target = r.Man(c.same_team ? 0 : 1, {0, 0, 10}, 180, c.bones);
        target.player = c.target_player;
        // At height 1.3 the bone at 1.6 is nearer than the one at 0.9, 0.3 against 0.4.
        sc_arrow* a = r.Shoot(&shooter, {0, 1.3f, 1}, {0, 1.3f, 10}, 100);
        // AttackArcher makes a real arrow; it is turned into a copy here, before the first step,
        // so that the whole flight is that of a copy.
        a->fake = c.fake;
        if (c.fake) {
            a->script_man = {};  // a copy has no shooter
            a->power = 0;
        }
        r.w.step(10);
        EXPECT_EQ(target.health < 1000, c.hurt);
        // An arrow ends in one of two places: in the body and active, or in the pool and inactive.
        // The ally's case belongs to the second.
        EXPECT_EQ(r.Pooled(a), !c.stuck);
        EXPECT_EQ(a->object().active_self(), c.stuck);
        if (c.stuck) {
            // The arrow hangs on the bone nearest to where it struck and so moves with the body.
            // The second check makes sure that the bone is the target's own.
            EXPECT_EQ(a->object().parent(), target.FindNearBone(a->transform().position()));
            EXPECT_TRUE(a->object().parent()->parent() == &target.object());
        }
    }
}

TEST(Ranged, AHorsesHeadTakesThreeTimesTheArrow) {
    for (bool head : {true, false}) {
        SCOPED_TRACE(head);
        Range r;
        sc_man& shooter = r.Man(0, {0, 0, 0});
        GameObject& ho = r.w->create_object("Horse");
        ho.set_active(false);
        sc_horse& horse = ho.add_component<sc_horse>();
        // The two runs differ only in the name of the struck collider's object, so it is the name
        // that marks the head.
        GameObject& part = r.w->create_object(head ? "collider_head" : "collision", &ho);
        part.transform().set_local_position({0, 1.5f, 0});
        part.add_component<engine::BoxCollider>().set_size({1, 1, 1});
        ho.transform().set_position({0, 0, 10});
        horse.health = horse.health_max = 1000;
        ho.set_active(true);
        r.w.step(1);
        // Set again after the waking step, so the loss is measured from exactly 1000.
        horse.health = 1000;
        sc_arrow* a = r.Shoot(&shooter, {0, 1.5f, 1}, {0, 1.5f, 10}, 100);
        r.w.step(10);
        EXPECT_FALSE(a->activate);
        // Half the power (x 3 on the head), then the horse's own draw up to 1.5 times.
        const int lost = 1000 - horse.health;
        // 100 / 2 = 50 on the body and 150 on the head; the horse's draw raises these to at most
        // 75 and 225.
        EXPECT_GE(lost, head ? 150 : 50);
        EXPECT_LE(lost, head ? 225 : 75);
    }
}

TEST(Ranged, AMovingObjectOrAnEngineCarriesTheArrowAlong) {
    Range r;
    GameObject& cart = r.w->create_object("cart");
    // The tag is on the cart while the collider is on its untagged child, so the mark has to be
    // found on the parent. The arrow still hangs on the child it struck.
    cart.set_tag("siege");
    GameObject& side = r.w->create_object("side", &cart);
    side.transform().set_position({0, 1, 10});
    side.add_component<engine::BoxCollider>().set_size({4, 2, 0.1f});
    sc_arrow* a = r.Shoot(nullptr, {0, 1, 0}, {0, 1, 10});
    r.w.step(10);
    EXPECT_FALSE(a->activate);
    EXPECT_EQ(a->object().parent(), &side);
    // Moving the cart moves its child and the arrow with it, from x = 0 to 5.
    cart.transform().set_position({5, 0, 0});
    EXPECT_NEAR(a->transform().position().x, 5, 1e-4);
}

// ---- pools and life --------------------------------------------------------------------

TEST(Ranged, AnArrowGoesBackToItsPoolAfterTenSecondsAndIsReused) {
    Range r;
    // In ten seconds gravity takes the arrow down about 400, so from 1000 it meets nothing and
    // only its age can end the flight.
    sc_arrow* a = r.Shoot(nullptr, {0, 1000, 0}, {0, 1000, 1});
    // 599 frames are just under ten seconds and 601 just over, so rounding in the timer cannot
    // upset either check.
    r.w.step(599);
    EXPECT_TRUE(a->object().active_self());
    r.w.step(2);
    EXPECT_FALSE(a->object().active_self());
    EXPECT_TRUE(r.Pooled(a));
    // The timer is already back at its full ten seconds, ready for the next shot.
    EXPECT_FLOAT_EQ(a->d_timer, 10);
    sc_arrow* again = r.Shoot(nullptr, {0, 5, 0}, {0, 5, 1});
    EXPECT_EQ(again, a);
    // The second shot reused the arrow; the template ran once.
    EXPECT_EQ(r.made, 1);
    EXPECT_TRUE(r.Pool().empty());
    EXPECT_TRUE(again->activate);
}

TEST(Ranged, APoolWhoseFirstEntryWasDestroyedReusesTheNext) {
    Range r;
    sc_arrow* first = r.Shoot(nullptr, {0, 1000, 0}, {0, 1000, 1});
    sc_arrow* second = r.Shoot(nullptr, {5, 1000, 0}, {5, 1000, 1});
    // The order of the two hand-backs matters: it makes first the entry at the front, the one that
    // is destroyed below.
    first->DeActivate();
    second->DeActivate();
    second->DeActivate();  // a second hand-back does not list it twice
    ASSERT_EQ(r.Pool().size(), 2u);
    r.w->destroy(&first->object());
    r.w.step(1);
    EXPECT_EQ(r.Shoot(nullptr, {0, 5, 0}, {0, 5, 1}), second);
    EXPECT_EQ(r.made, 2);
    // One shot emptied a list of two, so the dead entry was dropped along the way and not left at
    // the front.
    EXPECT_TRUE(r.Pool().empty());
    // An empty pool makes a new one.
    EXPECT_NE(r.Shoot(nullptr, {0, 5, 0}, {0, 5, 1}), second);
    EXPECT_EQ(r.made, 3);
}

// ---- aiming and spread -----------------------------------------------------------------

TEST(Ranged, TheAimPointRisesWithDistanceAndHeightAndLeadsAMovingSoldier) {
    Range r;
    struct Case {
        float height;
        float drop;
    };
    // The drop to make up for is the distance squared over 870. At 30 that is 900 / 870, about
    // 1.03.
    const float flat = 900.0f / 870;
    const Case cases[] = {
        {0, flat},
        {20, flat * (1 + 20.0f / 410)},
        {-10, flat / (1 + 10.0f / 450)},
        {10, flat},  // between -5 and 15 the height changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // The posts stay in the world from case to case, but CalcArrow is given its target
        // directly, so the earlier ones do not count.
        GameObject& post = r.w->create_object("post");
        // 30 straight, whatever the height difference.
        const float run = std::sqrt(900 - c.height * c.height);
        post.transform().set_position({0, c.height, run});
        const Vec3 p = r.game->CalcArrow({0, 0, 0}, &post, false);
        // The aim lies 1.5 above the target's position, plus the drop. For 20 up the drop is 1.034
        // x 1.049, about 1.085; for 10 down it is 1.034 / 1.022, about 1.012.
        EXPECT_NEAR(p.y - c.height, c.drop + 1.5f, 1e-4);
        EXPECT_NEAR(p.z, run, 1e-4);  // no soldier, no lead
    }
    sc_man& runner = r.Man(1, {0, 0, 30});
    runner.current_velocity = {2, 0, 0};
    const Vec3 lead = r.game->CalcArrow({0, 0, 0}, &runner.object(), false);
    // The lead is velocity x distance x 0.0165: 2 x 30 x 0.0165 = 0.99.
    EXPECT_NEAR(lead.x, 2 * 30 * 0.0165f, 1e-4);
    // With true the same call returns Euler angles in place of a point. The shot starts at the
    // origin, so the aim point, normalized, is the direction they must give.
    const Vec3 angles = r.game->CalcArrow({0, 0, 0}, &runner.object(), true);
    const Vec3 toward = engine::euler(angles) * engine::kForward;
    EXPECT_NEAR(glm::dot(toward, engine::normalized(lead)), 1, 1e-5);
}

TEST(Ranged, SpreadNarrowsWithAccuracyAndNeverWidensAgainPastAHundred) {
    struct Case {
        int accuracy;
        float bound;  // degrees either way
    };
    const Case cases[] = {{0, 2}, {50, 1}, {100, 0}, {150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accuracy);
        // A fixed seed, so each run draws the same sixty shots and the lower limit cannot fail by
        // chance.
        Range r(7);
        float widest = 0;
        for (int i = 0; i < 60; ++i) {
            r.game->AttackTowerArrow(EnumProjectile::arrow, {0, 0, 0}, {0, 0, 0}, 10, c.accuracy);
            const Vec3 f = r.Last()->transform().forward();
            // The shot is aimed along +z, so z of its forward vector is the cosine of the
            // deviation. The clamp matters because rounding can push it just past 1, where acos
            // gives NaN.
            const float off = std::acos(std::clamp(f.z, -1.0f, 1.0f)) * 180 / 3.14159265f;
            widest = std::max(widest, off);
            // Handed back at once, so the next Last finds the new shot and not an older one.
            r.Last()->DeActivate();
        }
        // The bound holds for each of two axes. With both at their limit the deviation is about
        // the square root of 2 times as large, 2.83 degrees for a bound of 2.
        EXPECT_LE(widest, c.bound * std::sqrt(2.0f) + 1e-3f);
        if (c.bound > 0) {
            // The lower limit catches a spread that is too narrow or missing, which the upper one
            // would let pass.
            EXPECT_GT(widest, c.bound * 0.7f);
        } else {
            EXPECT_LT(widest, 1e-3f);
        }
    }
}

TEST(Ranged, ACopyOfAnotherPlayersShotIsHarmlessAndBadCopiesAreDropped) {
    Range r;
    sc_man& target = r.Man(1, {0, 0, 10}, 180);
    r.game->AttackArcherFake({0, 1.3f, 1}, engine::to_euler(engine::look_rotation({0, 0, 1})), 0);
    sc_arrow* a = r.Last();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->fake);
    EXPECT_EQ(a->power, 0);
    EXPECT_EQ(a->script_man.get(), nullptr);
    r.w.step(10);
    EXPECT_EQ(target.health, 1000);
    EXPECT_TRUE(r.Pooled(a));  // struck a soldier away from the player
    const float nan = std::nanf("");
    const int before = LogCount("AttackArcherFake");
    // The last argument is the projectile kind, and 8 and -1 lie outside the pools. The next two
    // calls have a valid kind but a position or an angle that is not finite.
    r.game->AttackArcherFake({0, 1, 0}, {0, 0, 0}, 8);
    r.game->AttackArcherFake({0, 1, 0}, {0, 0, 0}, -1);
    r.game->AttackArcherFake({nan, 1, 0}, {0, 0, 0}, 0);
    r.game->AttackArcherFake({0, 1, 0}, {0, INFINITY, 0}, 0);
    // The one arrow is the good copy from above; none of the four bad calls built another.
    EXPECT_EQ(r.made, 1);
    EXPECT_EQ(LogCount("AttackArcherFake"), before + 1);  // one line for the lot
}

TEST(Ranged, ASpentShieldBreaksIntoPiecesThatFlyAlongTheBlow) {
    Range r;
    GameObject& fx = r.w->create_object("Exploder");
    shield_exploder& ex = fx.add_component<shield_exploder>();
    GameObject& shield = r.w->create_object("shield");
    // The mesh sits three levels down, under root, root and default.
    GameObject& a = r.w->create_object("root", &shield);
    GameObject& b = r.w->create_object("root", &a);
    GameObject& mesh = r.w->create_object("default", &b);
    shield.transform().set_euler_angles({0, 90, 0});  // facing +x
    r.game->DestroyShield(&shield);
    r.w.step(1);
    // The shield itself is gone after one step, and the exploder flies six pieces in its place.
    EXPECT_EQ(r.w->find("shield").get(), nullptr);
    EXPECT_EQ(ex.flying(), 6u);
    r.w.step(20);
    float along = 0;
    // Adds up x over all untagged objects. The fixture's own objects stay at x = 0, so the sum
    // stands for the pieces: over 4.8 means that the six went more than 0.8 along +x on average.
    for (GameObject* o : r.w->find_with_tag("Untagged")) {
        along += o->transform().position().x;
    }
    EXPECT_GT(along, 6 * 0.8f);
    r.w.step(120);
    EXPECT_EQ(ex.flying(), 0u);
    (void)mesh;
}

TEST(Ranged, AStoneLeavesPushedAndSpunMissesItsEngineAndACopyIsHarmless) {
    Range r;
    r.game->res_projectile.path[3] = "test/stone";
    r.w->register_template("test/stone", [](GameObject& g) {
        // Without gravity the stone's motion comes from the push and the spin alone.
        g.add_component<engine::Rigidbody>().set_use_gravity(false);
        engine::SphereCollider& ball = g.add_component<engine::SphereCollider>();
        sc_stone& s = g.add_component<sc_stone>();
        s.collision = engine::handle_of(static_cast<engine::Collider*>(&ball));
    });
    GameObject& cat = r.w->create_object("catapult");
    sc_siege& engine_unit = cat.add_component<sc_siege>();
    engine::BoxCollider& frame = cat.add_component<engine::BoxCollider>();
    engine_unit.collision = engine::handle_of(static_cast<engine::Collider*>(&frame));
    sc_man& driver = r.Man(1, {5, 0, 0});
    // After the kind come the position, the angles, the push, the spin and the damage, then the
    // engine and the shooter.
    GameObject* made = r.game->CreateProjectile(3, {0, 2, 0}, {0, 0, 0}, {0, 0, 500}, {0, 50, 0}, 80, &engine_unit, &driver);
    ASSERT_NE(made, nullptr);
    const sc_stone& stone = *made->get_component<sc_stone>();
    EXPECT_FALSE(stone.fake);
    EXPECT_EQ(stone.damage, 80);
    // The stone carries the team it is meant to hurt, the driver's enemy, not his own.
    EXPECT_EQ(stone.team, driver.team_enemy);
    EXPECT_EQ(stone.killer.get(), &driver);
    // The stone starts close to the engine that throws it, so this pair of colliders has to be
    // ignored or the two could collide at launch.
    EXPECT_TRUE(r.w->service<engine::PhysicsWorld>().collision_ignored(frame, *stone.collision));
    r.w.step(3);
    EXPECT_GT(made->get_component<engine::Rigidbody>()->velocity().z, 0);
    EXPECT_GT(made->get_component<engine::Rigidbody>()->angular_velocity().y, 0);

    r.game->CreateProjectileFake(3, {0, 2, 0}, {0, 0, 0}, {0, 0, 500}, {0, 0, 0}, &engine_unit);
    const sc_stone* copy = nullptr;
    for (GameObject* k : r.flying->children()) {
        // The first stone is still in the container, so the copy is the one that is not it.
        if (const sc_stone* s = k->get_component<sc_stone>(); s && s != &stone) {
            copy = s;
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->fake);
    EXPECT_EQ(copy->damage, 0);
    EXPECT_FALSE(copy->killer);
    // A kind outside the pools makes nothing.
    EXPECT_EQ(r.game->CreateProjectile(9, {0, 2, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, nullptr, nullptr), nullptr);
}

TEST(Ranged, TheArmourSumForwardsToTheCatalogueRule) {
    Range r;
    r.info->objects[kSword].info = {7.5f};
    r.info->objects[kBow].info = {3.9f};
    ClassGlobalUnit u;
    u.armor.resize(7);
    // Slot 0 offers two choices, and only the first, the sword entry with 7.5, is counted.
    u.armor[0].value = {kSword, kBow};
    u.armor[1].value = {kBow};
    u.armor[4].value = {kSword};
    EXPECT_EQ(r.game->CalculateArmor(u, false), 11);  // 7.5 + 3.9, first choices only
    // With true slot 4 counts as well: 7.5 + 3.9 + 7.5 = 18.9. The fraction is cut from the total
    // and not from each part, which would give 17.
    EXPECT_EQ(r.game->CalculateArmor(u, true), 18);
}

}  // namespace
