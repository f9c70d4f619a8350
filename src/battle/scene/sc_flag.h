// The capture-the-flag flag.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class sc_game;
class sc_man;

class sc_flag : public engine::Component {
public:
    enum class EnumCondition : int { None = 0, Base = 1, Dropped = 2, Taken = 3 };

    EnumCondition condition = EnumCondition::None;
    engine::Handle<engine::GameObject> base_point;  // its home
    engine::Handle<sc_man> owner;                   // the carrier
    engine::Handle<sc_game> script_game;
    int team = 0;

    /// The flag belongs to team `_team`.
    void SetTeam(int _team);

    template <class V>
    void fields(V& v) {
        v("base_point", base_point);
    }
};
