// The capture-the-flag flag: one per team, standing at its team's base. The room's
// master client (or the offline game) decides who takes, returns and scores it; the
// other clients follow its state stream. The bots and the HUD read `condition`,
// `owner`, `base_point` and the flag's position.
#pragma once

#include <vector>

#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class NetView;
class StateStream;
}  // namespace engine

class sc_game;
class sc_man;

class sc_flag : public engine::Component {
public:
    enum class EnumCondition : int { None = 0, Base = 1, Dropped = 2, Taken = 3 };

    engine::Handle<sc_game> script_game;
    engine::Handle<engine::NetView> net_view;       // removed offline
    engine::Handle<engine::GameObject> base_point;  // the flag point of its team's spawn area
    engine::Handle<engine::GameObject> mesh;        // the standing flag: children with renderers
    engine::Handle<engine::GameObject> dropped;     // the lying flag: children with renderers
    engine::Handle<sc_man> owner;                   // the carrier
    EnumCondition condition = EnumCondition::None;
    EnumCondition old_condition = EnumCondition::None;  // the condition the models show
    std::vector<engine::Texture> texture;               // cloth by team
    int team = 0;
    int old_team = -1;
    float distance = 3;  // reach of taking, returning and scoring
    float find_owner_timer = 0;
    int bp_index = -1;  // spawn area of the base
    int bp_index_old = -1;
    engine::Vec3 network_pos{0, 0, 0};  // the streamed position; zero until the first record

    /// The flag belongs to team `_team`, wears its cloth, becomes its flag when the
    /// team has none, and goes home.
    void SetTeam(int _team);
    /// The base is the flag point of spawn area `_point`.
    void SetBasePoint(int _point);
    /// Shows the models of `_condition` and plays the team's voice for it.
    void SetCondition(EnumCondition _condition);
    void FlagTaken(sc_man* _man);
    /// Lies where it is, on the ground below when there is one within reach.
    void FlagDropped();
    void FlagBase();
    /// A soldier of the flag's team near the lying flag returns it.
    void FindFriend();
    /// An enemy soldier near the flag takes it.
    void FindOwner();
    /// The carrier at his own base, with his own flag standing there, scores.
    void FindBase();

    void on_create() override;
    void on_update() override;
    void on_stream(engine::StateStream& stream) override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("net_view", net_view)("base_point", base_point)("mesh", mesh);
        v("dropped", dropped)("texture", texture)("team", team)("distance", distance);
    }

private:
    bool received_ = false;  // a copy's first record came: until then it shows nothing of its own
    double dropped_logged_ = -1;
    bool Copy() const;
    sc_man* Carrier() const;
};
