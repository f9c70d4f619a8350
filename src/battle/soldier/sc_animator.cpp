// The soldier's animation event relay and look-at pass.
#include "battle/soldier/sc_animator.h"

#include "battle/soldier/sc_man.h"
#include "engine/animator.h"
#include "engine/fields.h"

// Stands between a body model's animation events and its soldier. Nine events pass through
// Debounced, which drops repeats while that event's flag is set, and the other five go straight to
// the soldier. Separately, the IK pass reads the soldier's aim point and weight to set the
// animator's look-at. Without a soldier, nothing is relayed or aimed.
ENGINE_COMPONENT(sc_animator);

namespace {

constexpr float kRepeat = 0.1f;  // an event repeated sooner is the same event
constexpr float kLookAtMin = 0.01f;

}  // namespace

void sc_animator::methods(engine::Methods<sc_animator>& m) {
    m.add("DefenceEnemy", &sc_animator::DefenceEnemy).add("KickFalse", &sc_animator::KickFalse);
    m.add("StartKick", &sc_animator::StartKick).add("EndKick", &sc_animator::EndKick);
    m.add("Shoot", &sc_animator::Shoot).add("ActivateArrow", &sc_animator::ActivateArrow);
    m.add("ActivateArrowFalse", &sc_animator::ActivateArrowFalse);
    m.add("BowReleaseSound", &sc_animator::BowReleaseSound).add("DoingLocalFalse", &sc_animator::DoingLocalFalse);
    m.add("HitFalse", &sc_animator::HitFalse).add("SelectWeaponSound", &sc_animator::SelectWeaponSound);
    m.add("SelectWeaponFalse", &sc_animator::SelectWeaponFalse);
    m.add("Mount", &sc_animator::Mount).add("Dismount", &sc_animator::Dismount);
    // The Event methods are listed because Debounced has them called by name to clear the flags;
    // each name must match the string passed there.
    m.add("EventDE", &sc_animator::EventDE).add("EventKF", &sc_animator::EventKF);
    m.add("EventSK", &sc_animator::EventSK).add("EventEK", &sc_animator::EventEK);
    m.add("EventSH", &sc_animator::EventSH).add("EventAA", &sc_animator::EventAA);
    m.add("EventHF", &sc_animator::EventHF).add("EventSWS", &sc_animator::EventSWS);
    m.add("EventSWF", &sc_animator::EventSWF);
}

void sc_animator::Debounced(bool& flag, const char* clear, void (sc_man::*event)()) {
    if (flag) {
        return;
    }
    // Set before the soldier is called, so the same event raised again from inside that call is
    // dropped.
    flag = true;
    invoke(clear, kRepeat);
    if (sc_man* man = script_man.get()) {
        (man->*event)();
    }
}

void sc_animator::DefenceEnemy() { Debounced(event_de, "EventDE", &sc_man::DefenceEnemy); }
void sc_animator::KickFalse() { Debounced(event_kf, "EventKF", &sc_man::KickFalse); }
void sc_animator::StartKick() { Debounced(event_sk, "EventSK", &sc_man::StartKick); }
void sc_animator::EndKick() { Debounced(event_ek, "EventEK", &sc_man::EndKick); }
void sc_animator::Shoot() { Debounced(event_sh, "EventSH", &sc_man::Shoot); }
void sc_animator::ActivateArrow() { Debounced(event_aa, "EventAA", &sc_man::ActivateArrow); }
void sc_animator::HitFalse() { Debounced(event_hf, "EventHF", &sc_man::HitFalse); }
void sc_animator::SelectWeaponSound() { Debounced(event_sws, "EventSWS", &sc_man::SelectWeaponSound); }
void sc_animator::SelectWeaponFalse() { Debounced(event_swf, "EventSWF", &sc_man::SelectWeaponFalse); }

// This relay and the four below have no flag, so the soldier gets each repeat.
void sc_animator::ActivateArrowFalse() {
    if (sc_man* man = script_man.get()) {
        man->ActivateArrowFalse();
    }
}
void sc_animator::BowReleaseSound() {
    if (sc_man* man = script_man.get()) {
        man->BowReleaseSound();
    }
}
void sc_animator::DoingLocalFalse() {
    if (sc_man* man = script_man.get()) {
        man->DoingLocalFalse();
    }
}
void sc_animator::Mount() {
    if (sc_man* man = script_man.get()) {
        man->Mount();
    }
}
void sc_animator::Dismount() {
    if (sc_man* man = script_man.get()) {
        man->Dismount();
    }
}

void sc_animator::on_animator_ik(engine::Animator& animator, int) {
    const sc_man* man = script_man.get();
    if (!man || man->lod != 0) {
        return;  // no look-at below full detail
    }
    const engine::GameObject* aim = man->aim_point.get();
    // At a weight of 0.01 or less, or with no aim point, the animator's look-at is not touched in
    // this pass.
    if (aim && man->ik_weight > kLookAtMin) {
        animator.set_look_at_weight(man->ik_weight, man->ik_weight, man->ik_weight);
        animator.set_look_at_position(aim->transform().position());
    }
}
