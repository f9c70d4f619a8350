// The campaign map's on-screen panel: its buttons, the avatar, the info list, the
// task button and the first-use tips; it also decides which screen points are
// free for map input.
#pragma once

#include <vector>

#include "data/enums_windows.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_language;
class global_windows;
class ui_info;
class gui_button_ui;
class sc_global_camera;

/// The first-use tip shown on the map.
enum class EnumInputHelp : int { None = 0, Zoom = 1, Rotate = 2 };

class sc_global_input : public engine::Component {
public:
    /// Settings key: 0 or missing no tip followed yet, 1 the zoom was done, 2 the tilt too.
    static constexpr const char* kHelpKey = "InputHelp";
    /// How far the camera must zoom (units) or tilt (degrees) to count a tip as followed.
    static constexpr float kHelpChange = 20;
    /// Canvas units the panel needs across; a narrower screen scales the panel down.
    static constexpr float kPanelWidth = 1190;

    engine::Handle<sc_language> language;
    engine::Handle<::global_windows> global_windows;
    engine::Handle<ui_info> info;
    EnumInputHelp current_help = EnumInputHelp::None;
    engine::Handle<engine::Image> image_avatar;
    std::vector<engine::Handle<engine::Text>> text_button;
    engine::Handle<engine::RectTransform> rect_transform_task;
    std::vector<engine::Handle<engine::RectTransform>> rect_transform_help;  // by EnumInputHelp
    std::vector<engine::Handle<gui_button_ui>> ignore_elements;
    // x = (left, right) as fractions of the screen width, y = (bottom, top) as fractions
    // of width + height.
    engine::Vec2 touch_limit_x{0, 0};
    engine::Vec2 touch_limit_y{0.024f, 0.024f};
    engine::Vec2 current_touch_limit_x{0, 0};
    engine::Vec2 current_touch_limit_y{0.024f, 0.024f};
    float help_zoom = 0;
    float help_rotate = 0;

    void on_start() override;
    void on_update() override;

    /// Whether the map may take input at a screen point (pixels, origin bottom-left).
    bool CanPress(engine::Vec2 point);
    void SetTouchLimit(engine::Vec2 x, engine::Vec2 y);
    void ReSetTouchLimit();
    void SetAvatar();
    void ActivateHelp(EnumInputHelp help);
    void LoadHelp();

    // ---- bound to the panel's buttons ----
    void Button(int b);
    void OpenWindow(int w);
    void OpenShopMain();
    void OpenShopMoney();
    void ButtonZoomPlusPressed() {}
    void ButtonZoomMinusPressed() {}
    void ButtonRotatePlusPressed() {}
    void ButtonRotateMinusPressed() {}

    template <class V>
    void fields(V& v) {
        v("language", language)("global_windows", global_windows)("info", info)("current_help", current_help);
        v("image_avatar", image_avatar)("text_button", text_button)("rect_transform_task",
                                                                    rect_transform_task);
        v("rect_transform_help", rect_transform_help)("ignore_elements", ignore_elements);
        v("touch_limit_x", touch_limit_x)("touch_limit_y", touch_limit_y);
        v("current_touch_limit_x", current_touch_limit_x)("current_touch_limit_y", current_touch_limit_y);
        v("help_zoom", help_zoom)("help_rotate", help_rotate);
    }
    static void methods(engine::Methods<sc_global_input>& m);

private:
    sc_global_camera* Camera();
    ::global_windows* Windows();
    void OpenShop(int page);

    engine::Handle<sc_global_camera> camera_;  // the map camera rig, found on "Camera"
};
