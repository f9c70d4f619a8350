// Carried objects, the capture-the-flag flag and the bomb on a small offline field:
// a ground box, two spawn areas with their flag points, a bomb base and two target
// points, and sleeping soldiers placed by hand (the mode objects only read their
// team, life and place, and give them what they carry).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_explosion.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::LogCount;
using FlagC = sc_flag::EnumCondition;
using BombC = sc_bomb::EnumCondition;

constexpr float kFrame = 1.0f / 60;
constexpr int kItemR = 13;  // the bone carried flags hang on
// The index is the team. The points lie 40 apart, so a soldier at one flag is far from the other.
const Vec3 kFlagPoint[2] = {{0, 0, -20}, {0, 0, 20}};
const Vec3 kBombBase{0, 0, -10};
// The targets are 4 apart, so a carrier halfway between them is about 2 from both.
const Vec3 kTargets[2] = {{-2, 0, 15}, {2, 0, 15}};

GameObject* WithRenderer(engine::Engine& e, const char* name, GameObject* parent) {
    GameObject& o = e.create_object(name, parent);
    o.add_component<engine::MeshRenderer>().shared_materials = {std::make_shared<engine::Material>()};
    return &o;
}

// The world owns the objects, and game and voice are plain pointers to components inside it, valid
// only as long as this Field lives. A test builds a new Field for each case that must start from
// untouched scores, health and conditions.
struct Field {
    testing_support::World w{7};
    sc_game* game = nullptr;
    engine::AudioSource* voice = nullptr;

