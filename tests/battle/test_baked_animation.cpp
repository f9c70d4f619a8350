// The baked-animation player of distant soldiers: clip pace at every level, pose
// thinning, event slots, the blend into a new clip, and clip files that fall short.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_animation_clip.h"
#include "battle/soldier/sc_animation_man.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::LogCount;
using testing_support::World;

// A player on a two-bone body ("abdomen" with "spine" under it) and a controller whose
// clips it plays; clip frames turn the spine by the frame number about x (and the
// abdomen by twice that), so the pose shows which frame was written.
struct Stage {
    World w;
    sc_game* game = nullptr;
    sc_animation_man* player = nullptr;
    GameObject* spine = nullptr;
    GameObject* abdomen = nullptr;

    Stage() {
        GameObject& gh = w->create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        // Channels after the first frame: rotations at every level, no positions.
        for (int i = 0; i < 2; ++i) {
            ClassManAnimSettingBone& b = game->animation_man_setting.bone.emplace_back();
            b.bone_lod.resize(1);
            b.bone_lod[0].update_rotation = true;
        }
        GameObject& body = w->create_object("Body");
        abdomen = &w->create_object("abdomen", &body);
        spine = &w->create_object("spine", abdomen);
        body.set_active(false);
        player = &body.add_component<sc_animation_man>();
        player->bone.resize(2);
        player->bone[0].name = EnumAnimBone::abdomen;
        player->bone[1].name = EnumAnimBone::spine;
        player->bone[1].root = EnumAnimBone::abdomen;
        for (ClassAnimBone& b : player->bone) {
            b.update_rotation = true;
        }
        player->script_game = engine::handle_of(game);
        body.set_active(true);
    }

    // Clip number game->animation_man_clip.size(): `frames` frames, `bones` bones a frame.
    sc_animation_clip& Clip(int frames, bool loop = false, std::size_t bones = 2) {
        sc_animation_clip& c = w->create_object("clip").add_component<sc_animation_clip>();
        c.loop = loop;
        for (int f = 0; f < frames; ++f) {
            ClassAnimFrame& fr = c.frame.emplace_back();
            fr.bone.resize(bones);
            for (std::size_t b = 0; b < bones; ++b) {
                fr.bone[b].rotation = {static_cast<float>(f) * static_cast<float>(2 - b), 0, 0};
            }
        }
        game->animation_man_clip.push_back(engine::handle_of(&c));
        return c;
    }
    float SpineTurn() const { return spine->transform().local_euler_angles().x; }
    // Starts clip `index` without the blend, as a replay after its end does.
    void Start(int index) {
        player->PlayAnimation(index);
        player->fade = false;
        player->skip_frame_index = 0;  // a pose interval from now, whatever the body's own phase
    }
};

TEST(BakedPlayer, AClipKeepsItsRealTimePaceAtEveryLevelWhilePosesThinOut) {
    for (int level : {0, 1, 2}) {
        Stage s;
        s.Clip(2);
        s.Clip(60);
        s.player->lod = level;
        s.Start(1);
        std::vector<int> written;  // frames at which the pose changed
        float last = s.SpineTurn();
        int frames = 0;
        while (s.player->anim_condition == EnumAnimCondition::play && frames < 200) {
            s.w.step(1);
            ++frames;
            if (s.SpineTurn() != last) {
                written.push_back(frames);
                last = s.SpineTurn();
            }
        }
        const int interval = 1 + 4 * level;
        EXPECT_GE(frames, 60) << "level " << level;
        EXPECT_LT(frames, 60 + interval) << "level " << level;  // about one second
        ASSERT_GE(written.size(), 2u) << "level " << level;
        for (std::size_t i = 1; i < written.size(); ++i) {
            EXPECT_EQ(written[i] - written[i - 1], interval) << "level " << level;
        }
        if (level == 1) {
            // Written every fifth frame, the pose steps about five clip frames each time.
            EXPECT_NEAR(s.spine->transform().local_euler_angles().x, 55, 1.01f);
        }
    }
}

