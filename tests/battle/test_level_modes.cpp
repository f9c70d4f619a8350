// The menu's map list against the battle levels from the game's own content: each
// entry names a battle scene, and every mode it offers has its data in that scene —
// a rules row and a mode entry, spawn areas for its teams on the walking mesh, flag
// points for capture the flag, the bomb's base and targets for the bomb. Then every
// mode of every map is fought headless by computer soldiers to its winner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/ticket_modes.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/navigation.h"
#include "level_battle.h"
#include "menu/sc_player_info.h"

namespace {

using engine::Vec3;

bool OnMesh(engine::Engine& e, Vec3 p) {
    return e.service<engine::Navigation>().sample_position(p, 1.0f).has_value();
}

void ExpectBombPointsOnMesh(engine::Engine& e, const ClassGameSetting& setting) {
    ASSERT_NE(setting.bomb_base_point.get(), nullptr) << "no bomb base";
    EXPECT_TRUE(OnMesh(e, setting.bomb_base_point->transform().position()));
    ASSERT_FALSE(setting.bomb_target_point.empty()) << "no bomb target";
    for (const auto& t : setting.bomb_target_point) {
        ASSERT_NE(t.get(), nullptr);
        EXPECT_TRUE(OnMesh(e, t->transform().position())) << t->name();
    }
}

TEST(LevelModes, EveryMapOfTheMenuOffersOnlyModesItsSceneHoldsTheDataFor) {
    MenuCatalogue data;
    engine::FieldReport report;
    ASSERT_TRUE(LoadMenuCatalogue(std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "catalogue", data, report))
        << (report.issues().empty() ? "" : report.issues().front());
    ASSERT_FALSE(data.map.empty());
    for (const ClassGameMap& map : data.map) {
        SCOPED_TRACE(map.name + " in " + map.name_level);
        ASSERT_NE(std::find(kBattleScenes.begin(), kBattleScenes.end(), map.name_level), kBattleScenes.end())
            << "not a battle scene";
        battle_testing::ForestField field("modes-" + map.name_level, {}, map.name_level);
        ASSERT_NE(field.game, nullptr);
        engine::Engine& e = *field.e;
        e.step_frames(2, 1.0f / 60);
        const sc_game& game = *field.game;
        const ClassGameSetting& setting = game.game_setting;
        for (EnumGameMod mode : map.mod) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
            const auto rules = std::find_if(game.game_mod_info.begin(), game.game_mod_info.end(),
                                            [&](const ClassGameModInfo& r) { return r.game_mod == mode; });
            ASSERT_NE(rules, game.game_mod_info.end()) << "no rules row";
            if (mode != EnumGameMod::Battle) {
                // Without points to lose, every match would end in its first frame.
                EXPECT_GE(rules->score, 1) << "no points to start a match with";
            }
            EXPECT_TRUE(std::any_of(setting.mod.begin(), setting.mod.end(),
                                    [&](const ClassGameModSetting& m) { return m.game_mod == mode; }))
                << "no mode entry";
        }
        if (std::find(map.mod.begin(), map.mod.end(), EnumGameMod::Bomb) != map.mod.end()) {
            ExpectBombPointsOnMesh(e, setting);
        }
        ASSERT_GE(static_cast<int>(setting.spawn_area.size()), map.teams) << "fewer spawn areas than teams";
        const bool flags = std::find(map.mod.begin(), map.mod.end(), EnumGameMod::CaptureFlag) != map.mod.end();
        for (std::size_t i = 0; i < static_cast<std::size_t>(map.teams); ++i) {
            const ClassSpawnArea& s = setting.spawn_area[i];
            ASSERT_FALSE(s.area.empty()) << "spawn area " << i;
            for (const auto& h : s.area) {
                const sc_area* a = h.get();
                ASSERT_NE(a, nullptr) << "spawn area " << i;
                const Vec3 c = a->transform().position();
                for (Vec3 corner : {Vec3(0, 0, 0), Vec3(a->width, 0, a->height), Vec3(-a->width, 0, a->height),
                                    Vec3(a->width, 0, -a->height), Vec3(-a->width, 0, -a->height)}) {
                    EXPECT_TRUE(OnMesh(e, c + corner)) << a->object().name() << " at " << corner.x << ", " << corner.z;
                }
            }
            if (flags) {
                ASSERT_NE(s.flag_point.get(), nullptr) << "spawn area " << i << " has no flag point";
                EXPECT_TRUE(OnMesh(e, s.flag_point->transform().position()));
            }
        }
    }
}

