// Audio service: voices, their clocks, and the record of calls.
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

// Models playing sounds as a list of voices, each with its own clock, and logs starts and explicit
// stops as events. An AudioSource keeps only the id of its main voice, with 0 for none, and asks
// the Audio service about it. At the end of each frame advance() copies the source's current
// settings into its voices, moves their clocks and removes those that have ended. One-shots and
// sounds at a point run without an id being kept by any source.
ENGINE_COMPONENT(AudioSource);
ENGINE_COMPONENT(AudioListener);

Audio::Audio(Engine& engine) : engine_(engine) {
    // A voice started earlier in a frame is charged that frame's full delta when the hook runs.
    engine.add_frame_hook(FramePhase::EndOfFrame, [this] { advance(); });
}

// Takes a positive answer from the lookup first, then a positive entry in lengths_, then the
// default. A zero or negative length counts as unknown.
float Audio::clip_length(const std::string& clip) const {
    if (lookup_) {
        if (float l = lookup_(clip); l > 0) {
            return l;
        }
    }
    auto it = lengths_.find(clip);
    return it != lengths_.end() && it->second > 0 ? it->second : kDefaultClipLength;
}

void Audio::record(SoundEvent::Kind kind, const Voice& v, std::uint64_t object_id) {
    events_.push_back(
        {kind, v.clip, v.volume, v.pitch, v.loop, v.position, object_id, engine_.time().frame_count});
}

void Audio::play_clip_at_point(const std::string& clip, Vec3 position, float volume) {
    if (clip.empty()) {
        log("audio: play_clip_at_point without a clip ignored");
        return;
    }
    Voice v;
    v.id = next_voice_++;
    v.clip = clip;
    v.volume = volume;
    v.spatial = true;
    v.position = position;
    v.length = clip_length(clip);
    v.one_shot = true;
    // Recorded before the push, which moves the clip name out of v. Object id 0 stands for a sound
    // that no source plays.
    record(SoundEvent::Kind::AtPoint, v, 0);
    voices_.push_back(std::move(v));
}

std::uint64_t Audio::start(AudioSource& source, const std::string& clip, float volume, bool one_shot) {
    Voice v;
    v.id = next_voice_++;
    v.clip = clip;
    v.volume = volume;
    v.pitch = source.pitch;
    // One-shots never loop, whatever the source is set to, so they end by their own clock.
    v.loop = !one_shot && source.loop;
    v.spatial = source.spatial_blend > 0;
    v.position = source.transform().position();
    v.length = clip_length(clip);
    v.one_shot = one_shot;
    v.source = handle_of(&source);
    record(one_shot ? SoundEvent::Kind::OneShot : SoundEvent::Kind::Play, v, source.object().id());
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// An id whose voice has already ended is ignored and leaves no Stop event.
void Audio::stop(std::uint64_t voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) {
        return;
    }
    const AudioSource* s = it->source.get();
    record(SoundEvent::Kind::Stop, *it, s ? s->object().id() : 0);
    voices_.erase(it);
}

bool Audio::playing(std::uint64_t voice) const {
    return find(voice) != nullptr;
}

