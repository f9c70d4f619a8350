// The recorder of baked clips.
#include "battle/soldier/sc_animation_rec.h"

#include "battle/soldier/sc_animation_clip.h"
#include "battle/soldier/sc_animation_man.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/legacy_animation.h"

// Bakes a playing animation into the frames of rec_animation. Rec, called by name or with the P
// key, empties the clip and sets play; on_late_update then appends one frame per rendered frame
// while the animator or the legacy animation runs. Nothing here clears play, so sampling stops and
// resumes with the animation, and only Rec empties the clip.
ENGINE_COMPONENT(sc_animation_rec);

namespace {

// Must match the player's 60 clip frames per second: a recording made at 30 would play back twice
// as fast.
constexpr int kRecordRate = 60;  // one recorded frame per rendered frame at the player's clip rate

}  // namespace

void sc_animation_rec::methods(engine::Methods<sc_animation_rec>& m) {
    m.add("Rec", &sc_animation_rec::Rec);
}

void sc_animation_rec::on_start() {
    engine().set_target_frame_rate(kRecordRate);
    if (engine::LegacyAnimation* a = animation.get(); a && a->enabled()) {
        // Plays once: the clip's end ends the recording.
        a->wrap_mode = engine::WrapMode::Default;
        // The clip's state carries a wrap mode of its own, so it is set along with the
        // component's.
        if (engine::LegacyClipState* s = a->state(a->clip)) {
            s->set_wrap_mode(engine::WrapMode::Default);
        }
    }
}

void sc_animation_rec::Rec() {
    play = true;
    if (sc_animation_clip* clip = rec_animation.get()) {
        clip->frame.clear();
    }
    if (engine::LegacyAnimation* a = animation.get(); a && a->enabled()) {
        a->play();
    }
}

void sc_animation_rec::on_update() {
    if (engine().service<engine::Input>().key_pressed(engine::Key::P)) {
        Rec();
    }
}

void sc_animation_rec::on_late_update() {
    // After the frame's animation phase, so each sample is the pose just posed.
    sc_animation_clip* clip = rec_animation.get();
    const sc_animation_man* player = animation_man.get();
    if (!play || !clip || !player) {
        return;
    }
    engine::Animator* animator_now = animator.get();
    engine::LegacyAnimation* legacy = animation.get();
    const bool running = (animator_now && animator_now->enabled() && animator_now->current_clip(0)) ||
                         (legacy && legacy->enabled() && legacy->is_playing());
    if (!running) {
        return;
    }
    ClassAnimFrame& f = clip->frame.emplace_back();
    f.bone.reserve(player->bone.size());
    for (const ClassAnimBone& b : player->bone) {
        // An entry is added even when the bone is unresolved, because the player matches clip
        // entries to its bone table by index; leaving one out would shift all later bones.
        ClassAnimClipBone& out = f.bone.emplace_back();
        if (const engine::GameObject* o = b.bone.get()) {
            const engine::Transform& t = o->transform();
            out.position = out.g_position = t.local_position();
            out.rotation = out.g_rotation = t.local_euler_angles();
            out.scale = t.local_scale();
        }
    }
}
