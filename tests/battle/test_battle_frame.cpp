// The battle frame around its rounds, in the forest's quick battles: the phases of
// every mode, the engine and horse top-up, a match that ends on a wiped side's last
// point, the player's prompts, what the HUD is given (counters, countdown, texts
// that fade) and the clearing of a restarted battle; and the campaign battle's start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"

namespace battle_testing {
// Registers the probe inside the namespace its type belongs to. The match-end test adds it to the
// game object to record announcements in the order they are heard.
ENGINE_COMPONENT(announcement_probe);
}  // namespace battle_testing

namespace {

using engine::GameObject;
using engine::Vec3;

// Every frame in these tests lasts a tenth of a second, so the checks around a time limit leave at
// least a frame of margin on each side.
constexpr float kStep = 0.1f;

struct Forest {
    // Must stay the first member: e and game are references taken from it, and members are
    // initialised in the order they are declared.
    battle_testing::ForestField field;
    engine::Engine& e;
    sc_game& game;

    // The mode and the limits go to the field as a callback that writes them into the engine's
    // settings. Horses default to none, so only the top-up test has any.
    Forest(EnumGameMod mode, int bots, const std::string& tag, int horses = 0)
        : field(tag,
                [mode, bots, horses](engine::Engine& engine) {
                    engine.settings().set_int("game_mod", static_cast<int>(mode));
                    engine.settings().set_int("max_bots", bots);
                    engine.settings().set_int("max_horses", horses);
                }),
          e(*field.e),
          game(*field.game) {}

    // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 9.8 / 0.1 could come
    // out just under 98 and lose a frame to truncation.
    void Seconds(float s) { e.step_frames(static_cast<int>(s / kStep + 0.5f), kStep); }
    void Frame() { e.step_frames(1, kStep); }
    // The soldiers on the field stand where they are: no computer control.
    void HoldStill() {
        // Affects only the soldiers present at the call; any that spawn later keep their bots.
        // Empty handles and soldiers without a bot are passed over.
        for (const auto& h : game.man) {
            if (sc_bot* bot = h ? h->script_bot.get() : nullptr) {
                e.destroy(bot);
                h->script_bot = {};
            }
        }
    }
    sc_player_info& Me() { return *game.player_info; }
    EnumWindow Window() { return game.script_windows->current_window; }
    int Horses(int side) {
        int n = 0;
        for (const auto& h : game.team_controll[static_cast<std::size_t>(side)].horse) {
            // A destroyed horse's handle reads as false, so this counts living horses even if the
            // list still holds an entry for a lost one.
            n += static_cast<bool>(h);
        }
        return n;
    }
    // Kills through Damage instead of destroying the object, so the game's own handling of a death
    // runs: points drop, counters change and a body is left.
    void Kill(sc_man& m) { m.Damage(100000, {}, -1, nullptr, sc_man::EnumDamageType::none); }
};

std::string Name(EnumGameMod m) {
    return "mode " + std::to_string(static_cast<int>(m));
}

// ---- phases and the top-up ------------------------------------------------------------------

TEST(BattleFrame, EveryModeCheersThenClearsIntoTheNextRoundAndAMatchEndClearsIntoTheNext) {
    // Each mode gets a battle of its own, and goes from its opening through one round's end and
    // one match's end.
    for (EnumGameMod mode : {EnumGameMod::Standard, EnumGameMod::BattleOfNations, EnumGameMod::WeaponRace,
                             EnumGameMod::Mercenaries, EnumGameMod::CaptureFlag, EnumGameMod::Bomb,
                             EnumGameMod::Dynamic, EnumGameMod::OneKick, EnumGameMod::Arena}) {
        SCOPED_TRACE(Name(mode));
        Forest b(mode, 2, "frame-phases");
        sc_game& game = b.game;
        // Standard alone begins in the buy phase; the others are playing from the start.
        const EnumRoundCondition opening =
            mode == EnumGameMod::Standard ? EnumRoundCondition::buy : EnumRoundCondition::play;
        // Checks that a round begins properly and brings it into play. It runs three times: at the
        // start, after a round and after a match. A failed ASSERT leaves only this lambda, not the
        // whole test.
        auto play = [&] {
            ASSERT_EQ(game.round_condition, opening);
            if (mode == EnumGameMod::Standard) {
                b.Seconds(3);
                EXPECT_EQ(game.round_condition, EnumRoundCondition::buy) << "offline the buy phase waits";
                // Offline no timer ends the buy phase, so this call is the way into play, here and
                // in the other Standard tests.
                game.PlayGameOffline();
            }
            b.Seconds(1);
            ASSERT_EQ(game.round_condition, EnumRoundCondition::play);
        };
        play();
        game.WinnerRound();
        // The cheer lasts ten seconds: at 9.8 it is still on, and at 10.2 the scene is being
        // cleared.
        b.Seconds(9.8f);
        EXPECT_EQ(game.round_condition, EnumRoundCondition::cheer);
        b.Seconds(0.4f);
        EXPECT_EQ(game.round_condition, EnumRoundCondition::clear_scene);
        EXPECT_EQ(game.game_condition, EnumGameCondition::restart_round);
        // Clearing is timed too. These ten seconds see it through and put the game back into play.
        b.Seconds(10);
        EXPECT_EQ(game.game_condition, EnumGameCondition::play);
        EXPECT_EQ(game.spawn_area, 0) << "a round keeps the match's areas";
        play();

        game.Winner();
        // A match's end goes straight to clearing, so the 10.2 seconds below cover the whole wait,
        // where a round needs the cheer on top.
        EXPECT_EQ(game.round_condition, EnumRoundCondition::clear_scene) << "no cheer after a match";
        EXPECT_EQ(game.game_condition, EnumGameCondition::restart_game);
        b.Seconds(10.2f);
        EXPECT_EQ(game.spawn_area, 1) << "a new match swaps the areas";
        // The points are back at the mode's starting value, as a new match requires.
        EXPECT_EQ(game.team[0].score, game.ModInfo(mode).score);
        play();
    }
}

TEST(BattleFrame, HorsesAreToppedUpOnceAMinuteInEveryModeThatHasThem) {
    struct Case {
        EnumGameMod mode;
        bool horses;  // the mode's menu entry allows them
    };
    // One horse a side is asked for in every case, so the zeros for Bomb and OneKick come from the
    // mode and not from the setting.
    const Case cases[] = {{EnumGameMod::Standard, true},     {EnumGameMod::BattleOfNations, true},
                          {EnumGameMod::WeaponRace, true},   {EnumGameMod::Mercenaries, true},
                          {EnumGameMod::CaptureFlag, true},  {EnumGameMod::Dynamic, true},
                          {EnumGameMod::Bomb, false},        {EnumGameMod::OneKick, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.mode));
        Forest b(c.mode, 2, "frame-top-up", 1);
        if (c.mode == EnumGameMod::Standard) {
            // Standard has to leave its buy phase first, so that all modes are timed from about
            // the same moment.
            b.game.PlayGameOffline();
        }
        b.Seconds(1.5f);
        b.HoldStill();  // a fight would end the round and clear the horses with it
        EXPECT_EQ(b.Horses(0), c.horses ? 1 : 0);
        EXPECT_EQ(b.Horses(1), c.horses ? 1 : 0);
        if (!c.horses) {
            continue;
        }
        // The horse is lost at about 1.5 s. After 55 more seconds the clock is at 56.5, short of
        // the minute; ten more make 66.5, past the top-up.
        b.game.team_controll[0].horse.front()->DestroyObject();
        b.Seconds(55);
        EXPECT_EQ(b.Horses(0), 0) << "a lost horse stays lost until the next top-up";
        b.Seconds(10);
        EXPECT_EQ(b.Horses(0), 1);
        EXPECT_EQ(b.Horses(1), 1) << "a side's full list gets no more";
    }
}

