// The bomb mode's bomb and its fuse: the authority's once-a-second tests, the
// countdown, the blast and the round results, and the looks every client applies
// from the streamed condition.
#include "battle/scene/sc_bomb.h"

#include <cmath>
#include <string>

#include "battle/scene/mode_object.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_explosion.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/stream_follow.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"  // sc_unit names its collider; a registering file completes it
#include "engine/render.h"

// Moves the bomb through its conditions and turns each change into looks and sound. On the
// authority, on_update looks for a carrier and a target, burns down the fuse and keeps the bomb
// with its owner; the methods it calls set the condition but leave the meshes alone. Each client
// then finds the difference from old_condition or old_team in on_update and applies it through
// SetCondition or Base. on_stream feeds the same fields on copies, so local and received changes
// take one path. sc_rope_fire is the fuse that SetCondition lights or puts out.
ENGINE_COMPONENT(sc_bomb);
ENGINE_COMPONENT(sc_rope_fire);

namespace {

using engine::Vec3;
using C = sc_bomb::EnumCondition;

constexpr float kTestPeriod = 1;      // seconds between the carrier and target tests
constexpr float kGroundRayAbove = 1;  // a dropped or planted bomb looks for ground from here
constexpr float kGroundRayReach = 5;
constexpr float kWinnerDelay = 2;  // seconds from the blast to the round result
constexpr float kFuseOut = 0.5f;   // the rope's alpha offset of a fuse that is out

using mode_object::Alive;

void Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* o = h.get()) {
        o->set_active(shown);
    }
}

}  // namespace

// ---- the fuse ---------------------------------------------------------------------------

engine::Renderer* sc_rope_fire::Rope() {
    if (!renderer_rope) {  // the first renderer below, the rope's own while it is hidden too
        renderer_rope = engine::handle_of(object().get_component_in_children<engine::Renderer>(true));
    }
    return renderer_rope.get();
}

void sc_rope_fire::on_start() {
    Rope();
}

// Burn only stores the offset; writing it each frame also reaches a renderer or material that
// turns up later.
void sc_rope_fire::on_update() {
    if (engine::Renderer* r = Rope()) {
        if (engine::MaterialRef m = r->material()) {
            m->set_texture_offset("_AlphaTex", {alpha_offset, 0});
        }
    }
}

void sc_rope_fire::Play() {
    Burn(true);
}

void sc_rope_fire::Stop() {
    Burn(false);
}

// What is switched on and off is the parent of the renderer's object, so a rope without a parent
// keeps its state.
void sc_rope_fire::Burn(bool _fire) {
    alpha_offset = _fire ? 0 : kFuseOut;
    if (engine::Animator* a = animator.get()) {
        a->set_bool("fire", _fire);
    }
    engine::Renderer* r = Rope();
    if (engine::GameObject* rope = r ? r->object().parent() : nullptr) {
        rope->set_active(_fire);
    }
}

// ---- the bomb ---------------------------------------------------------------------------

void sc_bomb::on_create() {
    // Offline this leaves net_view empty, and Explode and Damage then call their net methods
    // directly instead of sending them.
    net_view = mode_object::RoomView(*this, net_view);
    if (sc_game* g = engine::Linked(engine(), script_game, "Game"); g && !g->game_setting.bomb) {
        g->game_setting.bomb = engine::handle_of(this);
    }
}

bool sc_bomb::Copy() const {
    return mode_object::IsCopy(net_view);
}

// The controller decides where there is one; without it, a bomb that is not a copy rules itself.
bool sc_bomb::Authority() const {
    const sc_game* g = script_game.get();
    return g ? g->Authority() : !Copy();
}

bool sc_bomb::Playing() const {
    const sc_game* g = script_game.get();
    return g && g->round_condition == EnumRoundCondition::play;
}

