// Everything that hurts a battle soldier ends here: the damage formula, applying it
// once on every copy, burning and tar, the shield's own strength and breaking, and
// death with its timed steps (sinking, freezing the body, removal).
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/damage_share.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "dialogue/town/sc_town.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "widgets/gui_battle_hud.h"

namespace {

using engine::Vec3;

constexpr int kMaxDamageMaterial = 5;  // arrows; melee passes -1 (no sound)
constexpr float kBodyHeight = 1.8f;

bool Connected(engine::Component& c) {
    const engine::NetClient& net = c.engine().service<engine::NetClient>();
    return net.connected() && net.in_room();
}

using battle::DamageShare;

void Popup(const engine::Handle<gui_damage>& where, int icon, const std::string& text) {
    if (gui_damage* d = where.get()) {
        d->AddElement(icon, text);
    }
}

}  // namespace

// ---- damage ---------------------------------------------------------------------------------

float sc_man::Damage(float _power, engine::Vec3 _position, int _material, sc_man* _killer, EnumDamageType _type) {
    // The blow is rolled here once, and the finished number goes both to the other copies and to
    // the local DamageNet call, so the copies subtract the same amount. Rolling inside DamageNet
    // would let their health drift apart. A dead soldier takes nothing and the caller gets 0.
    if (death) {
        return 0;
    }
    const engine::CapsuleCollider* capsule = capsule_collider.get();
    const float height = capsule && capsule->height() > 0 ? capsule->height() : kBodyHeight;
    // 0 at the top of the body (the head), the full height at the feet.
    const float h = _position == Vec3(0)
                        ? 1.0f
                        : std::clamp(transform().position().y + height - _position.y, 0.0f, height);
    const float r = engine().random().range(_power, 1.5f * _power);
    // With armor 100 a roll of 120 becomes 60. At the head (h 0) all 60 stay, at the feet of a
    // body 1.8 high 60 / 2.8 leaves about 21, and a zero position, meaning no hit point, counts as
    // h 1 and gives 30.
    float d = r / (armor / 100 + 1) / (h + 1);
    if (player) {
        const sc_info* info = script_info.get();
        // Difficulty scales damage to the player alone: 0 gives a third, 1 two thirds, 2
        // practically the full blow. No catalogue counts as 0.
        d *= static_cast<float>((info ? info->difficulty : 0) + 1) * 0.3333f;
    }
    // Worked out before DamageNet lowers health, and capped by what is left: a blow of 80 on 30
    // health yields 3, not 8. The inner max keeps the clamp's upper bound from falling below its
    // lower one.
    const int experience = static_cast<int>(std::clamp(d, 0.0f, static_cast<float>(std::max(health, 0))) / 10);
    // Fire or oil catches just for powers above 2000, and then on one roll in two; otherwise the
    // damage stays and the type becomes none. Deciding this before the RPC makes the copies agree
    // on who burns.
    if ((_type == EnumDamageType::fire || _type == EnumDamageType::oil) &&
        !(_power > 2000 && engine().random().range(0, 2) == 0)) {
        _type = EnumDamageType::none;
    }
    if (engine::NetView* v = net_view.get(); v && Connected(*this)) {
        v->rpc("DamageNet", engine::NetTarget::Others, {d, _material, static_cast<int>(_type)});
    }
    DamageNet(d, _material, static_cast<int>(_type));
    if (sc_game* g = script_game.get()) {
        g->DamageMan(this, _killer, d, experience);
    }
    return d;
}

