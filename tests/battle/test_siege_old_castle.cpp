// A castle field built in code from the game's own older siege templates: an arrow
// tower and a stone thrower on the defenders' side, an older catapult and an older
// siege tower with its crew on the attackers', soldiers on both, fought out until the
// attackers' siege tower is broken.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/older/sc_catapult_old.h"
#include "battle/siege/older/sc_siege_tower_old.h"
#include "battle/siege/older/sc_tower_old.h"
#include "battle/siege/older/sc_tower_shoot.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_stone.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The mask is the OR of the engine bit, the scenery bit and one bit for each layer listed in
// kSoldier. Castle stores it as an int for both the unit mask and the strike mask, so a layer left
// out here is absent from both.
engine::LayerMask UnitMask() {
    engine::LayerMask m =
        engine::layer_bit(battle_layers::kEngine) | engine::layer_bit(battle_layers::kScenery);
    for (int l : battle_layers::kSoldier) {
        m |= engine::layer_bit(l);
    }
    return m;
}

// A field for one test. It owns the engine, while game and info are plain pointers to components
// living inside that engine, so they are valid just as long as e is. Place adds siege engines, Man
// adds soldiers and Alive counts what is left of a team.
struct Castle {
    std::unique_ptr<engine::Engine> e;
    sc_game* game = nullptr;
    sc_info* info = nullptr;

    // The controller's tables are filled by hand because its object sleeps. This has to be
    // finished before the first Place or Man, since what they create reads the teams, masks and
    // projectile paths through script_game.
    explicit Castle(std::uint64_t seed) {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("old-castle");
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        o.seed = seed;
        e = std::make_unique<engine::Engine>(o);
        info = &e->create_object("Info").add_component<sc_info>();
        GameObject& gh = e->create_object("Game");
        gh.set_active(false);  // the controller's own frame stays out of this field
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Standard;
        // The three team tables are indexed by team number and must keep the same length. The
        // tests here use teams 0 and 1.
        game->team.resize(3);
        game->team_info.resize(3);
        game->team_controll.resize(3);
        game->layer_mask_unit = static_cast<int>(UnitMask());
        game->layer_mask_kick = static_cast<int>(UnitMask());  // what arrows strike
        game->layer_mask_static = static_cast<int>(engine::layer_bit(battle_layers::kScenery));
        // Both projectile tables are sized to the full number of kinds first, so that the enum
        // values can serve as indexes below. The three kinds fired on this field get a template
        // path; the others keep an empty one.
        game->projectile.resize(kProjectileKinds);
        game->res_projectile.path.resize(kProjectileKinds);
        game->res_projectile.path[static_cast<int>(EnumProjectile::arrow)] =
            "templates/battle/projectiles/arrow";
        game->res_projectile.path[static_cast<int>(EnumProjectile::stone)] =
            "templates/battle/projectiles/stone";
        game->res_projectile.path[static_cast<int>(EnumProjectile::fire_stone)] =
            "templates/battle/projectiles/fire_stone";
        game->game_setting.projectiles = e->create_object("Projectiles").handle();
        GameObject& ground = e->create_object("Ground");
        ground.set_layer(battle_layers::kScenery);
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0, where everything is
        // placed. It reaches 200 m each way, well past the attackers' catapult at z = 90.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<engine::BoxCollider>().set_size({400, 1, 400});
    }

    // Creates a template from the siege_old folder at a position, with yaw in degrees, and links
    // it to this field's controller. The engine owns the object; the caller gets a reference that
    // ends with the object or the castle.
    GameObject& Place(const std::string& name, Vec3 at, float yaw) {
        GameObject* o = e->instantiate("templates/siege_old/" + name, at, engine::euler(0, yaw, 0));
        EXPECT_NE(o, nullptr) << name;
        // The controller's object sleeps here, so its name finds nothing: the scene's links.
        const auto game_ref = engine::handle_of(game);
        // Each component type keeps its own script_game link, so four lists are walked. A template
        // lacking one of the types just gives an empty list, which lets one method serve towers,
        // catapults and siege towers alike.
        for (sc_siege_old* s : o->get_components<sc_siege_old>()) {
            s->script_game = game_ref;
        }
        for (sc_siege* s : o->get_components<sc_siege>()) {
            s->script_game = game_ref;
        }
        for (sc_catapult_old* s : o->get_components<sc_catapult_old>()) {
            s->script_game = game_ref;
        }
        for (sc_tower_old* s : o->get_components<sc_tower_old>()) {
            s->script_game = game_ref;
        }
        return *o;
    }

