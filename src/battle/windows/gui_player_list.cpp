// The player list's blocks and their order.
#include "battle/windows/gui_player_list.h"

#include "battle/scene/sc_game.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "menu/sc_player_info.h"

ENGINE_COMPONENT(gui_player_list);

namespace {
constexpr int kSpectators = 92;  // gwn_other
}  // namespace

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

void gui_player_list::SelectedFalse() {
    select_list = -1;
    select_element = -1;
    selected = false;
}

void gui_player_list::BuildBlocks(sc_game& game, sc_language* language) {
    element.clear();
    for (std::size_t a = 0; a < game.team.size(); ++a) {
        ClassPLETeam block;
        block.team = static_cast<int>(a);
        block.team_name = game.team[a].team_name;
        if (a < game.team_info.size()) {
            block.color = game.team_info[a].color;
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
        const bool side = seat->team >= 0 && static_cast<std::size_t>(seat->team) < game.team.size();
        element[side ? static_cast<std::size_t>(seat->team) : element.size() - 1].element.push_back(h);
    }
    SortList();
}