// 30 of 120 gives 0.25. A health_max of 0 yields 0 instead of a division by zero. The share can be
// negative after a hit larger than the health left, hence the clamp where the bar is scaled.
float sc_bomb::HealthShare() const {
    return health_max > 0 ? static_cast<float>(health) / static_cast<float>(health_max) : 0.0f;
}

void sc_bomb::on_update() {
    const float dt = engine().time().delta_time;
    sc_game* g = script_game.get();
    // A makers' shortcut; the switch reads off inside a room.
    if (engine::developer_aids(engine()) && engine().service<engine::Input>().key_released(engine::Key::E)) {
        Explode();
    }
    if (Copy()) {
        mode_object::Follow(transform(), network_pos, dt);
    }
    if (engine::GameObject* bar = health_parent.get()) {
        const sc_camera2* camera = g ? g->script_camera.get() : nullptr;
        if (const engine::GameObject* eye = camera ? camera->camera_main_transform.get() : nullptr) {
            bar->transform().set_euler_angles(eye->transform().euler_angles());
        }
    }
    if (engine::GameObject* bar = health_mesh.get()) {
        const Vec3 s = bar->transform().local_scale();
        bar->transform().set_local_scale({std::max(HealthShare(), 0.0f), s.y, s.z});
    }
    if (!Copy() && Playing() && Authority()) {
        // Both tests share one timer, so a bomb just taken is not tested for a target until the
        // next period has passed.
        find_owner_timer += dt;
        if (find_owner_timer > kTestPeriod) {
            if (condition == C::Dropped) {
                FindOwner();
            } else if (condition == C::Taken) {
                FindBase();
            }
            find_owner_timer = 0;
        }
        // Explode changes the condition, which ends this countdown and keeps the blast from
        // repeating every frame.
        if (condition == C::Planted) {
            explode_timer -= dt;
            if (explode_timer <= 0) {
                Explode();
            }
        }
        if (const sc_man* m = owner.get(); Alive(m)) {
            transform().set_position(m->transform().position());
        } else if (condition == C::Taken) {
            Dropped();  // the carrier died or is gone
        }
    }
    // One branch runs a frame: after a team change Base comes first, and a condition it altered is
    // shown on the next frame. The health test also lets a copy that received health 0 set its own
    // death flag.
    if (team != old_team) {
        old_team = team;
        Base();
    } else if (condition != old_condition) {
        SetCondition(condition);
    } else if (health <= 0 && !death) {
        Death();
    }
}

// old_team is set along with team, or on_update would see a change and run Base a second time.
void sc_bomb::SetTeam(int _team) {
    old_team = team = _team;
    Base();
}

// Clears both ends of the link; the soldier is reached through owner, so that is emptied last.
void sc_bomb::LetGo() {
    if (sc_man* m = owner.get()) {
        m->TakeObjectBomb(false);
        m->script_bomb = {};
    }
    owner = {};
}

void sc_bomb::Ground() {
    mode_object::Ground(object(), script_game.get(), kGroundRayAbove, kGroundRayReach);
}

// A full reset: health is restored, the carrier let go, and death cleared so that the bomb can be
// destroyed again. old_condition is left alone, so on_update still notices a change to Dropped.
// Without a base point the bomb stays where it is.
void sc_bomb::Base() {
    death = false;
    condition = C::Dropped;
    health = health_max;
    LetGo();
    const sc_game* g = script_game.get();
    if (const engine::GameObject* base = g ? g->game_setting.bomb_base_point.get() : nullptr) {
        transform().set_position(base->transform().position());
    }
    transform().set_euler_angles({0, 0, 0});
    const int points = g ? static_cast<int>(g->game_setting.bomb_target_point.size()) : 0;
    target_point_index = points > 0 ? engine().random().range(0, points) : 0;
}

void sc_bomb::FindOwner() {
    // Only the attackers take it: a defender standing on it does not.
    const auto attacker = [](int t, int own) { return t == own; };
    if (sc_man* m =
            mode_object::FirstNear(script_game.get(), transform().position(), distance, attacker, team)) {
        Taken(m);
    }
}

