// Canvas message list: expiry by line count and rows brought in line each frame.
#include "widgets/ui_info.h"

#include <algorithm>

#include "engine/log.h"

// Runs a message list whose lines and rows are separate: AddElement just appends a line, and
// on_update expires the oldest line and then writes the remaining ones into the rows by position.
// While rows are fewer than lines, a frame makes one row and leaves all filling to a later frame.
// One timer serves the whole list and restarts when a line expires.
ENGINE_COMPONENT(ui_info_element);
ENGINE_COMPONENT(ui_info);

void ui_info::AddElement(const std::string& line) {
    AddElement(line, engine::Color::white());
}

void ui_info::AddElement(const std::string& line, engine::Color color) {
    text.push_back({line, color});
    ShowClear(true);
}

void ui_info::Clear() {
    // The timer is left as it is on purpose: the next line may expire early.
    text.clear();
    for (auto& row : element) {
        if (!row) {
            continue;
        }
        if (row->text) {
            row->text->text.clear();
        }
        // Hiding the rows here makes them vanish at once instead of at the next on_update.
        row->object().set_active(false);
    }
    ShowClear(false);
}

float ui_info::Lifetime(int count) const {
    // The integer division makes steps: 5 to 9 lines give 1, 10 to 14 give 2. With max_timer 3, 12
    // lines mean 1.5 per line and 100 or more mean 0.15. The lower clamp keeps the divisor from
    // becoming 0.
    const int d = std::clamp(count, 5, 100) / 5;
    return max_timer / static_cast<float>(d);
}

void ui_info::ShowClear(bool show) {
    if (button_clear) {
        button_clear->set_active(show);
    }
}

void ui_info::on_update() {
    if (!text.empty()) {
        if (timer >= Lifetime(static_cast<int>(text.size()))) {
            text.erase(text.begin());
            timer = 0;
            if (text.empty()) {
                ShowClear(false);
            }
        } else {
            timer += engine().time().delta_time;
        }
    }
    if (element.size() < text.size()) {
        engine::GameObject* row = engine().instantiate(element_prefab.path, parent.get());
        ui_info_element* component = row ? row->get_component<ui_info_element>() : nullptr;
        if (!component) {
            engine::log("ui_info: row template '" + element_prefab.path + "' has no ui_info_element");
            return;
        }
        row->transform().set_local_scale({1, 1, 1});
        element.push_back(engine::handle_of(component));
        return;
    }
    for (std::size_t i = 0; i < element.size(); ++i) {
        ui_info_element* row = element[i].get();
        if (!row) {
            continue;
        }
        engine::GameObject& object = row->object();
        // Rows belong to positions, not to lines: once the oldest line is gone, row 0 shows what
        // row 1 showed before.
        if (i < text.size()) {
            if (!object.active_self()) {
                object.set_active(true);
            }
            if (row->text) {
                row->text->text = text[i].text;
                row->text->color = text[i].color;
            }
        } else if (object.active_self()) {
            object.set_active(false);
            if (row->text) {
                row->text->text.clear();
                row->text->color = engine::Color::white();
            }
        }
    }
}
