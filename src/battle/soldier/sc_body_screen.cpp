// The unit preview stage's switch.
#include "battle/soldier/sc_body_screen.h"

#include "engine/engine.h"
#include "engine/fields.h"

ENGINE_COMPONENT(sc_body_screen);

void sc_body_screen::Activate(bool _activate, int gui, int camera, int flag, int interior) {
    (void)gui;
    (void)camera;
    (void)flag;
    (void)interior;
    activate = _activate;
    if (engine::GameObject* controls = buttons.get()) {
        controls->set_active(_activate);
    }
}
