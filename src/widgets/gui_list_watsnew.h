// The scrolling list of the what's-new screen: per release, newest first, a few
// lines of text and a grid of pictures, each picture a button that may open a web
// address.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/sc_language.h"
#include "data/widget_records.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_language;

/// One line block of a release.
class ClassWNEText {
public:
    std::string text;  // shown when type is negative
    int type = -1;     // 0 or more: entry of the list's own text table
    int offset = 1;    // line heights moved down before the block

    template <class V>
    void fields(V& v) {
        v("text", text)("type", type)("offset", offset);
    }
};

/// One release.
class ClassWhatsNewElement {
public:
    float version = 0;
    std::vector<ResourcesTexture> armor;  // the pictures
    std::vector<std::string> link;        // picture i opens link[i]
    std::vector<ClassWNEText> text;

    template <class V>
    void fields(V& v) {
        v("version", version)("armor", armor)("link", link)("text", text);
    }
};

class gui_list_watsnew : public engine::Component {
public:
    /// What one pass draws, in content coordinates.
    struct Layout {
        struct Line {
            std::string text;
            float y = 0;  // top of the text box
        };
        struct Cell {
            int element = 0;
            int picture = 0;  // index into armor; may lie past its end (an empty frame)
            engine::Rect frame;
        };
        std::vector<Line> lines;
        std::vector<Cell> cells;
        float height = 0;  // the content height reached
    };

    ClassLanguage text;
    std::vector<ClassWhatsNewElement> element;  // oldest first
    float font_size = 1;
    float shadow_size = 0.3f;
    int scale = 3;  // pictures per row
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool shadow_image = false;
    engine::Handle<engine::SkinAsset> skin_0;
    WidgetStyle gui_style_text;
    engine::Handle<sc_language> language;
    engine::Vec2 temp_position{0, 0};
    engine::Vec2 temp_slot_size{0, 0};
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Vec2 temp_size{0, 0};
    float temp_slot_scale = 0;
    float temp_pos = 0;
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// Rows of a release with `pictures` pictures.
    static int Rows(int pictures, int per_row);
    /// The text of a block: its own text, or entry `type` of the list's table in
    /// the current language (empty when the table has no such entry).
    std::string BlockText(const ClassWNEText& block) const;
    /// The lines and cells of a pass with line height `g` and cell size `d`, newest release first.
    Layout Arrange(float g, float d) const;

    void on_create() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("text", text)("element", element)("font_size", font_size)("shadow_size", shadow_size);
        v("scale", scale)("slot_size", slot_size)("scroll_size", scroll_size)("scrollPosition", scrollPosition);
        v("shadow", shadow)("shadow_image", shadow_image)("skin_0", skin_0)("gui_style_text", gui_style_text);
        v("language", language)("temp_position", temp_position)("temp_slot_size", temp_slot_size);
        v("temp_scroll_size", temp_scroll_size)("temp_size", temp_size)("temp_slot_scale", temp_slot_scale);
        v("temp_pos", temp_pos)("rect", rect)("update_scroll", update_scroll);
    }
};
