// The lobby's room browser: one row per listed room with its number, name, map,
// campaign setting, game mode, players, bots and a Join, Update or Old version
// column; a lock on rooms with a password and a mark on privileged rooms. Rows come
// from other players' clients: every property is read defensively and every name is
// cleaned before it is drawn.
#pragma once

#include <string>
#include <string_view>

#include "data/assets_holders.h"
#include "data/widget_records.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/net_protocol.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_info_simple;
class sc_language;
class sc_main_menu;
class sc_menu_online;

class gui_servers_list : public engine::Component {
public:
    /// What the button column of a row offers.
    enum class EnumRowButton { join, update, old_version };

    /// One row as drawn.
    struct ClassRow {
        std::string index;
        std::string name;
        std::string map;
        std::string mod;
        std::string game_mod;
        std::string players;
        std::string bots;
        EnumRowButton button = EnumRowButton::join;
        bool lock = false;
        bool privileged = false;
        bool old_properties = false;  // published fewer than the full set
        engine::Color color = engine::Color::white();
    };

    static constexpr int kNameCap = 32;  // characters of a room name drawn

    engine::Handle<sc_language> script_language;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_menu_online> script_menu_online;
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Texture icon_admin;
    ResourcesTexture icon_lock;
    bool shadow = false;
    bool draw_logo = false;
    bool selected = false;
    int select_index = 0;
    int depth = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    float icon_size = 0.3f;
    float button_size = 0.3f;
    float pos_admin = 0, pos_index = 0, pos_name = 0, pos_map = 0, pos_mod = 0, pos_game_mod = 0;
    float pos_players = 0, pos_bots = 0, pos_button = 0;
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 slot_step{0, 0};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    std::string text_plus;
    std::string store_link;  // the game's store page; empty: Update opens nothing
    engine::Handle<engine::SkinAsset> gui_skin;
    WidgetStyle gui_style_text;
    engine::Color color_shadow = engine::Color::black();
    engine::Color color_index = engine::Color::white();
    engine::Color color_name = engine::Color::white();
    engine::Color color_map = engine::Color::white();
    engine::Color color_mod = engine::Color::white();
    engine::Color color_game_mod = engine::Color::white();
    engine::Color color_players = engine::Color::white();
    engine::Color color_bots = engine::Color::white();
    engine::Color color_button = engine::Color::white();
    engine::Color color_odd = {0.6f, 0.6f, 0.6f, 1};
    engine::Color color_privileged = engine::Color::green();
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 scroll_position{0, 0};
    engine::Vec2 current_scroll_size{0, 0};
    engine::Vec2 current_slot_size{0, 0};
    engine::Vec2 current_slot_step{0, 0};
    float scale = 0;
    float current_icon_size = 0;
    float current_button_size = 0;
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// Row `r` of the browser for `room`, with the client's own room version.
    ClassRow Row(int r, const engine::wire::RoomListing& room) const;
    /// A name from another player: control characters gone, at most `cap`
    /// characters, colour tags shown as they stand.
    static std::string CleanName(std::string_view text, int cap);
    /// The same without the escaping, for a name that is escaped where it is shown.
    static std::string PlainName(std::string_view text, int cap);

    void on_create() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("script_language", script_language)("script_info_simple", script_info_simple);
        v("script_menu", script_menu)("script_menu_online", script_menu_online)("texture", texture);
        v("texture_select", texture_select)("icon_admin", icon_admin)("icon_lock", icon_lock);
        v("shadow", shadow)("draw_logo", draw_logo)("selected", selected)("select_index", select_index);
        v("depth", depth)("font_size", font_size)("shadow_size", shadow_size)("icon_size", icon_size);
        v("button_size", button_size)("pos_admin", pos_admin)("pos_index", pos_index)("pos_name", pos_name);
        v("pos_map", pos_map)("pos_mod", pos_mod)("pos_game_mod", pos_game_mod)("pos_players", pos_players);
        v("pos_bots", pos_bots)("pos_button", pos_button)("slot_size", slot_size)("slot_step", slot_step);
        v("scroll_size", scroll_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("text_plus", text_plus)("store_link", store_link)("gui_skin", gui_skin);
        v("gui_style_text", gui_style_text)("color_shadow", color_shadow)("color_index", color_index);
        v("color_name", color_name)("color_map", color_map)("color_mod", color_mod);
        v("color_game_mod", color_game_mod)("color_players", color_players)("color_bots", color_bots);
        v("color_button", color_button)("color_odd", color_odd)("color_privileged", color_privileged);
    }

private:
    void Press(const engine::wire::RoomListing& room, EnumRowButton button);
    void Cell(engine::Gui& gui, float x, float y, const std::string& text, engine::Color color);
    float shadow_offset_ = 0;
};
