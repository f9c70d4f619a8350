// What the older stone throwers (the crewless catapult and the castle tower) share:
// the arc they aim on, the choice between ordinary and fire stones with the side's
// stock, the stone flown from the battle's pool, and the sight tests of their searches.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
class Engine;
class SoundAsset;
}  // namespace engine

class sc_fight;
class sc_game;
class sc_man;
class sc_siege_old;
class sc_stone;

namespace old_throw {

/// The launch pitch in degrees for a stone thrown from `_from` at `_to`. Below 0.01 m
/// the shot is level: the height term divides by the root of the distance.
float Elevation(engine::Vec3 _from, engine::Vec3 _to);

/// The battle's campaign manager as a thrower sees it: looked for once, null in a
/// battle without one.
struct FightLookup {
    engine::Handle<sc_fight> fight;
    bool looked = false;
    sc_fight* Get(engine::Engine& e, const sc_game* game);
};

/// Whether the next stone of the thrower whose side is kept in `holder` burns: when
/// fire stones are on or the thrower is not the player's, and in a campaign battle
/// only while its side has fire stones, one of which it then spends (the player's
/// own thrower also wears a stone of his stock).
bool TakeFireStone(engine::Engine& e, sc_game* game, sc_fight* fight, const sc_siege_old& holder);

/// Throws one live stone of the battle's pool from `from`: the fire kind or the
/// ordinary one, made from `made_from` when the pool is empty (the battle's own
/// template when that is missing, logged once by `who`). `push` is in the stone's
/// own axes: its forward part (z, above 0) leaves at the speed the arc of
/// `Elevation` assumes whatever the stone's mass, its sideways parts spread the shot.
/// Its area damage hurts side `team`; it never strikes the thrower's own colliders.
/// Null when the battle has no stone of that kind.
sc_stone* Throw(sc_game& game, bool fire, const std::string& made_from, const engine::Transform& from,
                engine::Vec3 push, int damage, int team, engine::GameObject& thrower, const std::string& who);

/// The three random integers −1000..999 of a thrown stone's spin.
engine::Vec3 Spin(engine::Engine& e);

/// Plays one of `sounds` at random on `source`; nothing for an empty list or no source.
void PlayOne(engine::Engine& e, engine::AudioSource* source,
             const std::vector<engine::Handle<engine::SoundAsset>>& sounds, float volume);

/// The soldiers of side `team` in the battle's team list; empty for a side outside it.
const std::vector<engine::Handle<sc_man>>& Side(const sc_game& game, int team);

/// Whether a living soldier of side `team` stands within `radius` of `at`.
bool FriendNear(const sc_game& game, int team, engine::Vec3 at, float radius);

}  // namespace old_throw