    // Makes a soldier of the given team that takes part as a target. Team 0 faces yaw 0 and team 1
    // faces 180, so the sides look at each other. Each call also advances the whole field by one
    // frame, engines already placed included.
    sc_man& Man(int team, Vec3 at, int health) {
        sc_man& m = battle_testing::BareSoldier(*e, game, info, at, team == 0 ? 0.0f : 180.0f);
        battle_testing::GiveBot(m, game);
        m.object().set_active(true);
        m.SetTeam(team);
        e->step_frames(1, 1.0f / 60);
        // The health is written after the frame above, so whatever the soldier sets up from its
        // unit on its first frame cannot replace it. Maximum and current value are set together,
        // which keeps the soldier at full health.
        m.health = m.health_max = health;
        if (sc_bot* b = m.script_bot.get()) {
            b->find_enemy_timer = b->find_target_timer = b->find_horse_timer =
                1000;  // they stand and take it
        }
        return m;
    }

    // Counts the listed soldiers whose handle still resolves and who are not marked dead. A
    // soldier whose object is gone therefore counts as lost, just like a body still lying on the
    // field. The team must be an index into the table of three.
    int Alive(int team) const {
        int n = 0;
        for (const auto& h : game->team[static_cast<std::size_t>(team)].man) {
            n += h && !h->death;
        }
        return n;
    }
};

// Places each older engine alone and checks the wiring that the battle test below relies on: the
// parts, the animator, and the relay on the model pointing back at the script that owns the shot.
TEST(OlderCastle, TheTemplatesCarryTheirPartsAndTheirModelsRelayTheShots) {
    Castle c(5);
    // The log is emptied after the castle is built, so the check at the end of this test judges
    // just the lines written while the templates are placed and run.
    engine::clear_log();
    struct Case {
        const char* name;
        bool catapult;
    };
    // The flag chooses which script the relay must point to: script_catapult for the catapult,
    // script_tower for the two towers.
    for (const Case& k :
         {Case{"catapult_old", true}, Case{"tower_old", false}, Case{"tower_old_stone", false}}) {
        SCOPED_TRACE(k.name);
        GameObject& o = c.Place(k.name, {0, 0, 0}, 0);
        // One frame runs before the parts are read, so that links made when the components start
        // are in place.
        c.e->step_frames(1, 1.0f / 60);
        ASSERT_TRUE(o.get_component<sc_siege_old>());
        const sc_tower_shoot* relay = o.get_component_in_children<sc_tower_shoot>();
        ASSERT_NE(relay, nullptr);
        const engine::Animator* a = relay->object().get_component<engine::Animator>();
        ASSERT_NE(a, nullptr) << "the relay sits on the animated model";
        if (k.catapult) {
            const sc_catapult_old* t = o.get_component<sc_catapult_old>();
            // Comparing the script's animator with the one found beside the relay proves that both
            // mean the same model, not merely that each has some animator.
            ASSERT_TRUE(t && t->shoot_point && t->rigid_body && t->animator.get() == a);
            EXPECT_EQ(relay->script_catapult.get(), t);
        } else {
            const sc_tower_old* t = o.get_component<sc_tower_old>();
            ASSERT_TRUE(t && t->turret && t->shoot_point && t->see_point && t->body &&
                        t->animator.get() == a);
            EXPECT_EQ(relay->script_tower.get(), t);
        }
        // The wreck is named by a template path. A wrong name would otherwise stay unnoticed until
        // an engine broke in battle.
        EXPECT_TRUE(c.e->has_template(o.get_component<sc_siege_old>()->death_ob));
        // Removed at once, because the next case is placed on the same spot and must not share it
        // with this engine.
        c.e->destroy_immediate(&o);
    }
    GameObject& st = c.Place("siege_tower_old", {0, 0, 0}, 0);
    c.e->step_frames(1, 1.0f / 60);
    const sc_siege_tower_old* t = st.get_component<sc_siege_tower_old>();
    ASSERT_TRUE(t && t->script_siege && t->platform && t->archer_points && t->swordsman_points);
    ASSERT_TRUE(t->_collider && t->mesh_collider);
    EXPECT_FALSE(t->mesh_collider->enabled()) << "the landing collider waits for the end of the path";
    EXPECT_EQ(t->script_siege->place.size(), 4u);
    // Every line logged since the clearing must contain "has no path". Any other message, such as
    // one about a missing part, fails the test and is printed.
    for (const std::string& line : engine::log_lines()) {
        // Parts a scene gives (a path) are the only things the templates may lack.
        EXPECT_NE(line.find("has no path"), std::string::npos) << line;
    }
}

