// Sound output without a device: clip files decoded into the mixer's format and the
// audio service's voices mixed as they play, stop, loop and move.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/audio.h"
#include "engine/desktop/sound.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

using engine::desktop::kMixRate;
using engine::desktop::Mixer;
using engine::desktop::SoundBank;

/// A mono 16-bit WAV file of `frames` samples, all at `level` (-1..1).
void write_wav(const std::filesystem::path& file, int rate, int frames, float level) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian. These helpers copy an integer's bytes as they lie in memory,
    // which gives that order on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 100 frames, data is 200 and this writes 236.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    // The cast drops the fraction: level 0.5 gives 16383, a hair under half, which the tests'
    // tolerance of 1e-3 absorbs. A level outside -1..1 would not fit the 16 bits.
    const auto sample = static_cast<std::int16_t>(level * 32767.0f);
    for (int i = 0; i < frames; ++i) {
        out.write(reinterpret_cast<const char*>(&sample), 2);
    }
}

// Joins the audio service, which keeps the time of each voice, to a bank that reads clips and a
// mixer that renders them. Members are built in the order declared, so content must stay above
// bank, and world above audio.
class SoundTest : public ::testing::Test {
protected:
    std::filesystem::path content = testing_support::fresh_temp_dir("sound");
    testing_support::World world;
    engine::Audio& audio = world->service<engine::Audio>();
    SoundBank bank{content};
    Mixer mixer;

    SoundTest() {
        // A tenth of a second at half level.
        write_wav(content / "sfx" / "beep.wav", kMixRate, kMixRate / 10, 0.5f);
        // The service learns from the bank how long a clip lasts, which lets stepping the world
        // end a voice even when nothing is mixed.
        audio.set_length_lookup([this](const std::string& clip) { return bank.length(clip); });
    }

    // The settings are in place before play() is called. The returned source belongs to the world
    // and is gone once its object is destroyed.
    engine::AudioSource& source(const std::string& clip, float volume = 1, bool loop = false) {
        auto& s = world->create_object("speaker").add_component<engine::AudioSource>();
        s.volume = volume;
        s.loop = loop;
        s.clip = clip;
        s.play();
        return s;
    }

    /// Left channel of `frames` mixed frames.
    std::vector<float> left(int frames) {
        // The sync has to come first, as it is how the mixer hears of the service's voices. The
        // output is interleaved, so frame i has its left sample at 2i and its right at 2i + 1.
        mixer.sync(audio, bank);
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        mixer.mix(out.data(), frames);
        std::vector<float> l;
        for (int i = 0; i < frames; ++i) {
            l.push_back(out[static_cast<std::size_t>(i) * 2]);
        }
        return l;
    }
};

TEST_F(SoundTest, ClipLengthComesFromItsFileAndEndsTheVoice) {
    EXPECT_NEAR(bank.length("sfx/beep"), 0.1f, 1e-4f);
    engine::AudioSource& s = source("sfx/beep");
    // Five steps make 0.083 s, short of the clip's 0.1 s; two more make 0.117 s.
    world.step(5, 1.0f / 60);
    EXPECT_TRUE(s.is_playing());
    world.step(2, 1.0f / 60);  // past 0.1 s
    EXPECT_FALSE(s.is_playing());
    mixer.sync(audio, bank);
    EXPECT_EQ(mixer.voice_count(), 0);
}

TEST_F(SoundTest, MixesAtTheVoiceVolumeAndStopsAtTheClipsEnd) {
    struct Case {
        float volume;
        float pitch;
        bool loop;
        int heard;  // frames of sound in the first 8000
    };
    const Case cases[] = {
        {1.0f, 1.0f, false, kMixRate / 10},
        {0.5f, 1.0f, false, kMixRate / 10},
        {1.0f, 2.0f, false, kMixRate / 20},  // twice as fast: over in half the time
        {1.0f, 1.0f, true, 8000},            // a loop starts over
    };
    for (const Case& c : cases) {
        engine::AudioSource& s = source("sfx/beep", c.volume, c.loop);
        s.pitch = c.pitch;
        world.step(1, 0);  // the service takes up the pitch; no time passes
        const std::vector<float> l = left(8000);
        int heard = 0;
        for (float v : l) {
            if (v != 0) {
                // The clip holds one constant level, so every sample heard can be checked against
                // the same product, 0.25 at volume 0.5.
                EXPECT_NEAR(v, 0.5f * c.volume, 1e-3f);
                ++heard;
            }
        }
        EXPECT_NEAR(heard, c.heard, 2) << "volume " << c.volume << " pitch " << c.pitch;
        // No time passes in the service here, so a speaker left behind would still count as
        // playing and could be mixed into the next case.
        world->destroy_immediate(&s.object());
    }
}

TEST_F(SoundTest, VoiceStartsWhereTheServiceSaysItIs) {
    source("sfx/beep");
    world.step(3, 1.0f / 60);  // 0.05 s played before the mixer first hears of it
    // Asks for the clip's full length although only half is left: a voice begun from its start
    // would fill the whole window and double the count.
    const std::vector<float> l = left(kMixRate / 10);
    int heard = 0;
    for (float v : l) {
        heard += v != 0 ? 1 : 0;
    }
    EXPECT_NEAR(heard, kMixRate / 20, 2);
}

TEST_F(SoundTest, SpatialVoiceFadesWithDistanceAndPansToItsSide) {
    world->create_object("ears").add_component<engine::AudioListener>();
    engine::AudioSource& s = source("sfx/beep");
    s.spatial_blend = 1;
    s.object().transform().set_position({4, 0, 0});  // to the listener's right
    world.step(1, 0);
    // Mixes directly because left() would throw away the right channel, the one that matters here.
    mixer.sync(audio, bank);
    std::vector<float> out(2 * 16);
    mixer.mix(out.data(), 16);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);      // left
    // The listener stands at the origin, 4 units away, so half level becomes 0.125.
    EXPECT_NEAR(out[1], 0.5f / 4, 1e-3f);  // right, at 1/distance
}

TEST_F(SoundTest, MissingClipIsSilentAndLoggedOnce) {
    // Lines logged by earlier tests must not enter the count below.
    engine::clear_log();
    source("sfx/none");
    source("sfx/none");
    const std::vector<float> l = left(256);
    EXPECT_EQ(mixer.voice_count(), 0);
    for (float v : l) {
        ASSERT_EQ(v, 0.0f);
    }
    int lines = 0;
    for (const std::string& line : engine::log_lines()) {
        lines += line.find("sfx/none") != std::string::npos ? 1 : 0;
    }
    // Two speakers name the missing clip, so a line for each of them would make this 2 or more.
    EXPECT_EQ(lines, 1);
}

TEST_F(SoundTest, PausedServiceMixesSilenceAndKeepsThePlace) {
    source("sfx/beep");
    audio.set_paused(true);
    EXPECT_EQ(left(1000), std::vector<float>(1000, 0.0f));
    audio.set_paused(false);
    const std::vector<float> l = left(kMixRate / 10);
    int heard = 0;
    for (float v : l) {
        heard += v != 0 ? 1 : 0;
    }
    // Had the pause used up the clip, the 1000 silent frames would be missing from this count.
    EXPECT_NEAR(heard, kMixRate / 10, 2);
}

}  // namespace

namespace {

TEST(ShippedSounds, TheBattleHornDecodesToItsTwoCalls) {
    SoundBank bank{RAVEN_DEFAULT_CONTENT_DIR};
    // Only the decoded length is compared, and 2.06 to 2.10 s passes.
    EXPECT_NEAR(bank.length("sounds/horn"), 2.08f, 0.02f);
}

}  // namespace
