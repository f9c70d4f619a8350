// Canvas message list: lines expire oldest first, faster the more pile up; rows
// are made from a template one per frame and hidden, never destroyed.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

/// One line of a message list.
class ClassUIInfoElement {
public:
    std::string text;
    engine::Color color = engine::Color::white();

    template <class V>
    void fields(V& v) {
        v("text", text)("color", color);
    }
};

/// One row of the list: its canvas text.
class ui_info_element : public engine::Component {
public:
    engine::Handle<engine::Text> text;

    template <class V>
    void fields(V& v) {
        v("text", text);
    }
};

class ui_info : public engine::Component {
public:
    float max_timer = 3;
    engine::TemplateRef element_prefab;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::GameObject> button_clear;
    std::vector<engine::Handle<ui_info_element>> element;
    std::vector<ClassUIInfoElement> text;
    float timer = 0;

    void AddElement(const std::string& line);
    void AddElement(const std::string& line, engine::Color color);
    void Clear();
    /// Lifetime of the oldest line with `count` lines: max_timer / (clamp(count, 5, 100) / 5).
    float Lifetime(int count) const;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("max_timer", max_timer)("element_prefab", element_prefab)("parent", parent);
        v("button_clear", button_clear)("element", element)("text", text)("timer", timer);
    }
    static void methods(engine::Methods<ui_info>& m) { m.add("Clear", &ui_info::Clear); }

private:
    void ShowClear(bool show);
};
