// The game's own main menu "MenuNew" over the shipped content, headless: the
// screens with their real text tables, "Loading" and an empty campaign map behind.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "menu/menu_scene.h"
#include "menu/sc_main_menu.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

struct MenuContentWorld {
    engine::Engine e;
    sc_main_menu* menu = nullptr;

    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("menu-screens");
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        return o;
    }
    /// Starts the menu with the store as `before` left it.
    explicit MenuContentWorld(const std::function<void(engine::Engine&)>& before = {}) : e(Options()) {
        RegisterMenuScene(e);
        RegisterLoadingScene(e);
        e.register_scene("GlobalMap_2", engine::Engine::SceneBuilder{});
        if (before) {
            before(e);
        }
        e.load_scene("MenuNew");
        Step(2);
        menu = e.find_object_of_type<sc_main_menu>(true);
    }
    void Step(int frames = 1) { e.step_frames(frames, 1.0f / 120); }
    engine::GameObject* Find(const std::string& path) { return e.find_any("MainMenu/Canvas/" + path).get(); }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o ? o->get_component<T>() : nullptr;
    }
    /// A tap on the button at `path`, as its window sees it in the next frame.
    void Press(const std::string& path) {
        gui_button2* b = Get<gui_button2>(path);
        ASSERT_NE(b, nullptr) << path;
        b->down_pressed = true;
        Step();
    }
    std::string Caption(const std::string& path) {
        gui_button2* b = Get<gui_button2>(path);
        return b ? b->text : "(no button " + path + ")";
    }
    engine::Settings& settings() { return e.settings(); }
};
