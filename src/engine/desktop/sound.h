// Sound output of the desktop backend: clip files decoded once, a mixer that plays
// the audio service's voices, and the SDL audio device it feeds. A clip whose file
// is missing or unreadable plays as silence.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace engine::desktop {

/// Output rate of the mixer, frames per second.
inline constexpr int kMixRate = 48000;

/// A decoded clip: interleaved stereo samples at the mixer's rate.
struct SoundClip {
    std::vector<float> samples;
    int frames() const { return static_cast<int>(samples.size() / 2); }
};

/// Clips by asset path, read from content/<path> (as given, or with ".ogg" or
/// ".wav" added) the first time they are asked for.
class SoundBank {
public:
    SoundBank(std::filesystem::path content_dir, int rate = kMixRate);
    /// The clip, or nullptr when it has no readable file (logged once per path).
    std::shared_ptr<const SoundClip> clip(const std::string& path);
    /// Seconds the clip lasts; 0 when it has none.
    float length(const std::string& path);

private:
    std::shared_ptr<const SoundClip> decode(const std::filesystem::path& file) const;

    std::filesystem::path content_dir_;
    int rate_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;  // nullptr: none
};

/// Plays voices into stereo float frames. sync() runs on the game thread, mix() on
/// the device's; they may overlap.
class Mixer {
public:
    explicit Mixer(int rate = kMixRate) : rate_(rate) {}

    /// Brings the playing set in line with the audio service: new voices start where
    /// the service says they are, gone ones stop; volume, pitch, loop, position and
    /// the master volume and pause follow.
    void sync(const Audio& audio, SoundBank& bank);
    /// Writes `frames` frames (2 floats each) to `out`.
    void mix(float* out, int frames);
    int voice_count() const;

private:
    struct Playing {
        std::shared_ptr<const SoundClip> clip;
        double position = 0;  // frames into the clip
        double step = 1;      // frames per output frame
        float left = 1;
        float right = 1;
        bool loop = false;
    };

    int rate_;
    mutable std::mutex mutex_;
    std::map<std::uint64_t, Playing> playing_;
    bool paused_ = false;
};

/// The system's sound output driven by a mixer; silent when no device opens.
class SoundDevice {
public:
    explicit SoundDevice(Mixer& mixer);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    bool open() const { return device_ != 0; }

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);
    Mixer& mixer_;
    std::uint32_t device_ = 0;
};

}  // namespace engine::desktop
