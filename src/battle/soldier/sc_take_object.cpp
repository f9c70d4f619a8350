// Carried objects' sound banks.
#include "battle/soldier/sc_take_object.h"

#include "engine/assets.h"
#include "engine/engine.h"

// Plays entries of a sound bank through one audio source, which on_start takes from the same
// object unless one is already linked.
ENGINE_COMPONENT(sc_take_object);

void sc_take_object::on_start() {
    if (!audio_source) {
        audio_source = engine::handle_of(get_component<engine::AudioSource>());
    }
}

void sc_take_object::PlaySound(int _sound) {
    if (_sound == -1) {
        _sound = engine().random().range(0, static_cast<int>(sound.size()));
    }
    engine::AudioSource* source = audio_source.get();
    // Also stops an empty bank, where no index, random or given, can be valid.
    if (!source || _sound < 0 || static_cast<std::size_t>(_sound) >= sound.size()) {
        return;
    }
    const ClassAudio& a = sound[static_cast<std::size_t>(_sound)];
    const engine::SoundAsset* clip = a.audio.get();
    // Clip and volume are both set on each play, so neither carries over from the previous sound.
    source->clip = clip ? clip->path() : std::string();
    source->volume = a.volume;
    source->play();
}

bool sc_take_object::Playing() const {
    const engine::AudioSource* source = audio_source.get();
    return source && source->is_playing();
}
