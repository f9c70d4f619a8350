// The field, sea and port levels as the campaign opens them: each loads with every
// template, clip, model and text it names; every index it holds points at something;
// its spawn points and areas stand on the navigation mesh; every landscape row builds;
// and soldiers coming off a landing ship can walk to the defenders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/level_battle.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scenery/sc_landscape.h"
#include "battle/scenery/sc_ls_castle.h"
#include "battle/scenery/sc_weather_new.h"
#include "battle/siege/sc_ship.h"
#include "battle/siege/sc_siege_old.h"
#include "content/content_faults.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace {

using battle_testing::LevelBattle;
using content_checks::Faults;

// Four tests open the battle levels through LevelBattle, step the engine at a fixed rate and
// inspect what came up. Broken references go into a Faults list instead of stopping the run, and
// one EXPECT at the end of each test prints them together. ASSERT is kept for objects the
// following lines dereference. The helpers above the tests turn log lines, object names, file
// paths and mesh queries into simple answers the tests share. The engine's log is global to a run,
// so it is cleared before each load or rebuild whose messages are to be read.
constexpr std::array<const char*, 3> kLevels = {"Fight_forest", "Fight_sea", "Fight_port"};
// Serves both as the expected table length and as the loop bound when rows are built: a table that
// grows needs this number raised too, or the new rows are never built here.
constexpr int kLandscapeRows = 11;
constexpr float kStep = 1.0f / 60;

// Log lines that mean a level names something that is not there.
void CollectMissing(Faults& faults, const std::string& level) {
    // Matching is by plain substring and case matters. The trailing space in "no text " keeps a
    // line about "no texture" from counting as a missing text.
    static const std::array<const char*, 9> kMarks = {"nothing at", "no template",   "unknown component",
                                                      "unresolved", "has no method", "no bone",
                                                      "no text ",   "cannot read",   "malformed"};
    for (const std::string& line : engine::log_lines()) {
        for (const char* mark : kMarks) {
            if (line.find(mark) != std::string::npos) {
                faults.Add(level + ": " + line);
                // One log line is one fault even if it holds several marks: "unresolved: no
                // template x" is added once, not twice.
                break;
            }
        }
    }
}

// Returns null both when no object has the name and when the object lacks the component, so
// callers need only one test but cannot tell the two cases apart.
template <class T>
T* Find(engine::Engine& e, const char* name) {
    engine::GameObject* o = e.find(name).get();
    return o ? o->get_component<T>() : nullptr;
}

// A sound path the desktop plays: the file as named, or with ".ogg" or ".wav".
bool SoundExists(const std::string& path) {
    const std::filesystem::path base = std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / path;
    // The endings are appended, not substituted: "audio/horn" is tried as it stands, then as
    // "audio/horn.ogg", then as "audio/horn.wav".
    return std::filesystem::exists(base) || std::filesystem::exists(base.string() + ".ogg") ||
           std::filesystem::exists(base.string() + ".wav");
}

// Every template and sound the level's objects name by path.
void CheckNames(Faults& faults, engine::Engine& e, const std::string& level, const sc_game& game) {
    // Records a fault and carries on, so one pass lists each bad path. An empty path is looked up
    // like the others; callers for which empty is allowed must skip it first.
    const auto tpl = [&](const std::string& path, const std::string& what) {
        faults.Check(e.has_template(path), level + ": " + what + " \"" + path + "\" is no template");
    };
    tpl(game.man_object, "the soldier");
    tpl(game.horse_object, "the horse");
    tpl(game.weapon_controller, "the weapon trigger");
    // Element 0 is left out of the check. Starting at 1 is also fine for an empty list, as the
    // loop then does not run.
    for (std::size_t i = 1; i < game.weapon_point.size(); ++i) {
        tpl(game.weapon_point[i], "carrying point " + std::to_string(i));
    }
    for (const std::string& path : game.explosion) {
        tpl(path, "an explosion");
    }
    for (const std::string& path : game.res_projectile.path) {
        tpl(path, "a projectile");
    }
    for (const std::string& path : game.res_explosion_effect.path) {
        tpl(path, "an explosion effect");
    }
    for (const ClassObjectRes& r : game.siege_defence) {
        // A defence row may have no name; only a name that is given has to be a template.
        if (!r.name.empty()) {
            tpl(r.name, "a defence engine");
        }
    }
    for (const sc_siege_old* s : e.find_objects_of_type<sc_siege_old>(true)) {
        if (!s->death_ob.empty()) {
            tpl(s->death_ob, s->object().name() + "'s wreck");
        }
    }
    for (const engine::AudioSource* a : e.find_objects_of_type<engine::AudioSource>(true)) {
        // A source with no clip passes, and the short circuit keeps the empty name from being
        // joined to the content folder and looked up.
        faults.Check(a->clip.empty() || SoundExists(a->clip),
                     level + ": " + a->object().name() + " plays \"" + a->clip + "\", which is no sound");
    }
}