// A level may hold the bomb's points for a match its map entry does not offer (the
// castle's bomb match of the benchmark, an online room's choice): they stand on the mesh.
TEST(LevelModes, EveryBombPointOfEveryBattleLevelStandsOnTheWalkingMesh) {
    int scenes_with_points = 0;
    for (const char* scene : kBattleScenes) {
        SCOPED_TRACE(scene);
        battle_testing::ForestField field(std::string("bomb-points-") + scene, {}, scene);
        ASSERT_NE(field.game, nullptr);
        const ClassGameSetting& setting = field.game->game_setting;
        if (setting.bomb_base_point || !setting.bomb_target_point.empty()) {
            ++scenes_with_points;
            ExpectBombPointsOnMesh(*field.e, setting);
        }
    }
    EXPECT_GE(scenes_with_points, 6) << "every level but the arena";
}

// ---- every mode of every map fought to its winner -------------------------------------

struct LevelMode {
    std::string map;
    std::string scene;
    EnumGameMod mode = EnumGameMod::Battle;
};

void PrintTo(const LevelMode& row, std::ostream* os) { *os << row.map << " " << GameModName(row.mode); }

std::vector<LevelMode> MapModes() {
    MenuCatalogue data;
    engine::FieldReport report;
    std::vector<LevelMode> rows;
    if (!LoadMenuCatalogue(std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "catalogue", data, report)) {
        return rows;  // the map-list walk above reports why
    }
    for (const ClassGameMap& map : data.map) {
        for (EnumGameMod mode : map.mod) {
            rows.push_back({map.name, map.name_level, mode});
        }
    }
    return rows;
}

constexpr float kStep = 1.0f / 60;
constexpr int kBots = 10;
// Short matches: three points a side and half-minute rounds, so the timer settles a
// round between bots that wear each other out behind their shields. Where every death
// costs a point, six: archers can take three before the first fallen is back.
constexpr int kPoints = 3;
constexpr int kTicketPoints = 6;
constexpr float kRoundTime = 30;
constexpr int kMatchFrames = static_cast<int>(360 / kStep);  // six minutes of game time

struct MatchLog {
    bool over = false;
    int winner = -1;
    int frames = 0;
    int spawns = 0;  // soldiers the seats took to the field
    int seats = 0;
    int deaths = 0;
    bool mode_objects = true;  // both flags, each with its own base, or the bomb, throughout
    std::vector<int> score;    // at the match's end

    bool operator==(const MatchLog&) const = default;
};

std::string Summary(const MatchLog& o) {
    std::string s = "after " + std::to_string(o.frames) + " frames, winner " + std::to_string(o.winner) + ", " +
                    std::to_string(o.spawns) + " soldiers of " + std::to_string(o.seats) + " seats, " +
                    std::to_string(o.deaths) + " deaths, points";
    for (int p : o.score) {
        s += " " + std::to_string(p);
    }
    return s;
}

// The player at the screen presses play in whichever window offers him a soldier (the
// side's first) and leaves him standing.
void PlayerTakesFirstUnit(sc_game& g) {
    windows* w = g.script_windows.get();
    if (!w || (w->current_window != EnumWindow::units && w->current_window != EnumWindow::shop)) {
        return;
    }
    const bool choosing = w->current_window == EnumWindow::units;
    w->ActivateWindow(EnumWindow::none);
    if (choosing) {
        if (g.player_units.empty()) {
            return;
        }
        const ClassGlobalTypeUnit& first = g.player_units.front();
        g.SetPIUnit(first.clan, first.type, 0);
    }
    g.SpawnAndPlay(false);
}

MatchLog PlayModeMatch(const LevelMode& row, std::uint64_t seed) {
    MatchLog out;
    const int m = static_cast<int>(row.mode);
    battle_testing::ForestField f(
        "match-" + row.scene + "-" + std::to_string(m),
        [m](engine::Engine& e) {
            e.settings().set_int("game_mod", m);
            e.settings().set_int("max_bots", kBots);
            e.settings().set_int("team_0", 1);
            e.settings().set_int("team_1", 2);
            e.settings().set_int("landscape", 1);
        },
        row.scene, seed,
        [m](engine::Engine& e) {
            engine::GameObject* o = e.find("Game").get();
            sc_game* g = o ? o->get_component<sc_game>() : nullptr;
            if (g && m < static_cast<int>(g->game_mod_info.size())) {
                ClassGameModInfo& rules = g->game_mod_info[static_cast<std::size_t>(m)];
                rules.score = CountsTickets(static_cast<EnumGameMod>(m)) ? kTicketPoints : kPoints;
                rules.game_timer = kRoundTime;
            }
        });
    if (!f.game) {
        ADD_FAILURE() << row.scene << " did not open";
        return out;
    }
    sc_game& g = *f.game;
    std::map<const sc_player_info*, std::uint64_t> fielded;  // each seat's soldier on the field
    for (; out.frames < kMatchFrames && g.game_condition != EnumGameCondition::restart_game; ++out.frames) {
        PlayerTakesFirstUnit(g);
        f.e->step_frames(1, kStep);
        if (row.mode == EnumGameMod::CaptureFlag) {
            out.mode_objects = out.mode_objects && g.team.size() == 2 && g.team[0].script_flag &&
                               g.team[1].script_flag &&
                               g.team[0].script_flag->base_point != g.team[1].script_flag->base_point;
        } else if (row.mode == EnumGameMod::Bomb) {
            out.mode_objects = out.mode_objects && g.game_setting.bomb;
        }
        for (const engine::Handle<sc_player_info>& h : g.all_player_info) {
            const sc_player_info* seat = h.get();
            const sc_man* man = seat ? seat->script_man.get() : nullptr;
            if (man && fielded[seat] != man->object().id()) {
                fielded[seat] = man->object().id();
                ++out.spawns;
            }
        }
    }
    out.over = g.game_condition == EnumGameCondition::restart_game;
    out.winner = g.team_winner;
    out.seats = static_cast<int>(fielded.size());
    for (const engine::Handle<sc_player_info>& h : g.all_player_info) {
        out.deaths += h ? h->deaths : 0;
    }
    for (const ClassTeam& t : g.team) {
        out.score.push_back(t.score);
    }
    return out;
}

