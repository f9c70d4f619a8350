// Clip decoding (WAV through SDL, Ogg Vorbis through stb_vorbis), mixing, device.
#include "engine/desktop/sound.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/log.h"

namespace engine::desktop {

namespace {

/// Distances below this are heard at full volume; beyond it a spatial voice
/// fades as 1/distance, and past kSilentDistance it is not heard.
constexpr float kFullVolumeDistance = 1.0f;
// The cut is a step: at 499 units a voice still has a gain of about 0.002, at 500 it has exactly
// 0.
constexpr float kSilentDistance = 500.0f;

/// Converts interleaved samples of any SDL format to stereo floats at `rate`.
std::shared_ptr<SoundClip> convert(const std::uint8_t* data, std::size_t bytes, SDL_AudioFormat format,
                                   int channels, int source_rate, int rate) {
    // The channel count is checked before it is narrowed to Uint8, so an odd value cannot wrap
    // into a plausible one. SDL_BuildAudioCVT returns a negative number for a conversion it cannot
    // do, and the caller then gets nullptr.
    SDL_AudioCVT cvt;
    if (channels < 1 || channels > 8 || source_rate <= 0 ||
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), source_rate, AUDIO_F32SYS, 2, rate) <
            0) {
        return nullptr;
    }
    // SDL converts in place and may need more room than the source on the way, so the buffer is
    // len_mult times the input size.
    std::vector<std::uint8_t> buffer(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        return nullptr;
    }
    // len_cvt is filled in by SDL_ConvertAudio alone; when no conversion was needed the input size
    // is the output size.
    const std::size_t out_bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    auto clip = std::make_shared<SoundClip>();
    // Rounds down to whole stereo frames: 28 bytes are 7 floats, of which 6 are kept, giving 3
    // frames. mix() relies on a right sample following each left one.
    clip->samples.resize(out_bytes / sizeof(float) / 2 * 2);
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
    return clip;
}

}  // namespace

// ---- clips -----------------------------------------------------------------------------

SoundBank::SoundBank(std::filesystem::path content_dir, int rate)
    : content_dir_(std::move(content_dir)), rate_(rate) {}

// Tries the path as given, then with each extension appended. The result is cached even when it is
// nullptr, so a bad path costs one search and one log line.
std::shared_ptr<const SoundClip> SoundBank::clip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) {
        return it->second;
    }
    std::shared_ptr<const SoundClip> decoded;
    bool found = false;
    std::error_code ec;
    const std::filesystem::path base = content_dir_ / path;
    for (const char* ext : {"", ".ogg", ".wav"}) {
        std::filesystem::path file = base;
        // Appends rather than replaces, so "step.v2" becomes "step.v2.ogg".
        file += ext;
        if (!path.empty() && std::filesystem::is_regular_file(file, ec)) {
            found = true;
            decoded = decode(file);
            if (!decoded) {
                log("sound: cannot decode " + file.string() + "; it plays as silence");
            }
            // The first existing file decides: if it cannot be decoded, the later extensions are
            // not tried.
            break;
        }
    }
    if (!found) {
        log("sound: no file for clip \"" + path + "\"; it plays as silence");
    }
    clips_[path] = decoded;
    return decoded;
}

// Decodes the clip on first use, so asking for a length can read a file. 96000 frames at a rate of
// 48000 give 2 seconds.
float SoundBank::length(const std::string& path) {
    const auto c = clip(path);
    return c ? static_cast<float>(c->frames()) / static_cast<float>(rate_) : 0.0f;
}

// Picks the decoder by extension in lower case, so ".OGG" counts as Vorbis; anything else goes to
// the WAV loader. Both end in convert(), which brings the samples to rate_.
std::shared_ptr<const SoundClip> SoundBank::decode(const std::filesystem::path& file) const {
    const std::string name = file.string();
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".ogg") {
        int channels = 0;
        int source_rate = 0;
        short* samples = nullptr;
        const int frames = stb_vorbis_decode_filename(name.c_str(), &channels, &source_rate, &samples);
        if (frames < 0 || !samples) {
            return nullptr;
        }
        auto clip =
            convert(reinterpret_cast<const std::uint8_t*>(samples),
                    static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * sizeof(short),
                    AUDIO_S16SYS, channels, source_rate, rate_);
        // stb_vorbis allocates the samples with malloc, and convert() has copied what it needs, so
        // they are freed here whether or not it succeeded.
        std::free(samples);
        return clip;
    }
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(name.c_str(), &spec, &data, &bytes)) {
        return nullptr;
    }
    auto clip = convert(data, bytes, spec.format, spec.channels, spec.freq, rate_);
    SDL_FreeWAV(data);
    return clip;
}

// ---- mixing ----------------------------------------------------------------------------

