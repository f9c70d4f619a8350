// The winner window: the ranking, the result sound and the five rows.
#include "battle/windows/win_winner.h"

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_body_screen.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_label.h"

// Fills the end-of-match labels, ranks the seats, and draws the chosen ones as rows through the
// immediate GUI. Activate does the one-time work: it sets the labels, calls AddTops and plays the
// result sound. AddTops gathers handles with Candidates and lets Rank move the best into
// player_info, which on_gui then reads. The order stays fixed until the next ranking, while names
// and numbers are read live from the seats at each draw. on_update turns the screen-relative
// settings into the pixel sizes on_gui works with, so it must have run before the rows have their
// proper size.
ENGINE_COMPONENT(win_winner);

namespace {

constexpr int kWinnerCaption = 90, kTopCaption = 91;  // gwn_other
const engine::Color kSpectatorGrey{0.5f, 0.5f, 0.5f, 1};

void SetLabel(const engine::Handle<gui_label>& h, const std::string& text) {
    if (gui_label* l = h.get()) {
        l->text = text;
    }
}

// Picks up to five seats, each time the one with the greatest key scanning from the
// start and taking a seat only when its key is strictly greater, so among equals the
// earlier seat comes first.
template <class Key>
void Rank(std::vector<engine::Handle<sc_player_info>>& temp, std::vector<engine::Handle<sc_player_info>>& out,
          int start, Key key) {
    for (int n = 0; n < win_winner::kTopRows; ++n) {
        int best = start;
        // The size of temp is no valid index, so it stands for "nothing found" and ends the
        // ranking early when fewer than five seats are left.
        std::size_t pick = temp.size();
        for (std::size_t i = 0; i < temp.size(); ++i) {
            if (sc_player_info* p = temp[i].get(); p && key(*p) > best) {
                // With keys 3, 7, 7 the first pass stops at seat 1, the second at seat 2 and the
                // third at seat 0.
                best = key(*p);
                pick = i;
            }
        }
        if (pick == temp.size()) {
            return;
        }
        out.push_back(temp[pick]);
        // Emptying the handle instead of erasing it keeps a seat from being picked twice and
        // leaves the order of the others untouched.
        temp[pick] = {};
    }
}

}  // namespace

sc_game* win_winner::Game() {
    windows* w = script_windows.get();
    if (!w) {
        // The found manager is kept in the handle, so the search runs again only while that handle
        // is empty or its object is gone.
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
        w = script_windows.get();
    }
    return w ? w->script_game.get() : nullptr;
}

void win_winner::Activate() {
    sc_game* game = Game();
    // Read after Game(), which may only now have filled script_windows.
    windows* w = script_windows.get();
    sc_language* l = w ? w->language.get() : nullptr;
    if (game) {
        const int t = game->team_winner;
        // The winning side comes in a remote call: trust no index in it.
        if (t >= 0 && static_cast<std::size_t>(t) < game->team.size()) {
            SetLabel(lab_team, game->team[static_cast<std::size_t>(t)].team_name);
            if (gui_label* lab = lab_team.get(); lab && lab->gui_style) {
                // The team list and the colour table are separate vectors, so the index is checked
                // against each; a side without an entry gets white.
                const engine::Color c = static_cast<std::size_t>(t) < game->team_info.size()
                                            ? game->team_info[static_cast<std::size_t>(t)].all_mod.color
                                            : engine::Color::white();
                lab->gui_style->normal.text_color = {c.r, c.g, c.b, 1};
            }
        } else {
            // Clears the label so that no earlier team name stays on it.
            SetLabel(lab_team, "");
            engine::log_once("win_winner: the winning team " + std::to_string(t) + " is not in the team list");
        }
    }
    if (l) {
        SetLabel(lab_winner, l->GetText(l->gwn_other, kWinnerCaption));
        SetLabel(lab_top_player, l->GetText(l->gwn_other, kTopCaption));
    }
    AddTops();
    sc_player_info* local = game ? game->player_info.get() : nullptr;
    if (engine::AudioSource* a = audio_source.get(); a && local) {
        // A spectator's team never wins: he hears the defeat.
        const engine::Handle<engine::SoundAsset>& clip = local->team == game->team_winner ? sound_win : sound_lose;
        // A missing sound leaves an empty path, and the test below then skips playing.
        a->clip = clip ? clip->path() : std::string();
        if (!a->clip.empty()) {
            a->play();
        }
    }
    if (sc_body_screen* stage = w ? w->script_body_screen.get() : nullptr; stage && stage->activate) {
        stage->Activate(false, 1, 0, 0, 0);
    }
}

void win_winner::AddTops() {
    Candidates();
    // The start value lies far below zero so that seats with no kills still get a row; only a key
    // of -1000 or less would be passed over.
    Rank(player_info_temp, player_info, -1000, [](const sc_player_info& p) { return p.kills; });
}

void win_winner::AddTops2() {
    Candidates();
    // The difference may well be negative: 4 kills and 9 deaths give -5, which still ranks.
    Rank(player_info_temp, player_info, -10000, [](const sc_player_info& p) { return p.kills - p.deaths; });
}

