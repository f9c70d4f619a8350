// The strategic map: the whole campaign map from its own top-down camera, with the
// buildings' names and garrisons, the clans' names over their lands and a legend of
// every clan. A finger pans it, two held buttons zoom it, and with the target toggle
// on a tap sends the army to the point tapped.
#pragma once

#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_button2;
class gui_button_active;
class gui_label;
class sc_global_game;
class sc_global_player;
class sc_icon_player;
class sc_language;

class gwn_map : public gwn_activate {
public:
    static constexpr float kZoomSpeed = 100;      // orthographic size per second while held
    static constexpr float kMarkerDistance = 50;  // a target nearer the army shows no marker
    static constexpr float kTapRightEdge = 0.9f;  // taps from here to the right edge hit the buttons' strip
    static constexpr float kRayLength = 5000;
    static constexpr float kClanNamesAbove = 100;  // clan names show only zoomed out beyond this
    static constexpr float kPanFactorX = 400, kPanFactorY = 100, kPanLimit = 2;

    engine::Vec2 size_x_max{220, 430};  // x: largest, y: smallest camera x
    engine::Vec2 size_y_max{220, 430};  // the same for the camera's z
    engine::Vec2 distance{20, 100};     // smallest and largest orthographic size; x also scales panning
    std::vector<engine::Handle<gui_label>> lab_clan_name;
    engine::Handle<gui_button2> button_ok;
    engine::Handle<gui_button2> button_zoom_plus;
    engine::Handle<gui_button2> button_zoom_minus;
    engine::Handle<gui_button_active> button_target;
    engine::Handle<engine::Camera> _camera;
    engine::GuiStyle gui_style;  // the legend's clan names
    engine::GuiSkin gui_skin;    // the legend
    engine::Handle<engine::GameObject> icon_target;
    engine::Texture tex_clan_color;
    engine::Texture tex_clan_fon;
    std::vector<engine::Texture> tex_build_status;  // by building status; an empty entry draws nothing
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_player> script_player;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_icon_player> script_icon_player;
    std::vector<engine::Vec3> clan_name_pos;  // by position in the setting's clan list
    engine::Vec2 view{0, 0};
    engine::Vec3 rotation{0, 0, 0};
    bool mobile = true;
    bool target = false;

    int rank() const override { return 1; }
    void Activate() override;
    /// Puts the target marker on the army's travel target; shown only when that lies
    /// more than 50 units from the army.
    void ActivateTarget();
    /// The centre of each clan's buildings, in the order of the setting's clans.
    void LoadClans();
    /// This frame's pan input from the last finger movement.
    engine::Vec2 GetRotation() const;
    /// Where a touch began this frame (the last when several did); zero without one.
    engine::Vec2 Touch() const;

    void on_start() override;
    void on_update() override;
    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("size_x_max", size_x_max)("size_y_max", size_y_max)("distance", distance);
        v("lab_clan_name", lab_clan_name)("button_ok", button_ok)("button_zoom_plus", button_zoom_plus);
        v("button_zoom_minus", button_zoom_minus)("button_target", button_target)("_camera", _camera);
        v("gui_style", gui_style)("gui_skin", gui_skin)("icon_target", icon_target);
        v("tex_clan_color", tex_clan_color)("tex_clan_fon", tex_clan_fon)("tex_build_status", tex_build_status);
        v("script_windows", script_windows)("language", language)("script_player", script_player);
        v("script_game", script_game)("script_icon_player", script_icon_player)("clan_name_pos", clan_name_pos);
        v("view", view)("rotation", rotation)("mobile", mobile)("target", target);
    }

private:
    window_kit::Once log_;
    window_kit::Context Find();
    sc_global_player* Player();
    // A tap with the toggle on: the ray from the map camera, the marker and the order.
    void SetTarget(engine::Vec2 tap);
    // In view: horizontally within twice the orthographic size of the camera and in front of it.
    bool InView(const engine::Camera& camera, engine::Vec3 point, engine::Vec3& screen) const;
    void DrawBuildings(engine::Gui& gui, const engine::Camera& camera, int u);
    void DrawClanNames(engine::Gui& gui, const engine::Camera& camera);
    void DrawLegend(engine::Gui& gui);
};