// Asks for mesh within a radius, not exactly at the point. Callers that test a place near an edge
// or under a bow widen it to 3, so the value decides how strict a check is.
bool OnMesh(engine::Engine& e, engine::Vec3 at, float within = 2.0f) {
    return e.service<engine::Navigation>().sample_position(at, within).has_value();
}

// The defenders' formation point: element 1 of the first spawn combination.
engine::Vec3 DefendersPoint(const sc_fight& fight) {
    // Example: if combination 0 holds {4, 7}, the result is the position of spawn_unit 7. The at()
    // calls throw on a missing combination, pair element or spawn point, which fails the test
    // instead of reading outside the list.
    const std::vector<int>& pair = fight.spawn_combination.at(0).value;
    return fight.spawn_unit.at(static_cast<std::size_t>(pair.at(1)))->transform().position();
}

TEST(BattleLevels, EachLevelLoadsWithEverythingItNamesAndItsIndicesPointAtSomething) {
    Faults faults;
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        // Must come before the level is built: loading writes the messages CollectMissing looks
        // for, and lines left by the previous level would be blamed on this one.
        engine::clear_log();
        LevelBattle b(level, 6, 0, 6, 6);
        ASSERT_NE(b.field.game, nullptr);
        ASSERT_NE(b.fight, nullptr);
        // 240 frames at 1/60 s are four seconds of battle, so names looked up only once the fight
        // is running also reach the log.
        b.e().step_frames(240, kStep);
        CollectMissing(faults, level);
        const sc_fight& fight = *b.fight;
        const sc_game& game = *b.field.game;
        CheckNames(faults, b.e(), level, game);

        // Spawn points and their combinations over the near, middle and far ranges.
        const int points = static_cast<int>(fight.spawn_unit.size());
        const int pairs = static_cast<int>(fight.spawn_combination.size());
        faults.Check(points >= 2, std::string(level) + ": fewer than two spawn points");
        for (int i = 0; i < points; ++i) {
            faults.Check(static_cast<bool>(fight.spawn_unit[static_cast<std::size_t>(i)]),
                         std::string(level) + ": spawn point " + std::to_string(i) + " is empty");
        }
        for (int c = 0; c < pairs; ++c) {
            const std::vector<int>& v = fight.spawn_combination[static_cast<std::size_t>(c)].value;
            // The size is tested first, so v[0] and v[1] are read only when both exist. A pair
            // such as {3, 3} fails, as both sides would share one point.
            faults.Check(v.size() == 2 && v[0] != v[1],
                         std::string(level) + ": combination " + std::to_string(c));
            // Runs over the real size, not 2, so a pair of the wrong length still has each of its
            // entries checked.
            for (std::size_t k = 0; k < v.size(); ++k) {
                faults.Index(std::string(level) + ": combination " + std::to_string(c), v[k], points);
            }
        }
        // The two limits must cut the combinations into three non-empty parts. With 9
        // combinations, limits 3 and 6 pass; 3 and 9 fail because nothing is left for the far
        // range, and 0 and 6 because nothing is left for the near one.
        faults.Check(0 < fight.fight_near_commbin && fight.fight_near_commbin < fight.fight_far_commbin &&
                         fight.fight_far_commbin < pairs,
                     std::string(level) + ": the middle and far ranges are not each a non-empty part of " +
                         std::to_string(pairs) + " combinations");
        faults.Check(game.game_setting.spawn_area.size() == 2,
                     std::string(level) + ": two campaign spawn areas");
        faults.Check(game.script_player && fight.audio_horn && fight.button_ready,
                     std::string(level) + ": the player's control, the horn or the ready button is missing");

        // Weather lists by landscape kind name weathers that exist.
        const sc_weather_new* weather = Find<sc_weather_new>(b.e(), "Weather");
        faults.Check(weather != nullptr, std::string(level) + ": no weather");
        if (weather) {
            for (const std::vector<int>* list :
                 {&weather->rain_weather_random, &weather->snow_weather_random,
                  &weather->desert_weather_random, &weather->rain_weather_notsunny,
                  &weather->snow_weather_notsunny, &weather->desert_weather_notsunny}) {
                // An empty list would slip through the loop below with nothing to check, so
                // emptiness is a fault of its own.
                faults.Check(!list->empty(), std::string(level) + ": an empty weather list");
                for (int w : *list) {
                    faults.Index(std::string(level) + ": weather list entry", w,
                                 sc_weather_new::kWeatherCount);
                }
            }
        }

        // Landscape rows 0..10 name a terrain piece or ground that exists.
        if (const sc_landscape* field = Find<sc_landscape>(b.e(), "Landscape")) {
            faults.Check(field->landscape.size() == kLandscapeRows, std::string(level) + ": landscape rows");
            for (const ClassLandscape& row : field->landscape) {
                faults.Check(b.e().has_template(row.landscape_name),
                             std::string(level) + ": " + row.landscape_name);
                faults.Index(std::string(level) + ": weather kind of " + row.name, row.weather_type, 4);
            }
            faults.Check(static_cast<bool>(game.game_setting.catapult_stop_point),
                         std::string(level) + ": no catapult stop point");
        } else {
            const sc_ls_castle* shore = Find<sc_ls_castle>(b.e(), "ShoreLandscape");
            faults.Check(shore && shore->land_scape.size() == kLandscapeRows,
                         std::string(level) + ": landscape rows");
            // When shore is null the loop runs over an empty temporary, so the missing shore is
            // reported once above and nothing is dereferenced. The conditional yields a copy of
            // the table, which the range loop keeps alive until it ends.
            for (const ClassLSCastle& row : shore ? shore->land_scape : std::vector<ClassLSCastle>{}) {
                faults.Index(std::string(level) + ": weather kind of " + row.name, row.weather_type, 4);
            }
        }

        // Ships: each has a path whose points exist, stand points, and a slot in the setting.
        if (std::string(level) != "Fight_forest") {
            faults.Check(fight.water_fight && fight.start_points, std::string(level) + ": not a water fight");
            faults.Check(!fight.siege_ship.empty(), std::string(level) + ": no landing ships");
            // The setting's slots and the fight's ships are separate lists, so their lengths have
            // to agree.
            faults.Check(game.game_setting.ship.size() == fight.siege_ship.size(),
                         std::string(level) + ": ship slots and ships differ");
            engine::GameObject* sea = b.e().find("Sea").get();
            faults.Check(sea && sea->get_component<engine::Water>(), std::string(level) + ": no open water");
            for (const engine::Handle<sc_siege_old>& h : fight.siege_ship) {
                // Both an empty handle and an object without the ship component end up as null
                // here, and the next check reports them alike.
                const sc_ship* ship = h ? h->get_component<sc_ship>() : nullptr;
                faults.Check(ship != nullptr, std::string(level) + ": a ship slot names no ship");
                if (!ship) {
                    // The checks below read through ship, so a bad slot is skipped and the
                    // remaining ships are still examined.
                    continue;
                }
                faults.Check(!ship->target_point.empty(), std::string(level) + ": a ship without a path");
                for (const auto& p : ship->target_point) {
                    faults.Check(static_cast<bool>(p), std::string(level) + ": a ship path point is empty");
                }
                faults.Check(ship->archer_points && ship->swordsman_points && ship->platform,
                             std::string(level) + ": a ship without stand points or ramp");
            }
        }
    }
    EXPECT_EQ(faults.count(), 0) << faults.text();
}

