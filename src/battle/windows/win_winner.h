// The end-of-match window of the battle modes: the winning side in its colour, the
// result sound for the local player, and the five best players of the match.
#pragma once

#include <vector>

#include "battle/scene/windows.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "widgets/widget_layout.h"
#include "widgets/window_table.h"

namespace engine {
class AudioSource;
}

class gui_label;
class sc_game;
class sc_player_info;

class win_winner : public gwn_activate {
public:
    static constexpr int kTopRows = 5;

    engine::Handle<windows> script_windows;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<gui_label> lab_team;
    engine::Handle<gui_label> lab_winner;
    engine::Handle<gui_label> lab_top_player;
    engine::Handle<engine::SoundAsset> sound_win;
    engine::Handle<engine::SoundAsset> sound_lose;
    engine::Texture texture_select;  // the row of this client's own seat
    engine::Texture texture_player;  // row background, tinted with the team's colour
    engine::Texture icon_admin;
    engine::Texture icon_bot;
    engine::Texture icon_money;
    engine::Texture icon_kills;
    engine::Texture icon_deaths;
    std::vector<engine::Texture> icon_platform;  // by EnumPlatform
    std::vector<engine::Handle<sc_player_info>> player_info;       // the rows shown
    std::vector<engine::Handle<sc_player_info>> player_info_temp;  // candidates while ranking
    bool shadow = false;
    int depth = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    float icon_size = 0.3f;
    float pos_platform = 0;
    float pos_name = 0;
    float pos_money = 0;
    float pos_kills = 0;
    float pos_deaths = 0;
    engine::Vec2 window_position{0, 0};
    engine::Vec2 window_scale{1, 1};
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 slot_step{0, 0};
    engine::Handle<engine::SkinAsset> gui_skin;
    WidgetStyle gui_style_text;
    engine::Color color_shadow = engine::Color::black();
    engine::Color color_money = engine::Color::white();
    engine::Color color_kills = engine::Color::white();
    engine::Color color_deaths = engine::Color::white();
    engine::Vec2 scroll{0, 0};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 current_slot_size{0, 0};
    engine::Vec2 current_slot_step{0, 0};
    float current_icon_size = 0;
    float scale = 0;

    int rank() const override { return battle_window_rank::winner; }
    void Activate() override;
    /// The five best players of the match by kills; among equal kills the earlier seat.
    void AddTops();
    /// The same ranked by kills minus deaths.
    void AddTops2();
    /// The icon of a row: admin, else a human player's platform, else bot; none for
    /// a platform without an icon.
    const engine::Texture* RowIcon(const sc_player_info& seat) const;
    /// The colour of a seat's team; grey for a spectator or a team outside the table.
    engine::Color TeamColor(const sc_player_info& seat);

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("audio_source", audio_source)("lab_team", lab_team);
        v("lab_winner", lab_winner)("lab_top_player", lab_top_player)("sound_win", sound_win);
        v("sound_lose", sound_lose)("texture_select", texture_select)("texture_player", texture_player);
        v("icon_admin", icon_admin)("icon_bot", icon_bot)("icon_money", icon_money)("icon_kills", icon_kills);
        v("icon_deaths", icon_deaths)("icon_platform", icon_platform)("shadow", shadow)("depth", depth);
        v("font_size", font_size)("shadow_size", shadow_size)("icon_size", icon_size);
        v("pos_platform", pos_platform)("pos_name", pos_name)("pos_money", pos_money)("pos_kills", pos_kills);
        v("pos_deaths", pos_deaths)("window_position", window_position)("window_scale", window_scale);
        v("slot_size", slot_size)("slot_step", slot_step)("gui_skin", gui_skin)("gui_style_text", gui_style_text);
        v("color_shadow", color_shadow)("color_money", color_money)("color_kills", color_kills);
        v("color_deaths", color_deaths)("scroll", scroll);
    }

private:
    sc_game* Game();
    // Every seat of the match, players and bots of all teams and spectators, in order.
    void Candidates();
    void Text(engine::Gui& gui, engine::Rect r, const std::string& text, engine::Color c, float d);
};