    explicit Field(EnumGameMod mode) {
        engine::Engine& e = *w;
        GameObject& ground = e.create_object("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the
        // dropped flag and the planted bomb are expected to reach.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<engine::BoxCollider>().set_size({200, 1, 200});

        GameObject& gh = e.create_object("Game");
        gh.set_active(false);  // its own frame loop stays out of the way
        game = &gh.add_component<sc_game>();
        game->game_mod = mode;
        // The flag and bomb tests do nothing outside the play phase, so the field starts in it.
        game->round_condition = EnumRoundCondition::play;
        game->team.resize(2);
        for (ClassTeam& t : game->team) {
            // A lost round takes one point, so a result shows as 2 and a result counted twice
            // would show as 1.
            t.score = 3;
        }
        game->team_info.resize(2);
        game->game_mod_info.resize(11);
        // The value is a bit mask: bit 0 set selects layer 0.
        game->layer_mask_static_default = 1;  // the ground's layer 0
        voice = &gh.add_component<engine::AudioSource>();
        // Team voices are played through this source, so a test can read its clip to learn which
        // one was heard.
        game->audio_source = engine::handle_of(voice);
        // Spawn area i gets flag point i, which lets Flag() use the team number as the spawn area
        // index too.
        for (int i = 0; i < 2; ++i) {
            ClassSpawnArea area;
            GameObject& p = e.create_object("FlagPoint" + std::to_string(i));
            p.transform().set_position(kFlagPoint[i]);
            area.flag_point = p.handle();
            game->game_setting.spawn_area.push_back(area);
            GameObject& t = e.create_object("Target" + std::to_string(i));
            t.transform().set_position(kTargets[i]);
            game->game_setting.bomb_target_point.push_back(t.handle());
        }
        GameObject& base = e.create_object("BombBase");
        base.transform().set_position(kBombBase);
        game->game_setting.bomb_base_point = base.handle();

        // 0 nothing, f + 1 the flag of team f (a model, held with both hands), 4 the bomb (no model).
        game->take_object.resize(5);
        // Entries 1 to 3 name a model and a bone, while entry 4 below is only marked as doing.
        // That difference lets a test tell carrying something from having a model in the hand.
        for (int f = 1; f <= 3; ++f) {
            ClassTakeObject& entry = game->take_object[static_cast<std::size_t>(f)];
            entry.doing = true;
            entry.anim_index = 1;
            entry.take_object = "carried/flag";
            entry.bone = static_cast<EnumBone>(kItemR);
        }
        game->take_object[4].doing = true;
        e.register_template("carried/flag", [](GameObject&) {});
        // The standing and the dropped look are separate children, each with a renderer and
        // material of its own. The texture list has two entries, so teams 0 and 1 are the valid
        // indices.
        e.register_template("Flag", [](GameObject& o) {
            sc_flag& f = o.add_component<sc_flag>();
            engine::Engine& en = o.engine();
            GameObject& mesh = en.create_object("mesh", &o);
            GameObject& dropped = en.create_object("dropped", &o);
            WithRenderer(en, "cloth", &mesh);
            WithRenderer(en, "cloth", &dropped);
            f.mesh = mesh.handle();
            f.dropped = dropped.handle();
            f.texture = {{"tex/cloth_0"}, {"tex/cloth_1"}};
        });
        e.register_template("Bomb", [](GameObject& o) {
            sc_bomb& b = o.add_component<sc_bomb>();
            engine::Engine& en = o.engine();
            b.mesh = en.create_object("mesh", &o).handle();
            b.health_mesh = en.create_object("bar", &o).handle();
        });
        // The spawned object is given a plain name so that a test can look it up with find() and
        // tell whether the blast happened.
        e.register_template("Blast", [](GameObject& o) { o.set_name("Blast"); });
        e.register_template("Flash", [](GameObject& o) { o.set_name("Flash"); });
        game->explosion = {"Blast"};
        game->res_explosion_effect.path = {"Flash"};
    }

    // Makes a soldier with the bones and weapons that carrying needs, and adds him to game->man,
    // where the flag and the bomb look for soldiers nearby. He starts with weapon 1 in hand, so
    // putting it away shows as index 0 and re-arming as 1 again.
    sc_man& Soldier(int team, Vec3 at) {
        sc_man& m = battle_testing::BareSoldier(*w, game, nullptr, at, 0);
        m.team = team;
        // Fourteen bones give indices 0 to 13, just enough for kItemR, which is 13.
        for (int b = 0; b < 14; ++b) {
            m.bone.push_back(w->create_object("bone_" + std::to_string(b), &m.object()).handle());
        }
        ClassWeapon hands;
        ClassWeapon sword;
        sword.index = 12;
        m.weapon = {hands, sword};
        m.WeaponSelect(1, true, false);
        game->man.push_back(engine::handle_of(&m));
        return m;
    }

    // Puts up a team's flag ready for play. The game and the flag are linked first, and the base
    // point is chosen before FlagBase() sends the flag there. The team must be 0 or 1, since it
    // indexes kFlagPoint and game->team.
    sc_flag& Flag(int team) {
        GameObject* o = w->instantiate("Flag", kFlagPoint[team], engine::kIdentity);
        sc_flag& f = *o->get_component<sc_flag>();
        f.script_game = engine::handle_of(game);
        game->team[static_cast<std::size_t>(team)].script_flag = engine::handle_of(&f);
        f.SetTeam(team);
        f.SetBasePoint(team);
        f.FlagBase();
        return f;
    }

    // Places the bomb at its base, linked with the game in both directions. It begins in the
    // Dropped condition, lying free to be taken, and the team passed here is the attacking one.
    sc_bomb& Bomb(int attackers = 0) {
        GameObject* o = w->instantiate("Bomb", kBombBase, engine::kIdentity);
        sc_bomb& b = *o->get_component<sc_bomb>();
        b.script_game = engine::handle_of(game);
        game->game_setting.bomb = engine::handle_of(&b);
        b.SetTeam(attackers);
        return b;
    }

    // Returns the sound of that name if it can be loaded and otherwise registers an empty one, so
    // a test needs no sound files.
    engine::Handle<engine::SoundAsset> Clip(const std::string& name) {
        engine::Assets& a = w->service<engine::Assets>();
        engine::Handle<engine::SoundAsset> h = a.load<engine::SoundAsset>(name);
        return h ? h : a.add(name, std::make_unique<engine::SoundAsset>());
    }

    // Rounds to the nearest frame, because a quotient falling just under a whole number would lose
    // a frame if it were cut off: 1.1 seconds gives 66 frames.
    void Seconds(float s) { w.step(static_cast<int>(std::lround(s / kFrame)), kFrame); }
};

// ---- carrying ---------------------------------------------------------------------------

TEST(CarriedObjects, FlagsAndTheBombAreTheirEntriesAndPutTheWeaponAwayWhileCarried) {
    Field f(EnumGameMod::CaptureFlag);
    sc_flag& red = f.Flag(1);
    sc_bomb& bomb = f.Bomb();
    sc_man& m = f.Soldier(0, {0, 0, 0});
    ASSERT_EQ(m.weapon_index, 1);

    m.TakeObjectFlag(true, 1);
    EXPECT_EQ(m.current_take_object, 2) << "the flag of team 1 is entry 2";
    EXPECT_EQ(m.script_flag.get(), &red);
    EXPECT_EQ(m.doing_local, sc_man::EnumDoingLocal::take_object);
    EXPECT_EQ(m.weapon_index, 0) << "bare hands while carrying";
    GameObject* model = m.take_object_transform.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), m.bone[kItemR].get());
    EXPECT_EQ(model->transform().local_position(), Vec3(0));

    // Another entry replaces it: the old model goes first.
    m.TakeObjectBomb(true);
    EXPECT_EQ(m.current_take_object, 4);
    EXPECT_EQ(m.old_take_object, 4);
    EXPECT_EQ(m.script_bomb.get(), &bomb);
    EXPECT_FALSE(m.take_object_transform) << "the bomb entry has no model, yet it is carried";
    // The old model is looked for only after a step, which gives its removal a frame to take
    // effect.
    f.w.step();
    EXPECT_TRUE(m.bone[kItemR]->children().empty());

    m.TakeObject(0);
    EXPECT_EQ(m.current_take_object, 0);
    EXPECT_EQ(m.doing_local, sc_man::EnumDoingLocal::none);
    EXPECT_EQ(m.weapon_index, 1) << "re-armed with his weapon";

    // The log is emptied first so that the count below covers this one call.
    engine::clear_log();
    // The table has five entries, 0 to 4, so 9 is past its end.
    m.TakeObject(9);
    EXPECT_EQ(m.current_take_object, 0) << "an entry outside the table carries nothing";
    EXPECT_EQ(LogCount("sc_man.TakeObject"), 1);
}

