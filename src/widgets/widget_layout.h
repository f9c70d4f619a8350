// The layout, text size and shadow rules every immediate-mode widget of the kit
// shares: screen scales per widget family, the rectangle from an object's
// placement, font size and shadow offset, and text drawn over its shadow copy.
#pragma once

#include <optional>
#include <string_view>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/math.h"

class sc_gui_setting_font;

namespace engine {
class Transform;
}

/// A text style that scene data may leave out; a widget without one draws no text.
using WidgetStyle = std::optional<engine::GuiStyle>;

namespace engine {
/// In data a missing or null style is none; an object is the style's fields.
template <>
struct FieldCodec<WidgetStyle> {
    static bool read(const Json& j, WidgetStyle& out, FieldReader& ctx, const std::string& where);
    static Json write(const WidgetStyle& v, FieldWriter& ctx);
};
}  // namespace engine

/// Computed rectangle of a widget: where its anchor puts it and where its text goes.
struct WidgetRect {
    engine::Vec2 center_pos{0, 0};
    engine::Rect rect;
    engine::Vec2 font_pos{0, 0};
};

/// The text settings a widget draws with: its own, or those of its font setting.
struct WidgetText {
    engine::GuiStyle* style = nullptr;  // none: no text is drawn
    float font_size = 0;                // size factor
    float shadow = 0;                   // shadow offset in pixels, both axes
};

class WidgetLayout {
public:
    // ---- screen and scales (W, H: the screen in whole pixels) ---------------------

    static int ScreenWidth();
    static int ScreenHeight();
    /// A touch position (origin bottom-left, y up) in GUI pixels (origin top-left).
    static engine::Vec2 TouchToGui(engine::Vec2 touch);

    /// Touch button: (W + H) / 3; with size_x (W + W) / 3; else with size_y (H + H) / 3.
    static float ButtonScale(bool size_x, bool size_y);
    /// Label: W for axis x, H for axis y, (W + H) / 3 otherwise.
    static float LabelScale(EnumGuiAxis axis);
    /// The older text widgets: (W + H) / 3.
    static float SimpleScale();
    /// Boxed label and scroll window: H ÷ 1.5 for axis y, W ÷ 1.5 for axis x, else (W + H) / 3.
    static float BoxScale(EnumGuiAxis axis);
    /// Screen image: pixels per picture pixel, (W + H) / 100.
    static float ImageScale();

    // ---- rectangle ----------------------------------------------------------------

    /// Local position and scale (x, y) of the widget's object.
    static engine::Vec2 PlacementPosition(const engine::Transform& transform);
    static engine::Vec2 PlacementScale(const engine::Transform& transform);
    /// (p.x × W, p.y × H) + offset − global_position + pixel_position.
    static engine::Vec2 Position(engine::Vec2 p, engine::Vec2 offset, engine::Vec2 global_position,
                                 engine::Vec2 pixel_position);
    /// s × factor × scale with proporce, else s × factor × (W, H); pixel terms are the caller's.
    static engine::Vec2 Size(engine::Vec2 s, bool proporce, float scale, float factor = 1);
    /// The anchor offset: the anchor table with set_orintation, −size ÷ 2 with center, else 0.
    static engine::Vec2 Anchor(engine::Vec2 size, bool set_orintation, EnumOrintation orintation,
                               bool center);
    /// rect := (position + anchor, size); font_pos := size × font_position.
    static WidgetRect Place(engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor,
                            engine::Vec2 font_position);
    static engine::Rect Moved(engine::Rect rect, engine::Vec2 by);
    static engine::Vec2 Center(engine::Rect rect);

    // ---- text -----------------------------------------------------------------------

    /// (size factor + 1) × (scale ÷ 100), truncated.
    static int FontSize(float size_factor, float scale);
    /// Lists and grids: (size factor + 1) × ((W + H) / 300), truncated.
    static int ListFontSize(float size_factor);
    /// shadow_size × (W + H) × 0.0005 pixels.
    static float ShadowOffset(float shadow_size);
    /// The widget's own style, size factor and shadow, or its font setting's in their place.
    static WidgetText ResolveText(WidgetStyle& own_style, float font_size, float shadow_size,
                                  sc_gui_setting_font* font_setting);
    /// Sizes a word-wrapping style to `box` fractions of the widget's size.
    static void WrapBox(engine::GuiStyle& style, engine::Vec2 size, engine::Vec2 box);
    /// With `shadow`, `shadow_text` in `shadow_color` at rect + font_pos + (d, d), then
    /// `text` in `text_color` at rect + font_pos. Leaves the GUI colour at `text_color`.
    static void DrawText(engine::Gui& gui, engine::Rect rect, engine::Vec2 font_pos, float d, bool shadow,
                         std::string_view text, std::string_view shadow_text, const engine::GuiStyle& style,
                         engine::Color shadow_color, engine::Color text_color);

    // ---- pictures and skins ------------------------------------------------------

    /// `texture`, or while it is empty the picture of its holder (none without one).
    static engine::Texture Picture(const engine::Texture& texture, ResourcesTexture& holder);
    /// `skin`, or while it is empty the skin of its holder; nullptr without one.
    static engine::GuiSkin* Skin(const engine::Handle<engine::SkinAsset>& skin, ResourcesSkin& holder);
    /// A picture's size in pixels, asked of the asset registry when data left it out.
    static engine::Vec2 PictureSize(const engine::Texture& texture);
    /// `color` with its alpha replaced.
    static engine::Color WithAlpha(engine::Color color, float alpha);
};
