// A pair of canvas texts, a text and its shadow copy, switched and filled together.
#pragma once

#include <string>

#include "engine/canvas.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_ui_label : public engine::Component {
public:
    engine::Handle<engine::Text> label;
    engine::Handle<engine::Text> label_shadow;
    bool activate = false;  // the last visibility set
    std::string text;       // the last text set

    /// Writes a new text into both canvas texts; the same text again touches nothing.
    void SetText(std::string value);
    /// Shows or hides the objects of both canvas texts.
    void Activate(bool value);
    /// Colours the text; the shadow keeps its colour.
    void SetColor(engine::Color value);

    template <class V>
    void fields(V& v) {
        v("label", label)("label_shadow", label_shadow)("activate", activate)("text", text);
    }

    static void methods(engine::Methods<gui_ui_label>& m) {
        m.add("SetText", &gui_ui_label::SetText);
        m.add("Activate", &gui_ui_label::Activate);
    }
};