void win_winner::Candidates() {
    // Rank only appends, so the old result has to go too, or a second ranking would add to the
    // first.
    player_info.clear();
    player_info_temp.clear();
    if (sc_game* game = Game()) {
        for (const auto& seat : game->all_player_info) {
            if (seat) {
                player_info_temp.push_back(seat);
            }
        }
    }
}

// The pointer leads into this window's own textures and holds only while the window lives and
// icon_platform is not changed.
const engine::Texture* win_winner::RowIcon(const sc_player_info& seat) const {
    if (seat.admin) {
        return &icon_admin;
    }
    if (!seat.player) {
        return &icon_bot;
    }
    if (seat.platform >= 0 && static_cast<std::size_t>(seat.platform) < icon_platform.size() &&
        !icon_platform[static_cast<std::size_t>(seat.platform)].empty()) {
        return &icon_platform[static_cast<std::size_t>(seat.platform)];
    }
    return nullptr;
}

engine::Color win_winner::TeamColor(const sc_player_info& seat) {
    const sc_game* game = Game();
    if (seat.team < 0 || !game || static_cast<std::size_t>(seat.team) >= game->team_info.size()) {
        return kSpectatorGrey;
    }
    return game->team_info[static_cast<std::size_t>(seat.team)].all_mod.color;
}

void win_winner::on_update() {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    // One scale from both screen sides: 1920 by 1080 gives 3000 / 3 = 1000. The step, icon and
    // font sizes below depend on it, so it comes first.
    scale = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 3);
    position = window_position * engine::Vec2{w, h};
    size = window_scale * engine::Vec2{w, h};
    current_slot_size = slot_size * engine::Vec2{w, h};
    current_slot_step = slot_step * scale * 0.1f;
    current_icon_size = scale * icon_size * 0.1f;
    if (gui_style_text) {
        // At scale 1000 and font_size 1 this is 1000 / 100 * 2 = 20.
        gui_style_text->font_size = static_cast<int>(scale / 100 * (font_size + 1));
    }
}

void win_winner::Text(engine::Gui& gui, engine::Rect r, const std::string& text, engine::Color c, float d) {
    if (!gui_style_text) {
        return;
    }
    // Works on a copy, so the colours set here do not stay in the shared style. The shadow is
    // drawn first and the text over it.
    engine::GuiStyle style = *gui_style_text;
    if (shadow) {
        style.normal.text_color = color_shadow;
        gui.label({r.x + d, r.y + d, r.width, r.height}, text, &style);
    }
    style.normal.text_color = c;
    gui.label(r, text, &style);
}

void win_winner::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (gui_skin) {
        gui.set_skin(&gui_skin->skin);
    }
    const float screen_w = static_cast<float>(WidgetLayout::ScreenWidth());
    // With shadow_size 0.3 on 1920 by 1080 the offset is 0.3 * 3000 * 0.0005 = 0.45 pixels.
    const float d = shadow_size * static_cast<float>(WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) *
                    0.0005f;
    const float w = current_slot_size.x, h = current_slot_size.y, k = current_icon_size;
    const engine::Vec2 s = current_slot_step;
    for (std::size_t i = 0; i < player_info.size() && i < static_cast<std::size_t>(kTopRows); ++i) {
        const sc_player_info* seat = player_info[i].get();
        if (!seat) {
            // A seat gone since the ranking leaves its row blank; the rows below keep their
            // places.
            continue;
        }
        // The extra h leaves one row height free at the top: with h = 108 the first row starts 108
        // below the window's top and the second 216.
        const float row_y = position.y + h + h * static_cast<float>(i);
        const engine::Rect r{position.x + s.x, row_y + s.y, w - 2 * s.x, h - 2 * s.y};
        const engine::Color t = TeamColor(*seat);
        if (!texture_player.empty()) {
            gui.set_color(t);
            gui.draw_texture(r, texture_player);
        }
        if (seat->player_controll && !texture_select.empty()) {
            gui.set_color(t);
            gui.draw_texture(r, texture_select);
        }
        gui.set_color(engine::Color::white());
        gui.box(r);
        // Centres the icon in the row: h = 108 and k = 30 put it 39 below the row's top.
        const float icon_y = row_y + h / 2 - k / 2;
        if (const engine::Texture* icon = RowIcon(*seat)) {
            gui.draw_texture({position.x + pos_platform * screen_w, icon_y, k, k}, *icon);
        }
        Text(gui, {position.x + pos_name * screen_w, row_y, w, h}, seat->profile_name, t, d);
        // Money's icon is white; the kills' and deaths' icons take their numbers' colour.
        const struct {
            float pos;
            const engine::Texture& icon;
            int value;
            engine::Color icon_color, color;
        } columns[] = {{pos_money, icon_money, seat->money, engine::Color::white(), color_money},
                       {pos_kills, icon_kills, seat->kills, color_kills, color_kills},
                       {pos_deaths, icon_deaths, seat->deaths, color_deaths, color_deaths}};
        for (const auto& c : columns) {
            const float x = position.x + c.pos * screen_w;
            if (!c.icon.empty()) {
                gui.set_color(c.icon_color);
                gui.draw_texture({x, icon_y, k, k}, c.icon);
                // The GUI colour stays set until changed, so it returns to white before anything
                // else is drawn.
                gui.set_color(engine::Color::white());
            }
            Text(gui, {x + k, row_y, w, h}, std::to_string(c.value), c.color, d);
        }
    }
}