TEST(BattleLevels, SpawnPointsAndAreasStandOnTheNavigationMesh) {
    Faults faults;
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        LevelBattle b(level, 0, 0, 4, 4);
        ASSERT_NE(b.fight, nullptr);
        b.e().step_frames(10, kStep);
        // Without a mesh each sample below would miss and bury the real cause under a long list of
        // faults, so the test stops here.
        ASSERT_TRUE(b.e().service<engine::Navigation>().has_mesh());
        for (std::size_t i = 0; i < b.fight->spawn_unit.size(); ++i) {
            const engine::GameObject* p = b.fight->spawn_unit[i].get();
            // A formation stands on the ground under its point, whatever the point's height.
            const engine::Vec3 at = p->transform().position();
            // The ray covers 10 m above the point to 10 m below it. For a point at height 3 it
            // runs from 13 down to -7, so a marker placed a little under the terrain still finds
            // its ground.
            const auto ground =
                b.e().service<engine::PhysicsWorld>().raycast(at + engine::Vec3{0, 10, 0}, {0, -1, 0}, 20);
            faults.Check(ground.has_value(),
                         std::string(level) + ": no ground under spawn point " + std::to_string(i));
            // The message is put together even when the check passes, hence the second test of
            // ground inside it: reading ground->point with no hit would be invalid.
            faults.Check(ground && OnMesh(b.e(), ground->point),
                         std::string(level) + ": spawn point " + std::to_string(i) +
                             " is off the mesh (ground at " +
                             (ground ? std::to_string(ground->point.y) + " on " + ground->object->name()
                                     : std::string("none")) +
                             ")");
        }
        for (const ClassSpawnArea& area : b.field.game->game_setting.spawn_area) {
            for (const auto& a : area.area) {
                faults.Check(a && OnMesh(b.e(), a->transform().position()),
                             std::string(level) + ": a spawn area is off the mesh");
            }
        }
    }
    EXPECT_EQ(faults.count(), 0) << faults.text();
}

