// A campaign window table for headless tests: every number has a bare window
// that counts its openings, and the map keeps running while one is open.
#pragma once

#include <string>

#include "campaign/windows/global_windows.h"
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
        if (engine::GameObject* o = e.window.get()) {
            n += o->get_component<counted_window>()->opened;
        }
    }
    return n;
}