// A campaign battle has no seats and no points: two armies meet until one side is gone;
// the player's soldier falls at the start and the computer fights it out. A level with
// practice armies of its own (the castle: the gate, its defenders and the siege kit)
// fights those; elsewhere one side outnumbers the other three to one, as evenly matched
// bots wear each other out behind their shields.
void PlayCampaignBattle(const LevelMode& row) {
    battle_testing::ForestField f(
        "match-" + row.scene + "-battle",
        [&row](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("catapults_active", 1);
            e.settings().set_int("rams_active", 1);
            e.settings().set_int("towers_active", 1);
            engine::GameObject& holder = e.create_object("FightInfo");
            e.dont_destroy_on_load(&holder);
            sc_fight_info& info = holder.add_component<sc_fight_info>();
            const std::filesystem::path own =
                std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "battle" / ("practice_" + row.scene + ".json");
            if (std::filesystem::exists(own)) {
                engine::FieldReport report;
                EXPECT_TRUE(engine::load_record_file(own, info, report)) << own;
            } else {
                info.FU_0 = {battle_testing::LevelArmy(1, 4, true)};
                info.FU_1 = {battle_testing::LevelArmy(2, 12, false)};
            }
        },
        row.scene, 3);
    ASSERT_NE(f.game, nullptr) << row.scene << " did not open";
    sc_game& game = *f.game;
    sc_fight* fight = game.scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    int frames = 0;
    for (; frames < kMatchFrames && !fight->restart; ++frames) {
        f.e->step_frames(1, kStep);
        if (sc_man* player = game.script_man.get(); player && !player->death) {
            player->Damage(1e6f, player->transform().position(), 0, nullptr, sc_man::EnumDamageType::none);
        }
    }
    EXPECT_TRUE(fight->restart) << "no side was beaten after " << frames << " frames";
    const ClassAutoFightUnit& loss = fight->unit_loss;
    EXPECT_FALSE(loss.unit_0.empty() && loss.unit_1.empty() && loss.wounded_unit_0.empty() &&
                 loss.wounded_unit_1.empty())
        << "nobody fell";
}

class LevelModeMatch : public ::testing::TestWithParam<LevelMode> {};

TEST_P(LevelModeMatch, BotsFightTheModeToAMatchWinner) {
    const LevelMode& row = GetParam();
    SCOPED_TRACE(row.map + " (" + row.scene + "), " + GameModName(row.mode));
    if (row.mode == EnumGameMod::Battle) {
        PlayCampaignBattle(row);
        return;
    }
    const MatchLog o = PlayModeMatch(row, 3);
    ASSERT_TRUE(o.over) << "no match winner " << Summary(o);
    ASSERT_EQ(o.score.size(), 2u);
    ASSERT_TRUE(o.winner == 0 || o.winner == 1) << Summary(o);
    // A side out of points ends the match; the side with the most points wins it, and
    // when both ran out together (soldiers fall while the round's winner cheers) the
    // round's winner keeps the title.
    EXPECT_LT(std::min(o.score[0], o.score[1]), 1) << Summary(o);
    if (std::max(o.score[0], o.score[1]) >= 1) {
        EXPECT_EQ(o.score[static_cast<std::size_t>(o.winner)], std::max(o.score[0], o.score[1])) << Summary(o);
    }
    EXPECT_TRUE(o.mode_objects) << "the mode's flags or bomb went missing";
    EXPECT_EQ(o.seats, kBots + 1) << "every bot and the player took the field; " << Summary(o);
    EXPECT_GT(o.spawns, o.seats) << "new rounds or respawns brought soldiers back; " << Summary(o);
    EXPECT_EQ(PlayModeMatch(row, 3), o) << "the seed replays the match";
}

std::string RowName(const ::testing::TestParamInfo<LevelMode>& info) {
    return info.param.map + "_" + GameModName(info.param.mode);
}

INSTANTIATE_TEST_SUITE_P(EveryMapAndMode, LevelModeMatch, ::testing::ValuesIn(MapModes()), RowName);

}  // namespace