void sc_man::DamageNet(float _damage, int _material, int _type) {
    // The arguments may come from another machine, so they are checked before one indexes a sound
    // table and another is cast to the enum. The finite test is needed as well, because NaN is not
    // less than zero and would slip past the range check.
    if (!std::isfinite(_damage) || _damage < 0 || _material < -1 || _material > kMaxDamageMaterial || _type < 0 ||
        _type > static_cast<int>(EnumDamageType::explosion)) {
        engine::log("sc_man.DamageNet: damage " + std::to_string(_damage) + " of material " +
                    std::to_string(_material) + " and kind " + std::to_string(_type) + " dropped");
        return;
    }
    if (death) {
        return;
    }
    sc_game* g = script_game.get();
    // Material -1 means a silent blow. Otherwise the soldier's own material and the blow's choose
    // the clip set together, and no set means no sound.
    if (_material >= 0 && g) {
        if (const ClassAudioClip* set =
                soldier_sounds::TableSet(g->damage_material, material, _material, g->sound_damage)) {
            PlaySoundEffect(soldier_sounds::Pick(engine().random(), set), set->volume);
        }
    }
    if (engine().random().range(0, 2) == 0) {
        engine().invoke(handle(), "HitSound", 0.5f);
    }
    switch (static_cast<EnumDamageType>(_type)) {
        case EnumDamageType::oil:
            CreateSmolaMan();
            break;
        case EnumDamageType::fire:
            CreateFireMan();
            break;
        case EnumDamageType::explosion:
            if (sc_camera2* camera = player && g ? g->script_camera.get() : nullptr) {
                // Scaled from the damage after armour: 200 gives 0.1, and from 600 up the 0.3 cap
                // holds.
                camera->ExplosionEffect(engine::clamp(_damage / 2000, 0.0f, 0.3f));
            }
            break;
        default:
            break;
    }
    // The cast drops the fraction: 7.9 takes 7 points, and a blow below 1 takes none although its
    // sound and burning have already been handled.
    health -= static_cast<int>(_damage);
    if (health <= 0) {
        Death();
    }
    if (g) {
        g->DamageManAll(this, _damage);
    }
}

namespace {

// Starts or renews a burning effect; an effect already on the soldier keeps its kind.
void Ignite(sc_man& m, const engine::Handle<engine::GameObject>& original, float strength) {
    // Reset before the early return, so a fresh hit restarts the timer of a fire already burning.
    m.fire_man_timer = 0;
    if (m.fire_man) {
        return;
    }
    const engine::GameObject* from = original.get();
    if (!from) {
        return;
    }
    engine::GameObject* effect = m.engine().instantiate(*from, m.transform().position(), engine::kIdentity,
                                                              &m.object());
    if (!effect) {
        return;
    }
    effect->set_active(true);
    effect->transform().set_local_position(Vec3(0));
    // These two belong together: the filled handle makes later calls return early, so the first
    // effect's strength stays. Oil at 800 is not weakened by a later fire at 200, nor is fire
    // raised to 800 by later oil.
    m.fire_man = effect->handle();
    m.fire_man_damage = strength;
    const sc_game* g = m.script_game.get();
    engine::AudioSource* source = effect->get_component<engine::AudioSource>();
    if (g && source) {
        const ClassAudioClip* set = soldier_sounds::Set(g->sound_fire_damage, m.unit.man);
        const std::string clip = soldier_sounds::Pick(m.engine().random(), set);
        if (!clip.empty()) {
            source->clip = clip;
            source->volume = set->volume;
            source->play();
        }
    }
}

}  // namespace

void sc_man::CreateFireMan() {
    const sc_game* g = script_game.get();
    Ignite(*this, g ? g->fire_man : engine::Handle<engine::GameObject>{}, 200);
}

void sc_man::CreateSmolaMan() {
    const sc_game* g = script_game.get();
    Ignite(*this, g ? g->smola_man : engine::Handle<engine::GameObject>{}, 800);
}

// ---- the shield ---------------------------------------------------------------------------

void sc_man::ShieldDamage(int _power, int _material, sc_man* _killer) {
    // The shield must exist and be held in the arm to take a hit. As in Damage, the amount is
    // rolled here once, sent out and then applied locally.
    if (!shield || !have_shield) {
        return;
    }
    // Above a third of the power and up to all of it; a quarter of that, in whole points.
    const int n = engine().random().range(_power, _power / 3);
    // Integer division comes before the cast: power 100 rolls 34 to 100 and gives 8 to 25, while a
    // roll under 4 gives 0.
    const float d = static_cast<float>(n / 4);
    if (engine::NetView* v = net_view.get(); v && Connected(*this)) {
        v->rpc("ShieldDamageNet", engine::NetTarget::Others, {d, _material});
    }
    ShieldDamageNet(d, _material);
    // Has to follow ShieldDamageNet, since the icon depends on whether this hit broke the shield.
    // shield_health_max outlives the break, so the share can still be worked out.
    if (_killer && _killer->player) {
        const sc_game* g = script_game.get();
        const sc_input* input = g ? g->script_input.get() : nullptr;
        if (input) {
            Popup(input->damage_enemy, shield_health <= 0 ? 3 : 2, DamageShare(shield_health_max, d));
        }
    }
}

