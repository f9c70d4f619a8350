// The baked-animation player and its clips.
#include "battle/soldier/sc_animation_man.h"

#include <algorithm>
#include <cmath>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_animation_clip.h"
#include "battle/soldier/sc_man.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"

// Plays baked clips by writing stored bone poses straight into the transforms of the body's bone
// table. PlayAnimation or NextAnim picks the clip, and on_update then drives it with two clocks
// counted in clip frames: current_time moves on each playing update and raises events, while
// animation_time catches up only on pose frames, which grow rarer with the visibility level. Bones
// must be resolved before a pose can reach them, so that is tried at creation and again at start.
// A clip that runs past its last frame goes through End, which loops or halts it.
ENGINE_COMPONENT(sc_animation_man);
ENGINE_COMPONENT(sc_animation_clip);

namespace {

// Turns seconds into clip frames: at speed 1, an update of 1/30 s moves the clock by 2 frames.
constexpr float kClipRate = 60;  // baked frames per second of the source animation
constexpr int kFadeFrames = 20;  // the blend into a new clip lasts this many clip frames
// Both fade rates are shares of the remaining gap closed per second of dt. At 1/60 s and speed 1,
// a pose write closes 10/60, a sixth, of the position gap and 15/60, a quarter, of the rotation
// gap.
constexpr float kFadePosition = 10;
constexpr float kFadeRotation = 15;

// Halves go to the even neighbour.
int Nearest(double x) {
    return static_cast<int>(std::nearbyint(x));
}

// Spherical interpolation of two points seen from their parent: direction and length move together.
engine::Vec3 SlerpOffset(engine::Vec3 a, engine::Vec3 b, float t) {
    // A long frame can ask for a share above 1; the clamp makes it land on the target instead of
    // passing it.
    t = engine::clamp01(t);
    const float la = engine::magnitude(a);
    const float lb = engine::magnitude(b);
    // A point at its parent's origin has no direction, and the divisions below would be by almost
    // zero, so it moves in a straight line.
    if (la < 1e-6f || lb < 1e-6f) {
        return engine::lerp(a, b, t);
    }
    const engine::Quat turn = engine::slerp(engine::kIdentity, engine::from_to_rotation(a / la, b / lb), t);
    return (turn * (a / la)) * (la + (lb - la) * t);
}

// The channels written for bone `i` at visibility level `lod`; a shorter table lends its last level.
const ClassAnimBoneLod* Channels(const sc_game* g, std::size_t i, int lod) {
    if (!g || i >= g->animation_man_setting.bone.size()) {
        return nullptr;
    }
    const std::vector<ClassAnimBoneLod>& levels = g->animation_man_setting.bone[i].bone_lod;
    // With no levels the upper bound of the clamp below would be -1, under its lower bound, which
    // std::clamp does not allow.
    if (levels.empty()) {
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(std::clamp(lod, 0, static_cast<int>(levels.size()) - 1))];
}

}  // namespace

void sc_animation_man::methods(engine::Methods<sc_animation_man>& m) {
    m.add("PlayAnimation", &sc_animation_man::PlayAnimation).add("End", &sc_animation_man::End);
    m.add("NextAnim", &sc_animation_man::NextAnim).add("Play", &sc_animation_man::Play);
    m.add("Stop", &sc_animation_man::Stop);
}

namespace {

// The bodies made so far by one engine: a second battle in the same program counts
// from 0 again and so replays the first.
struct BodiesMade : engine::Service {
    explicit BodiesMade(engine::Engine&) {}
    int count = 0;
};

}  // namespace

void sc_animation_man::on_create() {
    // Silent, because on_start tries the missing bones again and reports then.
    ResolveBones(false);
    // Bodies made in one frame pose on frames of their own, not all on the same one; a
    // running count, so the battle's random draws stay as they were.
    skip_frame_index = engine().service<BodiesMade>().count++ % 5;
}

void sc_animation_man::on_start() {
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    ResolveBones(true);  // a skeleton built after this component still counts
    // A clip already set, by a field or an earlier PlayAnimation, is kept. Otherwise the default
    // index 0 starts the game's first clip, without a fade.
    if (!current_animation && g && current_anim_index >= 0 &&
        static_cast<std::size_t>(current_anim_index) < g->animation_man_clip.size()) {
        current_animation = g->animation_man_clip[static_cast<std::size_t>(current_anim_index)];
    }
}

