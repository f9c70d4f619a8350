// Battle HUD indicators: rising hit popups, the kill feed and a picture that
// swings like a turning coin.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

/// One hit popup.
class ClassGUIDamageElement {
public:
    // Left empty when AddElement is given an index outside the icon list; only the text is drawn
    // then.
    engine::Texture image;
    std::string text;
    float timer = 0;     // seconds left before it rises
    // Multiplied by the widget's scale when drawn; the popup is dropped once this passes 0.5.
    float position = 0;  // height risen, units of S
    float alpha = 1;

    template <class V>
    void fields(V& v) {
        v("image", image)("text", text)("timer", timer)("position", position)("alpha", alpha);
    }
};

// Hit popups stacked on one spot, each rising and fading by itself. The component stays enabled
// only as long as it has popups to age.
class gui_damage : public engine::Component {
public:
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    // Lets popups age. While it is false they hold their place, and the list grows with each
    // AddElement.
    bool update = false;
    // Units of scale risen per second; the fade is tied to it as well.
    float speed = 1;
    float shadow_size = 0.3f;
    float font_size = 0;
    int depth = 0;
    engine::Vec2 font_position{0, 0};
    engine::Color color = engine::Color::white();
    WidgetStyle gui_style;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;
    // AddElement's icon argument is an index into this list.
    std::vector<engine::Texture> texture;  // one icon per kind of hit
    // Oldest first: AddElement appends at the back and on_update removes from the front.
    std::vector<ClassGUIDamageElement> element;

    // May be called while the component is disabled, since it enables it.
    void AddElement(int icon, const std::string& line);

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("Shadow", Shadow)("update", update)("speed", speed);
        v("shadow_size", shadow_size)("font_size", font_size)("depth", depth)("font_position", font_position);
        v("color", color)("gui_style", gui_style)("position", position)("size", size)("center_pos",
                                                                                      center_pos);
        v("font_pos", font_pos)("scale", scale)("rect", rect)("texture", texture)("element", element);
    }
};

/// One kill-feed line.
class ClassGKL_Element {
public:
    // The weapon picture in the middle of the line; when empty, the whole middle part is skipped.
    engine::Texture texture;
    std::string text1;
    std::string text2;
    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();
    // Takes effect only when both this line's texture and tex_horse are set.
    bool horse = false;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("text1", text1)("text2", text2)("color1", color1)("color2", color2)("horse",
                                                                                                  horse);
    }
};

// The kill feed, one box per entry from the top down, the first centred vertically on the widget's
// placement. Sizes are fractions of the screen, read anew in each GUI pass, so changes to the
// fields show at once.
class gui_kills_list : public engine::Component {
public:
    int depth = 0;
    // Fades the box and the names; the weapon picture is drawn in opaque white.
    float alpha = 1;
    float font_size = 1;
    float shadow_size = 0.3f;
    // Fraction of the box width by which both names move away from the box.
    float text_offset = 0;
    float slot_step = 1;
    // In multiples of the box height on both axes, so {1, 1} is a square.
    engine::Vec2 weapon_size{1, 1};
    // Screen fractions: x is the box width, y the distance from one line to the next.
    engine::Vec2 slot_size{0.1f, 0.1f};
    bool shadow = false;
    engine::Texture tex_weapon_fon;
    engine::Texture tex_horse;
    engine::Color color = engine::Color::white();
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;
    WidgetStyle gui_style_text1;
    std::vector<ClassGKL_Element> element;

    void Reset() { element = {}; }
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("depth", depth)("alpha", alpha)("font_size", font_size)("shadow_size", shadow_size);
        v("text_offset", text_offset)("slot_step", slot_step)("weapon_size", weapon_size)("slot_size",
                                                                                          slot_size);
        v("shadow", shadow)("tex_weapon_fon", tex_weapon_fon)("tex_horse", tex_horse)("color", color);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text", gui_style_text);
        v("gui_style_text1", gui_style_text1)("element", element);
    }
};

// A picture that narrows to nothing and widens again around a fixed middle, on either axis or on
// both.
class gui_health_restore : public engine::Component {
public:
    bool center = false;
    bool proporce = false;
    bool horisontal = false;
    bool vertical = false;
    float alpha = 1;
    float speed = 0.01f;  // swing step per frame
    int depth = 0;
    // Multiplies the laid-out size to give the picture's size; the picture stays centred in the
    // laid-out area.
    engine::Vec2 texture_size{1, 1};
    engine::Texture texture;
    engine::Color color = engine::Color::white();
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    float scale = 0;
    // Current swing factor per axis, running between 1 and -1. An axis whose flag is off keeps its
    // factor.
    engine::Vec2 temp_scale{1, 1};
    engine::Rect rect;
    // True while the x factor is growing; direction2 is the same for y.
    bool direction1 = false;
    bool direction2 = false;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("center", center)("proporce", proporce)("horisontal", horisontal)("vertical", vertical)("alpha",
                                                                                                  alpha);
        v("speed", speed)("depth", depth)("texture_size", texture_size)("texture", texture)("color", color);
        v("position", position)("size", size)("center_pos", center_pos)("scale", scale)("temp_scale",
                                                                                        temp_scale);
        v("rect", rect)("direction1", direction1)("direction2", direction2);
    }
};
