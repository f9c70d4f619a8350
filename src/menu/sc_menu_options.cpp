// Applying a graphics preset.
#include "menu/sc_menu_options.h"

#include <algorithm>
#include <string>

#include "data/settings_keys.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/render.h"
#include "menu/sc_menu_controll.h"

ENGINE_COMPONENT(sc_menu_options);

int sc_menu_options::ClampPreset(int _graphics) const {
    if (quality.empty()) {
        return -1;
    }
    return std::clamp(_graphics, 0, static_cast<int>(quality.size()) - 1);
}

void sc_menu_options::SetGraphics(int _graphics) {
    const int g = ClampPreset(_graphics);
    if (g < 0) {
        engine::log("sc_menu_options.SetGraphics: no graphics presets; preset " + std::to_string(_graphics) +
                    " not applied");
        return;
    }
    if (g != _graphics) {
        engine::log("sc_menu_options.SetGraphics: no preset " + std::to_string(_graphics) + "; preset " +
                    std::to_string(g) + " applied");
    }
    const ClassQuality& q = quality[static_cast<std::size_t>(g)];
    namespace k = settings_keys;
    engine::Settings& s = engine().settings();
    s.set_int(k::kGraphics, g);
    s.set_int(k::kCameraDistance, q.camera_distance);
    s.set_int(k::kRainParticles, q.rain_snow);
    s.set_int(k::kWaterQuality, q.water_quality);
    s.set_int(k::kTrees, q.trees ? 1 : 0);
    s.set_int(k::kShadow, q.shadows ? 1 : 0);
    s.set_int(k::kFog, q.fog ? 1 : 0);
    s.set_int(k::kStorm, q.storm ? 1 : 0);
    engine().service<engine::RenderSystem>().settings.quality_level = q.quality;
    if (sc_menu_controll* backdrop = menu_controll.get()) {
        backdrop->SetQuality(q);
    }
}
