// Slide-in of menu buttons and the attention wobble.
#include "widgets/gui_button_animation.h"

#include <algorithm>

#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"

// Both animations ease something towards a target a little each frame and do nothing until
// on_start has run. The slide records where its objects stand, moves them aside and then pulls
// them towards whichever recorded array Animate last chose. The wobble is one state machine shared
// by three components, which differ in the widget whose rotation and alpha they pass to Wobble by
// reference. The two label versions can also take their state from a button's wobble.
ENGINE_COMPONENT(gui_button_animation);
ENGINE_COMPONENT(gui_button_animation2);
ENGINE_COMPONENT(gui_label_animation);
ENGINE_COMPONENT(gui_new_label_animation);

// ---- slide-in -------------------------------------------------------------------------

void gui_button_animation::Record() {
    // The objects' current places become button_start_position, so they must stand at their
    // resting places when this runs.
    engine::Vec3 d{0, 0, 0};
    switch (type) {
        case EnumBA::up:
            d = {0, -1, 0};
            break;
        case EnumBA::down:
            d = {0, 1, 0};
            break;
        case EnumBA::left:
            d = {-1, 0, 0};
            break;
        case EnumBA::right:
            d = {1, 0, 0};
            break;
    }
    button_start_position.clear();
    button_end_position.clear();
    for (std::size_t k = 0; k < button.size(); ++k) {
        engine::GameObject* o = button[k].get();
        const engine::Vec3 at = o ? o->transform().position() : engine::Vec3{0, 0, 0};
        button_start_position.push_back(at);
        // Later entries start farther out: with start_position 1 and step 0.5 the offsets are 0.5,
        // 1.0 and 1.5.
        const engine::Vec3 moved = at + d * (start_position * step * static_cast<float>(k + 1));
        if (o) {
            o->transform().set_position(moved);
        }
        // An empty handle still gets an entry in both arrays, which keeps index k the same in all
        // three lists.
        button_end_position.push_back(moved);
    }
}

void gui_button_animation::on_start() {
    // Only an enabled component starts, so a disabled one records nothing.
    Record();
    // Needs the arrays Record has just filled; the objects already stand at their end places, so
    // this slides them in.
    Animate(true);
}

void gui_button_animation::Animate(bool start) {
    button_position = start ? button_start_position : button_end_position;
    // With speed 10 the way out runs at about 3.33.
    temp_speed = start ? speed : speed / kOutSlowdown;
    if (engine::AudioSource* source = audio_source.get()) {
        source->play();
    } else if (!sound.empty()) {
        engine::AudioSource::play_clip_at_point(sound, transform().position(), 0.5f);
    }
}

void gui_button_animation::on_update() {
    // Each frame covers a share of the remaining distance, so the slide slows as it arrives. At
    // speed 10 a frame of 0.02 s covers a fifth; the cap at 1 keeps a long frame from
    // overshooting.
    const float t = std::min(1.0f, temp_speed * static_cast<float>(engine().time().delta_time));
    // Until a target is chosen button_position is empty, and nothing moves.
    const std::size_t n = std::min(button.size(), button_position.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (engine::GameObject* o = button[k].get()) {
            engine::Transform& tr = o->transform();
            tr.set_position(engine::lerp(tr.position(), button_position[k], t));
        }
    }
}

// ---- wobble ---------------------------------------------------------------------------

void gui_wobble::Swing(float& rotation, float to, EnumRBCondition next, float dt) {
    rotation = engine::move_towards(rotation, to, rotate_speed * dt);
    if (rotation == to) {
        condition = next;
        r_count += 1;
        // Each extreme reached counts as one swing. With rotate_count 3 the widget goes left,
        // right, left, and then `normal` replaces `next`.
        if (r_count >= static_cast<float>(rotate_count)) {
            condition = EnumRBCondition::normal;
        }
    }
}

void gui_wobble::Wobble(float& rotation, float& alpha_value, float dt) {
    if (rotate_angle != engine::Vec2{0, 0}) {
        switch (condition) {
            case EnumRBCondition::normal:
                rotation = engine::move_towards(rotation, 0, rotate_speed * dt);
                if (rotation == 0) {
                    // Back at rest: the pause begins and the swing count starts afresh for the
                    // next round.
                    condition = EnumRBCondition::none;
                    r_count = 0;
                }
                break;
            case EnumRBCondition::right:
                Swing(rotation, rotate_angle.y, EnumRBCondition::left, dt);
                break;
            case EnumRBCondition::left:
                Swing(rotation, rotate_angle.x, EnumRBCondition::right, dt);
                break;
            default:
                // The pause: time gathers until it passes rotate_timer, and each round opens with
                // the left swing.
                if (r_timer < rotate_timer) {
                    r_timer += dt;
                    if (r_timer > rotate_timer) {
                        r_timer = 0;
                        condition = EnumRBCondition::left;
                    }
                }
                break;
        }
    }
    // Runs after the switch, so it sees a state changed in this same frame. While swinging, alpha
    // moves back and forth between the two levels; on the way to rest it heads for alpha.x, and in
    // the pause it is left alone.
    if (alpha != engine::Vec2{0, 0} && condition != EnumRBCondition::none) {
        if (condition == EnumRBCondition::normal) {
            alpha_value = engine::move_towards(alpha_value, alpha.x, alpha_speed * dt);
        } else {
            alpha_value = engine::move_towards(alpha_value, target_alpha, alpha_speed * dt);
            if (alpha_value == target_alpha) {
                target_alpha = target_alpha == alpha.y ? alpha.x : alpha.y;
            }
        }
    }
}

void gui_button_animation2::on_update() {
    if (gui_button2* b = button.get()) {
        Wobble(b->rotate, b->alpha, static_cast<float>(engine().time().delta_time));
    }
}

void gui_label_animation::on_update() {
    // Copied before Wobble, so the target's state replaces whatever this label's own machine chose
    // in the last frame.
    if (const gui_button_animation2* t = target.get()) {
        condition = t->condition;
    }
    if (gui_label* l = label.get()) {
        Wobble(l->rotate, l->alpha, static_cast<float>(engine().time().delta_time));
    }
}

void gui_new_label_animation::on_update() {
    if (const gui_button_animation2* t = target.get()) {
        condition = t->condition;
    }
    if (gui_new_label* l = label.get()) {
        // This label pulses through the alpha of its normal colour.
        Wobble(l->rotate, l->color_normal.a, static_cast<float>(engine().time().delta_time));
    }
}
