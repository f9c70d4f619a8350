// The older map HUD's two grids of its own: the inventory grid of a map army, whose
// picked item the equipment grid then puts on a soldier type, and a scrolling list
// of captions of which one is chosen.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_global_unit;
class sc_gui;
class sc_info;

/// The inventory of the map army `unit` as a grid of square cells, entry
/// row × columns + column in each; a press on an entry picks it for the equipment grid.
class sc_inventory : public engine::Component {
public:
    /// Beyond this many columns or rows a grid is taken for bad scene data.
    static constexpr int kMaxCells = 64;

    engine::Vec2 scale{0, 0};               // columns and rows
    engine::Vec2 slot_size{1, 1};           // a cell, fractions of W and H (its width is its side)
    engine::Vec2 scroll_size{0.1f, 0.1f};   // the scroll bars
    engine::Vec2 back_round_size{0.01f, 0.01f};  // the background's border
    engine::Vec2 scrollPosition{0, 0};
    engine::Texture texture;         // background; none: not drawn
    engine::Texture texture_select;  // over the picked entry
    // By catalogue kind: the picture of an item that has none of its own.
    std::vector<engine::Texture> texture_kind;
    engine::Handle<engine::SkinAsset> skin_0;
    engine::Handle<sc_gui> script_gui;
    engine::Handle<engine::GameObject> unit;  // the map army shown; none: the player's
    engine::Handle<sc_info> script_info;
    int select_num = 0;

    /// Whole columns and rows drawn: the whole numbers below `scale`, 0 to kMaxCells.
    int Columns();
    int Rows();
    /// The map army whose inventory is shown, or null.
    sc_global_unit* Army();
    /// The picture of catalogue item `index`: its own, else its kind's; none for an
    /// index outside the catalogue.
    engine::Texture Picture(sc_info& info, int index) const;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("scale", scale)("slot_size", slot_size)("scroll_size", scroll_size)("back_round_size", back_round_size);
        v("scrollPosition", scrollPosition)("texture", texture)("texture_select", texture_select)("skin_0", skin_0);
        v("script_gui", script_gui)("unit", unit)("script_info", script_info)("select_num", select_num);
        v("texture_kind", texture_kind);
    }

private:
    bool size_logged_ = false;
    int Cells(float count);
};

/// A scrolling list of captions; a press chooses one (`select`).
class sc_gui_scroll : public engine::Component {
public:
    std::vector<std::string> button;  // the captions
    bool proporce = false;
    bool center = false;
    float font_size = 0;
    float scroll_size = 30;
    float button_size = 30;
    WidgetStyle gui_style, gui_style_text;
    engine::Handle<engine::SkinAsset> gui_skin;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    float scale = 0;
    engine::Rect rect;
    int select = 0;
    engine::Vec2 scrollPosition{0, 0};

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("button", button)("proporce", proporce)("center", center)("font_size", font_size);
        v("scroll_size", scroll_size)("button_size", button_size)("gui_style", gui_style);
        v("gui_style_text", gui_style_text)("gui_skin", gui_skin)("position", position)("size", size);
        v("center_pos", center_pos)("scale", scale)("rect", rect)("select", select)("scrollPosition",
                                                                                   scrollPosition);
    }

private:
    bool row_logged_ = false;
};