void sc_bomb::Taken(sc_man* _man) {
    condition = C::Taken;
    owner = engine::handle_of(_man);
    if (_man) {
        _man->script_bomb = engine::handle_of(this);
        _man->TakeObjectBomb(true);
    }
}

// The bomb's own place stands for the carrier's, since on_update moves it onto him each frame. Any
// target point will do, whichever index Base drew.
void sc_bomb::FindBase() {
    const sc_game* g = script_game.get();
    if (!g || !Alive(owner.get())) {
        return;
    }
    const Vec3 at = transform().position();
    for (const engine::Handle<engine::GameObject>& p : g->game_setting.bomb_target_point) {
        const engine::GameObject* point = p.get();
        if (point && engine::distance(point->transform().position(), at) < distance) {
            Planted();
            return;  // planted once, however many target points are near
        }
    }
}

// The fuse restarts at full length. Letting go of the carrier keeps on_update from moving the
// planted bomb after him.
void sc_bomb::Planted() {
    condition = C::Planted;
    explode_timer = explode_timer_max;
    LetGo();
    Ground();
}

// Unlike Base, this keeps the health and the place apart from settling on the ground, so earlier
// damage still counts.
void sc_bomb::Dropped() {
    condition = C::Dropped;
    LetGo();
    Ground();
}

// The blast object is created only where this runs, while the visible effect goes to all clients
// through ExplosionNet. The round result follows 2 seconds later.
void sc_bomb::Explode() {
    condition = C::Explode;
    explode_timer = explode_timer_max;
    sc_game* g = script_game.get();
    if (g && !g->explosion.empty()) {
        engine::GameObject* blast =
            engine().instantiate(g->explosion[0], transform().position(), engine::kIdentity);
        if (sc_explosion* e = blast ? blast->get_component<sc_explosion>() : nullptr) {
            e->script_game = engine::handle_of(g);
        }
    } else {
        engine::log_once("sc_bomb: the controller has no explosion template; the blast hurts nobody");
    }
    invoke("InvokeWinner", kWinnerDelay);
    if (engine::NetView* v = net_view.get()) {
        v->rpc("ExplosionNet", engine::NetTarget::All);
    } else {
        ExplosionNet();
    }
}

// The effect appears at this client's own place of the bomb, which on a copy may still be gliding.
// A bad index or a failed load costs only the picture, not the round result.
void sc_bomb::ExplosionNet() {
    sc_game* g = script_game.get();
    if (!g || explosion < 0 || static_cast<std::size_t>(explosion) >= g->res_explosion_effect.path.size()) {
        engine::log_once("sc_bomb: no explosion effect " + std::to_string(explosion) + "; no blast is shown");
        return;
    }
    if (!g->res_explosion_effect.LoadAsync(explosion)) {
        engine::log_once("sc_bomb: the explosion effect " + std::to_string(explosion) + " does not load");
        return;
    }
    engine().instantiate(g->res_explosion_effect.path[static_cast<std::size_t>(explosion)],
                         transform().position(), engine::kIdentity);
}

void sc_bomb::InvokeWinner() {
    sc_game* g = script_game.get();
    // The round may have ended meanwhile (its timer, the defenders): one result a round.
    if (!g || !Authority() || !Playing()) {
        return;
    }
    // The attackers win: team 0 gives (0, 1), team 1 gives (1, 0).
    g->WinnerRound(team, std::abs(team - 1));
    Base();
}

// The hit is rolled once here and sent as a whole number, so the master works with this very
// amount: a _damage of 10 gives 10 to 15 with the fraction cut. A carried bomb takes no damage.
void sc_bomb::Damage(float _damage, engine::Vec3, int, sc_man*) {
    if (!Playing() || !(condition == C::Dropped || (condition == C::Planted && health > 0))) {
        return;
    }
    const int amount = static_cast<int>(engine().random().range(_damage, 1.5f * _damage));
    if (engine::NetView* v = net_view.get()) {
        v->rpc("DamageNet", engine::NetTarget::Master, {amount});
        return;
    }
    DamageNet(amount);
}

