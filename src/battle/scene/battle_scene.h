// The battle scenes ("Fight_forest", "FightCastleNew", "FightVillageNew",
// "FightBigTownTower", "Fight_sea", "Fight_port", "NewArena"): each scene file holds
// the ground, light, camera, the inactive controller "Game" with its rule tables
// and spawn areas; this builder adds the data components the file cannot hold
// ("Language", "InfoSimple", "Info" with the catalogue) and hands the battle
// catalogue to "Game" before it wakes.
#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "data/catalogue.h"
#include "engine/engine.h"
#include "engine/fields.h"

/// The scenes this builder serves.
inline constexpr std::array<const char*, 7> kBattleScenes = {
    "Fight_forest", "FightCastleNew", "FightVillageNew", "FightBigTownTower", "Fight_sea", "Fight_port", "NewArena"};

/// Reads the whole catalogue from `content_dir`; false (with the problems in
/// `report`) when any of it is unreadable.
bool LoadBattleSceneData(const std::filesystem::path& content_dir, Catalogue& data, engine::FieldReport& report);

/// Makes "Language", "InfoSimple" and "Info" (inactive, filled, then active; "Info"
/// reads the clans' soldiers of the slot) and gives the inactive "Game" of the scene
/// file the battle catalogue, then wakes it.
void BuildBattleScene(engine::Engine& engine, const Catalogue& data);

/// The builder of a scene served by the battle controller: reads the catalogue into
/// `cache` on the first load when it is empty, then builds. Scenes registered with one
/// cache share one reading.
engine::Engine::SceneBuilder BattleSceneBuilder(std::shared_ptr<std::shared_ptr<const Catalogue>> cache);

/// Registers every battle scene (scenes/<name>.json, then the builder). Without
/// `data` the builder reads the catalogue from the engine's content on the first load.
void RegisterBattleScenes(engine::Engine& engine, std::shared_ptr<const Catalogue> data = {});
