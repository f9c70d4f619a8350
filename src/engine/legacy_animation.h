// The legacy clip player: clips added under names and played, cross-faded,
// rewound and stopped by name, each with its own speed, time and wrap mode.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"

namespace engine {

/// One clip of a player with its playback state.
class LegacyClipState {
public:
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }
    /// Seconds played; grows past the length for looping clips, 0 once a clip
    /// that plays once has ended.
    float time() const { return static_cast<float>(time_); }
    void set_time(float seconds);
    float normalized_time() const { return length() > 0 ? time() / length() : 0; }
    void set_normalized_time(float t) { set_time(t * length()); }
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    WrapMode wrap_mode() const { return wrap_; }
    void set_wrap_mode(WrapMode mode) { wrap_ = mode; }
    float weight() const { return weight_; }
    bool playing() const { return enabled_; }

private:
    friend class LegacyAnimation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0;
    bool fresh_ = true;
    float speed_ = 1;
    WrapMode wrap_ = WrapMode::Default;
    bool enabled_ = false;
    float weight_ = 0;
    float target_weight_ = 0;
    float fade_rate_ = 0;  // weight per second; 0 for none
    bool ended_ = false;
};

class LegacyAnimation : public Component {
public:
    std::vector<std::string> clips;          ///< clip assets, added under their clip names when first needed
    std::string clip;                        ///< clip played by play(); empty: the first one
    bool play_automatically = true;          ///< plays that clip before the first frame
    WrapMode wrap_mode = WrapMode::Default;  ///< for clips whose own mode is default
    float default_fade = 0.3f;               ///< seconds of a cross-fade given no length

    template <class V>
    void fields(V& v) {
        v("clips", clips)("clip", clip)("play_automatically", play_automatically)("wrap_mode", wrap_mode)(
            "default_fade", default_fade);
    }

    /// Adds a clip under `name` (its own name when empty), replacing one of that name.
    void add_clip(std::shared_ptr<const AnimationClip> clip, std::string name = "");
    /// Adds the clip at a content asset path; false (logged) when it cannot be read.
    bool add_clip(std::string_view asset, std::string name = "");
    void remove_clip(std::string_view name);
    bool has_clip(std::string_view name);
    int clip_count();
    /// The named clip's state, nullptr when absent; valid until the clip is removed.
    LegacyClipState* state(std::string_view name);

    /// Plays the default clip; false when there is none.
    bool play();
    /// Plays the named clip at full weight and stops the others; a clip already
    /// playing goes on from its time. False (logged once) for an unknown name.
    bool play(std::string_view name);
    /// Fades the named clip in and the others out over `fade` seconds (default_fade when negative).
    bool cross_fade(std::string_view name, float fade = -1);
    /// Stops every clip and rewinds it.
    void stop();
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    bool is_playing();
    bool is_playing(std::string_view name);

    /// Advances the clips, writes the pose and fires the events; the animation
    /// phase calls it every frame with the scaled frame time.
    void update(float dt);

    void on_create() override;
    void on_start() override;

private:
    void ensure_clips();
    void halt(LegacyClipState& s);
    WrapMode effective_wrap(const LegacyClipState& s) const;
    LegacyClipState* named(std::string_view name);
    AnimationSystem& system() const;

    std::vector<std::unique_ptr<LegacyClipState>> states_;
    std::set<std::string, std::less<>> loaded_;
    SkeletonBinding skeleton_;
    bool skeleton_bound_ = false;
    SkeletonPose pose_;
    std::vector<PendingAnimationEvent> events_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
