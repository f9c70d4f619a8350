// The siege camp (background window 6): the progress of the siege works on the
// besieged building and, once they are complete, the button that storms it.
#pragma once

#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class global_windows;
class sc_global_build;
class sc_global_unit;

class fgwn_siege : public sc_window {
public:
    engine::Handle<engine::RectTransform> bar;         // the whole siege
    engine::Handle<engine::RectTransform> bar_camp;    // its first half
    engine::Handle<engine::RectTransform> bar_weapon;  // its second half
    engine::Handle<engine::GameObject> but_attack;     // hidden until the siege is complete
    engine::Handle<sc_global_unit> unit;               // the besieged building

    using sc_window::Activate;
    void Activate() override;
    /// The player's army meets the building, then the window closes.
    void ButtonAttack();
    /// Completes the siege at once and storms.
    void Attack();
    /// Lifts a siege still in progress that the player's army lays, ends the camp
    /// and closes the background window.
    void ButtonClose();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("bar", bar)("bar_camp", bar_camp)("bar_weapon", bar_weapon)("but_attack", but_attack)("unit", unit);
    }
    static void methods(engine::Methods<fgwn_siege>& m) {
        m.add("ButtonAttack", &fgwn_siege::ButtonAttack);
        m.add("Attack", &fgwn_siege::Attack);
        m.add("ButtonClose", &fgwn_siege::ButtonClose);
    }

private:
    global_windows* Manager();
    sc_global_build* Build();
    void Meet();
};
