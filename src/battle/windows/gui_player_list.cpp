// The player list's blocks and their order.
#include "battle/windows/gui_player_list.h"

#include <algorithm>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_list_kit.h"

// Groups the battle's seats into blocks and draws them as a scrolling, tappable list. BuildBlocks
// fills and sorts the blocks; on_update turns screen fractions into pixel sizes and runs the touch
// scroll; on_gui draws from those results, so it depends on an update having run. The content
// height and the count of living members are worked out while drawing and shown by the next pass.
// A pressed row is kept here as two indices and handed to the window manager as a seat handle.
ENGINE_COMPONENT(gui_player_list);

namespace {
constexpr int kSpectators = 92;  // gwn_other
const engine::Color kDeadGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

// Repeated picking: each round takes the first row with the highest kills and empties its handle,
// so later rounds pass over it. Kills of 3, 7, 3 come out as 7, the first 3, the second 3, because
// the strict > lets no later equal row win. Starting from -1000 means a seat needs more kills than
// that to be picked.
void gui_player_list::SortList() {
    for (ClassPLETeam& block : element) {
        std::vector<engine::Handle<sc_player_info>>& rows = block.element;
        std::vector<engine::Handle<sc_player_info>> sorted;
        sorted.reserve(rows.size());
        for (std::size_t pick = 0; pick < rows.size(); ++pick) {
            int best = -1000;
            std::size_t at = rows.size();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const sc_player_info* seat = rows[i].get();
                if (seat && seat->kills > best) {
                    best = seat->kills;
                    at = i;
                }
            }
            if (at == rows.size()) {
                break;  // only empty places are left
            }
            sorted.push_back(rows[at]);
            rows[at] = {};
        }
        rows = std::move(sorted);
    }
}

// -1 matches no row, because the drawing loops compare with indices that start at 0. The manager's
// current_player_info is left as it was.
void gui_player_list::SelectedFalse() {
    select_list = -1;
    select_element = -1;
    selected = false;
}

// Sides are pushed in order, so a block's index equals its team number, and the seats are placed
// by that index. Inserting a block before or between the sides would put seats under the wrong
// team.
void gui_player_list::BuildBlocks(sc_game& game, sc_language* language) {
    element.clear();
    for (std::size_t a = 0; a < game.team.size(); ++a) {
        ClassPLETeam block;
        block.team = static_cast<int>(a);
        block.team_name = game.team[a].team_name;
        // team_info may be shorter than team; a side without an entry keeps the block's default
        // white.
        if (a < game.team_info.size()) {
            block.color = game.team_info[a].all_mod.color;
        }
        element.push_back(std::move(block));
    }
    ClassPLETeam spectators;
    spectators.team = -1;
    spectators.team_name = language ? language->GetText(language->gwn_other, kSpectators) : std::string();
    element.push_back(std::move(spectators));
    for (const engine::Handle<sc_player_info>& h : game.all_player_info) {
        const sc_player_info* seat = h.get();
        if (!seat) {
            continue;
        }
        // The spectators' block must already be last here, as it takes whatever fits no side. With
        // two sides, team 1 goes to element[1], while team -1 or team 2 goes to element[2].
        const bool side = seat->team >= 0 && static_cast<std::size_t>(seat->team) < game.team.size();
        element[side ? static_cast<std::size_t>(seat->team) : element.size() - 1].element.push_back(h);
    }
    SortList();
}

// ---- drawing ------------------------------------------------------------------------------

sc_game* gui_player_list::Game() const {
    const windows* w = script_windows.get();
    return w ? w->script_game.get() : nullptr;
}

// Prefers the manager's network and falls back to the battle's own; the result is null when
// neither can be reached, so callers check it.
sc_net_work* gui_player_list::Network() const {
    const windows* w = script_windows.get();
    if (sc_net_work* n = w ? w->script_network.get() : nullptr) {
        return n;
    }
    const sc_game* game = Game();
    return game ? game->script_network.get() : nullptr;
}

bool gui_player_list::Admin() const {
    const sc_net_work* n = Network();
    return n && n->admin;
}

void gui_player_list::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect, current_scroll_size, scroll_position.y, Functions::GetDeltaTime());
}

