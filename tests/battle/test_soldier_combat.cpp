// Close combat, damage and death of battle soldiers: what a swing's touches do, the
// damage formula, shields, the steps of a death, the soldiers' impact sounds and
// spoken calls, a blow's twin on a second client, and a fight to the death in the forest.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "battle_world.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "server/room_fixture.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::SoundEvent;
using engine::Vec2;
using engine::Vec3;
using testing_support::World;

// Positions in info->objects. Slots 0 and 3 of the four stay default-built, so a soldier with
// index 0 by mistake would not get the sword.
enum : int { kSword = 1, kShield = 2, kCatalogueSize = 4 };

// Counts the lines that hold the text, not its occurrences: a line with it twice adds 1. Tests
// that expect an exact number call engine::clear_log() first, or earlier lines would be counted
// too.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// Builds a bank of exactly one clip. A path that does not load gets a blank SoundAsset registered
// under the same name, so the tests need no real sound files and can still ask Played() for that
// name.
ClassAudioClip Clips(engine::Engine& e, const std::string& path, float volume = 0.5f) {
    ClassAudioClip set;
    set.volume = volume;
    auto& assets = e.service<engine::Assets>();
    engine::Handle<engine::SoundAsset> h = assets.load<engine::SoundAsset>(path);
    if (!h) {
        h = assets.add(path, std::make_unique<engine::SoundAsset>());
    }
    set.sound.push_back(h);
    return set;
}

ClassInt Row(std::vector<int> v) {
    ClassInt r;
    r.value = std::move(v);
    return r;
}

// A small field: the catalogue (a sword, a shield), one weapon kind with a dummy
// direction 0 and one real direction, and sound banks whose clip names say which
// table cell chose them.
struct Field {
    World w;
    // Both components sit on objects inside w, so these pointers are good only as long as the
    // Field itself.
    sc_game* game = nullptr;
    sc_info* info = nullptr;

    explicit Field(std::uint64_t seed = 1) : w(seed) {
        engine::Engine& e = *w;
        GameObject& ih = e.create_object("Info");
        // Switched off before the component goes on and left so, like the Game object below; its
        // data is filled in by hand.
        ih.set_active(false);
        info = &ih.add_component<sc_info>();
        info->objects.resize(kCatalogueSize);
        ClassObject& sword = info->objects[kSword];
        sword.type = 4;
        // The first number, 40, is what CalculateDamage starts from; the powerful blow further
        // down expects 40 + 2 * 10 + 5 = 65 from it.
        sword.info = {40, 1.0f, 5, 0};
        sword.value = {true};
        sword.physic_material = EnumWeaponMaterialType::Axe;   // 1
        sword.physic_material2 = EnumWeaponMaterial::Metall;  // 1
        ClassObject& shield = info->objects[kShield];
        shield.type = 3;
        shield.physic_material2 = EnumWeaponMaterial::Wood;  // 2

        GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->team.resize(2);
        game->team_info.resize(2);
        // Entry 0 stays empty; Man() arms its soldiers with entry 1.
        game->kick_type.resize(2);
        ClassKickType& k = game->kick_type[1];
        k.defence = true;
        k.direction.resize(2);
        k.direction[1].damage = 1;
        k.direction[1].hit_direction = Vec2(1, 0);
        k.direction[1].direction = Vec2(0.5f, 0.5f);
        // Impact tables: row = first material, column = second; the bank entry's clip names the cell.
        game->damage_material = {Row({0, 1, 0, 0, 0, 2})};
        // A sword (column 1) on flesh reads damage_material[0][1] = 1 and plays s/flesh_axe;
        // column 5 holds 2 and leads to s/flesh_arrow. Bank 0 is named s/none so that a lookup
        // gone astray shows up as a wrong clip.
        game->sound_damage = {Clips(e, "s/none"), Clips(e, "s/flesh_axe"), Clips(e, "s/flesh_arrow")};
        game->weapon_material = {Row({0, 0}), Row({0, 1})};
        game->sound_hit_weapon = {Clips(e, "s/none"), Clips(e, "s/metal_metal")};
        // Wood is 2, so the first two rows may stay empty as long as the shields here are wooden.
        // Row 2 gives 1 in column 1 (s/wood_axe) and 2 in column 5 (s/wood_arrow).
        game->shield_material = {Row({}), Row({}), Row({0, 1, 0, 0, 0, 2})};
        game->sound_hit_shield = {Clips(e, "s/none"), Clips(e, "s/wood_axe"), Clips(e, "s/wood_arrow")};
        // Row 2, column 1 is the one cell that leads to a sounding bank. The gate with material 2
        // and the wall named "wood" both end there.
        game->other_material = {Row({0, 0}), Row({0, 0}), Row({0, 1})};
        game->sound_hit_other = {Clips(e, "s/none"), Clips(e, "s/wood_scenery")};
        game->sound_death = {Clips(e, "s/death")};
        // Fire and oil share one switched-off object as their model; the damage tests look at
        // whether m.fire_man is set, not at what it looks like.
        GameObject& fire = e.create_object("Fire");
        fire.set_active(false);
        game->fire_man = fire.handle();
        game->smola_man = fire.handle();
    }

