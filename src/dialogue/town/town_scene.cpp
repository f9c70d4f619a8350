#include "dialogue/town/town_scene.h"

#include <string>

#include "battle/scene/battle_scene.h"
#include "engine/engine.h"
#include "engine/log.h"

void RegisterTownScene(engine::Engine& engine, std::shared_ptr<const Catalogue> data) {
    auto cache = std::make_shared<std::shared_ptr<const Catalogue>>(std::move(data));
    engine.register_scene("TownInteriorNew", {"scenes/TownInteriorNew.json"}, [cache](engine::Engine& e) {
        if (!*cache) {
            auto loaded = std::make_shared<Catalogue>();
            engine::FieldReport report;
            if (!LoadBattleSceneData(e.content_dir(), *loaded, report)) {
                engine::log(e.scene_name() + ": the catalogue could not be read completely");
            }
            report.log_all();
            *cache = std::move(loaded);
        }
        BuildBattleScene(e, **cache);
    });
}
