// The forest as a campaign battle: the armies handed over in "FightInfo" form up at
// the scene's own points, the player first, and the enemy waits for the ready button.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

// A group with no losses, since count and count_alive are equal; type 0 makes it the clan's first
// unit type.
ClassGlobalTypeUnit Entry(int clan, int count) {
    ClassGlobalTypeUnit e;
    e.clan = clan;
    e.type = 0;
    e.count = e.count_alive = count;
    return e;
}

// Empty handles in the man list are skipped, and whether a man is still alive is not looked at.
int Side(const sc_game& g, int team) {
    int n = 0;
    for (const auto& h : g.man) {
        n += h && h->team == team ? 1 : 0;
    }
    return n;
}

TEST(CampaignBattleScene, TheForestFormsBothArmiesAndWaitsForTheReadyButton) {
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(RAVEN_DEFAULT_CONTENT_DIR, *data, report));
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("campaign-battle");
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    o.seed = 4;
    engine::Engine e(o);
    RegisterBattleScenes(e, data);
    e.settings().set_int("game_mod", 0);
    e.settings().set_int("fight_time", 1);
    e.settings().set_int("fight_scale", 100);
    engine::GameObject& holder = e.create_object("FightInfo");
    // Has to come before load_scene, or the record would not outlive the scene it was made in.
    e.dont_destroy_on_load(&holder);
    sc_fight_info& record = holder.add_component<sc_fight_info>();
    record.FU_0.resize(1);
    // One man and six make the 7 expected on team 0; the group of 8 below is the whole of team 1.
    record.FU_0[0].unit = {Entry(1, 1), Entry(1, 6)};
    record.FU_1.resize(1);
    record.FU_1[0].unit = {Entry(2, 8)};

    ASSERT_TRUE(e.load_scene("Fight_forest"));
    e.step_frames(120, 1.0f / 60);
    const sc_game& game = *e.find("Game")->get_component<sc_game>();
    sc_fight& fight = *e.find("Fight")->get_component<sc_fight>();
    ASSERT_FALSE(game.man.empty());
    EXPECT_TRUE(game.man.front()->fight_unit.player);
    EXPECT_EQ(Side(game, 0), 7);
    // Two seconds of game time (120 frames) have passed and no enemy has formed up, so only the
    // press below can explain the 8 counted later.
    EXPECT_EQ(Side(game, 1), 0);
    engine::GameObject* button = e.find("ReadyButton").get();
    ASSERT_NE(button, nullptr);
    gui_button2& ready = *button->get_component<gui_button2>();
    EXPECT_FALSE(ready.text.empty());
    // The press is set directly on the widget, then a second of frames lets the scene act on it.
    ready.down_pressed = true;
    e.step_frames(60, 1.0f / 60);
    EXPECT_EQ(Side(game, 1), 8);
    EXPECT_FALSE(e.find("ReadyButton"));
    EXPECT_TRUE(fight.fight_ready);
    // The two sides stand at a pair of the scene's formation points, facing each other.
    const engine::Vec3 a = fight.friend_point->transform().position();
    const engine::Vec3 b = fight.enemy_point->transform().position();
    // Mirrored about z = 0 and more than 10 from it: -30 and 30 pass, -5 and 5 do not.
    EXPECT_NEAR(a.z, -b.z, 1e-3f);
    EXPECT_GT(std::abs(a.z), 10.0f);
    // A static call, so the tables it drops are not owned by this engine; later tests then start
    // without them.
    sc_language::ForgetBuiltTables();
}

}  // namespace
