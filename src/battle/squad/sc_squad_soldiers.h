// One squad of a campaign battle: a scene object that walks toward its target marker
// and carries one formation slot per member soldier and engine. It never moves its
// members itself: it writes their orders, and their own controls walk them to the slots.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_game;
class sc_man;
class sc_siege;

/// Formation of a squad; also the index of the map's formation list.
enum class EnumSquadType : int { random = 0, box = 1, box_big = 2, line = 3, line_big = 4 };

class sc_squad_soldiers : public engine::Component {
public:
    engine::Handle<sc_game> script_game;
    engine::Handle<engine::GameObject> target_point;  // where the squad walks; its yaw is the heading on arrival
    engine::Handle<engine::GameObject> target_man;    // the enemy the attack command follows
    std::vector<engine::Handle<sc_man>> man;
    std::vector<engine::Handle<sc_siege>> siege;
    std::vector<engine::Handle<engine::GameObject>> point;        // slot i belongs to man[i]
    std::vector<engine::Handle<engine::GameObject>> siege_point;  // slot i belongs to siege[i]
    bool horses = false;
    int team = 0;
    int team_enemy = 0;
    EnumSquadType squad_type = EnumSquadType::random;
    int squad_command = 0;  // 0 attack, 1 hold, 2 advance, 3 follow the player, 4 go to a map point
    int size_x = 0;
    int size_y = 0;
    float distance = 1;
    float distance_siege = 5;
    bool wait = false;  // stands while its members take new slots
    float target_distance = 0;
    float target_angle = 0;
    float speed = 4;
    float wait_timer = 0;

    /// Sets the formation, lays out every slot and hands each member its slot.
    void CreateSquad(EnumSquadType _type);
    /// Lays out the engine slots (from CreateSquad).
    void CreateSquadCatapult();
    /// Puts the target marker at `_pos` with heading `_rot` (degrees).
    void SetPosition(engine::Vec3 _pos, float _rot);
    /// Mean position of the member soldiers that still exist; zero when there is none.
    engine::Vec3 MiddlePos() const;
    /// The same over the member engines.
    engine::Vec3 MiddlePosCatapult() const;
    /// One turning step toward heading `_angle` (degrees).
    void RotateTo(float _angle);
    /// How fast the squad object walks: `speed`, or less so its slowest soldier on foot keeps up.
    float Pace() const;
    /// Drops member soldier `i` with his slot (nothing past the end).
    void RemoveMan(std::size_t i);
    /// Drops destroyed members with their slots; destroys an empty squad. Repeats itself.
    void CheckSquad();
    /// Gives the squad command `_command` (0..4).
    void Command(int _command);
    /// `_type` 0: command `_index` for the engines; 1: their preferred target kind `_index`.
    void CatapultCommand(int _type, int _index);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("target_point", target_point)("target_man", target_man)("man", man);
        v("siege", siege)("point", point)("siege_point", siege_point)("horses", horses)("team", team);
        v("team_enemy", team_enemy)("squad_type", squad_type)("squad_command", squad_command)("size_x", size_x);
        v("size_y", size_y)("distance", distance)("distance_siege", distance_siege)("wait", wait);
        v("target_distance", target_distance)("target_angle", target_angle)("speed", speed);
        v("wait_timer", wait_timer);
    }
    static void methods(engine::Methods<sc_squad_soldiers>& m) { m.add("CheckSquad", &sc_squad_soldiers::CheckSquad); }

    /// Members whose new gait, guard and path of the last layout are still to go out.
    std::size_t pending_orders() const { return pending_.size() - pending_next_; }
    /// How many members a layout readies per frame: a change for a thousand members
    /// would otherwise cost a frame several milliseconds.
    static constexpr std::size_t kOrdersPerFrame = 128;

private:
    float own_distance_ = 0;  // the formation's spacing before the riders' doubling; 0 until the first layout
    std::vector<engine::Handle<sc_man>> pending_;  // the members of the last layout, in order
    std::size_t pending_next_ = 0;
    EnumSquadType pending_type_ = EnumSquadType::random;
    /// Readies the next share of the pending members.
    void SendPending();
    float Dt() const;
    /// One slot object under the squad, carrying the point marker.
    engine::GameObject* MakeSlot(const char* name);
    /// Places the target marker for the attack and follow commands.
    void MoveMarker();
};
