// The state-machine animator: a component that plays an animator controller on
// its object: parameters set by name, layers of states joined by transitions,
// clip events called by method name, an IK pass and the bone pose. Events fire
// from every layer whatever its weight and from both states of a blend, and reach
// the object's components once the frame's state update is done.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"

namespace engine {

/// What a layer plays now (or next, during a transition). The texts point into
/// the controller and stay valid while it is in use.
struct AnimatorStateInfo {
    int state = -1;  ///< index in the layer; -1 for none
    std::string_view name;
    std::string_view tag;
    const AnimationClip* clip = nullptr;
    float length = 0;           ///< seconds of one play-through
    float normalized_time = 0;  ///< whole play-throughs plus the fraction of the current one
    float speed = 0;            ///< the state's speed with its multiplier
    bool loop = false;
    bool valid() const { return state >= 0; }
};

/// The look-at request of the current frame's IK pass.
struct LookAtRequest {
    float weight = 0;  ///< overall, 0..1
    float body = 0;
    float head = 1;
    float eyes = 0;
    float clamp = 0.5f;  ///< 0 lets bones turn freely, 1 holds them still
    Vec3 position{0, 0, 0};
};

class Animator : public Component {
public:
    std::string controller;  ///< controller asset ("animation/soldier.controller.json")
    float speed = 1;         ///< multiplies the speed of every state
    /// Kept for scene data: clips never move the animated object itself.
    bool apply_root_motion = false;
    /// Keep states and parameters while the object is inactive (else they start over).
    bool keep_state_on_disable = false;
    CullingMode culling_mode = CullingMode::AlwaysAnimate;
    AnimatorUpdateMode update_mode = AnimatorUpdateMode::Normal;

    template <class V>
    void fields(V& v) {
        v("controller", controller)("speed", speed)("apply_root_motion", apply_root_motion)(
            "keep_state_on_disable", keep_state_on_disable)("culling_mode", culling_mode)("update_mode",
                                                                                          update_mode);
    }

    // ---- controller ----------------------------------------------------------------
    /// Plays the controller at a content asset path from its default states;
    /// false (and a log line) when it cannot be read.
    bool set_controller(std::string_view asset);
    /// Plays a controller built by code (or none) from its default states.
    void set_controller(std::shared_ptr<const AnimatorController> runtime);
    /// The controller in use, nullptr for none.
    const AnimatorController* runtime_controller();

    // ---- parameters (an unknown name or a wrong kind is logged once and ignored) ---
    void set_float(std::string_view name, float value);
    /// Moves the float toward `value` as a critically damped spring reaching it in
    /// about `damp_time` seconds, stepping by `delta_time` seconds.
    void set_float(std::string_view name, float value, float damp_time, float delta_time);
    float get_float(std::string_view name);
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name);
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name);  ///< also reads a trigger
    /// Sets a trigger; it stays set until a transition that tests it is taken.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool has_parameter(std::string_view name);

    // ---- layers and states ---------------------------------------------------------
    int layer_count();
    int layer_index(std::string_view name);  ///< -1 when absent
    float layer_weight(int layer);
    /// Weight of a layer over the layers below it, clamped to 0..1; the first layer
    /// always poses in full.
    void set_layer_weight(int layer, float weight);
    AnimatorStateInfo current_state(int layer);
    AnimatorStateInfo next_state(int layer);  ///< invalid unless in a transition
    bool in_transition(int layer);
    const AnimationClip* current_clip(int layer);
    /// Jumps to a state at a normalized time; false (logged) for an unknown one.
    bool play(std::string_view state, int layer = 0, float normalized_time = 0);
    /// Blends to a state over `duration` seconds.
    bool cross_fade(std::string_view state, float duration, int layer = 0, float normalized_time = 0);

    // ---- IK pass (call from AnimatorIkReceiver::on_animator_ik) --------------------
    void set_look_at_weight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f);
    void set_look_at_position(Vec3 world);
    const LookAtRequest& look_at() const { return look_at_; }

    // ---- running -------------------------------------------------------------------
    /// Advances states, fires events, runs the IK pass and writes the pose; the
    /// animation phase calls it every frame with the frame time.
    void update(float dt);
    /// Every layer back to its default state at time 0, parameters to their defaults.
    void reset_state();
    /// Looks the bones up again (after the skeleton was rebuilt).
    void rebind();

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    friend class AnimationSystem;
    std::uint64_t order_ = 0;  // when it was added to the animation system
    AnimationSystem* system_ = nullptr;  // the one it was added to, asked for every frame
    bool awake_ = false;       // in the system's list of animators that were on
    struct Playhead {
        int state = -1;
        double time = 0;    // seconds of play, unwrapped
        bool fresh = true;  // not advanced since it started: an event at its start still fires
    };
    struct LayerRun {
        Playhead current;
        Playhead next;
        bool in_transition = false;
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
    };
    struct ParameterRun {
        float number = 0;
        int integer = 0;
        bool flag = false;
        float velocity = 0;  // of damped floats
        bool is_float = false;  // the controller's kind of it, read by every condition on it
    };

    bool ensure_controller();
    void apply_controller(std::shared_ptr<const AnimatorController> runtime);
    int parameter(std::string_view name, AnimatorParameterType type, bool allow_trigger = false);
    void warn_once(const std::string& key, const std::string& line);
    const AnimatorController::State* state_of(int layer, const Playhead& p) const;
    AnimatorStateInfo info(int layer, const Playhead& p) const;
    bool valid_layer(int layer);
    void step_layer(int layer, float dt);
    void advance(int layer, Playhead& p, float dt);
    const AnimatorController::Transition* ready_transition(int layer, double prev, bool fresh) const;
    bool transition_ready(const AnimatorController::Transition& t, double prev, double now, bool fresh) const;
    bool condition_holds(const AnimatorController::Condition& c) const;
    void take(int layer, const AnimatorController::Transition& t);
    void start_blend(int layer, int state, float normalized_offset, float duration);
    void leave(int layer, int state);
    void run_ik_pass();
    void write_pose();
    void apply_look_at();
    AnimationSystem& system() const;

    std::shared_ptr<const AnimatorController> runtime_;
    std::string loaded_asset_;
    std::vector<LayerRun> layers_;
    std::vector<ParameterRun> parameters_;
    LookAtRequest look_at_;
    SkeletonBinding skeleton_;
    bool skeleton_bound_ = false;
    std::vector<std::vector<bool>> masks_;
    SkeletonPose pose_;
    SkeletonPose layer_pose_;
    std::vector<PendingAnimationEvent> events_;
    std::set<std::string, std::less<>> warned_;
    // The object's components and their classes as last looked through for IK
    // receivers, and those found: asking every component every frame cost more than
    // the pass itself for a crowd.
    std::vector<std::pair<const Component*, const ComponentType*>> ik_seen_;
    std::vector<std::pair<Handle<Component>, AnimatorIkReceiver*>> ik_receivers_;
};

}  // namespace engine