TEST(CarriedObjects, DyingLetsGoOfTheCarriedObject) {
    Field f(EnumGameMod::CaptureFlag);
    f.Flag(1);
    sc_man& m = f.Soldier(0, {0, 0, 0});
    m.TakeObjectFlag(true, 1);
    // The soldier dies through his own Death(), and no frame is stepped: the entry and the model
    // have to be gone when the call returns.
    m.Death();
    EXPECT_EQ(m.current_take_object, 0);
    EXPECT_FALSE(m.take_object_transform);
}

// ---- the flag ---------------------------------------------------------------------------

TEST(CaptureFlag, ALyingFlagWithAFriendAndAnEnemyNearIsReturnedAndTakenInTheSameTest) {
    Field f(EnumGameMod::CaptureFlag);
    sc_flag& green = f.Flag(0);
    // Lying a step from its base, with a friend and an enemy near both.
    green.transform().set_position(kFlagPoint[0] + Vec3(1, 0, 0));
    green.FlagDropped();
    f.w.step();
    // One step lets old_condition catch up with the drop before any soldier is near, so the test
    // starts from a flag that is settled on the ground.
    ASSERT_EQ(green.old_condition, FlagC::Dropped);
    // The friend is 1 from the lying flag and 2 from its base. The enemy is 1 from the base and
    // about 1.4 from the lying flag, so both are close wherever the flag is.
    f.Soldier(0, kFlagPoint[0] + Vec3(2, 0, 0));
    sc_man& enemy = f.Soldier(1, kFlagPoint[0] + Vec3(0, 0, 1));
    // Only one nearness test fits into 1.1 seconds. If the return and the taking needed a test
    // each, the flag would still be at its base here.
    f.Seconds(1.1f);
    EXPECT_EQ(green.condition, FlagC::Taken);
    EXPECT_EQ(green.owner.get(), &enemy);
    EXPECT_EQ(enemy.current_take_object, 1);
    EXPECT_EQ(green.transform().position(), enemy.transform().position()) << "it follows its carrier";
}

