// The sound bank of a carried object's model (an instrument, a bell): musicians and
// dialogues play it.
#pragma once

#include <vector>

#include "data/records_battle.h"
#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class sc_take_object : public engine::Component {
public:
    engine::Handle<engine::AudioSource> audio_source;
    std::vector<ClassAudio> sound;

    void on_start() override;
    /// Plays sound `_sound` of the bank, -1 for a random one; nothing without a source
    /// or for an index outside the bank.
    void PlaySound(int _sound);
    bool Playing() const;

    template <class V>
    void fields(V& v) {
        v("audio_source", audio_source)("sound", sound);
    }
};
