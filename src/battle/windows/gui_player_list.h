// The player list's team blocks: one per side of the battle, then the spectators,
// each with its seats sorted by kills. The immediate-mode list draws them with the
// role icon, name, money, kills and deaths of every seat, or the battle log instead;
// the chosen row becomes the target of a kick or ban vote.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_game;
class sc_language;
class sc_net_work;
class sc_player_info;
class windows;

class gui_player_list : public engine::Component {
public:
    /// One team block; team -1 holds the spectators.
    class ClassPLETeam {
    public:
        int team = 0;
        int leave_count = 0;  // members not dead, counted while the rows are drawn
        std::string team_name;
        engine::Color color = engine::Color::white();
        std::vector<engine::Handle<sc_player_info>> element;

        template <class V>
        void fields(V& v) {
            v("team", team)("leave_count", leave_count)("team_name", team_name)("color", color)("element", element);
        }
    };

    /// A plain row record that nothing fills.
    class ClassPLElement {
    public:
        std::string player_name;
        bool admin = false;
        bool player = false;
        int platform = 0;
        int money = 0;
        int kills = 0;
        int deaths = 0;

        template <class V>
        void fields(V& v) {
            v("player_name", player_name)("admin", admin)("player", player)("platform", platform)("money", money);
            v("kills", kills)("deaths", deaths);
        }
    };

    engine::Handle<windows> script_windows;
    engine::Texture texture;
    ResourcesTexture texture_select, texture_player, icon_admin, icon_bot, icon_money, icon_kills, icon_deaths;
    ResourcesTextures icon_platform;  // by EnumPlatform
    bool shadow = false;
    bool draw_log = false;
    bool selected = false;
    int depth = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    float icon_size = 0.3f;
    float button_size = 0.3f;
    float info_size = 0.3f;
    float pos_platform = 0, pos_name = 0, pos_money = 0, pos_kills = 0, pos_deaths = 0;
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 slot_step{0, 0};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    std::vector<ClassPLETeam> element;
    std::vector<std::string> button;
    engine::Handle<engine::SkinAsset> gui_skin;
    ResourcesSkin res_gui_skin, res_gui_skin_select;
    WidgetStyle gui_style_text, gui_style_team, gui_style_button;
    engine::Color color_shadow = engine::Color::black();
    engine::Color color_money = engine::Color::white();
    engine::Color color_kills = engine::Color::white();
    engine::Color color_deaths = engine::Color::white();
    engine::Vec2 position{0, 0}, size{0, 0}, scroll_position{0, 0}, current_scroll_size{0, 0};
    engine::Vec2 current_slot_size{0, 0}, current_admin_size{0, 0}, current_slot_step{0, 0};
    int select_list = -1;
    int select_element = -1;
    float scale = 0, all_size = 0, current_icon_size = 0, current_button_size = 0, current_info_size = 0;
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// Sorts every block's rows by kills, most first; equal kills keep their order
    /// and seats destroyed since the list was built drop out.
    void SortList();
    void SelectedFalse();
    /// Rebuilds the blocks from the battle's sides and seats: a seat whose team is
    /// outside the sides goes with the spectators, whose block is named from the
    /// text tables (`gwn_other` 92). Then sorts.
    void BuildBlocks(sc_game& game, sc_language* language);
    /// The frame's touch scroll.
    void UpdateScroll();
    /// Whether this client's room layer is the privileged one: rows twice as tall, the ban list shown.
    bool Admin() const;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("texture", texture)("texture_select", texture_select);
        v("texture_player", texture_player)("icon_admin", icon_admin)("icon_bot", icon_bot);
        v("icon_money", icon_money)("icon_kills", icon_kills)("icon_deaths", icon_deaths);
        v("icon_platform", icon_platform)("shadow", shadow)("draw_log", draw_log)("selected", selected);
        v("depth", depth)("font_size", font_size)("shadow_size", shadow_size)("icon_size", icon_size);
        v("button_size", button_size)("info_size", info_size)("pos_platform", pos_platform)("pos_name", pos_name);
        v("pos_money", pos_money)("pos_kills", pos_kills)("pos_deaths", pos_deaths)("slot_size", slot_size);
        v("slot_step", slot_step)("scroll_size", scroll_size)("element", element)("button", button);
        v("gui_skin", gui_skin)("res_gui_skin", res_gui_skin)("res_gui_skin_select", res_gui_skin_select);
        v("gui_style_text", gui_style_text)("gui_style_team", gui_style_team)("gui_style_button", gui_style_button);
        v("color_shadow", color_shadow)("color_money", color_money)("color_kills", color_kills);
        v("color_deaths", color_deaths)("select_list", select_list)("select_element", select_element);
    }

private:
    sc_game* Game() const;
    sc_net_work* Network() const;
    void Text(engine::Gui& gui, engine::Rect r, const std::string& text, engine::Color c,
              const engine::GuiStyle& style, float d);
    void Icon(engine::Gui& gui, ResourcesTexture& holder, engine::Rect r, engine::Color c);
};
