// The campaign's message windows: the question (OK and Back, window 9) and the
// notice (Back only, window 12), and the small help panel that closes by itself.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_label;
class global_windows;
class sc_info;
class sc_language;

class gwn_help : public engine::Component {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_ok;  // the question window only
    engine::Handle<gui_label> label;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_ok", button_ok)("label", label)("script_windows", script_windows);
        v("script_info", script_info)("language", language);
    }

private:
    void BackPressed(global_windows& w);
    void OkPressed(global_windows& w);
};

class gwn_help_simple : public engine::Component {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> info;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    float timer = 3;  // seconds before the panel closes by itself

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("info", info)("script_windows", script_windows)("language", language);
        v("timer", timer);
    }
};
