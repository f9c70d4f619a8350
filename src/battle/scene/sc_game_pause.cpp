// The battle's pause while a window is open.
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/sc_player.h"
#include "engine/audio.h"
#include "engine/engine.h"

void sc_game::Pause(bool _active, int _time_scale, bool _weather, bool _camera, bool _input,
                    bool _camera_controll) {
    (void)_weather;  // carried by the rows; the weather does not change while a window is open
    (void)_camera_controll;  // the camera's steering flag comes with the camera
    pause = _active;
    engine().set_time_scale(static_cast<float>(_time_scale));
    if (engine::AudioSource* music = sound.get()) {
        music->set_enabled(!_active);
    }
    if (sc_player* p = script_player.get()) {
        p->set_enabled(!_active);
    }
    if (sc_camera2* c = script_camera.get()) {
        c->object().set_active(_camera);
    }
    if (sc_input* hud = script_input.get()) {
        hud->object().set_active(_input);
    }
    // An online battle never stops: the other players play on.
    if (connected) {
        engine().set_time_scale(1);
        pause = false;
    }
}