TEST(CaptureFlag, ACarrierScoresAtHisBaseOnlyWhileHisOwnFlagStandsThere) {
    for (FlagC own : {FlagC::Base, FlagC::Taken, FlagC::Dropped}) {
        Field f(EnumGameMod::CaptureFlag);
        sc_flag& green = f.Flag(0);
        sc_flag& red = f.Flag(1);
        sc_man& carrier = f.Soldier(1, kFlagPoint[1] + Vec3(1, 0, 0));
        // The flag is handed over directly, so the case starts with a carrier already standing
        // beside his own base.
        green.FlagTaken(&carrier);
        if (own == FlagC::Taken) {
            // This carrier stands about 45 from both flag points, so he cannot disturb either of
            // them.
            red.FlagTaken(&f.Soldier(0, {40, 0, 0}));
        } else if (own == FlagC::Dropped) {
            // The red flag lies far from its team's only soldier, who would otherwise send it home
            // and turn this case into the first one.
            red.transform().set_position({-40, 0, 0});
            red.FlagDropped();
        }
        f.Seconds(1.1f);
        const bool scored = own == FlagC::Base;
        EXPECT_EQ(f.game->team[0].score, scored ? 2 : 3) << static_cast<int>(own);
        EXPECT_EQ(f.game->round_condition, scored ? EnumRoundCondition::cheer : EnumRoundCondition::play);
        EXPECT_EQ(green.condition, scored ? FlagC::Base : FlagC::Taken);
        EXPECT_EQ(carrier.current_take_object, scored ? 0 : 1);
        if (scored) {
            EXPECT_EQ(f.game->team_winner, 1);
            EXPECT_EQ(green.transform().position(), kFlagPoint[0]) << "home again";
        }
    }
}

TEST(CaptureFlag, AFlagWhoseCarrierFallsLiesOnTheGroundBelowOrStaysWhereNoneIsNear) {
    struct Case {
        float height;
        float lies_at;
    };
    // From 2.5 the ground at 0 is found and the flag drops to it. From 10 the ground is out of the
    // search's reach, so the flag stays in the air at 10.
    for (const Case& c : {Case{2.5f, 0}, Case{10, 10}}) {
        Field f(EnumGameMod::CaptureFlag);
        sc_flag& green = f.Flag(0);
        sc_man& carrier = f.Soldier(1, {3, c.height, 3});
        green.FlagTaken(&carrier);
        // This step moves the flag to its carrier, so the fall begins from his place and not from
        // the flag's base.
        f.w.step();
        // Only the field is set, without calling Death(). The flag itself has to notice that its
        // owner is dead, let go of him and clear what he carries.
        carrier.death = true;
        f.w.step();
        EXPECT_EQ(green.condition, FlagC::Dropped) << c.height;
        EXPECT_FALSE(green.owner);
        EXPECT_NEAR(green.transform().position().y, c.lies_at, 1e-3f) << c.height;
        EXPECT_EQ(carrier.current_take_object, 0);
    }
}

