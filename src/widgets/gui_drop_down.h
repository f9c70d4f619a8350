// Choice box: closed it shows the chosen name, a tap opens a drag-scrolled grid of
// all names; an optional first entry means no choice (index -1).
#pragma once

#include <string>
#include <vector>

#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// A choice box whose scene data supplies the names, layout and pictures, and whose owner polls the
// result. Fill names, and colors if wanted, then read select_index when down_pressed is up; the
// flag is cleared in the late step. The GUI pass recomputes the pixel sizes from screen fractions,
// so changes to the layout fields show in the next pass.
class gui_drop_down : public engine::Component {
public:
    int depth = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    // Side of the arrow as a share of the slot height.
    float arrow_size = 1;
    engine::Vec2 scale{0, 0};  // x: columns (scene data); y: rows, recomputed every pass
    // This and the next two sizes are fractions of the screen: 0.1 of a 1600 pixel width is 160.
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    // Switches the background on. With texture empty, the skin's box is drawn instead, if there is
    // a skin.
    bool draw_texture = true;
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Texture texture_arrow;
    engine::Handle<engine::SkinAsset> skin_0;
    WidgetStyle gui_style_text;
    // Objects hidden while the grid is open.
    std::vector<engine::Handle<engine::GameObject>> deactivate_elements;
    std::vector<std::string> names;
    std::vector<engine::Color> colors;
    // Index into names, or -1 for no choice. It may lie past the end after names shrinks, so check
    // it before indexing.
    int select_index = 0;
    std::string text_none = "X";
    bool open = false;
    bool down_pressed = false;
    // Adds the no-choice entry, labelled text_none, above the open grid.
    bool none = false;
    engine::Vec2 temp_scroll_size{0, 0};
    // The scroll view in pixels, written only while the grid is open.
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    void Reset();
    void ActivateComponents(bool activate);

    void on_update() override;
    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("depth", depth)("font_size", font_size)("shadow_size", shadow_size)("arrow_size", arrow_size);
        v("scale", scale)("slot_size", slot_size)("scroll_size", scroll_size)("back_round_size",
                                                                              back_round_size);
        v("scrollPosition", scrollPosition)("shadow", shadow)("draw_texture", draw_texture)("texture",
                                                                                            texture);
        v("texture_select", texture_select)("texture_arrow", texture_arrow)("skin_0", skin_0);
        v("gui_style_text", gui_style_text)("deactivate_elements", deactivate_elements)("names", names);
        v("colors", colors)("select_index", select_index)("text_none", text_none)("open", open);
        v("down_pressed", down_pressed)("none", none)("temp_scroll_size", temp_scroll_size)("rect", rect);
        v("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_drop_down>& m) {
        m.add("Reset", &gui_drop_down::Reset);
        m.add("ActivateComponents", &gui_drop_down::ActivateComponents);
    }

private:
    // Doesn't check v; the GUI pass hands it -1 or an index below the name count.
    void Choose(int v);
};