// ---- the end of a match -----------------------------------------------------------------

TEST(BattleFrame, AWipedSideOnItsLastPointLosesRoundAndMatchInOneFrame) {
    Forest b(EnumGameMod::Standard, 4, "frame-wipe");
    sc_game& game = b.game;
    // The probe is in place before play starts, so the list it is compared with holds everything
    // announced in this match.
    auto& probe = game.object().add_component<battle_testing::announcement_probe>();
    game.PlayGameOffline();
    b.Seconds(1);
    // Four bots make two a side, so the loop below wipes the whole of side 1.
    ASSERT_EQ(game.team[1].man.size(), 2u);
    // One lost round is now enough to bring side 1 to zero and end the match.
    game.team[1].score = 1;
    // Loops over a copy, because a death may change the team's own list while the loop is running.
    for (const auto& h : std::vector(game.team[1].man)) {
        b.Kill(*h);
    }
    b.Frame();
    // The order is part of the check: the round's winner is announced before the match's, and both
    // are side 0.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"round 0", "match 0"}));
    EXPECT_EQ(game.team[1].score, 0);
    // The match's end overrides the cheer that a won round would normally start.
    EXPECT_EQ(game.round_condition, EnumRoundCondition::clear_scene);
    EXPECT_EQ(game.game_condition, EnumGameCondition::restart_game);
    EXPECT_TRUE(game.hud.winner);
    EXPECT_EQ(game.hud.winner_text, "Winner: " + game.team[0].team_name);
    // Eleven seconds outlast the clearing. The probe still holds two entries afterwards, so
    // nothing is announced twice.
    b.Seconds(11);
    EXPECT_EQ(game.round_condition, EnumRoundCondition::buy) << "the next match begins";
    EXPECT_EQ(probe.heard.size(), 2u);
}

// ---- the player's prompts ----------------------------------------------------------------

