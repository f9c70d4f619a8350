// The layout, text size and shadow rules shared by the immediate-mode widgets.
#include "widgets/widget_layout.h"

#include <limits>

#include "engine/platform_services.h"
#include "engine/scene.h"
#include "widgets/sc_gui_setting_font.h"

namespace {

// Toward zero; a size no integer holds is pinned rather than left undefined.
int Truncate(float v) {
    // NaN is the one value unequal to itself. It fails both range checks below too, so without
    // this test it would reach the cast, where the result is undefined.
    if (v != v) {
        return 0;
    }
    // The bound is 2^31, which a float holds exactly. The largest int, 2^31 − 1, has no float of
    // its own, so the test is >= against the first value that does not fit.
    if (v >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (v <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

float Width() {
    return static_cast<float>(engine::screen_width());
}

float Height() {
    return static_cast<float>(engine::screen_height());
}

}  // namespace

namespace engine {

// A null returns early as a valid "no style". Otherwise the style is stored even when reading it
// reported failure: the caller learns of that from the result, while `out` still holds whatever
// was read.
bool FieldCodec<WidgetStyle>::read(const Json& j, WidgetStyle& out, FieldReader& ctx,
                                   const std::string& where) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    GuiStyle style;
    bool ok = ctx.read_value(j, style, where);
    out = std::move(style);
    return ok;
}

// None is written as null, which read() turns back into none, so a missing style survives a round
// trip.
Json FieldCodec<WidgetStyle>::write(const WidgetStyle& v, FieldWriter& ctx) {
    return v ? ctx.write_value(*v) : Json(nullptr);
}

}  // namespace engine

int WidgetLayout::ScreenWidth() {
    return engine::screen_width();
}

int WidgetLayout::ScreenHeight() {
    return engine::screen_height();
}

// Only y is mirrored: on a screen 1080 high a touch at y = 0, the bottom edge, becomes 1080.
engine::Vec2 WidgetLayout::TouchToGui(engine::Vec2 touch) {
    return {touch.x, Height() - touch.y};
}

// The division is done in integers before the cast, so fractions of a pixel are dropped. On 1920 ×
// 1080 the results are 1280 with size_x, 720 with size_y and 1000 with neither. When both flags
// are set, size_x wins.
float WidgetLayout::ButtonScale(bool size_x, bool size_y) {
    const int w = ScreenWidth();
    const int h = ScreenHeight();
    if (size_x) {
        return static_cast<float>((w + w) / 3);
    }
    if (size_y) {
        return static_cast<float>((h + h) / 3);
    }
    return static_cast<float>((w + h) / 3);
}

float WidgetLayout::LabelScale(EnumGuiAxis axis) {
    switch (axis) {
        case EnumGuiAxis::x:
            return Width();
        case EnumGuiAxis::y:
            return Height();
        default:
            return SimpleScale();
    }
}

float WidgetLayout::SimpleScale() {
    return static_cast<float>((ScreenWidth() + ScreenHeight()) / 3);
}

float WidgetLayout::BoxScale(EnumGuiAxis axis) {
    switch (axis) {
        case EnumGuiAxis::x:
            return Width() / 1.5f;
        case EnumGuiAxis::y:
            return Height() / 1.5f;
        default:
            return SimpleScale();
    }
}

// The integer division makes the scale a whole number: 1366 + 768 = 2134 gives 21. A screen whose
// sides add up to less than 100 would give 0.
float WidgetLayout::ImageScale() {
    return static_cast<float>((ScreenWidth() + ScreenHeight()) / 100);
}

engine::Vec2 WidgetLayout::PlacementPosition(const engine::Transform& transform) {
    const engine::Vec3 p = transform.local_position();
    return {p.x, p.y};
}

engine::Vec2 WidgetLayout::PlacementScale(const engine::Transform& transform) {
    const engine::Vec3 s = transform.local_scale();
    return {s.x, s.y};
}

engine::Vec2 WidgetLayout::Position(engine::Vec2 p, engine::Vec2 offset, engine::Vec2 global_position,
                                    engine::Vec2 pixel_position) {
    return engine::Vec2{p.x * Width(), p.y * Height()} + offset - global_position + pixel_position;
}

// With proporce both axes use the one scale, so the shape does not depend on the screen's aspect.
// For s = (0.1, 0.1) and factor 1, a scale of 1000 gives 100 × 100; without proporce a 1920 × 1080
// screen gives 192 × 108 and `scale` is ignored.
engine::Vec2 WidgetLayout::Size(engine::Vec2 s, bool proporce, float scale, float factor) {
    if (proporce) {
        return {s.x * factor * scale, s.y * factor * scale};
    }
    return {s.x * factor * Width(), s.y * factor * Height()};
}

// set_orintation takes precedence over center. Centring a 192 × 108 widget gives (−96, −54), which
// makes the position the middle of the rectangle instead of its corner.
engine::Vec2 WidgetLayout::Anchor(engine::Vec2 size, bool set_orintation, EnumOrintation orintation,
                                  bool center) {
    if (set_orintation) {
        return Functions::GetOrintation(orintation, size);
    }
    if (center) {
        return -size / 2.0f;
    }
    return {0, 0};
}

// font_pos is relative to the rectangle's corner, not to the screen; DrawText adds it to the
// rectangle.
WidgetRect WidgetLayout::Place(engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor,
                               engine::Vec2 font_position) {
    WidgetRect r;
    r.center_pos = anchor;
    r.rect = engine::Rect(position.x + anchor.x, position.y + anchor.y, size.x, size.y);
    r.font_pos = {size.x * font_position.x, size.y * font_position.y};
    return r;
}

engine::Rect WidgetLayout::Moved(engine::Rect rect, engine::Vec2 by) {
    return engine::Rect(rect.x + by.x, rect.y + by.y, rect.width, rect.height);
}

engine::Vec2 WidgetLayout::Center(engine::Rect rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// Here the scale is divided as float: size factor 1.5 at scale 1000 gives 2.5 × 10 = 25. A factor
// of −1 gives 0.
int WidgetLayout::FontSize(float size_factor, float scale) {
    return Truncate((size_factor + 1) * (scale / 100));
}

// The screen term is cut to a whole number before the multiplication: 2134 / 300 is 7, so size
// factor 0.5 gives 10.5 and then 10.
int WidgetLayout::ListFontSize(float size_factor) {
    return Truncate((size_factor + 1) * static_cast<float>((ScreenWidth() + ScreenHeight()) / 300));
}

float WidgetLayout::ShadowOffset(float shadow_size) {
    return shadow_size * static_cast<float>(ScreenWidth() + ScreenHeight()) * 0.0005f;
}

// A font setting replaces all three values at once; if it has no style, the widget's own is not
// used instead. The returned pointer leads into the optional of the widget or of the setting, so
// it holds only while that style does, and a change made through it changes the stored style.
WidgetText WidgetLayout::ResolveText(WidgetStyle& own_style, float font_size, float shadow_size,
                                     sc_gui_setting_font* font_setting) {
    WidgetText t;
    if (font_setting) {
        t.style = font_setting->gui_style ? &*font_setting->gui_style : nullptr;
        t.font_size = font_setting->font_size;
        t.shadow = ShadowOffset(font_setting->shadow_size);
        return t;
    }
    t.style = own_style ? &*own_style : nullptr;
    t.font_size = font_size;
    t.shadow = ShadowOffset(shadow_size);
    return t;
}

// The sizes are written into the given style itself and stay there after the call. A style that
// does not wrap keeps the fixed sizes it had.
void WidgetLayout::WrapBox(engine::GuiStyle& style, engine::Vec2 size, engine::Vec2 box) {
    if (style.word_wrap) {
        style.fixed_width = size.x * box.x;
        style.fixed_height = size.y * box.y;
    }
}

void WidgetLayout::DrawText(engine::Gui& gui, engine::Rect rect, engine::Vec2 font_pos, float d, bool shadow,
                            std::string_view text, std::string_view shadow_text,
                            const engine::GuiStyle& style, engine::Color shadow_color,
                            engine::Color text_color) {
    const engine::Rect at = Moved(rect, font_pos);
    // The shadow has to be drawn first, or it would cover the text.
    if (shadow) {
        gui.set_color(shadow_color);
        gui.label(Moved(at, {d, d}), engine::GuiContent(shadow_text), &style);
    }
    gui.set_color(text_color);
    gui.label(at, engine::GuiContent(text), &style);
}

engine::Texture WidgetLayout::Picture(const engine::Texture& texture, ResourcesTexture& holder) {
    if (!texture.empty() || holder.path.empty()) {
        return texture;
    }
    engine::Handle<engine::TextureAsset> loaded = holder.LoadAsync();
    return loaded ? loaded->texture() : engine::Texture{};
}

// The result points into the skin asset and is not owned by the caller, so it must not be used
// beyond the asset's life.
engine::GuiSkin* WidgetLayout::Skin(const engine::Handle<engine::SkinAsset>& skin, ResourcesSkin& holder) {
    if (engine::SkinAsset* own = skin.get()) {
        return &own->skin;
    }
    if (holder.path.empty()) {
        return nullptr;
    }
    engine::Handle<engine::SkinAsset> loaded = holder.LoadAsync();
    return loaded ? &loaded->skin : nullptr;
}

engine::Vec2 WidgetLayout::PictureSize(const engine::Texture& texture) {
    // An empty texture returns here as well, since it gives the registry nothing to look up. One
    // missing side is enough to ask the registry for both.
    if ((texture.width > 0 && texture.height > 0) || texture.empty()) {
        return {static_cast<float>(texture.width), static_cast<float>(texture.height)};
    }
    if (engine::Assets* assets = engine::current_assets()) {
        if (auto asset = assets->load<engine::TextureAsset>(texture.path)) {
            return {static_cast<float>(asset->width), static_cast<float>(asset->height)};
        }
    }
    // Reached without a registry or when the load fails. At least one side is then not positive,
    // so a caller has to check before dividing by it.
    return {static_cast<float>(texture.width), static_cast<float>(texture.height)};
}

engine::Color WidgetLayout::WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}
