// The tactical squad map of a campaign battle: a top-down camera over the field, the
// strip of squad slots and the formation, command and engine-target strips. Opening it
// hides the battle camera, the HUD, the fog and the weather; the battle goes on.
#pragma once

#include <vector>

#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class ClassSLObject;
class gui_button2;
class gui_convas_button;
class gui_list_squad_type;
class sc_camera2;
class sc_game;
class sc_squad_list;
class sc_squad_new;
class sc_squad_soldiers;

class sc_squad_controll : public engine::Component {
public:
    /// Zoom speed: orthographic size or camera height per second.
    static constexpr float kZoomSpeed = 50;
    /// Reach of the ray through a touch.
    static constexpr float kRayLength = 5000;

    bool orthographic = false;
    bool target_pos = false;
    engine::Handle<sc_camera2> script_camera;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_squad_new> script_squad;
    engine::Handle<engine::GameObject> fog;
    engine::Handle<engine::GameObject> weather;
    engine::Handle<engine::GameObject> joystick;      // the pan pad, shown in target mode
    engine::Handle<engine::GameObject> target_arrow;  // the point and heading being dragged
    engine::Handle<engine::GameObject> enemy_arrow;   // a screen arrow toward the enemy's formation
    engine::Texture draw_texture;
    std::vector<engine::Texture> texture;  // slot badges: [0] has a squad, [1] none
    engine::Handle<gui_convas_button> but_squad;
    engine::Handle<gui_button2> but_back;
    engine::Handle<gui_button2> button_zoom_plus;
    engine::Handle<gui_button2> button_zoom_minus;
    engine::Handle<gui_button2> but_target_close;
    engine::Handle<sc_squad_list> list_squad;
    engine::Handle<gui_list_squad_type> list_squad_type;
    engine::Handle<gui_list_squad_type> list_squad_command;
    engine::Handle<gui_list_squad_type> list_catapult_command;
    engine::Handle<engine::Camera> main_camera;
    engine::Vec2 size_max_x{-500, 500};
    engine::Vec2 size_max_y{-500, 500};
    engine::Vec2 zoom_max{50, 500};
    engine::Vec2 limits_x{0, 0};
    engine::Vec2 limits_y{0, 0};
    engine::Vec2 limits_target_x{0, 0};
    engine::Vec2 limits_target_y{0, 0};
    engine::Touch touch_mobile;
    engine::Vec2 current_limits_x{0, 0};
    engine::Vec2 current_limits_y{0, 0};
    engine::Vec3 rotation{0, 0, 0};
    engine::Vec3 start_mouse_pos{0, 0, 0};

    /// Opens (true) or closes (false) the map.
    void Activate(bool _activate);
    /// Enters or leaves target mode, where a drag marks the selected squad's go-to point.
    void TargetPos(bool _activate);
    /// Mean position of the side's soldiers; the map camera's own place while it has none.
    engine::Vec3 MiddlePos() const;
    /// Drops members of the selected slot's squad that can no longer be commanded.
    void CheckSquad();
    /// Deselects every marker of the player's side.
    void SelectFalse();
    /// Colours each squad's target marker: magenta for the selected slot, green for the rest.
    void SelectSquad();
    /// Selects the markers of `_squad`'s soldiers and engines.
    void SelectSquad(sc_squad_soldiers* _squad);

    /// Whether a screen point (pixels from the bottom-left) lies inside the input area
    /// given by the fraction pairs `x` and `y` on a screen of `w` by `h` pixels.
    static bool InArea(engine::Vec2 point, engine::Vec2 x, engine::Vec2 y, float w, float h);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("orthographic", orthographic)("target_pos", target_pos)("script_camera", script_camera);
        v("script_game", script_game)("script_squad", script_squad)("fog", fog)("weather", weather);
        v("joystick", joystick)("target_arrow", target_arrow)("enemy_arrow", enemy_arrow);
        v("draw_texture", draw_texture)("texture", texture)("but_squad", but_squad)("but_back", but_back);
        v("button_zoom_plus", button_zoom_plus)("button_zoom_minus", button_zoom_minus);
        v("but_target_close", but_target_close)("list_squad", list_squad)("list_squad_type", list_squad_type);
        v("list_squad_command", list_squad_command)("list_catapult_command", list_catapult_command);
        v("main_camera", main_camera)("size_max_x", size_max_x)("size_max_y", size_max_y)("zoom_max",
                                                                                          zoom_max);
        v("limits_x", limits_x)("limits_y", limits_y)("limits_target_x", limits_target_x);
        v("limits_target_y", limits_target_y)("current_limits_x", current_limits_x);
        v("current_limits_y", current_limits_y)("rotation", rotation)("start_mouse_pos", start_mouse_pos);
    }
    static void methods(engine::Methods<sc_squad_controll>& m) {
        m.add("Activate", &sc_squad_controll::Activate).add("TargetPos", &sc_squad_controll::TargetPos);
    }

private:
    /// The selected strip slot, or null without a strip or slots.
    ClassSLObject* Selected() const;
    sc_squad_soldiers* SelectedSquad() const;
    void Zoom(float dt);
    void TouchInput(float dt);
    void MouseInput(float dt);
    /// One step of the target drag at screen point `at`: `moving`, `began` and `ended`
    /// stand for the touch phases or the mouse buttons.
    void TargetDrag(engine::Vec2 at, bool moving, bool began, bool ended);
    void Pan(engine::Vec2 by);
    void Clamp();
    void PointEnemyArrow();
    void StripChosen();
    void IconsChosen();
    void ShowStrips(bool formation, bool engines);
    /// Clamps the input areas' fractions into 0..1 once, with one log line each.
    void CheckAreas();
    float ScreenW() const;
    float ScreenH() const;

    bool has_touch_ = false;  // touch_mobile holds a touch of the last frame
};
