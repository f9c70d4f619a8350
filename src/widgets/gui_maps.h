// The picture grids of the quick-battle set-up: gui_maps lists battle maps and
// gui_mods game modes. One grid body draws both; the two differ only in the
// records they hold, the name they show and where the in-development label goes.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/records_menu.h"
#include "data/widget_records.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_language;

/// What one cell of a choice grid shows.
struct ChoiceCell {
    std::string name;
    ResourcesTexture* picture = nullptr;
    bool HD = false;
    bool NEW = false;
    bool horses = false;
    bool catapults = false;
    bool voted = false;
    bool in_develop = false;
    int teams = 0;
    int vote_count = 0;
};

/// The grid body shared by gui_maps and gui_mods.
class gui_choice_grid : public engine::Component {
public:
    engine::Handle<sc_language> language;
    engine::Vec2 slot_size{0.24f, 0.24f};
    engine::Vec2 fon_size{0.24f, 0.24f};
    engine::Vec2 numb_pos{0, 0};
    engine::Vec2 text_pos1{0, 0};
    engine::Vec2 text_pos2{0, 0};
    float slot_step = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    float scroll_height = 0;
    engine::Vec2 scale{1, 1};  // x: columns; y: rows, computed every frame
    engine::Vec2 scroll_size{0.015f, 0.03f};
    float icon_step = 1;
    int depth = 0;
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 scrollPosition{0, 0};
    engine::Vec2 text_max_size{0, 0};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 pixel_slot_size{0, 0};
    bool shadow = false;
    bool box = false;
    bool box_element = true;
    bool height_scale = false;
    bool draw_number = false;
    ResourcesTexture texture;
    ResourcesTexture texture_select;
    ResourcesTexture texture_new;
    ResourcesTexture texture_new2;
    ResourcesTexture texture_horses;
    ResourcesTexture texture_catapults;
    ResourcesTexture texture_team;
    ResourcesTexture texture_voted;
    std::string sound;
    engine::Handle<engine::SkinAsset> skin_0;
    WidgetStyle gui_style_text;
    engine::Color color = engine::Color::white();
    engine::Color color1 = engine::Color::white();
    bool select = true;
    bool can_select = true;
    bool selected = false;
    int select_num = 0;
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// Entries listed.
    virtual int Count() const = 0;
    /// What entry `k` (0 .. Count() - 1) shows.
    virtual ChoiceCell Cell(int k) = 0;

    /// Empties the list, selects position 0 and scrolls to the top.
    void Reset();
    /// As a tap on position `index` does, when taps may select.
    void Select(int index);

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("language", language)("slot_size", slot_size)("fon_size", fon_size)("numb_pos", numb_pos);
        v("text_pos1", text_pos1)("text_pos2", text_pos2)("slot_step", slot_step)("font_size", font_size);
        v("shadow_size", shadow_size)("scroll_height", scroll_height)("scale", scale);
        v("scroll_size", scroll_size)("icon_step", icon_step)("depth", depth);
        v("back_round_size", back_round_size)("scrollPosition", scrollPosition);
        v("text_max_size", text_max_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("pixel_slot_size", pixel_slot_size)("shadow", shadow)("box", box)("box_element", box_element);
        v("height_scale", height_scale)("draw_number", draw_number)("texture", texture);
        v("texture_select", texture_select)("texture_new", texture_new)("texture_new2", texture_new2);
        v("texture_horses", texture_horses)("texture_catapults", texture_catapults);
        v("texture_team", texture_team)("texture_voted", texture_voted)("sound", sound)("skin_0", skin_0);
        v("gui_style_text", gui_style_text)("color", color)("color1", color1)("select", select);
        v("can_select", can_select)("selected", selected)("select_num", select_num);
        v("temp_scroll_size", temp_scroll_size)("rect", rect)("update_scroll", update_scroll);
    }

protected:
    /// Clears the records of the derived grid.
    virtual void Clear() = 0;
    /// The map grid writes its in-development label at the cell's corner, the mode
    /// grid at the vote-count offset.
    virtual bool DevelopAtVote() const = 0;
    /// The extra first icon of the map grid.
    virtual ResourcesTexture* HDTexture() { return nullptr; }

private:
    void Tap(int k);
};

/// The battle maps of the map screen.
class gui_maps : public gui_choice_grid {
public:
    ResourcesTexture texture_HD;
    std::vector<ClassGameMap> map;

    int Count() const override { return static_cast<int>(map.size()); }
    ChoiceCell Cell(int k) override;

    template <class V>
    void fields(V& v) {
        gui_choice_grid::fields(v);
        v("texture_HD", texture_HD)("map", map);
    }
    static void methods(engine::Methods<gui_maps>& m);

protected:
    void Clear() override { map.clear(); }
    bool DevelopAtVote() const override { return false; }
    ResourcesTexture* HDTexture() override { return &texture_HD; }
};

/// The game modes of the mode screen.
class gui_mods : public gui_choice_grid {
public:
    std::vector<ClassGameMod> element;

    int Count() const override { return static_cast<int>(element.size()); }
    ChoiceCell Cell(int k) override;

    template <class V>
    void fields(V& v) {
        gui_choice_grid::fields(v);
        v("element", element);
    }
    static void methods(engine::Methods<gui_mods>& m);

protected:
    void Clear() override { element.clear(); }
    bool DevelopAtVote() const override { return true; }
};
