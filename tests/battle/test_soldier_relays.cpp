// The soldier's companions that already act: the animation event relay, the weapon
// trigger's list, the horse's team top-up and a campaign entry's army lookup.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_animator.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

using testing_support::World;

TEST(AnimatorRelay, RepeatedEventsWithinATenthOfASecondAreDropped) {
    World w;
    engine::GameObject& body = w->create_object("Body");
    sc_man& man = body.add_component<sc_man>();
    sc_animator& relay = body.add_component<sc_animator>();
    relay.script_man = engine::handle_of(&man);
    man.current_weapon.info.info = {0, 0, 10};  // each swing that becomes dangerous costs 10 stamina
    man.stamina = 100;
    const auto swings = [&man] { return static_cast<int>((100 - man.stamina) / 10); };
    engine::clear_log();
    for (const char* e : {"StartKick", "EndKick", "KickFalse", "DefenceEnemy", "Shoot", "ActivateArrow", "HitFalse",
                          "SelectWeaponSound", "SelectWeaponFalse", "ActivateArrowFalse", "BowReleaseSound",
                          "DoingLocalFalse", "Mount", "Dismount"}) {
        EXPECT_TRUE(relay.call(e)) << e;  // all fourteen are registered by name
    }
    EXPECT_EQ(swings(), 1);
    EXPECT_EQ(man.doing, sc_man::EnumDoing::dismounting_lerp_pos);
    man.doing = sc_man::EnumDoing::none;
    relay.call("StartKick");  // the same instant: dropped
    relay.call("Dismount");   // passed on every time
    EXPECT_EQ(swings(), 1);
    EXPECT_EQ(man.doing, sc_man::EnumDoing::dismounting_lerp_pos);
    w.step(7, 1.0f / 60);  // past 0.1 s
    const float before = man.stamina;  // the first frame set the soldier's own stamina
    relay.call("StartKick");
    EXPECT_FLOAT_EQ(before - man.stamina, 10);
}

TEST(HorseTopUp, AHorseJoinsItsTeamsListAndLeavesItWhenDestroyed) {
    World w;
    sc_game& game = w->create_object("Game").add_component<sc_game>();
    game.team_controll.resize(2);
    engine::GameObject& o = w->create_object("Horse");
    sc_horse& horse = o.add_component<sc_horse>();
    horse.script_game = engine::handle_of(&game);
    horse.SetTeamSpawn(1);
    horse.SetTeamSpawn(5);  // no such team: logged, nothing listed
    ASSERT_EQ(game.team_controll[1].horse.size(), 1u);
    EXPECT_EQ(horse.team_spawn, 5);
    w->destroy(&o);
    w.step(1);
    EXPECT_TRUE(game.team_controll[1].horse.empty());
}

TEST(CampaignEntry, FindsItsArmyAndGroupInTheCrossSceneRecord) {
    World w;
    sc_fight_info& info = w->create_object("FightInfo").add_component<sc_fight_info>();
    info.FU_1.resize(2);
    info.FU_1[1].unit.resize(3);
    info.FU_1[1].unit[2].count = 7;
    ClassFU fu;
    fu.side = 1;
    fu.army = 1;
    fu.group = 2;
    ASSERT_NE(fu.Group(info), nullptr);
    fu.Group(info)->count -= 1;  // a death changes the campaign's own record
    EXPECT_EQ(info.FU_1[1].unit[2].count, 6);
    for (auto [side, army, group] : {std::tuple{0, 0, 0}, {1, 2, 0}, {1, 1, 3}, {2, 0, 0}, {1, -1, 0}}) {
        fu.side = side;
        fu.army = army;
        fu.group = group;
        EXPECT_EQ(fu.Group(info), nullptr) << side << " " << army << " " << group;
    }
}

}  // namespace
