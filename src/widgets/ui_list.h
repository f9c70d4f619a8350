// Canvas list of rows with picture, text, number and two percentage bars,
// rebuilt by its holder.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

// Declares a list and its rows, which hold handles to each other: the list keeps its rows in
// order, and a row keeps the list to report a tap to. The holder fills the list with AddElement
// and empties it with Clear; the selection state stays in the list, while a row carries its own
// highlight image.
class ui_list;

// One row of the list. AddElement sets its list, number and contents; the image handles and texts
// may be empty, in which case that part is skipped.
class ui_list_element : public engine::Component {
public:
    engine::Handle<ui_list> script_list;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Image> select;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Text> number;
    engine::Handle<engine::RectTransform> bar_0;
    engine::Handle<engine::RectTransform> bar_1;
    // Given by the holder, shown in the number text and sent back on a tap.
    int index = 0;

    void SetBar0(float value);
    void SetBar1(float value);
    /// Bound to the row's button: forwards to the list.
    void Select();

    template <class V>
    void fields(V& v) {
        v("script_list", script_list)("image", image)("select", select)("text", text)("number", number);
        v("bar_0", bar_0)("bar_1", bar_1)("index", index);
    }
    static void methods(engine::Methods<ui_list_element>& m) {
        m.add("SetBar0", &ui_list_element::SetBar0);
        m.add("SetBar1", &ui_list_element::SetBar1);
        m.add("Select", &ui_list_element::Select);
    }
};

class ui_list : public engine::Component {
public:
    // The display flags are read in AddElement, so a change affects rows added later, not those
    // already there; select is read at each selection instead.
    bool number = true;
    bool text = true;
    bool select = true;
    bool bar_0 = true;
    bool bar_1 = true;
    std::vector<engine::Handle<ui_list_element>> slot;
    // The row picked by the last accepted Select; empty before the first one.
    engine::Handle<ui_list_element> current_element;
    engine::TemplateRef prefab_slot;
    engine::Handle<engine::RectTransform> parent_slot;
    bool selected = false;
    int select_index = 0;

    void AddElement(int index, const engine::Sprite& sprite, const std::string& row_text, float bar0,
                    float bar1);
    void Clear();
    void Select(int index);

    template <class V>
    void fields(V& v) {
        v("number", number)("text", text)("select", select)("bar_0", bar_0)("bar_1", bar_1)("slot", slot);
        v("current_element", current_element)("prefab_slot", prefab_slot)("parent_slot", parent_slot);
        v("selected", selected)("select_index", select_index);
    }
    static void methods(engine::Methods<ui_list>& m) {
        m.add("Clear", &ui_list::Clear);
        m.add("Select", &ui_list::Select);
    }
};