void gui_player_list::on_update() {
    // The search repeats on each update until a manager is found, and again if the handle later
    // becomes empty.
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    const engine::Vec2 screen = ListKit::Screen();
    // A third of width plus height, in whole numbers: 1920 x 1080 gives 1000. Icon sizes and fonts
    // derive from it, so an icon_size of 0.3 becomes about 30 pixels.
    scale = static_cast<float>((static_cast<int>(screen.x) + static_cast<int>(screen.y)) / 3);
    position = WidgetLayout::PlacementPosition(transform()) * screen;
    size = WidgetLayout::PlacementScale(transform()) * screen;
    rect = {position.x, position.y, size.x, size.y};
    current_slot_size = slot_size * screen;
    current_admin_size = Admin() ? current_slot_size * 2.0f : current_slot_size;
    current_scroll_size = scroll_size * screen;
    current_slot_step = slot_step * scale * 0.1f;
    current_icon_size = scale * icon_size * 0.1f;
    current_button_size = scale * button_size * 0.1f;
    current_info_size = scale * info_size * 0.1f;
    // With scale 1000 and font_size 1 this is 20, so row text gets size 20 and the button style
    // 13, cut down from 13.3.
    const float r = scale / 100 * (font_size + 1);
    if (gui_style_text) {
        gui_style_text->font_size = static_cast<int>(r);
    }
    if (gui_style_button) {
        gui_style_button->font_size = static_cast<int>(r / 1.5f);
    }
    if (gui_style_team) {
        gui_style_team->font_size = static_cast<int>(r * 1.3f);
    }
    // Comes last because it uses the rect and scroll size computed above.
    UpdateScroll();
}

// Works on a copy of the style, so recolouring does not leak into the shared one. The shadow is
// drawn first, d pixels right and down, so that the text covers it.
void gui_player_list::Text(engine::Gui& gui, engine::Rect r, const std::string& text, engine::Color c,
                           const engine::GuiStyle& style, float d) {
    engine::GuiStyle s = style;
    if (shadow) {
        ListKit::SetTextColor(s, color_shadow);
        gui.label({r.x + d, r.y + d, r.width, r.height}, text, &s);
    }
    ListKit::SetTextColor(s, c);
    gui.label(r, text, &s);
}

// Draws nothing in a pass where the holder has no texture to give. The colour goes back to white
// so that the tint does not reach later drawing.
void gui_player_list::Icon(engine::Gui& gui, ResourcesTexture& holder, engine::Rect r, engine::Color c) {
    if (engine::TextureAsset* t = holder.LoadAsync().get()) {
        gui.set_color(c);
        gui.draw_texture(r, t->texture());
        gui.set_color(engine::Color::white());
    }
}