TEST(CaptureFlag, TheReturnVoicePlaysOnlyForAFlagComingBackFromTheGround) {
    Field f(EnumGameMod::CaptureFlag);
    // The voices are filled in for team 0, the flag's own team, and the soldier who takes it is of
    // team 1.
    ClassTeamInfo& voices = f.game->team_info[0];
    voices.flag_taken.sound = {f.Clip("v/taken")};
    voices.flag_droped.sound = {f.Clip("v/dropped")};
    voices.flag_returned.sound = {f.Clip("v/returned")};
    sc_flag& green = f.Flag(0);
    sc_man& thief = f.Soldier(1, {0, 0, 0});
    // Empties the clip, runs the action, steps one frame and returns what the source then holds.
    // An empty result means nothing was played, since an older clip cannot be left over.
    const auto heard = [&](auto&& act) {
        f.voice->clip.clear();
        act();
        f.w.step();
        return f.voice->clip;
    };
    EXPECT_EQ(heard([] {}), "") << "a flag put up at the start says nothing";
    EXPECT_EQ(heard([&] { green.FlagTaken(&thief); }), "v/taken");
    EXPECT_EQ(heard([&] { green.FlagDropped(); }), "v/dropped");
    EXPECT_EQ(heard([&] { green.FlagBase(); }), "v/returned");
    EXPECT_EQ(heard([&] { green.FlagTaken(&thief); }), "v/taken");
    // Here the flag goes straight from Taken to Base. The returned voice belongs to the step from
    // Dropped to Base, as two calls earlier, so this one is silent.
    EXPECT_EQ(heard([&] { green.FlagBase(); }), "") << "a match start takes it home in silence";
    EXPECT_EQ(heard([&] { green.FlagBase(); }), "");
}

TEST(CaptureFlag, NoTestRunsOutsideThePlayPhase) {
    Field f(EnumGameMod::CaptureFlag);
    sc_flag& green = f.Flag(0);
    // The enemy stands right on the flag for two seconds, long enough for a nearness test, so only
    // the cheer phase keeps it from being taken.
    f.Soldier(1, kFlagPoint[0]);
    f.game->round_condition = EnumRoundCondition::cheer;
    f.Seconds(2);
    EXPECT_EQ(green.condition, FlagC::Base);
}

// ---- the bomb ---------------------------------------------------------------------------

TEST(BombMode, OnlyTheAttackersTakeTheBombAndACarrierNearTwoTargetsPlantsOnce) {
    Field f(EnumGameMod::Bomb);
    sc_bomb& bomb = f.Bomb(0);
    f.Soldier(1, kBombBase + Vec3(0.5f, 0, 0));
    f.Seconds(1.1f);
    EXPECT_EQ(bomb.condition, BombC::Dropped) << "a defender standing on it does not take it";
    // The attacker is 1 away and the defender still stands closer, at 0.5, so the taker is chosen
    // by team and not by distance alone.
    sc_man& carrier = f.Soldier(0, kBombBase + Vec3(0, 0, 1));
    f.Seconds(1.1f);
    ASSERT_EQ(bomb.condition, BombC::Taken);
    EXPECT_EQ(carrier.current_take_object, 4);
    EXPECT_EQ(carrier.script_bomb.get(), &bomb);
    // Between the two targets, within reach of both.
    carrier.transform().set_position({0, 0.5f, 15});
    // Minus one means not planted yet. Stepping single frames stops the loop on the very frame of
    // planting, so the countdown can be read before it has run on.
    float planted_at = -1;
    for (int frame = 0; frame < 120 && planted_at < 0; ++frame) {
        f.w.step(1, kFrame);
        if (bomb.condition == BombC::Planted) {
            // The frame just stepped has already passed, so it is counted: frame 0 gives one
            // sixtieth of a second and not zero.
            planted_at = static_cast<float>(frame + 1) * kFrame;
        }
    }
    ASSERT_GT(planted_at, 0);
    EXPECT_LE(planted_at, 1.05f) << "within about a second";
    EXPECT_NEAR(bomb.explode_timer, bomb.explode_timer_max, kFrame + 1e-4f) << "the countdown has just begun";
    // The carrier stood at height 0.5, so the bomb must have been lowered to the ground and not
    // left at his place.
    EXPECT_NEAR(bomb.transform().position().y, 0, 1e-3f) << "put on the ground";
    EXPECT_EQ(carrier.current_take_object, 0);
    EXPECT_FALSE(carrier.script_bomb);
    EXPECT_FALSE(bomb.owner);
}

