// The team score strip around its anchor.
#include "battle/windows/gui_score.h"

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "menu/sc_player_info.h"

// Draws each team's score and held control points in strips growing outwards from an anchor.
// on_update converts the anchor and size to pixels, Layout turns the point counts into rectangles,
// and on_gui paints them in team order. Layout changes the stored side flag, so it is called once
// per drawing pass.
ENGINE_COMPONENT(gui_score);

void gui_score::on_update() {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    temp_position = {position.x * w, position.y * h};
    // At 1920 x 1080 the sum is 3000, so a size of 0.2 gives squares of 60 pixels and score boxes
    // 120 wide.
    temp_size = size * (w + h) * 0.1f;
}

std::vector<gui_score::Team> gui_score::Layout(const std::vector<int>& control_points) {
    temp_pos_left = temp_pos_right = 0;
    const float s = temp_size, x = temp_position.x, y = temp_position.y;
    std::vector<Team> out;
    for (const int count : control_points) {
        // Each side keeps its own running offset. With s 50, anchor x 500, counts 2 and 1 and the
        // left side first, the first box starts at 400 with squares at 350 and 300; the second
        // starts at 500 with its square at 600. A third team would go left again, with its box at
        // 200.
        float& p = rigt_left ? temp_pos_right : temp_pos_left;
        Team t;
        t.box = rigt_left ? engine::Rect{x + p, y, 2 * s, s} : engine::Rect{x - p - 2 * s, y, 2 * s, s};
        p += 2 * s;
        for (int j = 0; j < count; ++j) {
            const float fj = static_cast<float>(j);
            t.points.push_back(rigt_left ? engine::Rect{x + p + s * fj, y, s, s} : engine::Rect{x - p - s - s * fj, y, s, s});
        }
        // A negative count draws no squares and must not pull the offset back over the box.
        p += s * static_cast<float>(count > 0 ? count : 0);
        rigt_left = !rigt_left;
        out.push_back(std::move(t));
    }
    return out;
}

void gui_score::on_gui() {
    const sc_input* input = script_input.get();
    const sc_game* game = input ? input->script_game.get() : nullptr;
    if (!game) {
        return;
    }
    std::vector<int> points;
    for (const ClassTeam& t : game->team) {
        points.push_back(t.controll_points);
    }
    const std::vector<Team> places = Layout(points);
    const sc_player_info* me = game->player_info.get();
    engine::Gui& gui = engine().service<engine::Gui>();
    for (std::size_t i = 0; i < places.size(); ++i) {
        // A team without a team_info entry is drawn in white.
        const engine::Color k = i < game->team_info.size() ? game->team_info[i].color : engine::Color::white();
        const engine::Rect box = places[i].box;
        gui.set_color(engine::Color::white());
        if (!tex_score.empty()) {
            gui.draw_texture(box, tex_score);
        }
        gui.set_color(k);
        if (me && me->team >= 0 && static_cast<std::size_t>(me->team) == i && !tex_score_team.empty()) {
            gui.draw_texture(box, tex_score_team);
        }
        if (gui_style_text) {
            engine::GuiStyle style = *gui_style_text;
            // Set on a copy of the style; a temp_size of 60 with font_size 1 gives size 12.
            style.font_size = static_cast<int>((font_size + 1) * temp_size / 10);
            style.normal.text_color = k;
            gui.label({box.x, box.y + temp_size * text_offset, box.width, box.height},
                      std::to_string(game->team[i].score), &style);
        }
        if (!tex_point_controll.empty()) {
            // The squares take the team colour still set from above.
            for (const engine::Rect& r : places[i].points) {
                gui.draw_texture(r, tex_point_controll);
            }
        }
    }
    gui.set_color(engine::Color::white());
}