TEST(BattleLevels, EveryLandscapeRowBuildsItsGroundAndWeather) {
    Faults faults;
    {
        // The surrounding braces destroy this battle before the sea and port ones are opened.
        LevelBattle b("Fight_forest", 0, 0, 2, 2);
        sc_landscape* field = Find<sc_landscape>(b.e(), "Landscape");
        ASSERT_NE(field, nullptr);
        for (int row = 0; row < kLandscapeRows; ++row) {
            // Cleared for each row, so a missing name is reported against the row that asked for
            // it.
            engine::clear_log();
            // The row is built by a direct call, one after another in the same battle, so each row
            // after the first also has to take over from the one before.
            field->CreateLandscape(row);
            b.e().step_frames(2, kStep);
            CollectMissing(faults, "Fight_forest row " + std::to_string(row));
            const sc_terrain_fight* piece = field->script_landscape.get();
            faults.Check(piece != nullptr,
                         "Fight_forest row " + std::to_string(row) + " built no terrain piece");
            if (!piece) {
                continue;
            }
            faults.Check(piece->object().get_components_in_children<engine::TerrainCollider>().size() == 1,
                         "Fight_forest row " + std::to_string(row) + ": the piece has no ground collider");
            // The piece's own walkable ground reaches past the field's flat box (±200 m).
            faults.Check(OnMesh(b.e(), {0, 0, 235}, 3) && OnMesh(b.e(), {-235, 0, 0}, 3),
                         "Fight_forest row " + std::to_string(row) + ": the piece's ground is off the mesh");
            // Looks from height 50 down to -50 at x = 230, again beyond the flat box, so a hit has
            // to come from ground that reaches further out.
            const auto down = b.e().service<engine::PhysicsWorld>().raycast({230, 50, 0}, {0, -1, 0}, 100);
            faults.Check(down.has_value(),
                         "Fight_forest row " + std::to_string(row) + ": no ground at 230 m");
        }
    }
    for (const char* level : {"Fight_sea", "Fight_port"}) {
        LevelBattle b(level, 0, 0, 2, 2);
        sc_ls_castle* shore = Find<sc_ls_castle>(b.e(), "ShoreLandscape");
        ASSERT_NE(shore, nullptr) << level;
        const sc_weather_new* weather = Find<sc_weather_new>(b.e(), "Weather");
        ASSERT_NE(weather, nullptr) << level;
        for (int row = 0; row < kLandscapeRows; ++row) {
            engine::clear_log();
            // The index the battle takes from "FightInfo": the shore follows it.
            b.field.game->level_info.landscape = row;
            // The shore is not called directly here: it picks up the changed index while frames
            // run, so the steps must lie between setting the row and reading the result.
            b.e().step_frames(3, kStep);
            const std::string where = std::string(level) + " row " + std::to_string(row);
            CollectMissing(faults, where);
            faults.Check(shore->landscape_index == row, where + " was not built");
            const int kind = shore->land_scape[static_cast<std::size_t>(row)].weather_type;
            // The order is the meaning of weather_type: 0 rain, 1 snow, 2 desert. Reordering the
            // array would compare rows with the wrong list.
            const std::vector<int>* lists[3] = {&weather->rain_weather_random, &weather->snow_weather_random,
                                                &weather->desert_weather_random};
            // The range test comes first and guards the array: a kind of 3 fails at once and
            // lists[3] is never read. For kind 1 the current weather must appear in the snow list.
            faults.Check(
                kind >= 0 && kind < 3 &&
                    std::ranges::find(*lists[kind], static_cast<int>(weather->weather)) != lists[kind]->end(),
                where + ": the weather is not one of its kind's");
        }
    }
    EXPECT_EQ(faults.count(), 0) << faults.text();
}