void sc_man::ShieldDamageNet(float _damage, int _material) {
    if (!std::isfinite(_damage) || _damage < 0 || _material < -1 || _material > kMaxDamageMaterial) {
        engine::log("sc_man.ShieldDamageNet: damage " + std::to_string(_damage) + " of material " +
                    std::to_string(_material) + " dropped");
        return;
    }
    if (!shield || !have_shield) {
        return;
    }
    shield_health -= static_cast<int>(_damage);
    sc_game* g = script_game.get();
    const sc_info* info = script_info.get();
    // The sound needs the shield's catalogue entry, whose physic_material2 selects the table row.
    // When any of this is missing the hit stays silent, but the points are already taken.
    if (_material >= 0 && g && info && current_shield >= 0 &&
        static_cast<std::size_t>(current_shield) < info->objects.size()) {
        const int row = static_cast<int>(info->objects[static_cast<std::size_t>(current_shield)].physic_material2);
        if (const ClassAudioClip* set = soldier_sounds::TableSet(g->shield_material, row, _material, g->sound_hit_shield)) {
            PlaySoundEffect(soldier_sounds::Pick(engine().random(), set), set->volume);
        }
    }
    const sc_input* input = g ? g->script_input.get() : nullptr;
    if (shield_health <= 0) {
        Shield(false, false);
        if (full_costume_weapon || !g) {
            engine().destroy(shield.get());
        } else {
            g->DestroyShield(shield.get());
        }
        shield = {};
        shield_collider = {};
        have_shield = false;
        if (engine::Animator* a = animator.get()) {
            a->set_bool("have_shield", false);
        }
        if (player && input) {
            Popup(input->damage_player, 3, DamageShare(shield_health_max, _damage));
        }
    } else if (player) {
        if (input) {
            Popup(input->damage_player, 2, DamageShare(shield_health_max, _damage));
        }
        if (g) {
            g->AddSkillExperience(unit, EnumSkill::ВладениеЩитом, engine().random().range(5, 10));
        }
    }
}

// Takes away a shield held in the arm without damage, sound or popup, and on this copy alone.
// Shield points and current_shield stay as they were.
void sc_man::DestroyShield() {
    engine::GameObject* model = shield.get();
    if (!model || !have_shield) {
        return;
    }
    engine().destroy(model);
    shield = {};
    shield_collider = {};
    have_shield = false;
    if (engine::Animator* a = animator.get()) {
        a->set_bool("have_shield", false);
    }
}

// ---- death ---------------------------------------------------------------------------------

