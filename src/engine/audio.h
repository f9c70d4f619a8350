// Audio sources and the listener. The audio service keeps the voices playing now
// (what a mixer would play) and a record of every play and stop; without a sound
// device that record is the whole output, which is what headless tests read.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/math.h"

namespace engine {

class AudioSource;
class AudioListener;

/// Length in seconds given to a clip whose length nothing reports.
inline constexpr float kDefaultClipLength = 1.0f;

/// One recorded call.
struct SoundEvent {
    enum class Kind { Play, Stop, OneShot, AtPoint };
    Kind kind = Kind::Play;
    std::string clip;  ///< asset path
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    Vec3 position{0, 0, 0};
    std::uint64_t object_id = 0;  ///< the source's object (0 for a clip played at a point)
    std::int64_t frame = 0;
};

/// A sound playing now. Volumes are the source's own; the mixer multiplies by the
/// master volume and, for spatial voices, attenuates from the listener.
struct Voice {
    std::uint64_t id = 0;
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    Vec3 position{0, 0, 0};
    float time = 0;    ///< seconds played
    float length = 0;  ///< seconds
    bool one_shot = false;
    Handle<AudioSource> source;  ///< empty for a clip played at a point
};

class Audio : public Service {
public:
    explicit Audio(Engine& engine);

    /// Lengths come from the lookup when it knows the clip (answers > 0), else from
    /// set_clip_length, else kDefaultClipLength.
    void set_length_lookup(std::function<float(const std::string&)> lookup) { lookup_ = std::move(lookup); }
    void set_clip_length(std::string clip, float seconds) { lengths_[std::move(clip)] = seconds; }
    float clip_length(const std::string& clip) const;

    /// The listener's volume, 0..1, applied to everything.
    float master_volume() const { return master_volume_; }
    void set_master_volume(float volume) { master_volume_ = clamp01(volume); }
    /// While paused voices keep their place.
    bool paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }

    /// Plays a clip once at a world point, at `volume`, with nothing attached.
    void play_clip_at_point(const std::string& clip, Vec3 position, float volume = 1);

    const std::vector<SoundEvent>& events() const { return events_; }
    void clear_events() { events_.clear(); }
    /// How many recorded calls are of `kind` (and of `clip` when given).
    int count(SoundEvent::Kind kind, std::string_view clip = {}) const;
    const std::vector<Voice>& voices() const { return voices_; }
    /// The first active listener, or nullptr.
    AudioListener* listener() const;

    // Used by AudioSource.
    std::uint64_t start(AudioSource& source, const std::string& clip, float volume, bool one_shot);
    void stop(std::uint64_t voice);
    bool playing(std::uint64_t voice) const;
    const Voice* find(std::uint64_t voice) const;

private:
    void record(SoundEvent::Kind kind, const Voice& v, std::uint64_t object_id);
    void advance();

    Engine& engine_;
    std::function<float(const std::string&)> lookup_;
    std::map<std::string, float, std::less<>> lengths_;
    float master_volume_ = 1;
    bool paused_ = false;
    std::vector<SoundEvent> events_;
    std::vector<Voice> voices_;
    std::uint64_t next_voice_ = 1;
};

/// Plays a clip (an asset path) from its object's position.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool play_on_awake = true;  ///< plays `clip` each time the source is enabled
    bool mute = false;
    float spatial_blend = 0;  ///< 0 flat, 1 from its position in the world

    /// Starts `clip` from the beginning (stopping what it played). A source that is
    /// disabled or on an inactive object does not play (one log line).
    void play();
    void stop();
    bool is_playing() const;
    /// Seconds into the clip playing now (0 when none).
    float time() const;
    /// Plays `clip` once over whatever plays, at volume × `volume_scale`.
    void play_one_shot(const std::string& clip, float volume_scale = 1);
    /// Plays a clip once at a world point in the current engine.
    static void play_clip_at_point(const std::string& clip, Vec3 position, float volume = 1);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    template <class V>
    void fields(V& v) {
        v("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("play_on_awake", play_on_awake);
        v("mute", mute)("spatial_blend", spatial_blend);
    }

private:
    std::uint64_t voice_ = 0;
};

/// Where the world is heard from (one per scene).
class AudioListener : public Component {
public:
    void on_create() override;
};

}  // namespace engine