TEST(BombMode, APlantedBombExplodesAfterTwentySecondsAndTheAttackersWinTwoSecondsLater) {
    Field f(EnumGameMod::Bomb);
    sc_bomb& bomb = f.Bomb(1);
    // The bomb is put at the target and planted by a direct call, so no carrier or nearness test
    // delays the start of the countdown.
    bomb.transform().set_position(kTargets[0]);
    bomb.Planted();
    f.Seconds(19.9f);
    EXPECT_EQ(bomb.condition, BombC::Planted);
    EXPECT_TRUE(f.w->find("Blast").get() == nullptr);
    // 19.9 and 0.2 seconds make 20.1, so the fuse of 20 seconds runs out within this short
    // stretch.
    f.Seconds(0.2f);
    EXPECT_EQ(bomb.condition, BombC::Explode);
    EXPECT_FALSE(f.w->find("Blast").get() == nullptr) << "the damaging blast";
    EXPECT_FALSE(f.w->find("Flash").get() == nullptr) << "offline the visible blast runs here";
    // The blast alone does not end the round, which stays in play until the two-second wait is
    // over.
    EXPECT_EQ(f.game->round_condition, EnumRoundCondition::play);
    f.Seconds(2);
    EXPECT_EQ(f.game->round_condition, EnumRoundCondition::cheer);
    // Team 1 attacks in this test, so the point is taken from team 0.
    EXPECT_EQ(f.game->team_winner, 1);
    EXPECT_EQ(f.game->team[0].score, 2);
    EXPECT_EQ(bomb.condition, BombC::Dropped) << "back at its base";
    EXPECT_EQ(bomb.transform().position(), kBombBase);
}

TEST(BombMode, AHitOfTenTakesTenToFifteenAtOnceOffline) {
    std::vector<int> taken;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Field f(EnumGameMod::Bomb);
        // Each seed gets a new field with a full bomb, and the generator is seeded before the hit,
        // so the twenty results are repeatable.
        f.w->random().seed(seed);
        sc_bomb& bomb = f.Bomb(0);
        bomb.Damage(10, {}, 0, nullptr);
        // The health is read without a step in between, because offline the hit must count within
        // the call.
        taken.push_back(100 - bomb.health);
    }
    for (int t : taken) {
        EXPECT_GE(t, 10);
        EXPECT_LE(t, 15);
    }
    // The smallest and largest results must differ, which a fixed extra within 10 to 15 would not
    // satisfy.
    EXPECT_NE(*std::min_element(taken.begin(), taken.end()), *std::max_element(taken.begin(), taken.end()));
}

TEST(BombMode, DestroyedWhileLyingTheBombGivesTheDefendersTheRoundOnce) {
    Field f(EnumGameMod::Bomb);
    sc_bomb& bomb = f.Bomb(0);
    // A hit takes at least its own amount, so 100 is enough to use up the full health of 100
    // whatever the random extra is.
    bomb.Damage(100, {}, 0, nullptr);
    f.w.step();
    ASSERT_EQ(bomb.condition, BombC::Destroy);
    EXPECT_TRUE(bomb.death);
    EXPECT_EQ(f.game->team_winner, 1);
    EXPECT_EQ(f.game->team[0].score, 2);
    EXPECT_EQ(f.game->round_condition, EnumRoundCondition::cheer);
    // The bomb is already dead and the round decided. If either of these calls counted again, team
    // 0 would stand at 1.
    bomb.DamageNet(50);
    bomb.Death();
    EXPECT_EQ(f.game->team[0].score, 2) << "one result a round";
}

