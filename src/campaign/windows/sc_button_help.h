// Blinking hints on map buttons the player has never pressed, remembered for good in
// the settings store per hint version, and the generic button menu whose captions
// come from a button-menu text table and whose targets are window numbers.
#pragma once

#include <string>
#include <vector>

#include "campaign/windows/window_kit.h"
#include "engine/canvas.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_button2;
class sc_global_game;
class sc_info;
class sc_language;
class global_windows;

class sc_button_help : public engine::Component {
public:
    static constexpr float kBlinkPhase = 0.5f;
    static constexpr float kStillFrame = 0.016f;  // the step taken when the map runs at time scale 0

    engine::Handle<sc_global_game> script_game;  // kept for the layout; no behaviour reads it
    std::vector<engine::Handle<gui_button2>> button;        // position i is hint i
    std::vector<engine::Handle<gui_button2>> button_copy1;  // a second instance of button i; may be empty
    std::vector<engine::Handle<engine::Button>> button_ui;  // emptied once its hint is done
    engine::Texture texture;
    engine::Color color_select{1, 0.85f, 0.3f, 1};
    std::string version = "1.8";
    std::vector<int> help_button;     // touch hints not yet pressed
    std::vector<int> help_button_ui;  // canvas hints not yet pressed
    std::vector<engine::Color> color_button_ui;
    float timer = 0;
    bool draw = false;

    /// The settings keys that mark a hint done.
    std::string KeyButton(int i) const;
    std::string KeyButtonUi(int i) const;

    /// Ends at most one touch-button hint per frame: the first whose button or copy is pressed.
    void ActivateHelps();
    /// A canvas button's first click.
    void ButtonPressed(int _index);

    void on_start() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("button", button)("button_copy1", button_copy1)("button_ui", button_ui);
        v("texture", texture)("color_select", color_select)("version", version)("help_button", help_button);
        v("help_button_ui", help_button_ui)("color_button_ui", color_button_ui)("timer", timer)("draw", draw);
    }

private:
    gui_button2* Copy(int i) const;
};

class gwn_simple_windows : public engine::Component {
public:
    engine::Handle<gui_button2> button_back;
    std::vector<engine::Handle<gui_button2>> button;
    std::vector<int> window;  // target window of button i
    int index = 0;            // the gwn_open_windows table of the captions
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button", button)("window", window)("index", index);
        v("script_windows", script_windows)("language", language)("script_info", script_info);
    }

private:
    window_kit::Once once_;
};
