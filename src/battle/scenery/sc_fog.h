// The horizon fog: a mesh that follows the camera, sized by the view distance, and
// tinted by the time of day (blended when the older clock moves on); and the water
// plane that stays under the camera.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_fog : public engine::Component {
public:
    // Period numbers the colour calls take.
    static constexpr int kMorning = 0, kDay = 1, kEvening = 2, kNight = 3;

    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> fog;  // scaled by the view distance; the object's own node when empty
    engine::Handle<engine::GameObject> fon;
    engine::Handle<engine::GameObject> mesh_renderer;
    engine::Color day_color = engine::Color::white();
    engine::Color morning_color = engine::Color::white();
    engine::Color evening_color = engine::Color::white();
    engine::Color night_color = engine::Color::white();
    engine::Color color = engine::Color::white();
    std::vector<engine::Handle<engine::GameObject>> fon_mesh;
    engine::Color temp_color = engine::Color::white();
    bool color_blend = false;
    float blend_speed = 0.1f;

    /// Period colour 0..3 at once; any other value re-applies the current colour.
    void SetColor(int _color);
    /// Starts a blend to a period's colour; any other value restarts the last blend.
    void BlendColor(int _color, float _speed);
    void ActivateFon(int _fon);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target)("fog", fog)("fon", fon)("mesh_renderer", mesh_renderer)("day_color", day_color);
        v("morning_color", morning_color)("evening_color", evening_color)("night_color", night_color);
        v("color", color)("fon_mesh", fon_mesh)("temp_color", temp_color)("color_blend", color_blend);
        v("blend_speed", blend_speed);
    }

private:
    const engine::Color* Period(int _color) const;
    void Tint(engine::Color _color);
};

class sc_water_tiling : public engine::Component {
public:
    engine::Handle<engine::GameObject> _camera;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("_camera", _camera);
    }
};