TEST(BombMode, OutsideThePlayPhaseNeitherDamageNorTheResultCount) {
    Field f(EnumGameMod::Bomb);
    sc_bomb& bomb = f.Bomb(0);
    f.game->round_condition = EnumRoundCondition::cheer;
    // Five times the full health is asked for through both entry points, so any damage let through
    // would be plain to see.
    bomb.Damage(500, {}, 0, nullptr);
    bomb.DamageNet(500);
    EXPECT_EQ(bomb.health, 100);
    // A blast whose round ended meanwhile (the timer ran out) decides nothing.
    f.game->round_condition = EnumRoundCondition::play;
    // Planting and exploding directly skips the 20-second fuse and leaves only the wait before the
    // result.
    bomb.Planted();
    bomb.Explode();
    f.game->round_condition = EnumRoundCondition::cheer;
    // The wait after a blast is two seconds, so 2.5 carries the test past the moment when the
    // result would have been given.
    f.Seconds(2.5f);
    EXPECT_EQ(f.game->team[0].score, 3);
    EXPECT_EQ(f.game->team[1].score, 3);
}

TEST(BombMode, DamageRequestsAreRealHitsAtMostTheWholeHealthAndTheBarNeverDivides) {
    struct Case {
        int damage;
        int health;
    };
    // Zero and negative requests change nothing, so a hit cannot heal. 30 leaves exactly 70, which
    // shows that no random extra is added at this stage. Two billion stops at 0 and does not drive
    // the health below it.
    for (const Case& c : {Case{0, 100}, Case{-40, 100}, Case{30, 70}, Case{2000000000, 0}}) {
        Field f(EnumGameMod::Bomb);
        sc_bomb& bomb = f.Bomb(0);
        bomb.DamageNet(c.damage);
        EXPECT_EQ(bomb.health, c.health) << c.damage;
        f.w.step();
        // The bar's width is the share of health left: 70 of 100 gives a scale of 0.7.
        EXPECT_FLOAT_EQ(bomb.health_mesh->transform().local_scale().x, static_cast<float>(c.health) / 100);
    }
    Field f(EnumGameMod::Bomb);
    sc_bomb& bomb = f.Bomb(0);
    // With both values at zero the share would be 0 / 0, so HealthShare() has to answer 0 without
    // dividing.
    bomb.health_max = 0;
    bomb.health = 0;
    EXPECT_EQ(bomb.HealthShare(), 0);
}

TEST(BombMode, AComputerDefenderWhoRunsIntoTheBombTakesItForHisTarget) {
    struct Case {
        int team;
        bool dead_bomb;
        bool targets;
    };
    // Team 0 attacks here. A defender takes a live bomb as his target, an attacker leaves his own
    // bomb alone, and a defender ignores a dead one.
    for (const Case& c : {Case{1, false, true}, Case{0, false, false}, Case{1, true, false}}) {
        Field f(EnumGameMod::Bomb);
        sc_bomb& bomb = f.Bomb(0);
        bomb.death = c.dead_bomb;
        sc_man& m = f.Soldier(c.team, {0, 0, 0});
        sc_bot& bot = m.object().add_component<sc_bot>();
        m.script_bot = engine::handle_of(&bot);
        engine::Collision touch;
        // The bomb is given as both the touched object and its root, as for a collider sitting on
        // the bomb's top object.
        touch.object = touch.root = bomb.object().handle();
        // The handler is called by hand, so the outcome does not depend on physics bringing the
        // two together.
        m.on_collision_enter(touch);
        EXPECT_EQ(bot.enemy_bomb.get() == &bomb, c.targets) << c.team << c.dead_bomb;
    }
}

