// The legacy clip player.
#include "engine/legacy_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/log.h"

namespace engine {

// Blends an object's named clips into one pose each frame. States come from the asset list on
// demand, and the calls that play, fade or stop a clip only set its flags, weights and time. The
// update does the rest in a fixed order: it advances time and weight, gathers the events passed,
// writes the pose, halts what ended or faded out, and dispatches the events last, when no loop
// over the states is running.
ENGINE_COMPONENT(LegacyAnimation);

namespace {

}  // namespace

void LegacyClipState::set_time(float seconds) {
    time_ = seconds;
    // Events at the new time still fire on the next step.
    fresh_ = true;
}

AnimationSystem& LegacyAnimation::system() const {
    return engine().service<AnimationSystem>();
}

void LegacyAnimation::on_create() {
    system().add(*this);
}

void LegacyAnimation::on_start() {
    ensure_clips();
    if (play_automatically && !states_.empty()) {
        play();
    }
}

void LegacyAnimation::ensure_clips() {
    for (const std::string& asset : clips) {
        // The asset is recorded before it is loaded, so one that fails is not tried again and a
        // clip taken out by remove_clip does not return on the next call. Names appended to the
        // list later are still picked up.
        if (loaded_.insert(asset).second) {
            if (auto c = system().clip(asset)) {
                add_clip(c);
            }
        }
    }
}

void LegacyAnimation::add_clip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        return;
    }
    if (name.empty()) {
        name = clip->name;
    }
    // A name already in use keeps its state object, so pointers handed out by state() stay valid,
    // while playback, wrap mode and speed start afresh.
    LegacyClipState* s = named(name);
    if (!s) {
        states_.push_back(std::make_unique<LegacyClipState>());
        s = states_.back().get();
        s->name_ = name;
    }
    halt(*s);
    s->clip_ = std::move(clip);
    s->wrap_ = s->clip_->wrap;
    s->speed_ = 1;
}

bool LegacyAnimation::add_clip(std::string_view asset, std::string name) {
    auto c = system().clip(asset);
    if (!c) {
        return false;
    }
    add_clip(std::move(c), std::move(name));
    return true;
}

void LegacyAnimation::remove_clip(std::string_view name) {
    // Loading comes first, or a listed clip still waiting to be loaded would be added after its
    // removal.
    ensure_clips();
    std::erase_if(states_, [&](const std::unique_ptr<LegacyClipState>& s) { return s->name_ == name; });
}

LegacyClipState* LegacyAnimation::named(std::string_view name) {
    for (auto& s : states_) {
        if (s->name_ == name) {
            return s.get();
        }
    }
    return nullptr;
}

bool LegacyAnimation::has_clip(std::string_view name) {
    ensure_clips();
    return named(name) != nullptr;
}

int LegacyAnimation::clip_count() {
    ensure_clips();
    return static_cast<int>(states_.size());
}

LegacyClipState* LegacyAnimation::state(std::string_view name) {
    ensure_clips();
    return named(name);
}

WrapMode LegacyAnimation::effective_wrap(const LegacyClipState& s) const {
    WrapMode mode = s.wrap_ != WrapMode::Default ? s.wrap_ : wrap_mode;
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

void LegacyAnimation::halt(LegacyClipState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.fresh_ = true;
    s.weight_ = 0;
    s.target_weight_ = 0;
    s.fade_rate_ = 0;
    s.ended_ = false;
}

bool LegacyAnimation::play() {
    ensure_clips();
    if (!clip.empty()) {
        return play(clip);
    }
    return !states_.empty() && play(states_.front()->name_);
}

bool LegacyAnimation::play(std::string_view name) {
    LegacyClipState* target = state(name);
    if (!target) {
        if (warned_.insert("#clip" + std::string(name)).second) {
            log("LegacyAnimation on " + object().path() + ": no clip \"" + std::string(name) + "\"");
        }
        return false;
    }
    for (auto& s : states_) {
        if (s.get() != target) {
            halt(*s);
        }
    }
    // The time is left alone: a running clip goes on, and one placed by set_time while stopped
    // starts from there.
    target->enabled_ = true;
    target->weight_ = target->target_weight_ = 1;
    target->fade_rate_ = 0;
    return true;
}

bool LegacyAnimation::cross_fade(std::string_view name, float fade) {
    if (fade < 0) {
        fade = default_fade;
    }
    if (fade <= 0) {
        return play(name);
    }
    LegacyClipState* target = state(name);
    if (!target) {
        return play(name);  // logs the unknown name
    }
    // The rate is for a full change of weight: a fade of 0.25 s gives 4 per second, so a frame of
    // 0.05 s moves a weight by 0.2. A clip at weight 0.5 is gone after half the fade.
    const float rate = 1.0f / fade;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled_) {
            continue;
        }
        s->target_weight_ = 0;
        s->fade_rate_ = rate;
    }
    // Only a stopped target starts at weight 0; one that is fading out turns back from its present
    // weight without a jump.
    if (!target->enabled_) {
        target->enabled_ = true;
        target->weight_ = 0;
    }
    target->target_weight_ = 1;
    target->fade_rate_ = rate;
    return true;
}

