// Builder of the main menu scene.
#include "menu/menu_scene.h"

#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "menu/loading_component.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"

void BuildMenuScene(engine::Engine& engine, const MenuCatalogue& catalogue) {
    engine::GameObject* holder = engine.find_any("InfoSimple").get();
    sc_info_simple* info = holder ? holder->get_component<sc_info_simple>() : nullptr;
    // When the object or its component is absent, nothing is touched, so the controller's mods
    // stay as the scene gave them.
    if (!info) {
        engine::log("MenuNew: the scene has no \"InfoSimple\"; the menus have no catalogue");
        return;
    }
    // The order matters: activated first, the component would wake without a catalogue.
    info->TakeCatalogue(catalogue);
    holder->set_active(true);
    // A new campaign is offered the catalogue's settings unless the scene lists its own.
    if (auto* menu = engine.find_object_of_type<sc_main_menu>(true); menu && menu->mods.empty()) {
        menu->mods = catalogue.mod;
    }
}

void RegisterMenuScene(engine::Engine& engine, std::shared_ptr<const MenuCatalogue> catalogue) {
    // The outer pointer is one slot shared by all copies of the builder. A catalogue passed in
    // fills it at once, and then no file is read.
    auto cache = std::make_shared<std::shared_ptr<const MenuCatalogue>>(std::move(catalogue));
    engine.register_scene("MenuNew", {"scenes/MenuNew.json"}, [cache](engine::Engine& e) {
        if (!*cache) {
            auto loaded = std::make_shared<MenuCatalogue>();
            engine::FieldReport report;
            // An incomplete read is logged but kept, so the slot is filled and later loads of the
            // scene do not read the files again.
            if (!LoadMenuCatalogue(e.content_dir() / "catalogue", *loaded, report)) {
                engine::log("MenuNew: the menus' catalogue could not be read completely");
            }
            report.log_all();
            *cache = std::move(loaded);
        }
        BuildMenuScene(e, **cache);
    });
}

ClassLanguage LoadHelpTips(const std::filesystem::path& content_dir) {
    ClassLanguage tips;
    sc_language::ReadTableFile(tips, content_dir / "texts" / "loading_help.json", true);
    return tips;
}

void RegisterLoadingScene(engine::Engine& engine) {
    // The optional tells "not read yet" from "read, but no tips came": an empty result is kept too
    // and not read again on the next load.
    auto cache = std::make_shared<std::optional<ClassLanguage>>();
    engine.register_scene("Loading", {"scenes/Loading.json"}, [cache](engine::Engine& e) {
        if (!*cache) {
            *cache = LoadHelpTips(e.content_dir());
        }
        for (sc_help* help : e.find_objects_of_type<sc_help>(true)) {
            if (help->text.empty()) {
                help->text = (*cache)->language;
            }
        }
    });
}
