// Catapults in the forest's campaign battle, from the game's own content: each side's
// engines are made from its siege items, its idle soldiers board them, the player's
// catapult turns and fires a stone, and an engine broken by blows leaves debris and
// is gone.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_catapult.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_stone.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "siege_forest.h"
#include "data/enums.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "widgets/gui_battle_hud.h"

namespace {

// The forest as a campaign battle of 30 against 30 with two catapults a side in the
// siege kit (the field's share allows one), the player's side's first one his.
battle_testing::ForestField SiegeForest(const std::string& tag) {
    return battle_testing::ForestField(tag, [](engine::Engine& e) {
        e.settings().set_int("game_mod", 0);
        e.settings().set_int("catapults_active", 1);
        battle_testing::SiegeFightInfo(e, 2);
    });
}

TEST(SiegeForest, SoldiersBoardTheirSidesCatapultsThePlayerFiresOneAndABrokenEngineLeaves) {
    battle_testing::ForestField field = SiegeForest("siege-forest");
    ASSERT_NE(field.game, nullptr);
    sc_game& game = *field.game;
    auto step = [&](float seconds) { field.e->step_frames(static_cast<int>(seconds * 60), 1.0f / 60); };
    for (int i = 0; i < 60 * 30 && game.siege.size() < 2; ++i) {
        field.e->step_frames(1, 1.0f / 60);
    }
    ASSERT_EQ(game.siege.size(), 2u) << "one catapult a side for ten soldiers a side";
    // This battle is driven by hand: left to their commanders, the crews would throw
    // their stones at the player before he boards.
    for (sc_catapult* d : field.e->find_objects_of_type<sc_catapult>(true)) {
        d->set_enabled(false);
    }
    // Idle soldiers go to their side's engine; how soon depends on the battle's draws.
    const auto boarded = [&] {
        for (const auto& h : game.siege) {
            if (const sc_siege* s = h.get()) {
                for (const auto& p : s->place) {
                    if (p.man) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    for (int i = 0; i < 60 && !boarded(); ++i) {
        step(1);
    }
    int crewed = 0;
    sc_siege* mine = nullptr;
    for (const auto& h : game.siege) {
        sc_siege* s = h.get();
        ASSERT_NE(s, nullptr);
        mine = s->player ? s : mine;
        for (const auto& p : s->place) {
            if (const sc_man* m = p.man.get()) {
                EXPECT_EQ(m->team, s->team) << "a soldier boarded another side's engine";
                ++crewed;
            }
        }
    }
    EXPECT_GT(crewed, 0) << "nobody boarded a catapult in 60 s";
    ASSERT_NE(mine, nullptr);

    // The player takes his catapult's last place, and drives it when its crew leaves.
    sc_man* me = game.script_man.get();
    ASSERT_NE(me, nullptr);
    for (const auto& p : mine->place) {
        if (sc_man* m = p.man.get()) {
            m->UnuseSiege();
        }
    }
    me->transform().set_position(mine->find_point->transform().position());
    me->UseSiege(mine);
    ASSERT_EQ(mine->controll_man.get(), me);
    const float yaw = mine->transform().euler_angles().y;
    // The player turns it with the key: his control writes the engine's steer.
    engine::Input& keys = field.e->service<engine::Input>();
    keys.feed_key_down(engine::Key::D);
    step(1);
    keys.feed_key_up(engine::Key::D);
    field.e->step_frames(1, 1.0f / 60);
    EXPECT_FLOAT_EQ(mine->steer, 0) << "the key released, the control lets go";
    EXPECT_NEAR(Functions::AngleSingle180(mine->transform().euler_angles().y - yaw), mine->mobility, 1);
    step(1);
    const int stones = mine->projectile_count;
    mine->Fire();
    ASSERT_EQ(mine->condition, sc_siege::EnumCondition::fire);
    step(2);
    EXPECT_EQ(mine->projectile_count, stones - 1);
    bool flying = false;  // or landed already: a stone at full launch speed is down within two seconds
    for (sc_stone* st : field.e->find_objects_of_type<sc_stone>(true)) {
        const engine::Rigidbody* rb = st->get_component<engine::Rigidbody>();
        flying = flying || st->struck() || (rb && engine::magnitude(rb->velocity()) > 5);
    }
    EXPECT_TRUE(flying) << "no stone thrown";

    // Blows by the player on the enemy's catapult: popups, debris, and it is gone.
    sc_siege* theirs = game.siege[0].get() == mine ? game.siege[1].get() : game.siege[0].get();
    ASSERT_NE(theirs, nullptr);
    me->UnuseSiege();
    const engine::Handle<engine::GameObject> gone = theirs->object().handle();
    const gui_damage* popups = game.script_input ? game.script_input->damage_enemy.get() : nullptr;
    ASSERT_NE(popups, nullptr);
    const std::size_t before = popups->element.size();
    while (!theirs->death) {
        theirs->Damage(40, engine::Vec3(0), 0, me);
    }
    EXPECT_GT(popups->element.size(), before);
    EXPECT_NE(field.e->find("debris"), nullptr);
    step(3.5f);
    EXPECT_FALSE(gone);
}

}  // namespace
