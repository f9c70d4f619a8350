// Builder of the main menu scene.
#include "menu/menu_scene.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"

void BuildMenuScene(engine::Engine& engine, const MenuCatalogue& catalogue) {
    engine::GameObject* holder = engine.find_any("InfoSimple").get();
    sc_info_simple* info = holder ? holder->get_component<sc_info_simple>() : nullptr;
    if (!info) {
        engine::log("MenuNew: the scene has no \"InfoSimple\"; the menus have no catalogue");
        return;
    }
    info->TakeCatalogue(catalogue);
    holder->set_active(true);
}

void RegisterMenuScene(engine::Engine& engine, std::shared_ptr<const MenuCatalogue> catalogue) {
    auto cache = std::make_shared<std::shared_ptr<const MenuCatalogue>>(std::move(catalogue));
    engine.register_scene("MenuNew", {"scenes/MenuNew.json"}, [cache](engine::Engine& e) {
        if (!*cache) {
            auto loaded = std::make_shared<MenuCatalogue>();
            engine::FieldReport report;
            if (!LoadMenuCatalogue(e.content_dir() / "catalogue", *loaded, report)) {
                engine::log("MenuNew: the menus' catalogue could not be read completely");
            }
            report.log_all();
            *cache = std::move(loaded);
        }
        BuildMenuScene(e, **cache);
    });
}