void gui_player_list::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    engine::SkinAsset* main = res_gui_skin.LoadAsync().get();
    if (!main) {
        main = gui_skin.get();
    }
    ListKit::SetSkin(gui, main ? &main->skin : nullptr, current_scroll_size);
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    }
    const engine::Vec2 screen = ListKit::Screen();
    const float d = shadow_size * (screen.x + screen.y) * 0.0005f;
    const engine::Vec2 S = current_slot_size, A = current_admin_size, t = current_slot_step;
    const float k = current_icon_size;
    // all_size still holds the previous pass's height here, since the blocks are summed further
    // down. Each path out of the method below this line has to call end_scroll_view.
    scroll_position = gui.begin_scroll_view(rect, scroll_position, {0, 0, size.x - 2 * current_scroll_size.x, all_size});
    sc_game* game = Game();
    if (draw_log) {
        if (game && !game->all_log.empty() && gui_style_button) {
            const auto n = static_cast<float>(game->all_log.size());
            gui.box({0, t.y, S.x, S.y * n});
            for (std::size_t i = 0; i < game->all_log.size(); ++i) {
                const ClassLog& line = game->all_log[i];
                Text(gui, {0, t.y + S.y * static_cast<float>(i), S.x, S.y - 2 * t.y}, line.text, line.color,
                     *gui_style_button, d);
            }
            all_size = S.y * n;
        }
        gui.end_scroll_view();
        return;
    }
    all_size = 0;
    float y = 0;
    // A press changes the manager's choice; taken after the pass so every row draws.
    for (std::size_t b = 0; b < element.size(); ++b) {
        ClassPLETeam& block = element[b];
        const auto rows = static_cast<float>(block.element.size());
        // One slot for the heading, one per row and a quarter slot as a gap: with A.y 40 and three
        // rows, L is 40 * 4.25 = 170. Empty seats count as rows too.
        const float L = A.y * (1.25f + rows);
        gui.box({0, y, S.x, L});
        if (gui_style_team) {
            // The heading is drawn before its rows are counted, so leave_count is the number left
            // by the previous pass, or 0 just after a rebuild.
            Text(gui, {0, y, S.x, S.y},
                 Functions::EscapeRichText(block.team_name) + " " + std::to_string(block.leave_count) + " / " +
                     std::to_string(block.element.size()),
                 block.color, *gui_style_team, d);
        }
        block.leave_count = 0;
        for (std::size_t j = 0; j < block.element.size(); ++j) {
            sc_player_info* seat = block.element[j].get();
            // The row's space stays blank: positions come from j, so the rows below do not move
            // up.
            if (!seat) {
                continue;
            }
            const float fj = static_cast<float>(j);
            const engine::Color G = seat->death ? kDeadGrey : block.color;
            if (!seat->death) {
                block.leave_count += 1;
            }
            const float top = y + A.y + A.y * fj;
            const engine::Rect R{t.x, top + t.y, S.x - 2 * t.x, A.y - 2 * t.y};
            Icon(gui, texture_player, R, G);
            if (seat->player_controll) {
                Icon(gui, texture_select, R, block.color);
            }
            gui.box(R);
            // The tap area is one slot high even where admin rows are twice as tall.
            gui.set_color({1, 1, 1, 0});
            // With alpha at 0 the tap row is not seen over the box already drawn; white must be
            // restored before the highlight and icons.
            if (ListKit::Row(gui, {t.x, top + t.y, S.x - 2 * t.x, S.y - 2 * t.y}, update_scroll.can_press)) {
                if (windows* w = script_windows.get()) {
                    w->current_player_info = block.element[j];
                }
                select_list = static_cast<int>(b);
                select_element = static_cast<int>(j);
                selected = true;
            }
            gui.set_color(engine::Color::white());
            // Tested after the tap, so a newly pressed row can be highlighted in the same pass.
            if (select_list == static_cast<int>(b) && select_element == static_cast<int>(j)) {
                if (engine::SkinAsset* pick = res_gui_skin_select.LoadAsync().get()) {
                    gui.box(R, {}, &pick->skin.box);
                }
            }
            // Centred on the first slot's height, not the whole row: S.y 40 and k 30 put the icon
            // 5 pixels below top, for admin rows as well.
            const engine::Rect icon{pos_platform * screen.x, top + S.y / 2 - k / 2, k, k};
            // The first match wins: an admin shows the admin icon whatever the platform, then come
            // bots, and only other players get a platform icon. The range check guards the index
            // into icon_platform.
            if (seat->admin) {
                Icon(gui, icon_admin, icon, engine::Color::white());
            } else if (!seat->player) {
                Icon(gui, icon_bot, icon, engine::Color::white());
            } else if (seat->platform >= 0 && static_cast<std::size_t>(seat->platform) < icon_platform.path.size()) {
                if (engine::TextureAsset* pt = icon_platform.LoadAsync(seat->platform).get()) {
                    gui.draw_texture(icon, pt->texture());
                }
            }
            // Without a text style the row keeps its background and role icon but has no name or
            // numbers.
            if (!gui_style_text) {
                continue;
            }
            Text(gui, {pos_name * screen.x, top, S.x, S.y}, Functions::EscapeRichText(seat->profile_name), G,
                 *gui_style_text, d);
            const bool dead = seat->death;
            // One table drives the three number columns; each value starts one icon width right of
            // its icon, and a dead seat greys both.
            const struct {
                float pos;
                ResourcesTexture* icon;
                int value;
                engine::Color icon_color, color;
            } columns[] = {{pos_money, &icon_money, seat->money, engine::Color::white(), color_money},
                           {pos_kills, &icon_kills, seat->kills, color_kills, color_kills},
                           {pos_deaths, &icon_deaths, seat->deaths, color_deaths, color_deaths}};
            for (const auto& c : columns) {
                const float x = c.pos * screen.x;
                Icon(gui, *c.icon, {x, top + S.y / 2 - k / 2, k, k}, dead ? kDeadGrey : c.icon_color);
                Text(gui, {x + k, top, S.x, S.y}, std::to_string(c.value), dead ? kDeadGrey : c.color,
                     *gui_style_text, d);
            }
        }
        all_size += L;
        y += L;
    }
    const sc_net_work* network = Network();
    // The ban list sits below the last block and adds its height to all_size, so the next pass can
    // scroll down to it.
    if (network && network->admin && !network->ban_list.empty() && gui_style_button) {
        const auto n = static_cast<float>(network->ban_list.size());
        gui.box({0, y + t.y, S.x, S.y * n});
        for (std::size_t i = 0; i < network->ban_list.size(); ++i) {
            const sc_net_work::ClassBanList& entry = network->ban_list[i];
            Text(gui, {0, y + t.y + S.y * static_cast<float>(i), S.x, S.y - 2 * t.y},
                 Functions::EscapeRichText(entry.name + "   " + entry.id), engine::Color::red(), *gui_style_button, d);
        }
        all_size += S.y * n;
    }
    gui.end_scroll_view();
}