TEST(BombMode, KeyEExplodesTheBombOnlyWithTheDeveloperSwitch) {
    for (bool developer : {false, true}) {
        Field f(EnumGameMod::Bomb);
        f.w->service<engine::DeveloperSwitch>().set_on(developer);
        sc_bomb& bomb = f.Bomb(0);
        f.w.step();
        engine::Input& input = f.w->service<engine::Input>();
        input.feed_key_down(engine::Key::E);
        // The key is held down over a whole stepped frame before it is let go, so the bomb has a
        // frame in which to see the press.
        f.w.step();
        input.feed_key_up(engine::Key::E);
        f.w.step();
        // The bomb was never planted here, so with the switch on the key explodes it even while it
        // is just lying at its base.
        EXPECT_EQ(bomb.condition == BombC::Explode, developer) << developer;
    }
}

// ---- streamed records from other clients -----------------------------------------------

template <class T>
void Read(T& target, Vec3 position, std::vector<int> ints) {
    // Writes a record the way a sender would and feeds its bytes to the target as a received one.
    // The order matters: position first, then condition and team, and last the spawn area for a
    // flag or the health for a bomb.
    engine::StateStream out;
    out.send_next(position);
    for (int v : ints) {
        out.send_next(v);
    }
    engine::StateStream in(out.bytes(), 2);
    target.on_stream(in);
}

TEST(ModeStreams, RecordsOutsideTheTeamsAreasOrConditionsAreIgnoredWithALine) {
    Field f(EnumGameMod::CaptureFlag);
    sc_flag& flag = f.Flag(0);
    sc_bomb& bomb = f.Bomb(0);
    const Vec3 nan{std::nanf(""), 0, 0};
    engine::clear_log();
    Read(flag, {1, 0, 1}, {static_cast<int>(FlagC::Taken), 2, 0});  // no team 2
    Read(flag, {1, 0, 1}, {static_cast<int>(FlagC::Taken), 1, 2});  // no spawn area 2
    Read(flag, {1, 0, 1}, {7, 1, 0});                               // no condition 7
    Read(flag, nan, {1, 1, 0});
    // Some of the refused records also held good values, such as the condition Taken. None of
    // these may be taken over, so a record has to be checked as a whole before anything is stored.
    EXPECT_EQ(flag.team, 0);
    EXPECT_EQ(flag.condition, FlagC::Base);
    EXPECT_EQ(flag.network_pos, Vec3(0));
    // A proper record of the same shape is accepted, which shows that the others were refused for
    // their values and not for their layout.
    Read(flag, {1, 0, 1}, {static_cast<int>(FlagC::Dropped), 1, 1});
    EXPECT_EQ(flag.team, 1);
    EXPECT_EQ(flag.bp_index, 1);
    EXPECT_EQ(flag.network_pos, Vec3(1, 0, 1));

    // Each of these three is wrong in one field: the condition 9, the team -1 and a health far
    // above the bomb's full 100.
    Read(bomb, {1, 0, 1}, {9, 0, 100});
    Read(bomb, {1, 0, 1}, {1, -1, 100});
    Read(bomb, {1, 0, 1}, {1, 0, 1000000});
    EXPECT_EQ(bomb.network_pos, Vec3(0));
    EXPECT_EQ(bomb.health, 100);
    Read(bomb, {1, 0, 1}, {static_cast<int>(BombC::Planted), 1, 40});
    EXPECT_EQ(bomb.condition, BombC::Planted);
    EXPECT_EQ(bomb.health, 40);
    // Seven records are refused above but only two lines are required, so the log may hold fewer
    // lines than there were bad records.
    EXPECT_GE(LogCount("record dropped"), 2);
}

TEST(ModeStreams, AnExplosionEffectOutsideTheListShowsNoBlast) {
    Field f(EnumGameMod::Bomb);
    sc_bomb& bomb = f.Bomb(0);
    // The list of effects holds one path, so 0 is its only valid index and 3 points past the end.
    bomb.explosion = 3;
    engine::clear_log();
    bomb.ExplosionNet();
    EXPECT_TRUE(f.w->find("Flash").get() == nullptr);
    EXPECT_EQ(LogCount("no explosion effect"), 1);
}

}  // namespace
