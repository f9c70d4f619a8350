// The HUD's immediate-mode team score strip: a score box per team and one square per
// control point it holds, the teams alternating left and right of an anchor.
#pragma once

#include <vector>

#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_input;

class gui_score : public engine::Component {
public:
    engine::Handle<sc_input> script_input;
    engine::Vec2 position{0, 0};  // the anchor, in fractions of the screen
    float size = 0;               // box size factor
    float font_size = 1;
    float players_offset = 0;  // not read
    float text_offset = 0;     // vertical text offset, in box heights
    engine::Texture tex_score;
    engine::Texture tex_score_team;  // over the local player's team
    engine::Texture tex_point_controll;
    WidgetStyle gui_style_text;
    engine::Vec2 temp_position{0, 0};
    float temp_size = 0;
    float temp_pos_left = 0;
    float temp_pos_right = 0;
    bool rigt_left = false;  // the side the next team is drawn on: true = right

    /// One team's place in a pass: its score box and its control-point squares.
    struct Team {
        engine::Rect box;
        std::vector<engine::Rect> points;
    };
    /// The places of every team for one pass; flips rigt_left once per team.
    std::vector<Team> Layout(const std::vector<int>& control_points);

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("script_input", script_input)("position", position)("size", size)("font_size", font_size);
        v("players_offset", players_offset)("text_offset", text_offset)("tex_score", tex_score);
        v("tex_score_team", tex_score_team)("tex_point_controll", tex_point_controll);
        v("gui_style_text", gui_style_text)("temp_position", temp_position)("temp_size", temp_size);
        v("temp_pos_left", temp_pos_left)("temp_pos_right", temp_pos_right)("rigt_left", rigt_left);
    }
};