TEST(BakedPlayer, EventSlotsRoundHalvesToEvenAndRaiseOncePerPlay) {
    Stage s;
    s.Clip(2);
    sc_animation_clip& c = s.Clip(40, true);
    c.event_frame = {0, 1, 0, 0};
    s.Start(1);
    // The slot of clip time t on 4 slots over 40 frames: nearest(t / 10) - 1.
    struct Case {
        float t;
        int slot;
    } cases[] = {{0, 0}, {14.9f, 0}, {15, 1}, {25, 1}, {25.1f, 2}, {39, 3}};
    for (const Case& k : cases) {
        s.player->current_time = k.t;
        s.player->anim_event[1] = 0;
        s.w.step(1, 0);  // a frame of no time: the slot of this very clip time
        EXPECT_EQ(s.player->current_frame, k.slot) << k.t;
        EXPECT_EQ(s.player->anim_event[1], k.slot == 1 ? 1 : 0) << k.t;
    }
    // Played through: raised once, kept once the soldier has taken it, again in the next loop.
    s.player->current_time = 0;
    s.player->animation_time = 0;
    s.player->anim_event[1] = 0;
    int raised = 0;
    for (int f = 0; f < 39; ++f) {
        s.w.step(1);
        if (s.player->anim_event[1] == 1) {
            ++raised;
            s.player->anim_event[1] = 2;
        }
    }
    EXPECT_EQ(raised, 1);
    s.w.step(3);  // the loop starts over and clears the flags
    EXPECT_EQ(s.player->anim_condition, EnumAnimCondition::play);
    EXPECT_EQ(s.player->anim_event[1], 0);
}

TEST(BakedPlayer, AClipWithoutFramesPlaysNoEventsAndEndsAtOnce) {
    Stage s;
    s.Clip(2);
    sc_animation_clip& c = s.Clip(0);
    c.event_frame = {1, 2, 3};
    s.Start(1);
    for (int f = 0; f < 5; ++f) {
        s.w.step(1);
        for (int e = 1; e <= 4; ++e) {
            EXPECT_EQ(s.player->anim_event[static_cast<std::size_t>(e)], 0);
        }
    }
    EXPECT_EQ(s.player->anim_condition, EnumAnimCondition::end);
    // A request for the same clip replays it; for clip 0 right away, nothing changes.
    s.player->PlayAnimation(1);
    EXPECT_EQ(s.player->anim_condition, EnumAnimCondition::play);
    EXPECT_FALSE(s.player->fade);
}

TEST(BakedPlayer, ANewClipBlendsInForTwentyFramesThenSetsThePose) {
    Stage s;
    s.Clip(2);
    s.Clip(60, true);
    s.spine->transform().set_local_euler_angles({0, 0, 0});
    s.player->PlayAnimation(0);  // the first clip is current already: no switch, no blend
    EXPECT_FALSE(s.player->fade);
    s.player->PlayAnimation(1);
    EXPECT_TRUE(s.player->fade);
    for (int f = 0; f < 10; ++f) {
        s.w.step(1);
    }
    // Blending: behind the clip frame, but on its way.
    const float blended = s.SpineTurn();
    EXPECT_GT(blended, 0.5f);
    EXPECT_LT(blended, static_cast<float>(s.player->animation_frame) - 1);
    for (int f = 0; f < 15; ++f) {
        s.w.step(1);
    }
    EXPECT_FALSE(s.player->fade);
    s.w.step(1);
    EXPECT_NEAR(s.SpineTurn(), static_cast<float>(s.player->animation_frame) - 1, 1.01f);
}

TEST(BakedPlayer, ShortClipsAndMissingClipsPlayNothingForWhatIsMissing) {
    Stage s;
    s.Clip(2);
    s.Clip(30, true, 1);  // frames that hold the abdomen only
    engine::clear_log();
    s.Start(1);
    s.spine->transform().set_local_euler_angles({7, 0, 0});
    s.w.step(12);
    EXPECT_NEAR(s.SpineTurn(), 7, 0.01f);  // untouched
    EXPECT_GT(s.abdomen->transform().local_euler_angles().x, 10);
    EXPECT_EQ(LogCount("bones; the others stay still"), 1);

    s.player->PlayAnimation(40);  // no such clip: the body holds its pose
    const float held = s.abdomen->transform().local_euler_angles().x;
    s.player->PlayAnimation(40);
    s.w.step(12);
    EXPECT_EQ(s.abdomen->transform().local_euler_angles().x, held);
    EXPECT_EQ(LogCount("no baked clip 40"), 1);
}

}  // namespace
