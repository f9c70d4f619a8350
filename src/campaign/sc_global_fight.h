// An automatic fight on the campaign map between computer-led sides: holds both
// sides, shows their living soldiers and resolves a bout every two seconds until
// one side has nobody left.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_global_game;
class sc_global_unit;
class sc_info;

class sc_global_fight : public engine::Component {
public:
    static constexpr float kBoutSeconds = 2;
    static constexpr int kBoutExchanges = 10;
    static constexpr float kLabelRange = 100;  // nearer cameras see the labels
    static constexpr int kUnitLabelSize = 70;

    engine::Handle<engine::TextureAsset> back_round;
    engine::Handle<engine::TextureAsset> fon;
    engine::GuiStyle gui_style;
    engine::Handle<engine::Text> name_text;              // both sides' counts
    engine::Handle<engine::Text> name_text_fon;          // its backing copy
    std::vector<engine::Handle<sc_global_unit>> units1;  // still fighting on side 1
    std::vector<engine::Handle<sc_global_unit>> units2;
    std::vector<engine::Handle<sc_global_unit>> units_all_1;  // everyone who took part, knocked out or not
    std::vector<engine::Handle<sc_global_unit>> units_all_2;
    engine::Rect rect;
    engine::Rect rect_fon;
    float size = 0;
    int units_count_1 = 0;
    int units_count_2 = 0;
    bool draw_name = false;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;
    float camera_timer = 0;
    float camera_timer_max = 0;
    float timer_fight = 0;

    void on_start() override;
    void on_update() override;

    /// Living soldiers of each side still fighting.
    void ColculateUnits();
    /// One bout: ten exchanges, then the end when a side is empty.
    void Fight();
    /// Labels shown within 100 units of the map camera; the next check comes later the farther it is.
    void InCamera();
    void UpdateUnits();
    /// Releases everyone and removes the fight without a defeat.
    void End();
    /// White text over a black copy offset by (-2, -2), in a GUI pass.
    void DrawText(engine::Vec2 position, const std::string& text);

    template <class V>
    void fields(V& v) {
        v("gui_style", gui_style)("name_text", name_text)("name_text_fon", name_text_fon);
        v("rect", rect)("rect_fon", rect_fon)("size", size)("units_count_1", units_count_1);
        v("units_count_2", units_count_2)("draw_name", draw_name)("script_game", script_game);
        v("script_info", script_info)("camera_timer", camera_timer)("camera_timer_max", camera_timer_max);
        v("timer_fight", timer_fight);
    }
    static void methods(engine::Methods<sc_global_fight>& m);

private:
    sc_global_game* Game();
};
