// The controller's services around the battle: pausing for a window, restarting in
// the same scene, dropping the assets a restart left unused, switching every
// soldier's physics at once and the controller's own sounds.
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "data/sc_language.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menu/sc_net_work.h"

void sc_game::Pause(bool _active, int _time_scale, bool _weather, bool _camera, bool _input, bool _camera_controll) {
    (void)_weather;  // what the weather does under a window is not settled
    pause = _active;
    engine().set_time_scale(static_cast<float>(_time_scale));
    if (engine::AudioSource* music = sound.get()) {
        music->set_enabled(!_active);
    }
    if (sc_player* control = script_player.get()) {
        control->set_enabled(!_active);
    }
    if (sc_camera2* camera = script_camera.get()) {
        camera->controll = _camera_controll;
        camera->object().set_active(_camera);
    }
    if (sc_input* hud = script_input.get()) {
        hud->object().set_active(_input);
    }
    const sc_net_work* room = script_network.get();
    if (Net()->connected() || (room && room->connected)) {
        // An online battle never stops, whatever the window asked.
        engine().set_time_scale(1);
        pause = false;
    }
}

void sc_game::RestartBattle() {
    restart = true;
    script_man.reset();
    if (sc_player* control = script_player.get()) {
        control->ResetPlayer();
    }
    for (const engine::Handle<sc_horse>& h : horse) {
        sc_horse* mount = h.get();
        if (mount && !mount->script_man) {
            mount->DestroyObject();
        }
    }
}

void sc_game::UnloaderStart() {
    // No collector to run: memory goes back as the objects die.
    start_routine(Unloader());
    engine().service<engine::Assets>().unload_unused();  // a second sweep, not waited for
}

engine::Routine sc_game::Unloader() {
    const std::shared_ptr<engine::AssetUnload> request = engine().service<engine::Assets>().unload_unused();
    while (!request->done()) {
        co_await engine::next_frame();
    }
}

void sc_game::IsKinematic(bool _iskinematic) {
    for (const engine::Handle<sc_man>& h : man) {
        if (sc_man* m = h.get(); m && !m->death) {
            m->IsKinematic(_iskinematic);
        }
    }
}

void sc_game::OptimizeGrounded() {
    optimize_grounded = !optimize_grounded;
    for (const engine::Handle<sc_man>& h : man) {
        if (sc_man* m = h.get(); m && !m->death) {
            m->OptimizeGrounded(optimize_grounded);
        }
    }
}

namespace {

// The controller's source plays one sound at a time: a new one cuts the last off.
void PlayOn(engine::AudioSource* source, const engine::SoundAsset* clip, float volume) {
    if (!source || !clip) {
        return;
    }
    if (!source->enabled()) {
        source->set_enabled(true);
    }
    source->clip = clip->path();
    source->volume = volume;
    source->play();
}

}  // namespace

void sc_game::PlaySoundEffect(EnumSoundEffect _effect, float _volume) {
    const auto effect = static_cast<std::size_t>(_effect);
    if (effect >= sound_effect.size()) {
        engine::log_once("sc_game.PlaySoundEffect: no sound effect " + std::to_string(static_cast<int>(_effect)) +
                         " of " + std::to_string(sound_effect.size()) + "; nothing plays");
        return;
    }
    PlayOn(audio_source.get(), sound_effect[effect].get(), _volume);
}

void sc_game::PlaySound(const engine::Handle<engine::SoundAsset>& _sound, float _volume) {
    PlayOn(audio_source.get(), _sound.get(), _volume);
}

void sc_game::PlaySoundLanguage(const std::vector<ClassAudio>& _sound, int _index) {
    if (_index < 0 || _index >= static_cast<int>(_sound.size())) {
        engine::log_once("sc_game.PlaySoundLanguage: no voice line " + std::to_string(_index) + " of " +
                         std::to_string(_sound.size()) + "; nothing plays");
        return;
    }
    const sc_language* l = language.get();
    const int current = l ? l->language : 0;
    const ClassAudio& spoken =
        current >= 0 && current < static_cast<int>(_sound.size()) ? _sound[static_cast<std::size_t>(current)]
                                                                  : _sound[static_cast<std::size_t>(_index)];
    PlayOn(audio_source.get(), spoken.audio.get(), _sound[static_cast<std::size_t>(_index)].volume);
}
