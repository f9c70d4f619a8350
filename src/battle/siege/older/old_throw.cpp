// The older stone throwers' arc, fire-stone stock, pooled stone and searches.
#include "battle/siege/older/old_throw.h"

#include <cmath>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_stone.h"
#include "battle/siege/siege_fight.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "campaign/sc_fight_info.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"

using engine::Vec3;

namespace old_throw {

namespace {

// The arc of Elevation lands where it aims for a stone leaving at about 32.5 m/s: every
// thrower's forward push flies at that speed, its sideways push spreading the shot.
constexpr float kArcSpeed = 32.5f;

}  // namespace

// The first two terms give the pitch on level ground; the third raises it for a higher target and
// lowers it for a lower one. Over 100 m on the level that is 23 + 8.33, about 31.3 degrees. With
// the target 10 m higher at the same distance, 7.5 is added, making about 38.8. The distance is
// the straight line, height included.
float Elevation(Vec3 _from, Vec3 _to) {
    const float d = engine::distance(_from, _to);
    if (d < 0.01f) {
        return 0;
    }
    return 0.23f * d + d * d / 1200 - 3 * (_from.y - _to.y) / std::sqrt(d) * 2.5f;
}

sc_fight* FightLookup::Get(engine::Engine& e, const sc_game* game) {
    return siege_fight::Find(e, game, fight, looked);
}

// Call it once for each stone to be thrown, since a true answer may spend from the stock. The
// player's switch is tested first, so an ordinary stone costs nothing; without a `fight` the
// player's thrower gets ordinary stones.
bool TakeFireStone(engine::Engine& e, sc_game* game, sc_fight* fight, const sc_siege_old& holder) {
    const bool active = fight && fight->fire_stone_active;
    if (!active && holder.player) {
        return false;
    }
    sc_fight_info* info = game ? engine::Linked(e, game->script_fight_info, "FightInfo") : nullptr;
    if (!info) {
        return true;  // outside a campaign battle the stock is endless
    }
    // A side outside the list counts as having no stock. With one fire stone left, this call
    // returns true and leaves 0, and the next returns false.
    const int team = holder.team;
    if (team < 0 || static_cast<std::size_t>(team) >= info->team_set.size() ||
        info->team_set[static_cast<std::size_t>(team)].fire_stone < 1) {
        return false;
    }
    info->team_set[static_cast<std::size_t>(team)].fire_stone -= 1;
    if (holder.player && fight && !fight->stones.empty()) {
        fight->RemoveStone();
    }
    return true;
}

sc_stone* Throw(sc_game& game, bool fire, const std::string& made_from, const engine::Transform& from,
                Vec3 push, int damage, int team, engine::GameObject& thrower, const std::string& who) {
    engine::Engine& e = game.engine();
    if (!made_from.empty() && !e.has_template(made_from)) {
        engine::log_once(who + ": no stone template \"" + made_from + "\"; the battle's own stone flies");
    } else if (made_from.empty()) {
        engine::log_once(who + ": no " + (fire ? "fire " : "") +
                         "stone template; the battle's own stone flies");
    }
    const auto kind = fire ? EnumProjectile::fire_stone : EnumProjectile::stone;
    // Through the pool, with its timed return: a stone that hits nothing comes back.
    engine::GameObject* made =
        game.CreateProjectile(static_cast<int>(kind), from.position(), from.euler_angles(), Vec3(0), Spin(e),
                              damage, nullptr, nullptr, made_from);
    sc_stone* stone = made ? made->get_component<sc_stone>() : nullptr;
    if (!stone) {
        return nullptr;
    }
    stone->team = team;
    // Dividing by push.z makes the forward speed exactly 32.5 and keeps the sideways share: a push
    // of (10, 0, 1000) leaves at (0.325, 0, 32.5) in the stone's axes. A z of 0 or less can't be
    // scaled so, and the velocity is then left as the pool set it.
    if (engine::Rigidbody* rb = made->get_component<engine::Rigidbody>(); rb && push.z > 0) {
        rb->set_velocity(made->transform().transform_direction(push) * (kArcSpeed / push.z));
    }
    engine::Collider* own =
        stone->collision ? stone->collision.get() : made->get_component<engine::Collider>();
    if (own) {
        engine::PhysicsWorld& world = e.service<engine::PhysicsWorld>();
        // The stone may start among the thrower's own colliders, so each pair is excluded or it
        // could strike them on leaving.
        for (engine::Collider* c : thrower.get_components_in_children<engine::Collider>(true)) {
            world.ignore_collision(*c, *own);
        }
    }
    return stone;
}

Vec3 Spin(engine::Engine& e) {
    engine::Random& r = e.random();
    // Drawn one after another into named values, so x, y and z take the generator's numbers in
    // that order.
    const float x = static_cast<float>(r.range(-1000, 1000));
    const float y = static_cast<float>(r.range(-1000, 1000));
    const float z = static_cast<float>(r.range(-1000, 1000));
    return {x, y, z};
}

void PlayOne(engine::Engine& e, engine::AudioSource* source,
             const std::vector<engine::Handle<engine::SoundAsset>>& sounds, float volume) {
    // The pick is made before the source is tested, so PickAny runs even for a thrower without a
    // source.
    const std::string clip = soldier_sounds::PickAny(e.random(), sounds);
    if (source && !clip.empty()) {
        soldier_sounds::Start(source, clip, volume);
    }
}

const std::vector<engine::Handle<sc_man>>& Side(const sc_game& game, int team) {
    // Static because the function returns a reference: a local empty list would be gone by the
    // time the caller reads it.
    static const std::vector<engine::Handle<sc_man>> none;
    if (team < 0 || static_cast<std::size_t>(team) >= game.team.size()) {
        return none;
    }
    return game.team[static_cast<std::size_t>(team)].man;
}

// Stops at the first match; empty handles and the dead are passed over. The limit itself is
// outside and height counts: with a radius of 5, a soldier 3 m aside and 4 m up is not near.
bool FriendNear(const sc_game& game, int team, Vec3 at, float radius) {
    for (const engine::Handle<sc_man>& h : Side(game, team)) {
        const sc_man* m = h.get();
        if (m && !m->death && engine::distance(m->transform().position(), at) < radius) {
            return true;
        }
    }
    return false;
}

}  // namespace old_throw
