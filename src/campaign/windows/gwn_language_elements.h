// The localiser of immediate-mode windows: each entry names up to five widgets and
// the text they show, in the language of the campaign manager, else the battle
// manager, else its own.
#pragma once

#include <vector>

#include "data/sc_language.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_label;
class gui_new_button;
class gui_new_label;
class gui_tumbler;
class global_windows;
class windows;

/// One localised entry; any of its widgets may be none.
class ClassGuiLabel {
public:
    engine::Handle<gui_label> label;
    engine::Handle<gui_button2> button;
    engine::Handle<gui_new_label> new_label;
    engine::Handle<gui_new_button> new_button;
    engine::Handle<gui_tumbler> tumbler;
    EnumLanguageType language_type = EnumLanguageType::none;
    int language_index = 0;
    int language_type_index = 0;  // which table, for kinds that are arrays of tables

    template <class V>
    void fields(V& v) {
        v("label", label)("button", button)("new_label", new_label)("new_button", new_button)("tumbler", tumbler);
        v("language_type", language_type)("language_index", language_index);
        v("language_type_index", language_type_index);
    }
};

class gwn_language_elements : public engine::Component {
public:
    engine::Handle<sc_language> language;          // used when neither manager is set
    engine::Handle<global_windows> script_windows;  // the campaign manager
    engine::Handle<windows> script_windows2;        // the battle manager
    std::vector<ClassGuiLabel> label;

    /// Writes every entry's text; nothing without a language. A text that the
    /// tables do not hold leaves the widget as it is.
    void Activate();
    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("language", language)("script_windows", script_windows)("script_windows2", script_windows2)("label",
                                                                                                       label);
    }
};
