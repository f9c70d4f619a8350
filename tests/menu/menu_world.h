// A headless main menu over the fixture scene "scenes/main_menu.json": windows 0, 3,
// 4, 12, 16 and 19 in the scene, 5 from a template, the options screen with ten
// presets and the backdrop hook.
#pragma once

#include <functional>
#include <string>

#include "data/sc_language.h"
#include "engine/engine.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"
#include "support/world.h"

struct MenuWorld {
    testing_support::World world;
    sc_main_menu* menu = nullptr;

    /// Loads the scene with the store as `before` left it and runs its first frame.
    explicit MenuWorld(const std::function<void(engine::Engine&)>& before = {}) {
        if (before) {
            before(*world);
        }
        world->register_scene("MainMenuTest", {"scenes/main_menu.json"});
        world->load_scene("MainMenuTest");
        world.step();
        engine::GameObject* o = world->find_any("MainMenu").get();
        menu = o ? o->get_component<sc_main_menu>() : nullptr;
    }
    engine::Settings& settings() { return world->settings(); }
    engine::GameObject* Find(const std::string& path) { return world->find_any(path).get(); }
    bool Shown(const std::string& window) {
        engine::GameObject* o = Find("MainMenu/Canvas/" + window);
        return o && o->active_self();
    }
    sc_info_simple* Profile() { return Find("InfoSimple")->get_component<sc_info_simple>(); }
};
