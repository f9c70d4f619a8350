// The options screen's graphics presets: a preset bundles the engine quality level
// with the battle's draw distance, water, rain and snow, trees, shadows, fog and
// storms, and applying one writes the keys the battle and campaign scenes read.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/scene.h"

class gui_box;
class gui_button2;
class gui_label;
class gui_slider;
class gui_tumbler;
class sc_language;
class sc_main_menu;
class sc_menu_controll;

/// One graphics preset (scene data).
class ClassQuality {
public:
    int name_index = 0;  // row of the menu_options table (18 "Very low" .. 23 "Maximum")
    std::string name;    // not shown
    int quality = 0;     // engine quality level
    int camera_distance = 0;
    int water_quality = 0;
    int rain_snow = 0;
    bool post_process = false;  // in the menu: the fire light
    bool shadows = false;
    bool fog = false;
    bool storm = false;
    bool trees = false;

    template <class V>
    void fields(V& v) {
        v("name_index", name_index)("name", name)("quality", quality)("camera_distance", camera_distance);
        v("water_quality", water_quality)("rain_snow", rain_snow)("post_process", post_process);
        v("shadows", shadows)("fog", fog)("storm", storm)("trees", trees);
    }
};

class sc_menu_options : public engine::Component {
public:
    /// What ended the last automatic adjustment (for the player nothing, for tests and logs).
    enum class AutoStop : int { none = 0, bound = 1, settled = 2, oscillation = 3, cancelled = 4 };

    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<sc_menu_controll> menu_controll;  // the backdrop's hook; optional
    std::vector<ClassQuality> quality;               // the presets, by preset number
    engine::Handle<engine::GameObject> opt_menu;     // the manual options
    engine::Handle<engine::GameObject> asg_menu;     // shown while the adjustment runs
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_default;
    engine::Handle<gui_button2> button_auto_set_graph;       // optional
    engine::Handle<gui_button2> button_auto_set_graph_back;  // optional
    std::vector<engine::Handle<gui_label>> label;            // 0 "Game", 1 "Graphics"
    engine::Handle<gui_box> label_graphics;
    engine::Handle<gui_box> label_fight_opt;
    engine::Handle<gui_box> label_storm_blizzard;
    engine::Handle<gui_box> label_sensitivity;
    engine::Handle<gui_box> label_volume;
    engine::Handle<gui_box> label_music_volume;
    engine::Handle<gui_slider> slider_graphics;  // preset number + 1
    engine::Handle<gui_slider> slider_sensitivity;
    engine::Handle<gui_slider> slider_volume;
    engine::Handle<gui_slider> slider_music_volume;
    engine::Handle<gui_slider> slider_storm_blizzard;
    engine::Handle<gui_slider> slider_fight_opt;
    engine::Handle<gui_tumbler> tumbler_horses;
    engine::Handle<gui_tumbler> tumbler_team_points;
    engine::Handle<gui_tumbler> tumbler_fps;
    engine::Handle<gui_tumbler> tumbler_post_proc;
    engine::Handle<gui_tumbler> tumbler_shadows;
    bool auto_set_graphics = false;
    bool minus = false;  // a step down has happened in this run
    float fps = 0;       // smoothed frame rate
    float asg_timer = 0;
    float minus_plus_timer = 0;
    int quality_minus = 0;  // slider after the last step down; 0: none yet
    int quality_plus = 0;   // slider after the last step up; 0: none yet
    AutoStop auto_stop = AutoStop::none;

    /// The preset number `_graphics` clamped to the presets that exist (-1 when there are none).
    int ClampPreset(int _graphics) const;
    /// Applies preset `_graphics` (clamped to the presets that exist): writes
    /// "graphics" and the seven preset keys, sets the engine quality level and
    /// adapts the backdrop. Nothing without presets.
    void SetGraphics(int _graphics);

    /// Copies the option keys into the controls.
    void Load();
    /// Writes the controls to the option keys and applies the slider's preset.
    void Save();
    /// Writes the option defaults whatever was stored ("aim" and the siege switches stay).
    void Default();
    void SetAutoSetGraph(bool _activate);
    void MaxGraphics();
    void MinGraphics();
    /// The automatic adjustment, once per installation ("auto_set_graph").
    void AutoSetGraph();
    /// One frame of the automatic adjustment with frame time `t` seconds.
    void AutoStep(float t);

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language)("menu_controll", menu_controll);
        v("quality", quality)("opt_menu", opt_menu)("asg_menu", asg_menu)("button_back", button_back);
        v("button_default", button_default)("button_auto_set_graph", button_auto_set_graph);
        v("button_auto_set_graph_back", button_auto_set_graph_back)("label", label);
        v("label_graphics", label_graphics)("label_fight_opt", label_fight_opt);
        v("label_storm_blizzard", label_storm_blizzard)("label_sensitivity", label_sensitivity);
        v("label_volume", label_volume)("label_music_volume", label_music_volume);
        v("slider_graphics", slider_graphics)("slider_sensitivity", slider_sensitivity);
        v("slider_volume", slider_volume)("slider_music_volume", slider_music_volume);
        v("slider_storm_blizzard", slider_storm_blizzard)("slider_fight_opt", slider_fight_opt);
        v("tumbler_horses", tumbler_horses)("tumbler_team_points", tumbler_team_points);
        v("tumbler_fps", tumbler_fps)("tumbler_post_proc", tumbler_post_proc)("tumbler_shadows",
                                                                              tumbler_shadows);
        v("auto_set_graphics", auto_set_graphics)("minus", minus)("fps", fps)("asg_timer", asg_timer);
        v("minus_plus_timer", minus_plus_timer)("quality_minus", quality_minus)("quality_plus", quality_plus);
    }

    static void methods(engine::Methods<sc_menu_options>& m) {
        m.add("SetGraphics", &sc_menu_options::SetGraphics);
        m.add("AutoSetGraph", &sc_menu_options::AutoSetGraph);
        m.add("SetAutoSetGraph", &sc_menu_options::SetAutoSetGraph);
        m.add("Default", &sc_menu_options::Default);
    }

private:
    void Captions();
    void LiveSound();
    void StepSlider(int by);
    /// Ends the adjustment with the slider at `bound`.
    void StopAtBound(int bound);
    /// The adjustment's panel while it runs, else the manual options.
    void ShowPanels(bool automatic);
    int Slider() const;
};
