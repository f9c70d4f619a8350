// Audio through the recording sink: sources, one-shots, clip lengths and enabling.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

using engine::Audio;
using engine::AudioSource;
using Kind = engine::SoundEvent::Kind;

// Plays sounds through sources and reads back what the audio service recorded. Each source is a
// component on a new object, and its calls turn into events, which form a lasting history, and
// voices, which are the sounds still running. Stepping the world moves the clock that ends voices,
// so clip lengths are checked by counting frames.
class AudioTest : public ::testing::Test {
protected:
    testing_support::World world;
    // Initialised from the world, so it must stay declared after it.
    Audio& audio = world->service<Audio>();

    AudioSource& source(const char* clip) {
        AudioSource& s = world->create_object("Speaker").add_component<AudioSource>();
        s.clip = clip;
        return s;
    }
};

TEST_F(AudioTest, SourcePlaysForItsClipLengthAtItsPitchUnlessItLoops) {
    // At 0.5 s and pitch 1 the sound still plays after 0.4 s and is over in the fifth frame. Pitch
    // 2 halves it to 0.25 s: playing at 0.2 s, over at 0.3 s.
    audio.set_clip_length("sounds/horn", 0.5f);
    struct Case {
        float pitch;
        bool loop;
        int frames_playing;  // frames of 0.1 s after which it still plays
    };
    for (const Case& c : {Case{1, false, 4}, Case{2, false, 2}, Case{1, true, 50}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looped" : ""));
        AudioSource& s = source("sounds/horn");
        s.pitch = c.pitch;
        s.loop = c.loop;
        s.volume = 0.5f;
        s.play();
        world.step(c.frames_playing, 0.1f);
        EXPECT_TRUE(s.is_playing());
        if (!c.loop) {
            world.step(1, 0.1f);
            EXPECT_FALSE(s.is_playing());
        }
        // The looped source would never end by itself, and the last check wants no voices left.
        s.stop();
    }
    // One event per case, however often the loop came round.
    ASSERT_EQ(audio.count(Kind::Play, "sounds/horn"), 3);
    EXPECT_FLOAT_EQ(audio.events().front().volume, 0.5f);
    EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioTest, DisabledSourceIsSilentAndOneShotsAreRecordedWithTheirPlace) {
    AudioSource& s = source("sounds/coin");
    s.play_on_awake = false;
    s.set_enabled(false);
    engine::clear_log();
    s.play();
    EXPECT_FALSE(s.is_playing());
    // The refused play leaves no event, only a line in the log.
    EXPECT_EQ(audio.count(Kind::Play), 0);
    EXPECT_TRUE(engine::log_contains("disabled"));

    s.set_enabled(true);  // switched on first, then played
    s.play();
    s.play_one_shot("sounds/tap", 0.5f);
    AudioSource::play_clip_at_point("sounds/bell", {1, 2, 3}, 0.25f);
    EXPECT_EQ(audio.voices().size(), 3u);
    // Both the clip and the one-shot of this source end with it. The sound played at a point
    // belongs to no source and goes on.
    s.object().set_active(false);  // takes its sounds with it
    world.step();
    EXPECT_EQ(audio.count(Kind::Stop, "sounds/coin"), 1);
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_EQ(audio.voices()[0].clip, "sounds/bell");
    // The one-shot that was cut off adds no stop event of its own; only the source's clip does.
    ASSERT_EQ(audio.events().size(), 4u);  // play, one-shot, at a point, stop
    const auto& shot = audio.events()[1];
    EXPECT_EQ(shot.kind, Kind::OneShot);
    EXPECT_FLOAT_EQ(shot.volume, 0.5f);
    const auto& bell = audio.events()[2];
    EXPECT_EQ(bell.kind, Kind::AtPoint);
    EXPECT_EQ(bell.position, engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(bell.volume, 0.25f);
}

}  // namespace
