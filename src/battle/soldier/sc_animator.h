// The event relay on a soldier's body model: the animation clips' events go to the
// soldier, nine of them at most once in 0.1 s, and the animator's IK pass turns the
// soldier's head and chest toward its aim while it is drawn at full detail.
#pragma once

#include "engine/animation.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_man;

class sc_animator : public engine::Component, public engine::AnimatorIkReceiver {
public:
    engine::Handle<sc_man> script_man;
    bool event_de = false;
    bool event_kf = false;
    bool event_sk = false;
    bool event_ek = false;
    bool event_sh = false;
    bool event_aa = false;
    bool event_hf = false;
    bool event_sws = false;
    bool event_swf = false;

    void DefenceEnemy();
    void KickFalse();
    void StartKick();
    void EndKick();
    void Shoot();
    void ActivateArrow();
    void ActivateArrowFalse();
    void BowReleaseSound();
    void DoingLocalFalse();
    void HitFalse();
    void SelectWeaponSound();
    void SelectWeaponFalse();
    void Mount();
    void Dismount();

    void on_animator_ik(engine::Animator& animator, int layer) override;

    template <class V>
    void fields(V&) {}
    static void methods(engine::Methods<sc_animator>& m);

private:
    void EventDE() { event_de = false; }
    void EventKF() { event_kf = false; }
    void EventSK() { event_sk = false; }
    void EventEK() { event_ek = false; }
    void EventSH() { event_sh = false; }
    void EventAA() { event_aa = false; }
    void EventHF() { event_hf = false; }
    void EventSWS() { event_sws = false; }
    void EventSWF() { event_swf = false; }
    /// Relays `event` when `flag` is clear, then holds the flag until the timed call `clear` 0.1 s later.
    void Debounced(bool& flag, const char* clear, void (sc_man::*event)());
};
