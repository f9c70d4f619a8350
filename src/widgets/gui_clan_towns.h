// The clan towns list: a title line, then per clan a header, one button line per
// building with its garrison and an empty line. A tap chooses the pair (clan,
// building) in select_num and select_num2; the holder reads it on confirmation.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/records_units.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_info;
class sc_language;
class sc_global_game;
class global_windows;

class gui_clan_towns : public engine::Component {
public:
    int index = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    engine::Texture texture;
    engine::Texture texture_select;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_select;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;
    engine::Color select_color = engine::Color::white();
    engine::Handle<sc_global_game> script_game;  // its unit list is indexed by building number
    engine::Handle<sc_info> script_info;         // holds the buildings' records when theirs is unset
    engine::Handle<global_windows> script_global_windows;
    engine::Handle<sc_language> language;
    std::vector<ClassClan> clan;
    int select_num = 0;   // index in clan
    int select_num2 = 0;  // index in that clan's building list; -1 when it has none
    int unit_count = 0;
    std::string text;  // the title
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    void Reset();
    void UpdateScroll();
    /// Keeps the choice inside the lists: select_num within the clans, select_num2
    /// within the chosen clan's buildings, -1 when that clan has none.
    void ClampSelection();
    /// The chosen building's number (an index into script_game.unit), or -1 for no choice.
    int SelectedBuilding();
    void on_update() override { UpdateScroll(); }
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("font_size", font_size)("shadow_size", shadow_size)("slot_size", slot_size);
        v("scroll_size", scroll_size)("back_round_size", back_round_size)("pixel_position", pixel_position);
        v("pixel_size", pixel_size)("scrollPosition", scrollPosition)("shadow", shadow)("texture", texture);
        v("texture_select", texture_select)("res_texture", res_texture)("res_texture_select",
                                                                        res_texture_select);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text", gui_style_text);
        v("select_color", select_color)("script_game", script_game)("script_info", script_info);
        v("script_global_windows", script_global_windows)("language", language)("clan", clan);
        v("select_num", select_num)("select_num2", select_num2)("unit_count", unit_count)("text", text);
        v("temp_scroll_size", temp_scroll_size)("rect", rect)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_clan_towns>& m) {
        m.add("Reset", &gui_clan_towns::Reset);
        m.add("UpdateScroll", &gui_clan_towns::UpdateScroll);
        m.add("ClampSelection", &gui_clan_towns::ClampSelection);
        m.add("SelectedBuilding", &gui_clan_towns::SelectedBuilding);
    }

private:
    /// The line of building number `building`: its name and garrison size.
    std::string BuildingText(int building) const;
};