TEST(BattleFrame, APlayerWithoutASoldierIsOfferedTheUnitWindowOrTheShop) {
    // A row gives the player's state and the window already open, then the window expected a few
    // frames later.
    struct Case {
        const char* what;
        EnumGameMod mode;
        bool chosen;
        int money;
        int team;
        EnumWindow open;  // the window already open
        EnumWindow shown;
    };
    // Neighbouring rows mostly differ in one thing. Team -1 turns the unit window into none, an
    // open window is left alone, a chosen unit turns units into the shop, and having no money
    // takes the shop away.
    const Case cases[] = {
        {"play: units", EnumGameMod::BattleOfNations, false, 0, 0, EnumWindow::none, EnumWindow::units},
        {"a spectator", EnumGameMod::BattleOfNations, false, 0, -1, EnumWindow::none, EnumWindow::none},
        {"options open", EnumGameMod::BattleOfNations, false, 0, 0, EnumWindow::button_opt, EnumWindow::button_opt},
        {"buy: units first", EnumGameMod::Standard, false, 800, 0, EnumWindow::none, EnumWindow::units},
        {"buy: then the shop", EnumGameMod::Standard, true, 800, 0, EnumWindow::none, EnumWindow::shop},
        {"buy: no money", EnumGameMod::Standard, true, 0, 0, EnumWindow::none, EnumWindow::none},
        {"dynamic: the shop", EnumGameMod::Dynamic, true, 500, 0, EnumWindow::none, EnumWindow::shop},
        {"arena: nothing", EnumGameMod::Arena, false, 0, 0, EnumWindow::none, EnumWindow::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forest b(c.mode, 0, "frame-prompts");
        sc_player_info& me = b.Me();
        me.chosen = c.chosen;
        me.money = c.money;
        me.team = c.team;
        // The starting window is set before any of the frames below run, so the prompt logic finds
        // it already open.
        b.game.script_windows->current_window = c.open;
        b.Seconds(0.3f);
        EXPECT_EQ(b.Window(), c.shown);
    }
}

// ---- what the HUD is given ----------------------------------------------------------------

TEST(BattleFrame, TheHudCountsEachSidesSoldiersAndPointsAndTheRespawnCountdown) {
    Forest b(EnumGameMod::BattleOfNations, 4, "frame-hud");
    sc_game& game = b.game;
    // The score panel's rows and the kill feed, as a HUD would hold them.
    GameObject& hud = b.e.create_object("Hud");
    sc_input& input = hud.add_component<sc_input>();
    // One row a side, with the index as the side's number: row 0 is the player's side here.
    input.team_score.resize(2);
    for (ClassTeamScoreUI& row : input.team_score) {
        row.count = engine::handle_of(&b.e.create_object("Count", &hud).add_component<engine::Text>());
        row.score = engine::handle_of(&b.e.create_object("Score", &hud).add_component<engine::Text>());
        row.select = engine::handle_of(&b.e.create_object("Select", &hud).add_component<engine::Image>());
    }
    gui_kills_list& feed = b.e.create_object("Kills", &hud).add_component<gui_kills_list>();
    input.list_kills = engine::handle_of(&feed);
    // The winner's line and the respawn panel with its text, which the frame writes.
    engine::Text& winner = b.e.create_object("Winner", &hud).add_component<engine::Text>();
    GameObject& panel = b.e.create_object("Timer", &hud);
    engine::Text& countdown = b.e.create_object("Text", &panel).add_component<engine::Text>();
    input.text_winner = engine::handle_of(&winner);
    input.input_timer = engine::handle_of(&panel);
    input.text_timer = engine::handle_of(&countdown);
    // From here on the game writes to this HUD, so the widgets can be compared with the values in
    // game.hud.
    game.script_input = engine::handle_of(&input);

    // Choosing a unit has to come before SpawnMe. The player joins side 0, which then has two bots
    // and him, against two on side 1.
    game.SetPIUnit(game.team[0].clan, 0, 0);
    game.SpawnMe();
    b.Seconds(1);
    ASSERT_EQ(game.hud.team.size(), 2u);
    EXPECT_EQ(game.hud.team[0].count, "3");
    EXPECT_EQ(game.hud.team[1].count, "2");
    // Side 0's share of all soldiers: 3 / (3 + 2) = 0.6.
    EXPECT_FLOAT_EQ(game.hud.soldier_bar, 0.6f);
    EXPECT_EQ(input.team_score[1].score->text, std::to_string(game.ModInfo(game.game_mod).score));
    EXPECT_TRUE(input.team_score[0].select->enabled()) << "the player's side";
    EXPECT_FALSE(input.team_score[1].select->enabled());
    EXPECT_FALSE(game.hud.timer);
    EXPECT_FALSE(panel.active_self()) << "no respawn panel while the player fights";
    EXPECT_EQ(winner.text, "");

    b.Kill(*b.Me().script_man);
    b.Frame();
    EXPECT_EQ(input.team_score[0].count->text, "2");
    // The player's death costs his side one point and lowers its count from 3 to 2 within the same
    // frame.
    EXPECT_EQ(input.team_score[0].score->text, std::to_string(game.ModInfo(game.game_mod).score - 1));
    const float wait = game.ModInfo(game.game_mod).spawn_timer;
    // Guards the check two seconds later, which needs the countdown to be still running.
    ASSERT_GT(wait, 2);
    EXPECT_TRUE(game.hud.timer);
    // The text shows whole seconds, with the fraction cut off.
    EXPECT_EQ(game.hud.timer_text, std::to_string(static_cast<int>(wait)));
    EXPECT_TRUE(panel.active_self());
    EXPECT_EQ(countdown.text, game.hud.timer_text) << "the countdown is on the HUD";
    b.Seconds(2);
    EXPECT_EQ(game.hud.timer_text, std::to_string(static_cast<int>(wait) - 2));
    EXPECT_EQ(countdown.text, game.hud.timer_text);
    // Together with the two seconds above this makes wait + 0.5, so the countdown is certain to
    // have run out.
    b.Seconds(wait - 1.5f);
    EXPECT_FALSE(game.hud.timer);
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(b.Window(), EnumWindow::units) << "ready again: the unit window";

    // Five kill-feed lines leave one every 3 s; the winner's line goes after 3 s.
    feed.element.resize(5);
    game.WinnerRoundNet(1);
    EXPECT_EQ(game.hud.winner_text, "Winner: " + game.team[1].team_name);
    // At 2.9 s nothing has gone yet. At 3.1 s the winner's line and the first feed line are both
    // past their three seconds.
    b.Seconds(2.9f);
    EXPECT_TRUE(game.hud.winner);
    EXPECT_EQ(winner.text, game.hud.winner_text) << "the winner's line is on the HUD";
    EXPECT_EQ(feed.element.size(), 5u);
    b.Seconds(0.2f);
    EXPECT_FALSE(game.hud.winner);
    EXPECT_EQ(winner.text, "");
    EXPECT_EQ(feed.element.size(), 4u);
    // The clock reaches 16.1 s, and the fifth feed line leaves at 5 * 3 = 15.
    b.Seconds(13);
    EXPECT_TRUE(feed.element.empty());
    EXPECT_FALSE(feed.enabled()) << "an empty feed is hidden";
}

// ---- a restarted battle -------------------------------------------------------------------

TEST(BattleFrame, ARestartClearsOneSoldierAndOneBodyAFrameThenEmptiesTheLists) {
    // No bots are asked for, so the only soldiers are the six the test creates.
    Forest b(EnumGameMod::Battle, 0, "frame-restart");
    sc_game& game = b.game;
    ASSERT_EQ(game.team.size(), 2u);
    for (int i = 0; i < 6; ++i) {
        // The sides alternate, which gives three soldiers each, standing two units apart along x.
        const int side = i % 2;
        ASSERT_TRUE(game.CreateUnit(nullptr, game.team[static_cast<std::size_t>(side)].clan, 0,
                                    Vec3(static_cast<float>(i) * 2, 0, 0), Vec3(0), false, side, nullptr, 0, true,
                                    true));
    }
    b.Frame();
    ASSERT_EQ(game.man.size(), 6u);
    // A copy of the handles, because the restart empties the game's own list and the test must
    // still see which soldiers are gone.
    std::vector<engine::Handle<sc_man>> men = game.man;
    // Leaves one body beside five living soldiers, so the restart has both kinds to clear.
    b.Kill(*men[0]);
    ASSERT_EQ(game.death_units.size(), 1u);
    // The log check at the end must find a line written by the restart, not one from the setup.
    engine::clear_log();
    game.restart = true;
    b.Frame();
    EXPECT_TRUE(game.restart);
    int gone = 0;
    for (const auto& h : men) {
        // Adds 1 for a handle whose soldier no longer exists and 0 for one that still does.
        gone += !h;
    }
    EXPECT_LE(gone, 2) << "one soldier and one body a frame";
    // Twenty frames are plenty for six soldiers at one a frame, and for the lists to be emptied
    // afterwards.
    b.Seconds(2);
    EXPECT_FALSE(game.restart);
    EXPECT_TRUE(game.man.empty());
    EXPECT_TRUE(game.death_units.empty());
    EXPECT_TRUE(game.team[0].man.empty());
    EXPECT_TRUE(game.team[1].man.empty());
    for (const auto& h : men) {
        EXPECT_FALSE(h);
    }
    // The campaign-battle manager has nothing to refill the field with: one line, no harm.
    EXPECT_TRUE(engine::log_contains("\"AddUnits\""));
}

// ---- the campaign battle's start -------------------------------------------------------------

TEST(BattleFrame, ACampaignBattleTakesItsLandscapeAndCastleEnginesFromTheCampaign) {
    // Where fight_info is true the campaign's tower list applies and slot_index must be ignored;
    // otherwise slot_index does. The vector placed has one entry for each slot.
    struct Case {
        const char* what;
        bool fight_info;
        std::vector<int> tower;  // the campaign's engine per slot
        std::vector<int> slot_index;
        int set_landscape;
        int landscape;
        std::vector<bool> placed;
        int side;
    };
    // In the first row tower {0, 2, 1} leaves slot 0 empty, as engine 0 has no name, and gives
    // slots 1 and 2 engines 2 and 1, although slot_index says 1 throughout; landscape 7 beats 5.
    // In the second the tower list ends before slot 1. In the third, engine 3 is beyond the three
    // known. Without a campaign -1 keeps the scene's landscape, 3.
    const Case cases[] = {
        {"from the campaign", true, {0, 2, 1}, {1, 1, 1}, 5, 7, {false, true, true}, 1},
        {"a slot the campaign leaves out", true, {2}, {0, 1}, -1, 7, {true, false}, 1},
        {"an engine without a template", true, {3, 1}, {0, 0}, -1, 7, {false, true}, 1},
        {"the scene's own", false, {}, {2, 0}, 4, 4, {true, false}, 0},
        {"the scene's landscape kept", false, {}, {}, -1, 3, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::World w(3);
        engine::Engine& e = *w;
        e.register_template("Engine", [](GameObject& o) { o.add_component<sc_siege>(); });
        sc_fight& fight = e.create_object("Fight").add_component<sc_fight>();
        // The campaign's side is 1 and this one is 0, so the side of a placed engine shows which
        // source was used.
        fight.tactic_team = 0;
        fight.set_landscape = c.set_landscape;
        GameObject& holder = e.create_object("Game");
        // The object is never activated: the test calls StartMod itself, once the slots and the
        // links are ready.
        holder.set_active(false);
        sc_game& game = holder.add_component<sc_game>();
        game.game_mod = EnumGameMod::Battle;
        game.level_info.landscape = 3;
        game.scrip_fight = engine::handle_of(&fight);
        game.siege_defence.resize(3);
        // Entry 0 keeps its empty name on purpose for the test: it is the engine with no template,
        // and asking for it must place nothing.
        game.siege_defence[1].name = game.siege_defence[2].name = "Engine";
        for (std::size_t j = 0; j < c.slot_index.size(); ++j) {
            ClassGSSiegeDefence& slot = game.game_setting.siege_defence.emplace_back();
            slot.siege_index = c.slot_index[j];
            // Each slot has a point for each engine number, with x as the slot and z as the
            // engine, so a position alone identifies both.
            for (int k = 0; k < 3; ++k) {
                GameObject& p = e.create_object("Point");
                p.transform().set_position(Vec3(static_cast<float>(j), 0, static_cast<float>(k)));
                slot.point.push_back(p.handle());
            }
        }
        // Without this component script_fight_info stays empty, and the game falls back on the
        // scene's own values.
        if (c.fight_info) {
            sc_fight_info& info = e.create_object("FightInfo").add_component<sc_fight_info>();
            info.landscape = 7;
            info.tower = c.tower;
            info.team = 1;
            game.script_fight_info = engine::handle_of(&info);
        }
        game.StartMod();
        EXPECT_EQ(game.level_info.landscape, c.landscape);
        EXPECT_EQ(game.round_condition, EnumRoundCondition::none);
        ASSERT_EQ(game.game_setting.siege_defence.size(), c.placed.size());
        for (std::size_t j = 0; j < c.placed.size(); ++j) {
            const sc_siege* s = game.game_setting.siege_defence[j].siege.get();
            EXPECT_EQ(s != nullptr, c.placed[j]) << "slot " << j;
            if (s) {
                EXPECT_EQ(s->team, c.side);
                // Read only for a slot that got an engine, which keeps tower[j] within its bounds
                // when the campaign lists fewer slots. Slot 1 with engine 2 is expected at (1, 0,
                // 2).
                const int k = c.fight_info ? c.tower[j] : c.slot_index[j];
                EXPECT_EQ(s->transform().position(), Vec3(static_cast<float>(j), 0, static_cast<float>(k)));
            }
        }
    }
}

TEST(BattleFrame, CaptureTheFlagBasesStandOnTheGroundTheLandscapeLaid) {
    // The second mode runs the same scene as a counter-check: there the points and the old bases
    // must stay untouched.
    for (EnumGameMod mode : {EnumGameMod::CaptureFlag, EnumGameMod::BattleOfNations}) {
        SCOPED_TRACE(Name(mode));
        testing_support::World w(4);
        engine::Engine& e = *w;
        e.register_template("FlagBase", [](GameObject&) {});
        GameObject& ground = e.create_object("Ground");
        ground.transform().set_position({0, 2.5f, 0});  // a hill raised to y 3 over the first base
        // The box is 1 high around y 2.5, so its top is at 3. It reaches 5 units each way, which
        // covers the base at z 0 but not the one at z 40.
        ground.add_component<engine::BoxCollider>().set_size({10, 1, 10});
        GameObject& holder = e.create_object("Game");
        holder.set_active(false);
        sc_game& game = holder.add_component<sc_game>();
        game.game_mod = mode;
        game.res_object.flag_base = "FlagBase";
        std::vector<GameObject*> old_bases;
        for (float z : {0.0f, 40.0f}) {
            ClassSpawnArea& area = game.game_setting.spawn_area.emplace_back();
            GameObject& point = e.create_object("FlagPoint");
            point.transform().set_position({0, 0, z});
            area.flag_point = point.handle();
            old_bases.push_back(&e.create_object("OldBase"));
            area.flag_base = old_bases.back()->handle();
        }
        game.team.resize(2);
        GameObject& flag_object = e.create_object("Flag");
        sc_flag& flag = flag_object.add_component<sc_flag>();
        game.team[1].script_flag = engine::handle_of(&flag);
        // Side 1 is given area 0, so the flag lands correctly only if its base is found through
        // this index and not through the side's number.
        game.team[1].spawn_area_index = 0;
        w.step(1);

        game.UpdateGameSettings();
        // Gives the replaced bases a frame to disappear before the test looks for them by name.
        w.step(1);
        const GameObject* first = game.game_setting.spawn_area[0].flag_point.get();
        const GameObject* second = game.game_setting.spawn_area[1].flag_point.get();
        if (mode != EnumGameMod::CaptureFlag) {
            EXPECT_EQ(first->transform().position().y, 0) << "only capture the flag has bases";
            EXPECT_TRUE(game.game_setting.spawn_area[0].flag_base);
            continue;
        }
        // The point moves to the ground's top at 3 plus a lift of 0.4.
        EXPECT_NEAR(first->transform().position().y, 3.4f, 1e-3f);
        EXPECT_EQ(second->transform().position().y, 0) << "no ground there: the point stays";
        for (const ClassSpawnArea& area : game.game_setting.spawn_area) {
            ASSERT_TRUE(area.flag_base);
            EXPECT_EQ(area.flag_base->name(), "FlagBase");
            // The new base takes the point's final position, so each point has to be moved before
            // its base is placed.
            EXPECT_EQ(area.flag_base->transform().position(), area.flag_point->transform().position());
        }
        EXPECT_EQ(e.find("OldBase").get(), nullptr) << "the old bases are gone";
        EXPECT_EQ(flag.transform().position(), first->transform().position()) << "side 1's flag on its base";
    }
}

}  // namespace
