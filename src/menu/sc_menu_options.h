// The options screen's graphics presets: a preset bundles the engine quality level
// with the battle's draw distance, water, rain and snow, trees, shadows, fog and
// storms, and applying one writes the keys the battle and campaign scenes read.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/scene.h"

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
    std::vector<ClassQuality> quality;               // the presets, by preset number
    engine::Handle<sc_menu_controll> menu_controll;  // the backdrop's hook; optional

    /// The preset number `_graphics` clamped to the presets that exist (-1 when there are none).
    int ClampPreset(int _graphics) const;
    /// Applies preset `_graphics` (clamped to the presets that exist): writes
    /// "graphics" and the seven preset keys, sets the engine quality level and
    /// adapts the backdrop. Nothing without presets.
    void SetGraphics(int _graphics);

    template <class V>
    void fields(V& v) {
        v("quality", quality)("menu_controll", menu_controll);
    }

    static void methods(engine::Methods<sc_menu_options>& m) {
        m.add("SetGraphics", &sc_menu_options::SetGraphics);
    }
};
