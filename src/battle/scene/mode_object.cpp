// The mode objects' shared network and ground rules.
#include "battle/scene/mode_object.h"

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/stream_follow.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/physics.h"

namespace mode_object {

namespace {
constexpr float kCopyJump = 10;    // a copy farther than this from the streamed place jumps
constexpr float kCopySpeed = 100;  // otherwise it glides at this speed
}  // namespace

// Returns the view the caller should store in place of the one it passed in. Outside a room the
// view is destroyed and the handle comes back empty, for which IsCopy answers false.
engine::Handle<engine::NetView> RoomView(engine::Component& observed, engine::Handle<engine::NetView> view) {
    engine::Engine& e = observed.engine();
    if (!view) {
        view = engine::handle_of(observed.get_component<engine::NetView>());
    }
    const engine::NetClient& net = e.service<engine::NetClient>();
    if (!net.connected() || !net.in_room()) {
        if (engine::NetView* v = view.get()) {
            e.destroy(v);
        }
        return {};
    }
    if (engine::NetView* v = view.get()) {
        v->observed = engine::handle_of(&observed);
    }
    return view;
}

bool IsCopy(const engine::Handle<engine::NetView>& view) {
    const engine::NetView* v = view.get();
    return v && !v->is_mine();
}

// A target of exactly zero counts as no place to follow. Otherwise, with dt 0.02, a copy 8 units
// away moves 2 units closer, while one 12 units away jumps.
void Follow(engine::Transform& t, engine::Vec3 network_pos, float dt) {
    if (network_pos == engine::Vec3(0)) {
        return;
    }
    const engine::Vec3 at = t.position();
    t.set_position(engine::distance(at, network_pos) > kCopyJump
                       ? network_pos
                       : engine::move_towards(at, network_pos, kCopySpeed * dt));
}

// The ray starts `above` higher so that an object sunk into the ground can still meet the surface.
// `reach` counts from there: above 1 and reach 3 find ground down to 2 below the object. Without a
// hit it stays put.
void Ground(engine::GameObject& o, const sc_game* game, float above, float reach) {
    engine::QueryOptions ground;
    ground.mask = game ? static_cast<engine::LayerMask>(game->layer_mask_static_default) : engine::kAllLayers;
    const engine::Vec3 from = o.transform().position() + engine::Vec3(0, above, 0);
    engine::PhysicsWorld& world = o.engine().service<engine::PhysicsWorld>();
    if (const auto hit = world.raycast(from, {0, -1, 0}, reach, ground)) {
        o.transform().set_position(hit->point);
    }
}

bool Alive(const sc_man* m) {
    return m && !m->death;
}

sc_man* FirstNear(const sc_game* game, engine::Vec3 at, float reach, bool (*side)(int team, int own),
                  int own) {
    if (!game) {
        return nullptr;
    }
    for (const engine::Handle<sc_man>& h : game->man) {
        sc_man* m = h.get();
        // Takes the first match in list order, not the nearest. Alive is tested first because it
        // also rejects an empty handle before m is read.
        if (Alive(m) && side(m->team, own) && engine::distance(m->transform().position(), at) < reach) {
            return m;
        }
    }
    return nullptr;
}

void Write(engine::StateStream& s, const Record& r) {
    s.send_next(r.position);
    s.send_next(r.condition);
    s.send_next(r.team);
    s.send_next(r.value);
}

// The receive order must match Write. All four values are taken before any test, so `out` is
// filled even when the result is false and must not be used then.
bool Read(engine::StateStream& s, int last_condition, int teams, Record& out) {
    out.position = s.receive_next<engine::Vec3>();
    out.condition = s.receive_next<int>();
    out.team = s.receive_next<int>();
    out.value = s.receive_next<int>();
    return !s.failed() && stream_follow::Finite(out.position) && out.condition >= 0 &&
           out.condition <= last_condition && out.team >= 0 && out.team < teams;
}

}  // namespace mode_object
