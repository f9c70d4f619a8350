// The event relay on a soldier's body model: the animation's events go to the soldier.
#pragma once

#include <map>
#include <string>

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_man;

class sc_animator : public engine::Component {
public:
    engine::Handle<sc_man> script_man;

    void StartKick();
    void EndKick();
    void KickFalse();
    void DefenceEnemy();
    void Shoot();
    void ActivateArrow();
    void HitFalse();
    void SelectWeaponSound();
    void SelectWeaponFalse();
    void ActivateArrowFalse();
    void BowReleaseSound();
    void DoingLocalFalse();
    void Mount();
    void Dismount();

    template <class V>
    void fields(V&) {}
    static void methods(engine::Methods<sc_animator>& m);

private:
    /// Passes `event` on; with `debounce` an event repeated within 0.1 s is dropped.
    void Relay(const char* event, bool debounce);
    std::map<std::string, double> last_;
};