    // A soldier woken on its side, armed with the sword, optionally with a shield.
    sc_man& Man(int team, Vec3 at, float yaw, bool shield = true) {
        engine::Engine& e = *w;
        sc_man& m = battle_testing::BareSoldier(e, game, info, at, yaw, false);
        GameObject& o = m.object();
        for (const char* name : {"effects", "voice"}) {
            // The first letter of the name picks the member that is assigned: "effects" fills
            // audio_source, "voice" fills audio_source_voice.
            engine::AudioSource& s = e.create_object(name, &o).add_component<engine::AudioSource>();
            (name[0] == 'e' ? m.audio_source : m.audio_source_voice) = engine::handle_of(&s);
        }
        o.set_active(true);
        m.SetTeam(team);
        w.step(1);
        // With no armour, power or skill, a blow rests on the sword's own 40 and on chance. Tests
        // overwrite these fields after Man() returns.
        m.health = m.health_max = 100;
        m.armor = 0;
        m.power = m.weapon_skill = 0;
        m.stamina = 100;
        m.current_weapon.index = kSword;
        m.current_weapon.info = info->objects[kSword];
        m.current_weapon.kick_type = game->kick_type[1];
        GameObject& t = e.create_object("blade", &o);
        // The height of 1.7 is part of the arithmetic: this object is the hit_point, and the
        // powerful blow's expected range is worked out for a hit at 1.7 on a body 1.8 high.
        t.transform().set_local_position({0, 1.7f, 0.5f});
        engine::BoxCollider& box = t.add_component<engine::BoxCollider>();
        box.set_trigger(true);
        // The box starts disabled. Tests on this field put touches into hit_objects themselves
        // instead of waiting for physics to report contacts.
        box.set_enabled(false);
        sc_weapon_controller& trigger = t.add_component<sc_weapon_controller>();
        trigger.script_man = engine::handle_of(&m);
        trigger.hit_point = t.handle();
        // Soldier and controller point at each other, and the soldier keeps the same controller in
        // two places; both have to name the same object.
        m.weapon_controller = m.current_weapon.weapon_controller = engine::handle_of(&trigger);
        m.current_weapon.weapon_collider = engine::handle_of(static_cast<engine::Collider*>(&box));
        if (shield) {
            GameObject& s = e.create_object("shield", &o);
            s.set_tag("shield");
            engine::BoxCollider& sb = s.add_component<engine::BoxCollider>();
            // Disabled until the guard goes up; Shield(true, false) is expected to enable it.
            sb.set_enabled(false);
            m.shield = s.handle();
            m.shield_collider = engine::handle_of(static_cast<engine::Collider*>(&sb));
            // The model, the flag and the catalogue index belong together. The index leads to the
            // wooden material, and so to row 2 of shield_material.
            m.have_shield = true;
            m.current_shield = kShield;
        }
        return m;
    }

    engine::Audio& Audio() { return w->service<engine::Audio>(); }
    // Counts plays since the last clear_events(), so a test clears just before the step it wants
    // to hear.
    int Played(const std::string& clip) { return Audio().count(SoundEvent::Kind::Play, clip); }
};

// Hands out the live list, not a copy: what a test pushes here is what the next HitWeapon() works
// through and empties.
std::vector<engine::Handle<GameObject>>& Touched(sc_man& m) {
    return m.weapon_controller->hit_objects;
}

// A clash is reported as a touch of the object that carries the other soldier's controller, so
// this handle stands for the weapon in a list of touches.
engine::Handle<GameObject> Blade(sc_man& m) {
    return m.weapon_controller->object().handle();
}

// ---- a swing's touches -----------------------------------------------------------------