void sc_man::Death() {
    if (death) {
        return;  // the remote blow and the streamed health may both get here
    }
    death = true;
    engine::Animator* a = animator.get();
    if (a) {
        a->set_bool("death", true);
    }
    ik_weight = 0;
    if (sc_bot* bot = script_bot.get()) {
        engine().destroy(bot);
        script_bot = {};
    }
    sc_town::Uncount(*this);  // the street may have one more townsperson again
    sc_game* g = script_game.get();
    if (player && g) {
        g->PlayerDeath();
    }
    if (sc_scuad_soldier* marker = script_squad_gui.get()) {
        marker->object().set_active(false);
    }
    for (const auto& label : {text_name, text_name_fon}) {
        if (engine::TextMesh* t = label.get()) {
            t->object().set_active(false);
        }
    }
    if (script_siege) {
        UnuseSiege();
    }
    DropObject();
    doing = EnumDoing::none;
    engine::Rigidbody* rb = rigid_body.get();
    if (rb) {
        rb->set_kinematic(false);
    }
    engine::CapsuleCollider* capsule = capsule_collider.get();
    if (sc_horse* horse = script_horse.get()) {
        // A rider's capsule turns solid 0.2 seconds later, not at once as on foot, which gives the
        // thrown body time to get clear of the horse.
        engine().invoke(handle(), "InvokeActivateCollider", 0.2f);
        if (a) {
            a->set_bool("horse", false);
        }
        if (rb) {
            rb->set_velocity(Vec3(horse->velocity.x, 0, horse->velocity.z) * 1.5f);  // thrown off forward
        }
        horse->ManDeath();
        HorseFalse();
    } else if (capsule) {
        capsule->set_trigger(false);
    }
    if (capsule) {
        // A low capsule lets the fallen body lie near the ground, and the high friction slows it
        // down so that ColliderFalse finds it at rest.
        capsule->set_height(0.3f);
        capsule->set_center(Vec3(0, 0.3f, 0));
        capsule->set_friction(1.5f);
    }
    engine().invoke(handle(), "ColliderFalse", position_point ? 7.0f : 1.0f);
    // The component goes off, but the named steps scheduled around this line are still expected to
    // run. The animator is switched on so that the death pose plays even if it had been off.
    set_enabled(false);
    if (a) {
        a->set_enabled(true);
    }
    const engine::NetView* view = net_view.get();
    // True offline or on the owning copy, so one machine schedules the removal and the others wait
    // for it.
    if (!view || !Connected(*this) || view->is_mine()) {
        engine().invoke(handle(), "DestroyObjectNet", 10);
    }
    engine().invoke(handle(), "DeathProcess", 5);
    if (const ClassAudioClip* set = g ? soldier_sounds::Set(g->sound_death, unit.man) : nullptr) {
        PlaySoundEffectVoice(soldier_sounds::Pick(engine().random(), set), set->volume, false);
    }
    if (sc_fight* f = script_fight.get()) {
        f->DeathUnit(fight_unit);
    }
    if (g) {
        // Drops empty handles along with this soldier. A loop over g->man or a team's list must
        // not keep its iterator across a call that can kill.
        std::erase_if(g->man, [this](const engine::Handle<sc_man>& h) { return !h || h.get() == this; });
        if (team >= 0 && static_cast<std::size_t>(team) < g->team.size()) {
            std::erase_if(g->team[static_cast<std::size_t>(team)].man,
                          [this](const engine::Handle<sc_man>& h) { return !h || h.get() == this; });
        }
        g->death_units.push_back(object().handle());
    }
}

void sc_man::DeathProcess() {
    // Lowers the body by 0.005 every 0.1 seconds and has no end of its own: it stops when the
    // object goes. Started 5 seconds after death, with removal at 10, it sinks the body by about
    // 0.25.
    engine().invoke(handle(), "DeathProcess", 0.1f);
    Vec3 p = transform().position();
    p.y -= 0.005f;
    transform().set_position(p);
}

void sc_man::ColliderFalse() {
    engine::Rigidbody* rb = rigid_body.get();
    if (!rb) {
        return;
    }
    // Checked once a second until the body is nearly still. Then both parts go together: the body
    // is no longer simulated, and without a capsule DeathProcess can lower it through the ground.
    if (engine::magnitude(rb->velocity()) < 0.2f) {
        engine().destroy(rb);
        if (engine::CapsuleCollider* c = capsule_collider.get()) {
            engine().destroy(c);
        }
        rigid_body = {};
        capsule_collider = {};
        return;
    }
    engine().invoke(handle(), "ColliderFalse", 1);
}

void sc_man::InvokeActivateCollider() {
    if (engine::CapsuleCollider* c = capsule_collider.get()) {
        c->set_trigger(false);
    }
}

void sc_man::DestroyObject() {
    if (engine::NetView* v = net_view.get(); v && Connected(*this)) {
        v->rpc_to(Functions::NetTargetOwner(*v), "DestroyObjectNet");
        return;
    }
    DestroyObjectNet();
}

void sc_man::DestroyObjectNet() {
    target_points.GiveBack();  // the tactic point is free again
    // Reached from the timer in Death, from the RPC to the owner, or directly from DestroyObject.
    // A networked soldier goes through the net client, a local one through the engine.
    if (net_view && Connected(*this)) {
        engine().service<engine::NetClient>().destroy(&object());
        return;
    }
    engine().destroy(&object());
}
