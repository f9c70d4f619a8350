// What the capture-the-flag flag and the bomb share as room objects of a mode: the
// network view kept only in a room, a copy gliding after its streamed place, the
// ground a dropped object comes to lie on, and the one line for a dropped record.
#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class NetView;
class StateStream;
}  // namespace engine

class sc_game;
class sc_man;

namespace mode_object {

/// The object's network view (found on it when `view` is empty), streaming `observed`
/// in a room; offline the view is removed and the result is empty.
engine::Handle<engine::NetView> RoomView(engine::Component& observed, engine::Handle<engine::NetView> view);
/// A copy of another client's (or the room's) object: it follows the stream.
bool IsCopy(const engine::Handle<engine::NetView>& view);
/// A copy's step toward the streamed place: a jump from farther than 10, else a glide
/// at 100 a second; nothing until a place was received (zero).
void Follow(engine::Transform& t, engine::Vec3 network_pos, float dt);
/// Moves `o` onto the ground found straight below from `above` over it, `reach` long,
/// against the controller's static layers; it stays where no ground is within reach.
void Ground(engine::GameObject& o, const sc_game* game, float above, float reach);
bool Alive(const sc_man* m);
/// The first living soldier of the battle's list nearer than `reach` to `at` whose
/// team `side` accepts; null when none is.
sc_man* FirstNear(const sc_game* game, engine::Vec3 at, float reach, bool (*side)(int team, int own),
                  int own);

/// One record of a mode object's stream: its place, condition, team and one value more.
struct Record {
    engine::Vec3 position{0, 0, 0};
    int condition = 0;
    int team = 0;
    int value = 0;
};
void Write(engine::StateStream& s, const Record& r);
/// Reads a record; false for a short or mistyped one, a place that is not a number, a
/// condition outside 0..`last_condition` or a team outside the `teams` of the battle.
bool Read(engine::StateStream& s, int last_condition, int teams, Record& out);

}  // namespace mode_object
