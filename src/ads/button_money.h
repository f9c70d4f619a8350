// The free-money button, drawn in the immediate-mode GUI: money for the running
// campaign with no ad, hidden for 60 s after each use. Free money is a developer aid:
// the button stays off unless the developer switch is on (never in an online room).
// RewardBonus is the hook a scene binds to grant the scene's ad reward with no ad.
#pragma once

#include <string>

#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class AdShow;
class sc_global_game;
class sc_info;

class ButtonMoney : public engine::Component {
public:
    int money = 500;
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    bool shadow_button = false;
    float shadow_size = 0.3f;
    float font_size = 0;
    float alpha = 1;
    engine::Vec2 font_position{0, 0};
    engine::Texture texture;
    std::string sound;
    WidgetStyle gui_style_text;
    engine::Color normalColor = engine::Color::white();
    engine::Color pressedColor{0.5f, 0.5f, 0.5f, 1};
    std::string text;
    engine::Handle<sc_info> script_info;
    bool pressed = false;
    bool down_pressed = false;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;
    bool intrnetAn = false;

    void wwwGETUrl();
    void Show();
    void ButtonTrue();
    void EnabledFalse();
    bool IsDownPressed() const { return down_pressed; }

    void on_start() override;
    void on_late_update() override;
    void on_gui() override;
    static void methods(engine::Methods<ButtonMoney>& m);

    template <class V>
    void fields(V& v) {
        v("money", money)("proporce", proporce)("center", center)("Shadow", Shadow);
        v("shadow_button", shadow_button)("shadow_size", shadow_size)("font_size", font_size)("alpha", alpha);
        v("font_position", font_position)("texture", texture)("sound", sound)("gui_style_text",
                                                                              gui_style_text);
        v("normalColor", normalColor)("pressedColor", pressedColor)("text", text)("script_info", script_info);
    }

private:
    bool Allowed();
};

class RewardBonus : public engine::Component {
public:
    engine::Handle<sc_global_game> script_global_game;
    engine::Handle<AdShow> adShow;
    int money = 500;  // not read: the reward is the ad trigger's

    void Bonus();
    static void methods(engine::Methods<RewardBonus>& m);

    template <class V>
    void fields(V& v) {
        v("script_global_game", script_global_game)("adShow", adShow)("money", money);
    }
};
