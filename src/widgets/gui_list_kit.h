// What the scrolling lists of the kit share: the touch drag with its glide, the
// scroll-bar thickness on the skin, row buttons behind the tap filter, shadowed
// row texts and the report of a chosen row to the scene's window manager.
#pragma once

#include <string_view>

#include "data/widget_records.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"

class WindowHost;

namespace engine {
class Component;
}

class ListKit {
public:
    /// Glide speed lost per second, in pixels per frame.
    static constexpr float kGlideDecay = 100;

    /// W and H as floats.
    static engine::Vec2 Screen();
    /// One touch-scroll frame: rect_without_scroll := rect less `bars`; the first
    /// touch moving inside it sets the speed, otherwise the speed falls toward 0 by
    /// kGlideDecay × dt; the speed is added to scroll_y; then the tap filter runs.
    static void UpdateScroll(ClassUpdateScroll& update_scroll, engine::Rect rect, engine::Vec2 bars,
                             float& scroll_y, float dt);
    /// Makes `skin` current and gives its scroll bars and thumbs the thickness
    /// `bars` (x: the vertical bar's width, y: the horizontal bar's height).
    static void SetSkin(engine::Gui& gui, engine::GuiSkin* skin, engine::Vec2 bars);
    /// An empty-caption button over `cell` that takes no tap while `can_press` is false.
    static bool Row(engine::Gui& gui, engine::Rect cell, bool can_press);
    /// The rectangle grown by `margin` on every side.
    static engine::Rect Grow(engine::Rect rect, engine::Vec2 margin);
    /// Columns of a grid list: the whole part of its x scale, at least one.
    static int Columns(float x) { return x >= 1 ? static_cast<int>(x) : 1; }
    /// With `shadow` the text in black moved by (s, s), then in white; the GUI colour ends white.
    static void Text(engine::Gui& gui, engine::Rect rect, float s, bool shadow, std::string_view text,
                     const engine::GuiStyle& style);
    /// `color` at full opacity as the style's text colour.
    static void SetTextColor(engine::GuiStyle& style, engine::Color color);
    /// Plays the audio source on the widget's object, if it has one.
    static void PlayTap(engine::Component& widget);
    /// A chosen row goes to the battle manager when there is one, else to the
    /// campaign manager's list slot `select_index`, else to nobody.
    static void Report(const engine::Handle<WindowHost>& battle, const engine::Handle<WindowHost>& campaign,
                       int select_num, int select_index);
};