void Mixer::sync(const Audio& audio, SoundBank& bank) {
    // Without a listener these defaults stay unused for panning: spatial voices then play centred
    // at their own volume.
    Vec3 ear{0, 0, 0};
    Vec3 right{1, 0, 0};
    const AudioListener* listener = audio.listener();
    if (listener) {
        ear = listener->transform().position();
        right = listener->transform().right();
    }
    // Clips are found (and decoded) before the lock, so the device never waits on a file.
    struct Update {
        std::uint64_t id;
        Playing playing;
    };
    std::vector<Update> updates;
    for (const Voice& v : audio.voices()) {
        Playing p;
        p.clip = bank.clip(v.clip);
        if (!p.clip) {
            continue;  // silent: nothing to play
        }
        // Example: a voice of volume 1, 4 units directly to the right, gets a gain of 0.25 and a
        // pan of 1, so left is 0 and right is 0.25.
        float gain = v.volume * audio.master_volume();
        float pan = 0;
        if (v.spatial && listener) {
            const Vec3 offset = v.position - ear;
            const float distance = glm::length(offset);
            gain *= distance >= kSilentDistance       ? 0.0f
                    : distance <= kFullVolumeDistance ? 1.0f
                                                      : kFullVolumeDistance / distance;
            // A voice at the listener's own position has no direction; it is centred instead of
            // dividing by zero.
            pan = distance > 1e-4f ? clamp(glm::dot(offset / distance, right), -1.0f, 1.0f) : 0.0f;
        }
        // Panning only lowers the far side: at pan 0 both sides keep the full gain, at 0.5 left is
        // halved and right is unchanged.
        p.left = gain * std::min(1.0f, 1.0f - pan);
        p.right = gain * std::min(1.0f, 1.0f + pan);
        // Clips play forwards only, so a pitch of -2 sounds like 2; mix() counts on a position
        // that never steps backwards.
        p.step = std::abs(v.pitch);
        p.loop = v.loop;
        p.position = static_cast<double>(v.time) * rate_;  // where a new voice starts
        updates.push_back({v.id, std::move(p)});
    }
    // The new set is built from this call's voices alone, so a voice the service no longer lists
    // drops out at the swap.
    std::map<std::uint64_t, Playing> next;
    {
        std::lock_guard lock(mutex_);
        for (Update& u : updates) {
            auto old = playing_.find(u.id);
            if (old != playing_.end()) {
                u.playing.position = old->second.position;  // a playing voice keeps its own place
            }
            next.emplace(u.id, std::move(u.playing));
        }
        playing_.swap(next);
        paused_ = audio.paused();
    }
    // `next` now holds the voices that stopped; their clips are released outside the lock.
}

void Mixer::mix(float* out, int frames) {
    // The buffer is cleared first because voices are added into it, and a paused mixer must still
    // hand over silence.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    // Positions do not advance while paused, so voices resume where they were.
    if (paused_) {
        return;
    }
    for (auto& [id, p] : playing_) {
        const std::vector<float>& s = p.clip->samples;
        const int length = p.clip->frames();
        if (length == 0) {
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            if (p.position >= length) {
                if (!p.loop) {
                    // A finished one-shot stays in playing_ at its end, adding nothing, until
                    // sync() drops it.
                    break;
                }
                // Keeps the overshoot so loops stay in time: position 101.5 in a clip of 100
                // frames becomes 1.5.
                p.position = std::fmod(p.position, static_cast<double>(length));
            }
            // Linear interpolation between neighbouring frames (pitch steps between them).
            const auto a = static_cast<int>(p.position);
            // The last frame has no successor: a loop blends into frame 0, a one-shot holds the
            // frame, and neither reads past the end.
            const int b = a + 1 < length ? a + 1 : (p.loop ? 0 : a);
            // At position 2.25 the output is three quarters of frame 2 and one quarter of frame 3.
            const auto f = static_cast<float>(p.position - a);
            const float l = s[2 * a] + (s[2 * b] - s[2 * a]) * f;
            const float r = s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * f;
            out[2 * i] += l * p.left;
            out[2 * i + 1] += r * p.right;
            p.position += p.step;
        }
    }
    // Clamped once after all voices are summed: two voices at 0.8 add up to 1.6 and come out as 1.
    for (int i = 0; i < frames * 2; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

// Includes voices that are paused, or finished but not yet removed by sync().
int Mixer::voice_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(playing_.size());
}

// ---- device ----------------------------------------------------------------------------

SoundDevice::SoundDevice(Mixer& mixer) : mixer_(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("sound: no audio output (") + SDL_GetError() + "); the game is silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SoundDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No format changes are allowed (the last 0), so SDL converts for the hardware and the
    // callback can count on stereo floats at kMixRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log(std::string("sound: no audio device (") + SDL_GetError() + "); the game is silent");
        // Undone here because the destructor only shuts audio down when a device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused; the callback starts running from here on.
    SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() {
    if (device_ != 0) {
        // Closing ends the callbacks, so mixer_ is not used afterwards. The mixer must outlive
        // this object, which holds only a reference.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundDevice::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SoundDevice*>(self);
    // A stereo float frame is 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    device->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

}  // namespace engine::desktop
