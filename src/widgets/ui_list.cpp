// Canvas list rows: added by the holder, chosen by a tap.
#include "widgets/ui_list.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/log.h"
#include "widgets/ui_canvas_bar.h"

// Builds rows from a template for a holder and tracks the chosen one. A tap passes from the row's
// Select to the list's Select with the number given in AddElement, and the list uses that number
// as a position in slot. The holder's numbers therefore have to run 0, 1, 2 in the order of adding
// for a tap to light the tapped row. There is no per-frame work.
ENGINE_COMPONENT(ui_list_element);
ENGINE_COMPONENT(ui_list);

void ui_list_element::SetBar0(float value) {
    ui_canvas_bar::SetValue(bar_0, value);
}

void ui_list_element::SetBar1(float value) {
    ui_canvas_bar::SetValue(bar_1, value);
}

void ui_list_element::Select() {
    if (script_list) {
        script_list->Select(index);
    }
}

void ui_list::AddElement(int index, const engine::Sprite& sprite, const std::string& row_text, float bar0,
                         float bar1) {
    engine::GameObject* parent = parent_slot ? &parent_slot->object() : nullptr;
    engine::GameObject* made = engine().instantiate(prefab_slot.path, parent);
    ui_list_element* row = made ? made->get_component<ui_list_element>() : nullptr;
    if (!row) {
        engine::log("ui_list: row template '" + prefab_slot.path + "' has no ui_list_element");
        return;
    }
    made->transform().set_local_scale({1, 1, 1});
    row->script_list = engine::handle_of(this);
    row->index = index;
    if (row->image) {
        row->image->sprite = sprite;
    }
    if (row->text) {
        row->text->text = row_text;
    }
    if (row->number) {
        row->number->text = std::to_string(index);
    }
    ui_canvas_bar::Enable(row->image.get(), true);
    // The bare text, number, bar_0 and bar_1 are the list's display flags; the row's members of
    // the same names are handles.
    ui_canvas_bar::Enable(row->text.get(), text);
    ui_canvas_bar::Enable(row->number.get(), number);
    ui_canvas_bar::ShowFrame(row->bar_0, bar_0);
    ui_canvas_bar::ShowFrame(row->bar_1, bar_1);
    row->SetBar0(bar0);
    row->SetBar1(bar1);
    slot.push_back(engine::handle_of(row));
}

void ui_list::Clear() {
    for (auto& row : slot) {
        if (row) {
            engine().destroy(&row->object());
        }
    }
    slot.clear();
}

void ui_list::Select(int index) {
    const int count = static_cast<int>(slot.size());
    // The empty list is refused separately because a negative index would pass the other test, and
    // the clamp below would get an upper bound of -1.
    if (!select || index >= count || count == 0) {
        return;
    }
    selected = true;
    // The old highlight must go off before select_index is overwritten; the range test covers an
    // index kept from a longer list.
    if (select_index >= 0 && select_index < count && slot[select_index] && slot[select_index]->select) {
        slot[select_index]->select->set_enabled(false);
    }
    // Too large an index has already returned, so the clamp just lifts negative ones: -1 selects
    // row 0.
    select_index = std::clamp(index, 0, count - 1);
    current_element = slot[select_index];
    if (current_element && current_element->select) {
        current_element->select->set_enabled(true);
    }
    if (auto* sound = get_component<engine::AudioSource>()) {
        sound->play();
    }
}
