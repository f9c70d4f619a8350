// The help boxes of the battle scenes: the yes/no question whose yes button runs one
// of the manager's functions, and the box that shows one text of the "helpbox" table.
// Neither goes through the window table: the open window and the pause stay as they are.
#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_label;
class gui_text;
class sc_language;
class windows;

class win_help_aply : public engine::Component {
public:
    engine::Handle<windows> script_windows;
    engine::Handle<gui_text> text_info;
    engine::Handle<gui_button2> but_yes;
    engine::Handle<gui_button2> but_no;
    int function = 0;  // what the yes button runs (windows.HelpFunction)

    /// Shows the box with `_text`; its yes button will run function `_fun`.
    void Activate(const std::string& _text, int _fun);

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("text_info", text_info)("but_yes", but_yes)("but_no", but_no);
        v("function", function);
    }

private:
    windows* Windows();
};

class win_helpbox : public engine::Component {
public:
    engine::Handle<gui_button2> button_backround;  // the whole screen behind the box
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> info;
    engine::Handle<sc_language> language;
    int info_num = 0;  // index into the "helpbox" table

    /// Shows the box with text `_index` of the "helpbox" table.
    void Activate(int _index);

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_backround", button_backround)("button_back", button_back)("info", info)("language", language);
        v("info_num", info_num);
    }
};
