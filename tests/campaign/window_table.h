// A campaign window table for headless tests: every number has a bare window
// that counts its openings, and the map keeps running while one is open.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "support/world.h"
#include "widgets/sc_window.h"

class counted_window : public sc_window {
public:
    int opened = 0;
    void Activate() override { ++opened; }
};

inline void FillWindowTable(testing_support::World& world, global_windows& windows, int time = 1) {
    windows.window.assign(static_cast<std::size_t>(kGwnCount), ClassGWSit());
    for (int i = 0; i < kGwnCount; ++i) {
        engine::GameObject& o = world->create_object("Window" + std::to_string(i));
        o.add_component<counted_window>();
        o.set_active(false);
        ClassGWSit& entry = windows.window[static_cast<std::size_t>(i)];
        entry.window = o.handle();
        entry.time = time;
        entry.input = entry._camera = true;
    }
    windows.window_num = -1;  // nothing opened yet
}

/// How many times any window of the table was opened.
inline int WindowOpenings(const global_windows& windows) {
    int n = 0;
    for (const ClassGWSit& e : windows.window) {
        engine::GameObject* o = e.window.get();
        if (counted_window* w = o ? o->get_component<counted_window>() : nullptr) {
            n += w->opened;
        }
    }
    return n;
}

/// Window 26 as the map has it: the dialogue panel, over the fixture trees and answer button.
inline sc_dialog& AddDialogWindow(testing_support::World& world, global_windows& windows) {
    engine::GameObject& o = world->create_object("DialogWindow");
    sc_dialog& panel = o.add_component<sc_dialog>();
    panel.dialog_folder = "dialogues";
    panel.button_template.path = "templates/dialog_test/button";
    panel.LoadDialogs();
    o.set_active(false);
    windows.window[static_cast<std::size_t>(Gwn(EnumGWN::dialog))].window = o.handle();
    return panel;
}

/// Puts `texts` (entry, text) into the first language of a text table.
inline void PutTexts(ClassLanguage& table, const std::vector<std::pair<int, std::string>>& texts) {
    table.language.resize(1);
    std::vector<std::string>& t = table.language[0].text;
    for (const auto& [i, s] : texts) {
        if (t.size() <= static_cast<std::size_t>(i)) {
            t.resize(static_cast<std::size_t>(i) + 1);
        }
        t[static_cast<std::size_t>(i)] = s;
    }
}

/// Window script T as table entry `n`, on an inactive object of its own.
template <class T>
T& TableWindow(testing_support::World& world, global_windows& windows, EnumGWN n, const std::string& name) {
    engine::GameObject& o = world->create_object(name + std::to_string(Gwn(n)));
    T& script = o.template add_component<T>();
    o.set_active(false);
    windows.window[static_cast<std::size_t>(Gwn(n))].window = o.handle();
    return script;
}

/// A widget of window `script`, on a child of its object.
template <class W, class S>
engine::Handle<W> ChildWidget(testing_support::World& world, S& script, const std::string& name) {
    engine::GameObject& o = world->create_object(name, &script.object());
    return engine::handle_of(&o.template add_component<W>());
}

/// How often the counted window of entry `n` opened; -1 for an entry replaced by a real one.
inline int CountedOpenings(const global_windows& windows, EnumGWN n) {
    const engine::GameObject* o = windows.window[static_cast<std::size_t>(Gwn(n))].window.get();
    const counted_window* w = o ? o->get_component<counted_window>() : nullptr;
    return w ? w->opened : -1;
}