void LegacyAnimation::stop() {
    for (auto& s : states_) {
        halt(*s);
    }
}

void LegacyAnimation::stop(std::string_view name) {
    if (LegacyClipState* s = state(name)) {
        halt(*s);
    }
}

void LegacyAnimation::rewind() {
    for (auto& s : states_) {
        s->set_time(0);
    }
}

void LegacyAnimation::rewind(std::string_view name) {
    if (LegacyClipState* s = state(name)) {
        s->set_time(0);
    }
}

bool LegacyAnimation::is_playing() {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool LegacyAnimation::is_playing(std::string_view name) {
    LegacyClipState* s = state(name);
    return s && s->enabled_;
}

void LegacyAnimation::update(float dt) {
    ensure_clips();
    if (dt == 0 || !std::isfinite(dt)) {
        return;
    }
    events_.clear();
    bool any = false;
    for (auto& sp : states_) {
        LegacyClipState& s = *sp;
        if (!s.enabled_) {
            continue;
        }
        any = true;
        const WrapMode mode = effective_wrap(s);
        const double from = s.time_;
        // The time is not wrapped here: a looping clip of 2 s goes from 1.9 to 2.1, which keeps
        // the stretch handed to the event search in one piece. The pose maps it into the clip
        // through clip_time.
        s.time_ += static_cast<double>(dt) * s.speed_;
        for_each_event_passed(*s.clip_, clip_timing(mode), from, s.time_, s.fresh_,
                              [this](const AnimationEvent& e) {
                                  events_.push_back({e.function, e.parameter.value});
                              });
        s.fresh_ = false;
        if (mode == WrapMode::Once) {
            // Played backwards, a clip ends at 0, so it must first be placed later in the clip:
            // started at time 0 with speed -1, it ends on its first step.
            s.ended_ = s.speed_ >= 0 ? s.time_ >= s.clip_->length : s.time_ <= 0;
        }
        if (s.fade_rate_ > 0) {
            float step = s.fade_rate_ * dt;
            // Clamping lands exactly on the target, which the equality test below and the
            // faded-out test at the end rely on.
            s.weight_ = s.weight_ < s.target_weight_ ? std::min(s.target_weight_, s.weight_ + step)
                                                     : std::max(s.target_weight_, s.weight_ - step);
            if (s.weight_ == s.target_weight_) {
                s.fade_rate_ = 0;
            }
        }
    }
    if (any && system().pose_writing()) {
        if (!skeleton_bound_) {
            skeleton_.reset(&object());
            skeleton_bound_ = true;
        }
        // Slots are requested for each enabled clip before skeleton_.size() is read to size the
        // pose.
        for (auto& s : states_) {
            if (s->enabled_) {
                skeleton_.slots(s->clip_);
            }
        }
        pose_.clear(skeleton_.size());
        for (auto& s : states_) {
            if (s->enabled_ && s->weight_ > 0) {
                // A clip that ended this step shows its last frame before it rewinds.
                pose_.add(*s->clip_, skeleton_.slots(s->clip_),
                          clip_time(s->clip_->length, clip_timing(effective_wrap(*s)), s->time_), s->weight_);
            }
        }
        pose_.write(skeleton_);
    }
    for (auto& s : states_) {
        // Played once to its end, or faded out: stopped and rewound to 0.
        if (s->enabled_ && (s->ended_ || (s->target_weight_ == 0 && s->weight_ == 0 && s->fade_rate_ == 0))) {
            halt(*s);
        }
    }
    if (!events_.empty()) {
        // Handlers may call back into this player, so the events are moved to a local list that
        // such calls cannot clear or extend.
        std::vector<PendingAnimationEvent> fired;
        fired.swap(events_);
        dispatch_animation_events(object(), fired, warned_);
    }
}

}  // namespace engine