// Fills the empty bone handles and leaves resolved ones alone, so it can run repeatedly. A
// negative root means the body itself; any other root must be an earlier entry of the table,
// because parents are resolved in the same pass. An entry whose parent is later or unresolved
// stays empty, and WritePose passes over it.
void sc_animation_man::ResolveBones(bool report) {
    for (std::size_t i = 0; i < bone.size(); ++i) {
        ClassAnimBone& b = bone[i];
        if (b.bone) {
            continue;
        }
        const int root = static_cast<int>(b.root);
        engine::GameObject* parent = nullptr;
        if (root < 0) {
            parent = &object();
        } else if (static_cast<std::size_t>(root) < i) {
            parent = bone[static_cast<std::size_t>(root)].bone.get();
        }
        const int name = static_cast<int>(b.name);
        engine::GameObject* found = nullptr;
        if (parent && name >= 0 && static_cast<std::size_t>(name) < bone_name.size()) {
            found = parent->find_child(bone_name[static_cast<std::size_t>(name)]);
        }
        if (found) {
            b.bone = found->handle();
        } else if (report) {
            engine::log("sc_animation_man: " + object().name() + " has no bone " + std::to_string(name) +
                        " for entry " + std::to_string(i) + "; it stays still");
        }
    }
}

void sc_animation_man::ResetClip() {
    animation_frame = 0;
    current_time = 0;
    animation_time = 0;
    // Only event ids 1 to 4 are made ready to be raised again; higher ids keep their state here.
    for (std::size_t e = 1; e <= 4 && e < anim_event.size(); ++e) {
        anim_event[e] = 0;
    }
}

void sc_animation_man::PlayAnimation(int _anim) {
    anim_condition = EnumAnimCondition::play;
    // Asking for the current clip again does not restart it while it runs. If it had ended, End
    // has already set the clocks to zero, so it plays from frame 0 without a fade.
    if (_anim == current_anim_index) {
        return;
    }
    current_anim_index = _anim;
    const sc_game* g = engine::Linked(engine(), script_game, "Game");
    if (g && _anim >= 0 && static_cast<std::size_t>(_anim) < g->animation_man_clip.size()) {
        current_animation = g->animation_man_clip[static_cast<std::size_t>(_anim)];
    } else {
        engine::log("sc_animation_man.PlayAnimation: no baked clip " + std::to_string(_anim) + " among " +
                    std::to_string(g ? g->animation_man_clip.size() : 0) + "; the body holds its pose");
        current_animation = {};
    }
    ResetClip();
    fade = true;
}

// Both outcomes rewind the clocks to 0, and time beyond the end is dropped. A looping clip plays
// on; any other halts on_update, leaving the bones in the last pose written.
void sc_animation_man::End() {
    const sc_animation_clip* clip = current_animation.get();
    anim_condition = clip && clip->loop ? EnumAnimCondition::play : EnumAnimCondition::end;
    ResetClip();
}

// Steps through this component's own list, not the game's clip table that PlayAnimation indexes,
// though both share current_anim_index. After the last entry, or from a negative index, it goes to
// entry 0. It neither starts a fade nor changes anim_condition.
void sc_animation_man::NextAnim() {
    if (animation.empty()) {
        return;
    }
    current_anim_index = current_anim_index + 1 >= static_cast<int>(animation.size()) || current_anim_index < 0
                             ? 0
                             : current_anim_index + 1;
    current_animation = animation[static_cast<std::size_t>(current_anim_index)];
    ResetClip();
}

void sc_animation_man::RaiseEvent() {
    const sc_animation_clip* clip = current_animation.get();
    if (!clip || clip->event_frame.empty()) {
        return;
    }
    const std::size_t n = clip->event_frame.size();
    const std::size_t frames = clip->frame.size();
    if (frames == 0) {
        return;  // no length to spread the slots over
    }
    // The slot whose centre lies nearest the clip time, counted from the first slot's end.
    const int s = std::clamp(Nearest(static_cast<double>(n) * current_time / static_cast<double>(frames)) - 1, 0,
                             static_cast<int>(n) - 1);
    current_frame = s;
    const int v = clip->event_frame[static_cast<std::size_t>(s)];
    // Only a 0 becomes 1, so an event already marked 2 is not raised again while the clock stays
    // in its slot.
    if (v > 0 && static_cast<std::size_t>(v) < anim_event.size() && anim_event[static_cast<std::size_t>(v)] == 0) {
        anim_event[static_cast<std::size_t>(v)] = 1;
    }
}

