// The one sound source of an engine or gate: a looping sound is not restarted, a
// switched-off source is switched on to play.
#pragma once

#include <string>

#include "engine/audio.h"

namespace siege_sound {

inline void Play(engine::AudioSource* source, const std::string& sound, float volume, bool loop) {
    if (!source || sound.empty()) {
        return;
    }
    if (loop && source->clip == sound) {
        return;
    }
    source->set_enabled(true);
    source->clip = sound;
    source->volume = volume;
    source->loop = loop;
    source->play();
}

inline void Stop(engine::AudioSource* source) {
    if (source) {
        source->loop = false;
        source->clip.clear();
        source->stop();
    }
}

}  // namespace siege_sound
