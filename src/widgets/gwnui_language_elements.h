// Puts the localised captions into the canvas texts of a window: each element names
// a canvas text (or a touch button of the kit) and the table kind and index of the
// text it shows.
#pragma once

#include <vector>

#include "data/sc_language.h"
#include "engine/canvas.h"
#include "engine/scene.h"

class gui_button2;

/// One canvas text of a window and the text it shows.
class ClassGWNUILangElement {
public:
    engine::Handle<engine::Text> text;   // may be none: the element is skipped
    engine::Handle<gui_button2> button;  // a touch button captioned the same way; may be none
    EnumLanguageType language_type = EnumLanguageType::none;
    int language_index = 0;
    int language_type_index = 0;  // which table, for kinds that are arrays of tables

    template <class V>
    void fields(V& v) {
        v("text", text)("button", button)("language_type", language_type)("language_index", language_index);
        v("language_type_index", language_type_index);
    }
};

class gwnui_language_elements : public engine::Component {
public:
    engine::Handle<sc_language> language;  // used before the first frame and by the refresh
    bool update = false;                   // refresh the texts every frame
    std::vector<ClassGWNUILangElement> element;

    /// Writes every element's text in the current language of `language`; nothing
    /// without one. The component's own `language` stays as it is.
    void Activate(sc_language* language);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("language", language)("update", update)("element", element);
    }
};
