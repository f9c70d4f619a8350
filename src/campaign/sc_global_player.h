// The player's control of his army on the campaign map: a tap on the ground walks,
// a tap on one map object opens its information window, a tap on several lets him
// choose; also the target marker, the money label and travel experience.
#pragma once

#include <vector>

#include "data/enums_windows.h"
#include "data/records_units.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_info;
class sc_global_game;
class sc_global_input;
class sc_global_unit;
class sc_global_move;
class sc_global_camera;
class global_windows;

class sc_global_player : public engine::Component {
public:
    static constexpr float kRayLength = 5000;
    /// With the navigation mesh on, hits above this height (mountains) are not walked to.
    static constexpr float kMaxGroundHeight = 16;
    static constexpr float kNearMargin = 3;  // added to an object's scale for a tap to find it
    static constexpr float kSkillSeconds = 10;

    engine::Handle<engine::Text> text_money;
    engine::Handle<engine::GameObject> player;   // the player's army
    engine::Handle<engine::GameObject> _camera;  // "Camera", found before the first frame
    engine::Handle<engine::GameObject> target;   // the target marker
    engine::Handle<engine::Camera> main_camera;  // casts the tap rays
    std::vector<engine::Texture> texture;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_input> script_input;
    engine::Handle<sc_global_unit> script_unit;
    engine::Handle<sc_global_move> script_move;
    ClassGlobalUnit player_unit;  // the player's unit type as bound; the horse test reads the live one
    int value_0 = 0;
    int value_1 = 0;
    engine::Vec2 touch_pos{0, 0};  // a finished single tap of this frame; zero when none
    float timer_move_skill = 0;

    void on_start() override;
    void on_update() override;

    /// Sets touch_pos for this frame.
    void Touch();
    /// The map objects a tap at `position` finds.
    std::vector<engine::Handle<sc_global_unit>> FindNearUnit(engine::Vec3 position);
    /// Shows the target marker at a point.
    void TargetVisual(engine::Vec3 position);
    void Load() {}
    /// Writes a large sample document (a development aid).
    void Save();

    template <class V>
    void fields(V& v) {
        v("text_money", text_money)("player", player)("_camera", _camera)("target", target);
        v("main_camera", main_camera)("texture", texture)("script_windows", script_windows);
        v("script_info", script_info)("script_game", script_game)("script_input", script_input);
        v("script_unit", script_unit)("script_move", script_move)("player_unit", player_unit);
        v("value_0", value_0)("value_1", value_1)("touch_pos", touch_pos)("timer_move_skill",
                                                                          timer_move_skill);
    }
    static void methods(engine::Methods<sc_global_player>& m);

private:
    sc_info* Info();
    sc_global_game* Game();
    sc_global_camera* CameraRig();
    // The map point of this frame's tap or click, when there is one.
    bool ScreenPoint(engine::Vec2& point);
    // Casts the tap ray and gives the order; false when the tap is to be ignored
    // with the rest of this frame's work.
    bool Order(engine::Vec2 point);
    void FollowTarget();
    void MoveSkill();
    // The player's unit type in the campaign data, or the bound copy.
    const ClassGlobalUnit& PlayerUnit();
};
