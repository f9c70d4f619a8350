// The squad builder of one side: makes a squad of the side's computer soldiers and
// the player's engines that pass a unit filter, and lists every squad it made.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/scene.h"

class sc_game;
class sc_man;
class sc_squad_soldiers;

class sc_squad_new : public engine::Component {
public:
    /// Unit filters run 0..kFilters-1; 0 takes everyone and the engines, 12 the engines alone.
    static constexpr int kFilters = 13;

    int team = 0;
    engine::Handle<sc_game> script_game;
    std::vector<engine::Handle<sc_squad_soldiers>> squad;  // in order of creation; never shortened
    std::string squad_ob;                                    // the squad template

    /// A new squad of the side's soldiers and engines passing filter `_type`; none
    /// (and nothing made) when nobody passes, or for a filter outside 0..12.
    sc_squad_soldiers* AddSquad(int _type);
    /// Whether soldier `m` passes the soldier part of filter `_type`.
    static bool Passes(const sc_man& m, int _type);

    template <class V>
    void fields(V& v) {
        v("team", team)("script_game", script_game)("squad", squad)("squad_ob", squad_ob);
    }
};
