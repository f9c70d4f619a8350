#include "dialogue/town/town_scene.h"

#include "battle/scene/battle_scene.h"
#include "engine/engine.h"

void RegisterTownScene(engine::Engine& engine, std::shared_ptr<const Catalogue> data) {
    engine.register_scene("TownInteriorNew", {"scenes/TownInteriorNew.json"},
                          BattleSceneBuilder(std::make_shared<std::shared_ptr<const Catalogue>>(std::move(data))));
}
