// The player list's team blocks: one per side of the battle, then the spectators,
// each with its seats sorted by kills. The immediate-mode list draws them; the
// chosen row becomes the target of a kick or ban vote.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_game;
class sc_language;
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

    engine::Handle<windows> script_windows;
    bool draw_log = false;
    bool selected = false;
    std::vector<ClassPLETeam> element;
    int select_list = -1;
    int select_element = -1;

    /// Sorts every block's rows by kills, most first; equal kills keep their order
    /// and seats destroyed since the list was built drop out.
    void SortList();
    void SelectedFalse();
    /// Rebuilds the blocks from the battle's sides and seats: a seat whose team is
    /// outside the sides goes with the spectators, whose block is named from the
    /// text tables (`gwn_other` 92). Then sorts.
    void BuildBlocks(sc_game& game, sc_language* language);

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("draw_log", draw_log)("selected", selected)("element", element);
        v("select_list", select_list)("select_element", select_element);
    }
};