TEST(SoldierMelee, WhatTheWeaponTouchedDecidesTheBlow) {
    struct Case {
        const char* name;
        bool defender_shield;
        bool defender_parries;
        bool couched;
        // What the attacker's weapon touched, in order: 'b' body, 's' shield, 'w' weapon.
        std::string touched;
        bool body_hurt;
        bool shield_hurt;
        // Read only for ordinary swings; rows with a couched lance check the lance's own state
        // instead.
        bool swing_cut_short;
        const char* sound;
    };
    // The first row names the body before the shield and still expects only the shield to suffer,
    // so the kind of touch decides and not the order. Rows two and five share the touches "wb":
    // the clash saves the body from a swing, but not from a couched lance.
    const Case cases[] = {
        {"shield and soldier in one frame: the shield counts", true, false, false, "bs", false, true, true,
         "s/wood_axe"},
        {"a clash of weapons", true, false, false, "wb", false, false, true, "s/metal_metal"},
        {"a parrying weapon", false, true, false, "w", false, false, true, "s/metal_metal"},
        {"a landed blow plays on", true, false, false, "b", true, false, false, "s/flesh_axe"},
        {"a couched lance goes through a parry", false, true, true, "wb", true, false, false, "s/flesh_axe"},
        {"a couched lance is spent on a shield", true, false, true, "s", false, true, true, "s/wood_axe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new field for each row, so health, sounds and swing state never carry over.
        Field f;
        sc_man& a = f.Man(0, {0, 0, 0}, 0);
        sc_man& b = f.Man(1, {0, 0, 1}, 180, c.defender_shield);
        if (c.defender_parries) {
            // Without a shield the weapon itself is the guard. Its controller is on, so it can be
            // touched, while kick_hit is already set, the same state a spent blow leaves behind;
            // that is why the parry deals no damage later in this test.
            b.Shield(true, false);
            ASSERT_TRUE(b.shielding && b.kick_hit && b.weapon_controller_enabled);
        }
        if (c.couched) {
            // Couching starts from a raised guard, and a spent lance is expected to lower that
            // guard again.
            a.shielding = true;
            a.Knight();
            ASSERT_TRUE(a.knight_spear && a.weapon_controller_enabled);
        } else {
            // Kick(0) leaves the choice of direction to the soldier and begins the swing;
            // StartKick() then switches the controller on, which marks the part of the swing where
            // touches count.
            a.Kick(0);
            a.StartKick();
            ASSERT_EQ(a.kick_index, 1);  // two directions: always the first real one
            ASSERT_TRUE(a.weapon_controller_enabled);
        }
        for (char t : c.touched) {
            Touched(a).push_back(t == 'b' ? b.object().handle() : t == 's' ? b.shield : Blade(b));
        }
        // Cleared after the swing has begun, so the count below covers only what HitWeapon()
        // plays.
        f.Audio().clear_events();
        a.HitWeapon();
        EXPECT_EQ(b.health < 100, c.body_hurt);
        // 200 is a shield's full health.
        EXPECT_EQ(b.shield_health < 200, c.shield_hurt);
        // The touches must be used up whatever the outcome; left in the list, the same contact
        // would be handled again by the next call.
        EXPECT_TRUE(Touched(a).empty());
        EXPECT_TRUE(a.kick_hit);
        EXPECT_FALSE(a.weapon_controller_enabled);
        EXPECT_EQ(f.Played(c.sound), 1);
        if (c.couched) {
            EXPECT_FALSE(a.knight_spear);
            EXPECT_FLOAT_EQ(a.knight_timer, 2);
            EXPECT_FALSE(a.shielding);
        } else {
            // A landed blow leaves kick true so the swing can finish, while a shield or a clash
            // ends it. In both cases kick_hit is set, so the swing cannot hurt a second time.
            EXPECT_EQ(a.kick, !c.swing_cut_short);
        }
        // A parrying weapon never strikes, however long it touches the attacker.
        if (c.defender_parries) {
            Touched(b).push_back(a.object().handle());
            b.HitWeapon();
            EXPECT_EQ(a.health, 100);
            EXPECT_TRUE(Touched(b).empty());
        }
    }
}

// Checks the bare sum first, with both soldiers at rest, then a full HitMan() in which speed,
// chance and height come on top.
TEST(SoldierMelee, APowerfulBlowIsTheWeaponSkillAndStrengthTimesTheClosingSpeed) {
    Field f;
    sc_man& a = f.Man(0, {0, 0, 0}, 0);
    sc_man& b = f.Man(1, {0, 0, 2}, 180);
    a.Kick(1);
    a.weapon_skill = 10;
    a.power = 5;
    EXPECT_FLOAT_EQ(a.CalculateDamage(1), 65);  // 40 + 2 * 10 + 5
    // Running in at 4 towards a soldier backing away at 2 closes at 2: factor 2.
    a.current_velocity = {0, 0, 4};
    b.current_velocity = {0, 0, 2};
    b.armor = 0;
    // Far more health than any blow takes, so the loss equals the full damage and the victim stays
    // alive.
    b.health = b.health_max = 100000;
    a.HitMan(&b);
    const int dealt = 100000 - b.health;
    // 130 to 195, divided by 1 + the height factor of a blow at 1.7 on a 1.8 body.
    EXPECT_GE(dealt, static_cast<int>(130 / 1.1f) - 1);
    // 65 times the speed factor 2 is 130, and chance raises it by up to half, to 195. The blow
    // lands 0.1 below the top, so both are divided by 1.1: about 118 to 177, with 1 to spare at
    // each end for rounding to whole health.
    EXPECT_LE(dealt, static_cast<int>(195 / 1.1f) + 1);
}

TEST(SoldierMelee, HorsesTrampleOnlyTheOtherSideAndScenerySoundsByMaterial) {
    Field f;
    sc_man& rider = f.Man(1, {5, 0, 5}, 0);
    sc_man& b = f.Man(0, {0, 0, 0}, 0);
    GameObject& ho = f.w->create_object("Horse");
    sc_horse& horse = ho.add_component<sc_horse>();
    horse.script_man = engine::handle_of(&rider);

    engine::Collision c;
    c.object = c.root = ho.handle();
    c.contacts.push_back({{0, 1.8f, 0}, {0, 0, 1}, 0});  // the top of the body: no height relief
    for (int team : {0, 1}) {
        horse.team = team;
        // The horse of the victim's own side comes in at 30, faster than the enemy's 12, so its
        // lack of effect is down to the team and not to a low speed.
        c.relative_velocity = {0, 0, team == 0 ? 30.0f : 12.0f};
        b.health = 1000;
        b.on_collision_enter(c);
        if (team == b.team) {
            EXPECT_EQ(b.health, 1000) << "a horse of the own side does nothing";
        } else {
            EXPECT_GE(1000 - b.health, 119);  // power 120: 120 to 180
            EXPECT_LE(1000 - b.health, 180);
            EXPECT_TRUE(b.hit) << "a tenth of the health staggers";
        }
    }

    horse.team = -1;  // riderless: nobody's enemy
    c.relative_velocity = {0, 0, 30};
    b.health = 1000;
    b.on_collision_enter(c);
    EXPECT_EQ(b.health, 1000) << "a riderless horse tramples nobody";

    // A destructible that takes no melee damage still sounds; one that does is struck.
    GameObject& go = f.w->create_object("Gate");
    sc_gate& gate = go.add_component<sc_gate>();
    gate.material = 2;
    gate.health = gate.health_max = 100000;
    gate.gate.resize(1);
    for (bool melee : {false, true}) {
        gate.damage_melee = melee;
        // Taken anew in each pass, as the struck gate keeps its loss.
        const int before = gate.health;
        engine::clear_log();
        f.Audio().clear_events();
        rider.Kick(1);
        rider.StartKick();
        Touched(rider).push_back(go.handle());
        rider.HitWeapon();
        EXPECT_EQ(gate.health < before, melee);
        EXPECT_EQ(f.Played("s/wood_scenery"), 1);
        // Ends the swing by hand so that the next Kick(1) starts afresh. The walls below need no
        // such call, because scenery cuts the swing short itself.
        rider.KickFalse();
    }

    // Scenery: a wooden wall; a material the tables lack plays nothing.
    for (const char* material : {"wood", "marble"}) {
        GameObject& wall = f.w->create_object("Wall");
        wall.add_component<engine::BoxCollider>().set_material(material);
        f.Audio().clear_events();
        rider.Kick(1);
        rider.StartKick();
        Touched(rider).push_back(wall.handle());
        rider.HitWeapon();
        EXPECT_FALSE(rider.kick) << "scenery cuts the swing short";
        EXPECT_EQ(f.Played("s/wood_scenery"), std::string(material) == "wood" ? 1 : 0);
    }
}

// One soldier goes through the states in order: a swing, a guard that ends it, a stagger that ends
// the guard, and a spell in which neither can start again.
TEST(SoldierMelee, TheGuardEndsASwingAndAStaggerLowersTheGuard) {
    Field f;
    sc_man& a = f.Man(0, {0, 0, 0}, 0);
    a.Kick(1);
    ASSERT_TRUE(a.kick);
    a.Shield(true, false);
    EXPECT_FALSE(a.kick);
    EXPECT_EQ(a.kick_index, 0);
    EXPECT_TRUE(a.shielding && a.shield_collider->enabled() && a.fight);
    a.HitVisual(2, {1, 3});
    EXPECT_TRUE(a.hit);
    EXPECT_FALSE(a.shielding);
    a.Shield(true, false);
    EXPECT_FALSE(a.shielding) << "no guard while staggered";
    a.Kick(1);
    EXPECT_FALSE(a.kick) << "no swing while staggered";
    // 40 frames at 60 a second are about 0.67 s, just past the half second.
    f.w.step(40);  // without an animator the stagger ends after half a second
    EXPECT_FALSE(a.hit);

    // Another client's stagger out of range is dropped.
    engine::clear_log();
    a.HitVisualNet(3, {0, 2});
    a.HitVisualNet(1, {0, 5});
    a.HitVisualNet(1, {NAN, 2});
    EXPECT_FALSE(a.hit);
    // One line for each call, and each breaks one limit: a first number of 3 where HitVisual took
    // 2 above, a second part of 5 where it took 3, and a NaN. NaN compares false with every bound,
    // so a check that only looks for "too small" or "too large" would let it through.
    EXPECT_EQ(LogCount("HitVisualNet"), 3);
}

// ---- damage ---------------------------------------------------------------------------

TEST(SoldierDamage, TheFormulaTakesHeightArmourChanceAndDifficulty) {
    Field f;
    sc_man& m = f.Man(0, {0, 0, 0}, 0);
    // Samples one blow 300 times and returns the smallest and largest damage. It leaves player and
    // difficulty as last set, so code after it must put them back.
    const auto range = [&](float power, Vec3 at, bool player, int difficulty) {
        m.player = player;
        f.info->difficulty = difficulty;
        float lo = 1e9f;
        float hi = 0;
        for (int i = 0; i < 300; ++i) {
            // Refilled before each blow, so the soldier never dies in the sampling; a dead one
            // would return 0 and spoil the lower end.
            m.health = 1000000;
            const float d = m.Damage(power, at, -1, nullptr, sc_man::EnumDamageType::none);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        return std::pair{lo, hi};
    };
    // Armour 50 divides by 1.5 and a hit at the top of the body gets no relief, so power 100 gives
    // 66.7, and up to half as much again by chance: 100.
    m.armor = 50;
    auto [head_lo, head_hi] = range(100, {0, 1.8f, 0}, false, 0);
    EXPECT_NEAR(head_lo, 66.7f, 1.5f);
    EXPECT_NEAR(head_hi, 100, 1.5f);
    // The two near checks show that the samples reach both ends; these two show that they never
    // pass them.
    EXPECT_GE(head_lo, 66.66f);
    EXPECT_LE(head_hi, 100.0f);
    auto [any_lo, any_hi] = range(100, {0, 0, 0}, false, 0);
    // The same blow at the feet does half as much: 66.7 to 100 becomes 33.3 to 50.
    EXPECT_GE(any_lo, 33.33f);
    EXPECT_LE(any_hi, 50.0f);
    EXPECT_NEAR(any_hi, 50, 1);

    // Without armour a blow at the feet is 50 to 75. A player at difficulty 0 takes 0.3333 of
    // that, about 16.7 to 25, and at difficulty 2 takes 0.9999, nearly the whole.
    m.armor = 0;
    auto [p0_lo, p0_hi] = range(100, {0, 0, 0}, true, 0);
    EXPECT_GE(p0_lo, 50 * 0.3333f - 0.01f);
    EXPECT_LE(p0_hi, 75 * 0.3333f + 0.01f);
    auto [p2_lo, p2_hi] = range(100, {0, 0, 0}, true, 2);
    EXPECT_LE(p2_hi, 75 * 0.9999f + 0.001f);
    EXPECT_GT(p2_hi, 74.0f);
    EXPECT_GE(p2_lo, 50 * 0.9999f - 0.01f);

    // Little blows hurt without a stagger; a dead soldier takes nothing.
    m.player = false;
    m.health = m.health_max = 100;
    // Power 5 is at most 7.5 with chance, under a tenth of the 100 health, so no stagger. Power 40
    // is at least 20 even if height halves it, which is over the tenth.
    m.Hit(5, {0, 1, 0}, -1, nullptr, {0, 0}, false);
    EXPECT_LT(m.health, 100);
    EXPECT_FALSE(m.hit);
    m.Hit(40, {0, 1, 0}, -1, nullptr, {0, 0}, false);
    EXPECT_TRUE(m.hit);
    m.health = 1;
    m.Damage(100, {0, 0, 0}, -1, nullptr, sc_man::EnumDamageType::none);
    ASSERT_TRUE(m.death);
    // Cleared by hand, so that a true value after the next Hit() could only come from that call.
    m.hit = false;
    EXPECT_FLOAT_EQ(m.Damage(100, {0, 0, 0}, -1, nullptr, sc_man::EnumDamageType::none), 0);
    m.Hit(100, {0, 1, 0}, -1, nullptr, {0, 0}, false);
    EXPECT_FALSE(m.hit);
}

TEST(SoldierDamage, FireIgnitesOnlyAbove2000OnACoinTossAndOthersDropBadDamage) {
    Field f;
    sc_man& m = f.Man(0, {0, 0, 0}, 0);
    // Counts how many of 60 equal blows set the soldier alight. Each fire is destroyed and its
    // handle cleared before the next try, or one ignition would be counted again and again.
    const auto ignitions = [&](float power, sc_man::EnumDamageType type) {
        int n = 0;
        for (int i = 0; i < 60; ++i) {
            m.health = 100000000;
            m.Damage(power, {0, 0, 0}, 0, nullptr, type);
            if (m.fire_man) {
                ++n;
                f.w->destroy_immediate(m.fire_man.get());
                m.fire_man = {};
            }
        }
        return n;
    };
    // Exactly 2000 is not enough, and an explosion of 100000 does not ignite either, so both the
    // damage type and the limit count.
    EXPECT_EQ(ignitions(2000, sc_man::EnumDamageType::fire), 0);
    EXPECT_EQ(ignitions(100000, sc_man::EnumDamageType::explosion), 0);
    const int lit = ignitions(2001, sc_man::EnumDamageType::fire);
    // 60 even tosses give 30 on average with a spread of about 4, so 15 and 45 are wide bounds for
    // a fair coin.
    EXPECT_GT(lit, 15);
    EXPECT_LT(lit, 45);

    // Burning then oil: the fire keeps its strength and starts its five seconds again.
    m.DamageNet(10, -1, 1);
    // Damage 10 is enough here, far below the 2000 that Damage() asks for: the receiving side does
    // not apply that limit.
    ASSERT_TRUE(m.fire_man);
    m.fire_man_timer = 4;
    m.DamageNet(10, -1, 2);
    EXPECT_FLOAT_EQ(m.fire_man_damage, 200);
    EXPECT_FLOAT_EQ(m.fire_man_timer, 0);

    engine::clear_log();
    // No frame runs from here to the checks, so the fire still burning cannot take health and blur
    // the result.
    m.health = 100;
    for (auto [damage, material, type] :
         {std::tuple{NAN, 0, 0}, std::tuple{-5.0f, 0, 0}, std::tuple{5.0f, 9, 0}, std::tuple{5.0f, 0, 7}}) {
        m.DamageNet(damage, material, type);
    }
    m.ShieldDamageNet(INFINITY, 0);
    EXPECT_EQ(m.health, 100);
    EXPECT_EQ(m.shield_health, 200);
    // Four refused body blows (NaN, negative, material 9, type 7) and one infinite shield blow,
    // with a log line for each.
    EXPECT_EQ(LogCount("dropped"), 5);
}

TEST(SoldierDamage, ShieldsTakeAQuarterOfTheBlowAndBreak) {
    Field f;
    sc_man& m = f.Man(0, {0, 0, 0}, 0);
    // Repeated because the damage has a random part; no roll may scratch the shield, yet each must
    // be heard.
    for (int i = 0; i < 20; ++i) {
        f.Audio().clear_events();
        m.ShieldDamage(3, 5, nullptr);  // an arrow's half: 2 or 3, a quarter of that is nothing
        EXPECT_EQ(m.shield_health, 200);
        EXPECT_EQ(f.Played("s/wood_arrow"), 1);
    }
    m.Shield(true, false);
    // Below the smallest possible result of the next blow, 8, so the shield breaks whatever the
    // chance.
    m.shield_health = 5;
    // A copy of the handle, as it still tells whether the model exists after the soldier has let
    // go of its shield.
    const engine::Handle<GameObject> model = m.shield;
    m.ShieldDamage(100, -1, nullptr);  // 8 to 25
    // Gives the removal of the model a frame to take effect before the handle is read.
    f.w.step(1);
    EXPECT_FALSE(model);
    EXPECT_FALSE(m.have_shield);
    EXPECT_FALSE(m.shielding);
    m.ShieldDamage(100, -1, nullptr);  // nothing left to hit
    EXPECT_LE(m.shield_health, 0);
}

// ---- death ----------------------------------------------------------------------------

TEST(SoldierDeath, TheStepsRunInOrderWhileTheSoldierIsSwitchedOff) {
    // Both passes follow the same timetable; holding a position point only changes how long the
    // rigid body stays.
    for (bool on_point : {false, true}) {
        SCOPED_TRACE(on_point ? "on a position point" : "in the open");
        Field f;
        sc_man& m = f.Man(0, {0, 0, 0}, 0);
        if (on_point) {
            m.position_point = f.w->create_object("Point").handle();
        }
        // The reference m dangles once the body is removed at the end, so the last check must go
        // through this handle and m must not be touched after it.
        const engine::Handle<GameObject> body = m.object().handle();
        m.health = 10;
        f.Audio().clear_events();
        m.Damage(1000, {0, 0, 0}, -1, nullptr, sc_man::EnumDamageType::none);
        ASSERT_TRUE(m.death);
        // The component is off from here, so the later steps of the death must not depend on its
        // own per-frame update.
        EXPECT_FALSE(m.enabled());
        EXPECT_FLOAT_EQ(m.capsule_collider->height(), 0.3f);
        EXPECT_EQ(f.Played("s/death"), 1);
        // The dead soldier leaves the list of the living and enters death_units exactly once; the
        // second Death() must not add it again.
        EXPECT_TRUE(std::none_of(f.game->man.begin(), f.game->man.end(), [&](auto& h) { return h.get() == &m; }));
        ASSERT_EQ(f.game->death_units.size(), 1u);
        m.Death();  // the streamed health may ask again
        EXPECT_EQ(f.game->death_units.size(), 1u);

        f.w.step(90);  // 1.5 s: the body rests and is frozen, unless it holds a point
        // Frozen means that the rigid body is gone. In the open that has happened by now; on a
        // point it is still there, and only the check at 7.5 s expects it gone in both cases.
        EXPECT_EQ(static_cast<bool>(m.rigid_body), on_point);
        f.w.step(240);  // 5.5 s: sinking
        EXPECT_LT(body->transform().position().y, 0);
        f.w.step(120);  // 7.5 s
        EXPECT_FALSE(m.rigid_body);
        f.w.step(180);  // 10.5 s: removed
        EXPECT_FALSE(body);
    }
}

// ---- voices and sounds ----------------------------------------------------------------

TEST(SoldierSounds, SpokenCallsUseTheLanguageOrTheFirstAndFeetFollowTheGround) {
    Field f;
    engine::Engine& e = *f.w;
    sc_language& l = e.create_object("Language").add_component<sc_language>();
    f.game->language = engine::handle_of(&l);
    ClassAudioClip2 voice;
    // Entry 0 is English and entry 1 French. Language 1 finds its clip, while 2, one past the end,
    // and 10 fall back to entry 0.
    voice.sound = {Clips(e, "s/attack_en"), Clips(e, "s/attack_fr")};
    f.game->voice_attack = {voice};
    f.game->voice_cheer = {voice};
    f.game->voice_command_attack = {voice};
    sc_man& m = f.Man(0, {0, 0, 0}, 0);
    for (auto [language, clip] : {std::pair{1, "s/attack_fr"}, std::pair{2, "s/attack_en"}, std::pair{10, "s/attack_en"}}) {
        l.language = language;
        f.Audio().clear_events();
        m.VoiceAttack();
        EXPECT_EQ(f.Played(clip), 1) << "language " << language;
    }

    // Guarding: no cheer at all; the order's gesture is skipped but its call is heard.
    l.language = 0;
    m.Shield(true, false);
    f.Audio().clear_events();
    m.Action(sc_man::EnumAction::cheer);
    EXPECT_EQ(m.doing_local, sc_man::EnumDoingLocal::none);
    EXPECT_EQ(f.Played("s/attack_en"), 0);
    m.Action(sc_man::EnumAction::command_attack);
    EXPECT_EQ(m.doing_local, sc_man::EnumDoingLocal::none);
    EXPECT_EQ(f.Played("s/attack_en"), 1);
    m.Shield(false, false);
    m.Cheer();
    EXPECT_EQ(m.doing_local, sc_man::EnumDoingLocal::cheer);
    m.Kick(1);
    EXPECT_EQ(m.doing_local, sc_man::EnumDoingLocal::none) << "a swing ends the cheer";

    // Footsteps by the ground's material; unknown names are plain ground 0.
    GameObject& ground = e.create_object("Ground");
    engine::BoxCollider& box = ground.add_component<engine::BoxCollider>();
    // The collision keeps a handle to the box, so changing the box's material is enough to reuse
    // the same contact for every surface.
    engine::Collision c;
    c.collider = engine::handle_of(static_cast<engine::Collider*>(&box));
    c.object = c.root = ground.handle();
    c.contacts.push_back({{0, 0, 0}, {0, 1, 0}, 0});
    // Names must match in full and in case: "Grass (Instance)" is not "grass". The name "ground"
    // has a number of its own, 7, and is not the fallback 0.
    for (auto [material, step] : {std::pair{"grass", 1}, std::pair{"stone", 6}, std::pair{"ground", 7},
                                  std::pair{"Grass (Instance)", 0}, std::pair{"lava", 0}}) {
        box.set_material(material);
        m.on_collision_enter(c);
        EXPECT_EQ(m.step_material, step) << material;
    }
    // Stone first sets 6, so that a change made by the tagged snow would show.
    box.set_material("stone");
    m.on_collision_enter(c);
    ground.set_tag("none_foot_step");
    box.set_material("snow");
    m.on_collision_enter(c);
    EXPECT_EQ(m.step_material, 6) << "a surface that keeps the step sound";
}

// ---- a blow on two clients ----------------------------------------------------------------

class SoldierOnline : public room_testing::RoomsTest {};

// Two clients each run a world of their own. The blow falls on A's copy of a soldier that B owns,
// and the stagger and the death must reach the original on B, each client recording the death
// once.
TEST_F(SoldierOnline, ARemoteBlowKillsOnceOnEveryClientAndItsStaggerTravels) {
    engine::NetClient& a = host("A", "melee");
    engine::NetClient& b = guest("B", "melee");
    std::vector<sc_game*> games;
    for (auto& world : worlds) {
        engine::Engine& e = **world;
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        sc_game* g = &gh.add_component<sc_game>();
        g->team.resize(2);
        games.push_back(g);
        // Registered in each world with that world's own game captured by value, so a soldier
        // spawned over the network is tied to the game of the client it appears on. Capturing g by
        // reference would dangle after this pass of the loop.
        e.register_template("Soldier", [g](GameObject& o) {
            o.add_component<engine::NetView>();
            o.add_component<engine::Rigidbody>().set_use_gravity(false);
            o.add_component<engine::CapsuleCollider>().set_height(1.8f);
            o.add_component<sc_man>().script_game = engine::handle_of(g);
        });
    }
    // The victim is B's; A's soldier strikes A's copy of it.
    GameObject* own = b.instantiate("Soldier", {0, 0, 1}, engine::euler(0, 180, 0));
    ASSERT_NE(own, nullptr);
    sc_man& victim = *own->get_component<sc_man>();
    const int id = victim.net_view->id();
    // The view's number is the same on both clients; the copy exists on A only after the spawn
    // message has arrived.
    ASSERT_TRUE(pump_until([&] { return a.find_view(id) != nullptr; }));
    sc_man& copy = *a.find_view(id)->get_component<sc_man>();
    ASSERT_TRUE(copy.net_view);
    copy.is_mine = false;
    GameObject* mine = a.instantiate("Soldier", {0, 0, 0});
    sc_man& striker = *mine->get_component<sc_man>();
    // The condition is never true, so this just runs the rooms for a few rounds before the health
    // is set by hand on both sides.
    pump_until([] { return false; }, 5);
    victim.health = copy.health = 100;
    victim.armor = copy.armor = 0;

    copy.HitVisual(1, {-1, 3});
    EXPECT_TRUE(pump_until([&] { return copy.hit && victim.hit; }));

    // 10000 against 100 health kills whatever chance and height do. A's copy dies at once, the
    // victim only when the message arrives.
    copy.Hit(10000, {0, 1, 1}, -1, &striker, {0, 0}, false);
    EXPECT_TRUE(copy.death);
    EXPECT_TRUE(pump_until([&] { return victim.death; }));
    // A late blow and a second Death() on a body already dead must change nothing; the rounds that
    // follow give any stray message time to show up in death_units.
    copy.DamageNet(50, -1, 0);
    copy.Death();
    pump_until([] { return false; }, 10);
    EXPECT_EQ(games[0]->death_units.size(), 1u);
    EXPECT_EQ(games[1]->death_units.size(), 1u);
}

// ---- the forest -------------------------------------------------------------------------

TEST(SoldierFight, TwoForestSoldiersExchangeBlowsUntilOneDies) {
    battle_testing::ForestField field("melee-forest");
    engine::Engine& e = *field.e;
    ASSERT_TRUE(field.game && field.info);
    // Two swordsmen of the first clan's units that fight hand to hand.
    const std::array<sc_man*, 2> men = field.Swordsmen(1.2f);
    ASSERT_TRUE(men[0] && men[1]);
    e.step_frames(2, 1.0f / 60);
    int swings = 0;
    // The men take turns: even counts belong to men[0], odd ones to men[1]. A refused swing also
    // uses up a turn, and the cap of 400 keeps a fight without an end from hanging the test.
    for (; swings < 400 && !men[0]->death && !men[1]->death; ++swings) {
        sc_man& a = *men[swings % 2];
        sc_man& b = *men[1 - swings % 2];
        a.Kick(0);
        if (!a.kick) {
            e.step_frames(60, 1.0f / 60);  // out of breath or still staggered
            continue;
        }
        a.StartKick();
        ASSERT_TRUE(a.weapon_controller);
        a.weapon_controller->hit_objects.push_back(b.object().handle());
        // Nothing here calls HitWeapon(); the touch is left for the soldier's own frame to find.
        e.step_frames(1, 1.0f / 60);
        a.KickFalse();
        // Half a second, the length of a stagger without an animator, before the other man's turn.
        e.step_frames(30, 1.0f / 60);
    }
    EXPECT_TRUE(men[0]->death || men[1]->death) << swings << " swings";
    // The loop stops at the first death and only one man strikes per turn, so both dead would mean
    // that a blow also hurt its striker.
    EXPECT_NE(men[0]->death, men[1]->death);
    EXPECT_EQ(field.game->death_units.size(), 1u);
}

// The blade's own contacts, at full detail: a foe straight ahead within the sword's
// reach is met by the swings that sweep the front — the blade leads through the strike,
// so a foe an arm and a blade away is met too — and one well out of reach by none.
TEST(SoldierFight, AFullDetailSwingMeetsAFoeStraightAheadWithinReachAndNoneBeyond) {
    // The first two distances lie within reach and the last well outside; each gets a new field,
    // so no earlier fight shifts the men.
    for (const float apart : {0.9f, 1.5f, 3.0f}) {
        SCOPED_TRACE(apart);
        battle_testing::ForestField field("melee-reach");
        engine::Engine& e = *field.e;
        ASSERT_TRUE(field.game && field.info);
        const std::array<sc_man*, 2> men = field.Swordsmen(
            apart, [](const sc_man& m) { return m.current_weapon.kick_type.name == "one-handed sword"; });
        ASSERT_TRUE(men[0] && men[1]);
        sc_man& a = *men[0];
        sc_man& b = *men[1];
        e.step_frames(2, 1.0f / 60);
        int landed = 0;
        const int n = static_cast<int>(a.current_weapon.kick_type.direction.size());
        // Direction 0 is the dummy, so the real swings are 1 to n - 1.
        for (int k = 1; k < n; ++k) {
            // Refilled for each swing: the foe outlives them all, and any loss belongs to this
            // swing alone. The stamina is topped up as well, so no swing is refused for lack of
            // breath.
            b.health = b.health_max = 1000000;
            a.stamina = 100;
            a.Kick(k);
            // Runs until the swing has reset its direction to 0, or for 3 seconds at most. If
            // Kick(k) was refused, kick_index is still 0, the loop does not run and the swing
            // counts as a miss.
            for (int f = 0; f < 180 && a.kick_index != 0; ++f) {
                a.lod = a.lod_visible = 0;  // as near the camera: the animator's events and the blade's contacts
                e.step_frames(1, 1.0f / 60);
            }
            // Adds 1 for a swing that hurt, however many contacts it made.
            landed += b.health < 1000000;
            e.step_frames(30, 1.0f / 60);
        }
        if (apart < 2) {
            // Two are enough, since not every direction sweeps the space straight ahead.
            EXPECT_GE(landed, 2) << "of " << n - 1 << " swings";
        } else {
            EXPECT_EQ(landed, 0);
        }
    }
}

}  // namespace
