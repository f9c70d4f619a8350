// A drag-scrolled page of tutorial entries: text lines (own or localised, with an
// optional tappable picture) and a grid of link cells that open in the browser.
#pragma once

#include <string>
#include <vector>

#include "data/sc_language.h"
#include "data/widget_records.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

/// One text line of an entry.
class ClassTEText {
public:
    std::string text;
    int type = -1;  // below 0: `text`; else that entry of the list's table
    std::string link_text;
    engine::Texture link_texture;

    template <class V>
    void fields(V& v) {
        v("text", text)("type", type)("link_text", link_text)("link_texture", link_texture);
    }
};

/// One link cell.
class ClassTotLink {
public:
    engine::Texture image;  // none: the cell is not tappable
    engine::Texture yt_logo;
    std::string link;
    std::string name;
    std::string lang;

    template <class V>
    void fields(V& v) {
        v("image", image)("yt_logo", yt_logo)("link", link)("name", name)("lang", lang);
    }
};

/// One entry of the page.
class ClassTotElement {
public:
    std::string name;
    std::string version;
    std::vector<ClassTotLink> chanel_link;
    std::vector<ClassTEText> text;

    template <class V>
    void fields(V& v) {
        v("name", name)("version", version)("chanel_link", chanel_link)("text", text);
    }
};

class gui_toturial_list : public engine::Component {
public:
    ClassLanguage text;
    std::vector<ClassTotElement> element;
    float font_size = 1;
    float font_size_element = 1;
    float shadow_size = 0.3f;
    float shadow_size_element = 0.3f;
    float element_scale = 1;
    float element_border = 0.05f;
    float link_scale = 1;
    float yt_logo_scale = 1;
    float yt_logo_offset = 0;
    int scale = 3;
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    engine::Handle<engine::SkinAsset> skin_0;
    WidgetStyle gui_style_text;
    WidgetStyle gui_style_text_element;
    WidgetStyle gui_style_text_element2;
    engine::Handle<sc_language> language;
    engine::Vec2 temp_position{0, 0};
    engine::Vec2 temp_slot_size{0, 0};
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Vec2 temp_size{0, 0};
    float temp_slot_scale = 0;
    float temp_pos = 0;
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// The text a line shows in the current language.
    std::string LineText(const ClassTEText& line);

    void on_create() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("text", text)("element", element)("font_size", font_size)("font_size_element", font_size_element);
        v("shadow_size", shadow_size)("shadow_size_element", shadow_size_element)("element_scale",
                                                                                  element_scale);
        v("element_border", element_border)("link_scale", link_scale)("yt_logo_scale", yt_logo_scale);
        v("yt_logo_offset", yt_logo_offset)("scale", scale)("slot_size", slot_size)("scroll_size",
                                                                                    scroll_size);
        v("scrollPosition", scrollPosition)("shadow", shadow)("skin_0", skin_0)("gui_style_text",
                                                                                gui_style_text);
        v("gui_style_text_element", gui_style_text_element)("gui_style_text_element2",
                                                            gui_style_text_element2);
        v("language", language)("temp_position", temp_position)("temp_slot_size", temp_slot_size);
        v("temp_scroll_size", temp_scroll_size)("temp_size", temp_size)("temp_slot_scale", temp_slot_scale);
        v("temp_pos", temp_pos)("rect", rect)("update_scroll", update_scroll);
    }

private:
    /// An invisible button that takes taps only while the list is not dragged.
    bool LinkButton(engine::Gui& gui, engine::Rect area);
    void OpenLink(const std::string& link);
    void DrawCells(engine::Gui& gui, const ClassTotElement& entry, int rows, float l, float m, float e);
};