void sc_bomb::DamageNet(int _damage) {
    // Any client may send this: only the authority applies it, only a real hit, at most
    // the whole health, and only while the bomb can be hurt.
    if (_damage <= 0 || !Authority() || !Playing() || !(condition == C::Dropped || condition == C::Planted)) {
        return;
    }
    if (health <= 0) {
        return;
    }
    // The cap limits the hit, not the result: 10 health of 100 less a hit of 500 becomes -90,
    // which still counts as destroyed.
    health -= std::min(_damage, health_max);
    if (health <= 0) {
        Death();
    }
}

// Copies get here too through the health test in on_update, but only the authority reports the
// result, with the defenders as winners: team 0 gives (1, 0).
void sc_bomb::Death() {
    death = true;
    condition = C::Destroy;
    sc_game* g = script_game.get();
    if (g && Authority() && Playing()) {
        g->WinnerRound(std::abs(team - 1), team);
    }
}

// on_update calls this once per change, so the planted sound and the wreck's animation start once.
// A value outside the enum alters no looks but is still stored, which keeps on_update from trying
// it again every frame.
void sc_bomb::SetCondition(EnumCondition _condition) {
    const int c = static_cast<int>(_condition);
    if (c >= 0 && c <= static_cast<int>(C::Destroy)) {
        const bool whole = _condition == C::Dropped || _condition == C::Planted;
        Show(mesh, whole);
        if (engine::Collider* body = collision.get()) {
            body->set_enabled(whole);  // only a bomb that can be hit stands in the way
        }
        Show(mesh_destroy, _condition == C::Destroy);
        if (sc_rope_fire* rope = script_rope.get()) {
            if (_condition == C::Planted) {
                rope->Play();
            } else {
                rope->Stop();
            }
        }
        if (_condition == C::Planted) {
            if (sc_game* g = script_game.get()) {
                g->PlaySoundLanguage(g->sound_bomb_planted, 0);
            }
        }
        // mesh_destroy was switched on above, before its animator and sound are started.
        if (_condition == C::Destroy) {
            if (engine::GameObject* wreck = mesh_destroy.get()) {
                if (engine::Animator* a = wreck->get_component<engine::Animator>()) {
                    a->set_bool("play", true);
                }
                if (engine::AudioSource* s = wreck->get_component<engine::AudioSource>()) {
                    s->play();
                }
            }
        }
    }
    condition = old_condition = _condition;
}

// A record is taken whole or not at all. Health is checked only against its upper limit, because a
// large hit can leave it below zero. Without a controller teams is 0 and no team number fits.
void sc_bomb::on_stream(engine::StateStream& s) {
    if (s.is_writing()) {
        mode_object::Write(s, {transform().position(), static_cast<int>(condition), team, health});
        return;
    }
    const sc_game* g = script_game.get();
    const int teams = g ? static_cast<int>(g->team.size()) : 0;
    mode_object::Record r;
    if (!mode_object::Read(s, static_cast<int>(C::Destroy), teams, r) || r.value > health_max) {
        stream_follow::Dropped("sc_bomb: record dropped: condition " + std::to_string(r.condition) +
                                   ", team " + std::to_string(r.team) + " of " + std::to_string(teams) +
                                   ", health " + std::to_string(r.value) + " of " +
                                   std::to_string(health_max),
                               dropped_logged_);
        return;
    }
    // Only stored here: on_update glides toward network_pos and finds a changed condition, team or
    // health by comparison.
    network_pos = r.position;
    condition = static_cast<EnumCondition>(r.condition);
    team = r.team;
    health = r.value;
}