void sc_animation_man::on_update() {
    if (const sc_man* m = script_man.get()) {
        lod = m->lod_visible;
    }
    // With skip_frame 1 the interval is 1, 5 and 9 updates at levels 0, 1 and 2.
    current_skip_frame = skip_frame + 4 * lod;
    if (anim_condition != EnumAnimCondition::play) {
        return;
    }
    const float dt = engine().time().delta_time;
    sc_animation_clip* clip = current_animation.get();
    const float speed = clip ? clip->speed : 1.0f;
    current_time += dt * kClipRate * speed;
    // Must come before the early return below, or events would be raised only on pose frames and
    // short slots could be missed at distant levels.
    RaiseEvent();
    // The index starts at 0 to 4, so at an interval of 5 a body starting at 3 poses on its second
    // update and one starting at 0 on its fifth.
    if (++skip_frame_index < current_skip_frame) {
        return;
    }
    if (clip) {
        // With pose writing off, the clocks, the events and the clip's end still run.
        if (engine().service<engine::AnimationSystem>().pose_writing()) {
            WritePose(dt);
        }
        // The skipped frames' time catches up at once: the pose clock rejoins the event
        // clock, also after a short first interval of the body's own pose phase.
        animation_time = current_time;
        animation_frame = Nearest(animation_time);
        // Also ends a clip that has no frames at all, since 0 >= 0.
        if (animation_frame >= static_cast<int>(clip->frame.size())) {
            End();
        }
    }
    skip_frame_index = 0;
}

// Needs a live current_animation, which on_update has checked. It writes the animation_frame set
// on the previous pose frame, so a clip just reset shows frame 0 first.
void sc_animation_man::WritePose(float dt) {
    sc_animation_clip& clip = *current_animation.get();
    if (clip.frame.empty()) {
        return;
    }
    const int f = std::clamp(animation_frame, 0, static_cast<int>(clip.frame.size()) - 1);
    const ClassAnimFrame& p = clip.frame[static_cast<std::size_t>(f)];
    // FirstFault comes last in the test, so a complete frame does not use up the single report.
    if (p.bone.size() < bone.size() && clip.FirstFault()) {
        engine::log("sc_animation_man: clip " + clip.object().name() + " frame " + std::to_string(f) + " holds " +
                    std::to_string(p.bone.size()) + " of " + std::to_string(bone.size()) +
                    " bones; the others stay still");
    }
    const sc_game* g = script_game.get();
    const std::size_t count = std::min(p.bone.size(), bone.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* b = bone[i].bone.get();
        if (!b) {
            continue;
        }
        engine::Transform& t = b->transform();
        const ClassAnimClipBone& key = p.bone[i];
        if (fade) {
            if (const ClassAnimBoneLod* ch = Channels(g, i, lod)) {
                if (ch->update_position) {
                    t.set_local_position(SlerpOffset(t.local_position(), key.position, dt * kFadePosition * clip.speed));
                }
                if (ch->update_rotation) {
                    t.set_local_rotation(engine::slerp(t.local_rotation(), engine::euler(key.rotation),
                                                       engine::clamp01(dt * kFadeRotation * clip.speed)));
                }
            }
        } else if (animation_frame == 0) {
            // Outside a fade, frame 0 follows the bone's own flags instead of the level's
            // channels. Bones that the current level leaves out thus still get a starting pose.
            if (bone[i].update_position) {
                t.set_local_position(key.position);
            }
            if (bone[i].update_rotation) {
                t.set_local_euler_angles(key.rotation);
            }
        } else if (const ClassAnimBoneLod* ch = Channels(g, i, lod)) {
            if (ch->update_position) {
                t.set_local_position(key.position);
            }
            if (ch->update_rotation) {
                t.set_local_euler_angles(key.rotation);
            }
        }
    }
    // Tested after the bones are written, so the pose that first passes frame 20 is still blended
    // and direct writing begins with the next.
    if (fade && animation_frame > kFadeFrames) {
        fade = false;
    }
}