// The pointer refers into voices_, so use it before anything starts, stops or advances voices.
const Voice* Audio::find(std::uint64_t voice) const {
    for (const Voice& v : voices_) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

// An empty clip name matches every clip of the given kind.
int Audio::count(SoundEvent::Kind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const SoundEvent& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

AudioListener* Audio::listener() const {
    for (AudioListener* l : engine_.find_objects_of_type<AudioListener>()) {
        if (l->active_and_enabled()) {
            return l;
        }
    }
    return nullptr;
}

// Voices removed here, whether finished or cut off with their source, leave no Stop event; only
// stop() records one.
void Audio::advance() {
    const float dt = engine_.time().unscaled_delta_time;  // sound runs in real time
    std::erase_if(voices_, [&](Voice& v) {
        // Tests the lifeline rather than the pointer, because a destroyed source also reads as
        // null. A voice at a point has no lifeline and skips this block.
        if (v.source.lifeline()) {  // played by a source: follows it and ends with it
            const AudioSource* s = v.source.get();
            if (!s || !s->active_and_enabled()) {
                return true;
            }
            // A one-shot keeps the clip and volume it started with, while pitch and position below
            // still follow the source.
            if (!v.one_shot) {
                if (s->clip != v.clip) {
                    return true;  // a new clip stops the old one
                }
                v.volume = s->mute ? 0 : s->volume;
                v.loop = s->loop;
            }
            v.pitch = s->pitch;
            v.spatial = s->spatial_blend > 0;
            v.position = s->transform().position();
        }
        // Comes after the source checks, so a paused voice still follows its source and still ends
        // when the source is disabled.
        if (paused_) {
            return false;
        }
        // Negative pitch also moves the clock forward: 0.5 s at pitch -2 adds 1 s. At pitch 0 the
        // clock stands still and the voice does not run out.
        v.time += dt * std::abs(v.pitch);
        if (v.time < v.length) {
            return false;
        }
        if (v.loop && v.length > 0) {
            // Carries the overshoot into the next round: 2.3 s into a 2 s clip continues at 0.3 s.
            v.time = std::fmod(v.time, v.length);
            return false;
        }
        return true;
    });
}

// ---- sources and the listener --------------------------------------------------------

void AudioSource::on_create() {
    engine().service<Audio>();
}

void AudioSource::on_enable() {
    if (play_on_awake && !clip.empty()) {
        play();
    }
}

void AudioSource::on_disable() {
    stop();
}

void AudioSource::on_destroy() {
    stop();
}

void AudioSource::play() {
    if (!active_and_enabled()) {
        log("audio: \"" + object().name() + "\" cannot play while its source is disabled");
        return;
    }
    // Runs before the clip check, so playing with an empty clip still ends the previous voice.
    stop();
    if (clip.empty()) {
        log("audio: \"" + object().name() + "\" has no clip to play");
        return;
    }
    // A muted source still starts a voice, at volume 0. Its clock runs on, and advance() restores
    // the volume once mute is cleared.
    voice_ = engine().service<Audio>().start(*this, clip, mute ? 0 : volume, false);
}

// Ends only the voice started by play(). Clearing voice_ makes a second call harmless, as when
// on_destroy() follows on_disable().
void AudioSource::stop() {
    if (voice_ != 0) {
        if (Audio* a = engine().find_service<Audio>()) {
            a->stop(voice_);
        }
        voice_ = 0;
    }
}

// A nonzero voice_ is not enough, since advance() can end a voice without telling its source. A
// paused voice still counts as playing.
bool AudioSource::is_playing() const {
    const Audio* a = engine().find_service<Audio>();
    return voice_ != 0 && a && a->playing(voice_);
}

float AudioSource::time() const {
    const Audio* a = engine().find_service<Audio>();
    const Voice* v = voice_ != 0 && a ? a->find(voice_) : nullptr;
    return v ? v->time : 0;
}

void AudioSource::play_one_shot(const std::string& one_shot_clip, float volume_scale) {
    if (!active_and_enabled()) {
        log("audio: \"" + object().name() + "\" cannot play while its source is disabled");
        return;
    }
    if (one_shot_clip.empty()) {
        log("audio: \"" + object().name() + "\" play_one_shot without a clip ignored");
        return;
    }
    // The id is dropped, so one-shots can overlap and stop() does not reach them. Volume 0.5 with
    // scale 0.5 plays at 0.25 to the end, and later changes to mute do not affect it.
    engine().service<Audio>().start(*this, one_shot_clip, (mute ? 0 : volume) * volume_scale, true);
}

// Goes through the current engine instead of a source's own, and does nothing when no engine runs.
void AudioSource::play_clip_at_point(const std::string& clip, Vec3 position, float volume) {
    if (Engine* e = Engine::current()) {
        e->service<Audio>().play_clip_at_point(clip, position, volume);
    }
}

void AudioListener::on_create() {
    engine().service<Audio>();
}

}  // namespace engine