TEST(BattleLevels, SoldiersOffEveryShipCanWalkToTheDefenders) {
    Faults faults;
    for (const char* level : {"Fight_sea", "Fight_port"}) {
        LevelBattle b(level, 0, 0, 2, 2);
        ASSERT_NE(b.fight, nullptr);
        b.e().step_frames(5, kStep);
        engine::Navigation& nav = b.e().service<engine::Navigation>();
        const engine::Vec3 goal = DefendersPoint(*b.fight);
        for (const engine::Handle<sc_siege_old>& h : b.fight->siege_ship) {
            sc_ship* ship = h->get_component<sc_ship>();
            ASSERT_NE(ship, nullptr);
            // Landed, as the ship leaves it: the shore's block opens.
            if (engine::GameObject* stop = ship->stop_ob.get()) {
                stop->get_component<engine::NavObstacle>()->set_enabled(false);
            }
            const engine::Transform& last = ship->target_point.back()->transform();
            // Height is dropped and the rest brought back to length 1, so reach is measured level.
            // A forward of (0, -0.6, 0.8) becomes (0, 0, 1); without normalizing, 10.7 m would
            // shrink to 8.56 m.
            const engine::Vec3 ahead =
                engine::normalized(engine::Vec3{last.forward().x, 0, last.forward().z});
            // The ramp's end, and the water under the bow where those who jump land.
            for (const float reach : {10.7f, 6.0f}) {
                // Measured from the last point of the ship's path, where it comes to rest: a point
                // at (100, 0, 50) facing +z gives (100, 0, 56) for the reach of 6.
                const engine::Vec3 at = last.position() + ahead * reach;
                const auto on = nav.sample_position(at, 3.0f);
                faults.Check(on.has_value(), std::string(level) + ": " + h->object().name() +
                                                 " lands off the mesh at " + std::to_string(reach) + " m");
                if (!on) {
                    continue;
                }
                // Gives the engine a frame after the obstacle was switched off, before the path is
                // calculated.
                b.e().step_frames(1, kStep);
                engine::NavPath path;
                // Starts from the sampled position on the mesh, not from the raw landing point,
                // which may lie up to 3 m off it.
                nav.calculate_path(on->position, goal, engine::kAllAreas, path);
                // Only Complete passes; a path that gets part of the way to the defenders counts
                // as a fault.
                faults.Check(path.status() == engine::NavPathStatus::Complete,
                             std::string(level) + ": no whole way from " + h->object().name() + " at " +
                                 std::to_string(reach) + " m to the defenders");
            }
        }
    }
    EXPECT_EQ(faults.count(), 0) << faults.text();
}

}  // namespace