// Runs the whole fight and judges it by its results: the attackers' tower moved, then broke before
// opening its platform, both sides lost soldiers, and the other three engines survived.
TEST(OlderCastle, DefendersAndAttackersFightUntilTheAttackersSiegeTowerIsBroken) {
    Castle c(11);
    // The defenders: two towers before their men; the attackers 90 m out.
    sc_tower_old& arrows = *c.Place("tower_old", {-12, 0, 0}, 0).get_component<sc_tower_old>();
    sc_tower_old& stones = *c.Place("tower_old_stone", {12, 0, 0}, 0).get_component<sc_tower_old>();
    GameObject& cat = c.Place("catapult_old", {0, 0, 90}, 180);
    sc_catapult_old& catapult = *cat.get_component<sc_catapult_old>();
    GameObject& st = c.Place("siege_tower_old", {30, 0, 75}, 180);
    sc_siege_tower_old& tower = *st.get_component<sc_siege_tower_old>();
    // The first waypoint is the tower's own starting place. The path then runs straight to z = 40
    // and bends toward x = 20, z = 6, close to the stone thrower at x = 12.
    for (const Vec3 p : {Vec3(30, 0, 75), Vec3(30, 0, 40), Vec3(20, 0, 6)}) {
        GameObject& wp = c.e->create_object("Waypoint");
        wp.transform().set_position(p);
        tower.target_point.push_back(wp.handle());
    }
    // The template comes without a path, so the tower is restarted once its waypoints are listed.
    // Restarting before the loop would leave it with nothing to follow.
    tower.Restart();
    sc_siege& engine_ = *tower.script_siege;
    std::vector<sc_man*> defenders;
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        // The defenders stand at z = -4, behind the line of the two towers as seen from the
        // attackers.
        defenders.push_back(&c.Man(0, {x, 0, -4}, 1200));
    }
    std::vector<sc_man*> attackers;
    for (int i = 0; i < 2; ++i) {
        // The crew starts at x = 29 and 30, z = 78, which is 3 m behind the tower on the side away
        // from the wall. UseSiege then puts them to work on it.
        sc_man& m = c.Man(1, {29.0f + static_cast<float>(i), 0, 78}, 1200);
        m.UseSiege(&engine_);
        attackers.push_back(&m);
    }
    for (float x : {-10.0f, 10.0f}) {
        attackers.push_back(&c.Man(1, {x, 0, 70}, 1200));
    }
    ASSERT_TRUE(engine_.controll_man) << "the crew drives";
    const float start_z = st.transform().position().z;

    bool moved = false;
    int seconds = 0;
    // Each pass plays 60 frames of 1/60 s, one second of battle, for at most 150 seconds. The loop
    // ends at the first whole second that finds the tower broken, so a failure to break it ends in
    // the check below, not in an endless run.
    for (; seconds < 150 && !engine_.death; ++seconds) {
        c.e->step_frames(60, 1.0f / 60);
        // Latched, so one sighting is enough. The attackers advance toward smaller z: from a start
        // near 75 the tower must be seen below about 70.
        moved = moved || st.transform().position().z < start_z - 5;
    }
    ASSERT_TRUE(engine_.death) << "the stone thrower breaks the siege tower";
    EXPECT_TRUE(moved) << "its crew pushed it toward the wall first";
    // A closed platform shows that the tower was broken on its way, before it could land its men.
    EXPECT_FALSE(tower.open_platform);
    // There are four attackers, so at least one must have fallen; with three defenders the same
    // holds for the next check. Exact losses are left open.
    EXPECT_LT(c.Alive(1), static_cast<int>(attackers.size())) << "the arrow tower shot attackers";
    EXPECT_LT(c.Alive(0), static_cast<int>(defenders.size()))
        << "the catapult's stones fell among the defenders";
    EXPECT_FALSE(arrows.script_siege->death);
    EXPECT_FALSE(stones.script_siege->death);
    EXPECT_FALSE(catapult.script_siege->death);
}

}  // namespace
