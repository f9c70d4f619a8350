// Animation data and the animation module: keyframed bone clips with events,
// animator controllers (parameters, layers, states, transitions), the binding of
// clip tracks to a skeleton of child objects, and the service that advances every
// animator and legacy clip player once per frame.
//
// Data files live under content/animation/ and are read through field declarations:
//   clip        "animation/<name>.clip.json"        (AnimationClip)
//   controller  "animation/<name>.controller.json"  (AnimatorControllerData)
//
// A clip:
//   {"name": "swing", "length": 1.2, "wrap": "loop",
//    "events": [{"time": 0.4, "function": "StartKick"}, {"time": 0.9, "function": "Hit", "parameter": 2}],
//    "bones": [{"bone": "abdomen/spine", "position": [{"time": 0, "value": [0, 1, 0]}],
//               "rotation": [{"time": 0, "value": [0, 30, 0]}, {"time": 1.2, "value": [0, -30, 0]}]}]}
// "name" defaults to the file name, "length" (seconds) to the last key or event time.
// "wrap" is default, once, loop, ping_pong or clamp_forever; in an animator state loop
// and ping_pong repeat, the others play once and hold the last frame.
// A bone is a path below the animated object ("abdomen/spine") or a bare name found
// anywhere below it ("upperarm.L"); the animated object itself is never moved.
// Rotations are Euler degrees (3 numbers) or a quaternion x, y, z, w.
// An event "parameter" is absent, an integer, a real or a text.
//
// A controller:
//   {"parameters": [{"name": "fire", "type": "trigger"}, {"name": "rate", "type": "float", "default": 1}],
//    "layers": [{"name": "Base", "weight": 1, "default_state": "idle", "ik_pass": true, "mask": [],
//      "states": [{"name": "idle", "clip": "animation/idle.clip.json", "speed": 1, "speed_parameter": "rate",
//        "transitions": [{"to": "fire", "conditions": [{"parameter": "fire", "mode": "if"}],
//                         "exit_time": 0.75, "duration": 0.1}],
//        "on_exit": [{"parameter": "busy", "value": false}]}],
//      "any_state": []}],
//    "look_at": {"head": "head", "body": ["spine", "thorax"]}}
// Parameter types: float, int, bool, trigger ("default" a number or a boolean).
// Condition modes: if, if_not (bool, trigger), greater, less (float, int), equals,
// not_equal (int) against "threshold". A transition without "exit_time" may leave at
// any moment; with one below 1 it leaves only as each play-through passes that
// fraction, with one of 1 or more once play has reached it. "duration" is seconds,
// or lengths of the source state with "fixed_duration": false; "offset" is the
// normalized start in the destination. Any-state transitions are tried first and
// skip the current state unless "can_transition_to_self". A state's "on_exit" sets
// bool parameters when the state is left (at the end of the blend out of it).
// "mask" names the bones a layer may move; the first layer always poses in full.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/methods.h"

namespace engine {

class Animator;
class AnimationSystem;
class LegacyAnimation;

// ---- enumerations named in data files --------------------------------------------

/// Names of an enumeration's values as data files spell them.
template <class E>
struct AnimationEnumNames;

template <class E>
concept AnimationNamedEnum = requires {
    AnimationEnumNames<E>::kTable;
};

/// Reads and writes a named enumeration as its text.
template <AnimationNamedEnum E>
struct FieldCodec<E> {
    static bool read(const Json& j, E& out, FieldReader& ctx, const std::string& where) {
        if (j.is_string()) {
            for (const auto& [value, name] : AnimationEnumNames<E>::kTable) {
                if (j.get<std::string>() == name) {
                    out = value;
                    return true;
                }
            }
        }
        std::string expected;
        for (const auto& [value, name] : AnimationEnumNames<E>::kTable) {
            expected += expected.empty() ? "one of " : ", ";
            expected += name;
        }
        ctx.report().add(where, "expected " + expected + ", got " + j.dump());
        return false;
    }
    static Json write(const E& v, FieldWriter&) {
        for (const auto& [value, name] : AnimationEnumNames<E>::kTable) {
            if (value == v) {
                return Json(name);
            }
        }
        return Json(nullptr);
    }
};

/// What happens to time beyond a clip's end. `Default` takes the player's own mode
/// (play once unless the player says otherwise).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
template <>
struct AnimationEnumNames<WrapMode> {
    static constexpr std::pair<WrapMode, const char*> kTable[] = {{WrapMode::Default, "default"},
                                                                  {WrapMode::Once, "once"},
                                                                  {WrapMode::Loop, "loop"},
                                                                  {WrapMode::PingPong, "ping_pong"},
                                                                  {WrapMode::ClampForever, "clamp_forever"}};
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
template <>
struct AnimationEnumNames<AnimatorParameterType> {
    static constexpr std::pair<AnimatorParameterType, const char*> kTable[] = {
        {AnimatorParameterType::Float, "float"},
        {AnimatorParameterType::Int, "int"},
        {AnimatorParameterType::Bool, "bool"},
        {AnimatorParameterType::Trigger, "trigger"}};
};

/// Test of a transition condition: "if"/"if_not" for bools and triggers,
/// "greater"/"less" for floats and ints, "equals"/"not_equal" for ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
template <>
struct AnimationEnumNames<AnimatorConditionMode> {
    static constexpr std::pair<AnimatorConditionMode, const char*> kTable[] = {
        {AnimatorConditionMode::If, "if"},           {AnimatorConditionMode::IfNot, "if_not"},
        {AnimatorConditionMode::Greater, "greater"}, {AnimatorConditionMode::Less, "less"},
        {AnimatorConditionMode::Equals, "equals"},   {AnimatorConditionMode::NotEqual, "not_equal"}};
};

/// When an animator skips work for an object no camera sees.
enum class CullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
template <>
struct AnimationEnumNames<CullingMode> {
    static constexpr std::pair<CullingMode, const char*> kTable[] = {
        {CullingMode::AlwaysAnimate, "always_animate"},
        {CullingMode::CullUpdateTransforms, "cull_update_transforms"},
        {CullingMode::CullCompletely, "cull_completely"}};
};

/// Which clock drives an animator: scaled game time or real time.
enum class AnimatorUpdateMode { Normal, UnscaledTime };
template <>
struct AnimationEnumNames<AnimatorUpdateMode> {
    static constexpr std::pair<AnimatorUpdateMode, const char*> kTable[] = {
        {AnimatorUpdateMode::Normal, "normal"}, {AnimatorUpdateMode::UnscaledTime, "unscaled_time"}};
};

// ---- clips ---------------------------------------------------------------------------

struct PositionKey {
    float time = 0;
    Vec3 value{0, 0, 0};
    template <class V>
    void fields(V& v) {
        v("time", time)("value", value);
    }
};

struct RotationKey {
    float time = 0;
    Quat value = kIdentity;
    template <class V>
    void fields(V& v) {
        v("time", time)("value", value);
    }
};

/// The keyframes of one bone; either list may be empty.
struct BoneTrack {
    std::string bone;
    std::vector<PositionKey> position;
    std::vector<RotationKey> rotation;
    template <class V>
    void fields(V& v) {
        v("bone", bone)("position", position)("rotation", rotation);
    }
};

/// The argument an event passes: none, an integer, a real or a text.
struct ClipEventParameter {
    Value value;
};
template <>
struct FieldCodec<ClipEventParameter> {
    static bool read(const Json& j, ClipEventParameter& out, FieldReader& ctx, const std::string& where);
    static Json write(const ClipEventParameter& p, FieldWriter&);
};

/// A call by method name on the components of the animated object at a clip time.
struct AnimationEvent {
    float time = 0;
    std::string function;
    ClipEventParameter parameter;
    template <class V>
    void fields(V& v) {
        v("time", time)("function", function)("parameter", parameter);
    }
};

struct AnimationClip {
    std::string name;
    float length = 0;  ///< seconds; 0 takes the last key or event time
    WrapMode wrap = WrapMode::Default;
    std::vector<AnimationEvent> events;  ///< by time once prepared
    std::vector<BoneTrack> bones;

    template <class V>
    void fields(V& v) {
        v("name", name)("length", length)("wrap", wrap)("events", events)("bones", bones);
    }

    /// Sorts keys and events by time, fills a missing length and clamps event
    /// times into the clip, reporting what it had to mend.
    void prepare(FieldReport& report);
    /// True when an animator state playing this clip starts over at its end.
    bool loops() const { return wrap == WrapMode::Loop || wrap == WrapMode::PingPong; }
};

/// How play time beyond the clip maps onto it.
enum class ClipTiming { Once, Loop, PingPong };
/// How a clip of this wrap mode runs over time: loop, ping-pong, or once (every other mode).
ClipTiming clip_timing(WrapMode mode);

/// The clip time (0..length) reached after `play_time` seconds of unwrapped play.
float clip_time(float length, ClipTiming timing, double play_time);

/// Calls `fn(event)` for each event passed while play time moves from `from` to
/// `to` (unwrapped seconds, either direction), in the order they are met; an event
/// at exactly `from` counts only when `include_from`. At most a thousand loops of
/// one step are walked.
void for_each_event_passed(const AnimationClip& clip, ClipTiming timing, double from, double to,
                           bool include_from, const std::function<void(const AnimationEvent&)>& fn);

// ---- skeleton binding and poses ----------------------------------------------------

/// Bones of one animated object found by name once and kept by handle.
class SkeletonBinding {
public:
    /// Starts over under `root` (the animated object); bones are looked up again.
    void reset(GameObject* root);
    /// The bone slot of each track of `clip` (-1 where the bone is missing or is
    /// the animated object itself, which clips never move).
    const std::vector<int>& slots(const std::shared_ptr<const AnimationClip>& clip);
    /// Slot of a bone by name or path, -1 when absent.
    int slot(std::string_view bone);
    GameObject* bone(int slot) const;
    int size() const { return static_cast<int>(bones_.size()); }

private:
    Handle<GameObject> root_;
    std::vector<Handle<GameObject>> bones_;
    std::map<std::string, int, std::less<>> by_name_;
    std::map<const AnimationClip*, std::pair<std::shared_ptr<const AnimationClip>, std::vector<int>>> clips_;
};

/// Weighted sums of bone samples, by slot.
class SkeletonPose {
public:
    struct Bone {
        Vec3 position{0, 0, 0};
        Quat rotation{0, 0, 0, 0};
        float position_weight = 0;
        float rotation_weight = 0;
    };

    void clear(int slots);
    /// Adds the clip's pose at clip time `time` with `weight`.
    void add(const AnimationClip& clip, const std::vector<int>& slots, float time, float weight);
    /// Blends `layer` over this pose by `weight` for the bones it animates, keeping
    /// only those in `mask` when given (slots of the bones the layer may move).
    void overlay(const SkeletonPose& layer, float weight, const std::vector<bool>* mask,
                 const SkeletonBinding& skeleton);
    /// Writes the blended bones into their objects' local transforms.
    void write(const SkeletonBinding& skeleton) const;
    const std::vector<Bone>& bones() const { return bones_; }

private:
    std::vector<Bone> bones_;
};

// ---- controllers ---------------------------------------------------------------------

/// A number that data may give as a boolean too (parameter defaults).
struct AnimatorParameterNumber {
    float value = 0;
};
template <>
struct FieldCodec<AnimatorParameterNumber> {
    static bool read(const Json& j, AnimatorParameterNumber& out, FieldReader& ctx, const std::string& where);
    static Json write(const AnimatorParameterNumber& n, FieldWriter&) { return Json(n.value); }
};

/// Sentinel of a transition without an exit time.
inline constexpr float kNoExitTime = -1;

struct AnimatorParameterData {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    AnimatorParameterNumber value;  ///< default
    template <class V>
    void fields(V& v) {
        v("name", name)("type", type)("default", value);
    }
};

struct AnimatorConditionData {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    template <class V>
    void fields(V& v) {
        v("parameter", parameter)("mode", mode)("threshold", threshold);
    }
};

struct AnimatorTransitionData {
    std::string to;
    std::vector<AnimatorConditionData> conditions;
    float exit_time = kNoExitTime;  ///< normalized time of the source state, or kNoExitTime
    float duration = 0;             ///< blend length: seconds, or source lengths when not fixed
    bool fixed_duration = true;
    float offset = 0;                     ///< normalized start time in the destination
    bool can_transition_to_self = false;  ///< any-state transitions only
    template <class V>
    void fields(V& v) {
        v("to", to)("conditions", conditions)("exit_time", exit_time)("duration", duration)(
            "fixed_duration", fixed_duration)("offset", offset)("can_transition_to_self",
                                                                can_transition_to_self);
    }
};

/// A behaviour run when a state is left: sets a bool (or trigger) parameter.
struct AnimatorStateExitData {
    std::string parameter;
    bool value = false;
    template <class V>
    void fields(V& v) {
        v("parameter", parameter)("value", value);
    }
};

struct AnimatorStateData {
    std::string name;
    std::string tag;
    std::string clip;  ///< clip asset; empty for a state that only waits
    float speed = 1;
    std::string speed_parameter;  ///< float parameter multiplying the speed, or empty
    std::vector<AnimatorTransitionData> transitions;
    std::vector<AnimatorStateExitData> on_exit;
    template <class V>
    void fields(V& v) {
        v("name", name)("tag", tag)("clip", clip)("speed", speed)("speed_parameter", speed_parameter)(
            "transitions", transitions)("on_exit", on_exit);
    }
};

struct AnimatorLayerData {
    std::string name;
    float weight = 1;
    std::string default_state;      ///< empty: the first state
    std::vector<std::string> mask;  ///< bones this layer may move; empty: all
    bool ik_pass = false;           ///< calls the animator's IK receivers for this layer
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> any_state;
    template <class V>
    void fields(V& v) {
        v("name", name)("weight", weight)("default_state", default_state)("mask", mask)("ik_pass", ik_pass)(
            "states", states)("any_state", any_state);
    }
};

/// Bones the look-at pass turns: the head and the body bones (spine first).
struct AnimatorLookAtData {
    std::string head;
    std::vector<std::string> body;
    template <class V>
    void fields(V& v) {
        v("head", head)("body", body);
    }
};

/// The file format of a controller.
struct AnimatorControllerData {
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorLayerData> layers;
    AnimatorLookAtData look_at;
    template <class V>
    void fields(V& v) {
        v("parameters", parameters)("layers", layers)("look_at", look_at);
    }
};

/// A controller with every name resolved to an index; shared by its animators.
struct AnimatorController {
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0;
    };
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        float exit_time = kNoExitTime;
        float duration = 0;
        bool fixed_duration = true;
        float offset = 0;
        bool can_transition_to_self = false;
    };
    struct ExitSet {
        int parameter = -1;
        bool value = false;
    };
    struct State {
        std::string name;
        std::string tag;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        int speed_parameter = -1;
        std::vector<Transition> transitions;
        std::vector<ExitSet> on_exit;
        /// Seconds of one play-through; a state without a clip counts one second.
        float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
        bool loops() const { return clip && clip->loops(); }
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int default_state = 0;
        std::vector<std::string> mask;
        bool ik_pass = false;
        std::vector<State> states;
        std::vector<Transition> any_state;
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    AnimatorLookAtData look_at;

    int find_parameter(std::string_view name) const;
    int find_layer(std::string_view name) const;
    int find_state(int layer, std::string_view name) const;

    /// Builds a controller from its file data, loading clips through `clips`;
    /// unknown names are reported and the parts naming them dropped.
    static std::shared_ptr<AnimatorController> build(const AnimatorControllerData& data,
                                                     AnimationSystem& clips, FieldReport& report);

private:
    std::map<std::string, int, std::less<>> parameter_index_;
};

// ---- the module ---------------------------------------------------------------------

/// Receives the IK pass of the animators on its own object: a component that
/// derives from this is called after each state update, once per layer with an
/// IK pass, and may set the look-at weight and position there.
class AnimatorIkReceiver {
public:
    virtual ~AnimatorIkReceiver() = default;
    virtual void on_animator_ik(Animator& animator, int layer) = 0;
};

/// The animation module: caches clips and controllers by asset path and advances
/// every animator and legacy clip player in the frame's animation phase.
class AnimationSystem : public Service {
public:
    explicit AnimationSystem(Engine& engine);

    /// The clip at a content asset path; nullptr (and one log line) when it cannot be read.
    std::shared_ptr<const AnimationClip> clip(std::string_view asset);
    /// Registers a clip built by code under an asset path (replaces a cached one).
    std::shared_ptr<const AnimationClip> add_clip(std::string asset, AnimationClip clip);
    /// The controller at a content asset path (problems logged); nullptr when the file cannot be read.
    std::shared_ptr<const AnimatorController> controller(std::string_view asset);
    /// Registers a controller given as file data under an asset path.
    std::shared_ptr<const AnimatorController> add_controller(std::string asset, const Json& data,
                                                             FieldReport& report);

    /// Headless backends may switch pose writing off; time, states and events still run.
    void set_pose_writing(bool on) { pose_writing_ = on; }
    bool pose_writing() const { return pose_writing_; }
    /// Whether a camera sees an object, for culling animators; by default whether the
    /// render system's last recorded frame drew it (everything while no camera was
    /// recorded); without a test every object counts as seen.
    void set_visibility_test(std::function<bool(const GameObject&)> test) { visible_ = std::move(test); }
    bool visible(const GameObject& object) const { return !visible_ || visible_(object); }

    // Used by the components.
    void add(Animator& animator);
    /// An animator switched on: the pass runs it from now on, in the order they were added.
    void wake(Animator& animator);
    void add(LegacyAnimation& player);
    Engine& engine() const { return *engine_; }

private:
    void run_frame();

    Engine* engine_;
    bool pose_writing_ = true;
    std::function<bool(const GameObject&)> visible_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    // The animators that were on when last looked at, in the order they were added: most
    // of a battle's are off, and the pass need not read those. One switched on during
    // the pass waits in `waking_` for the next.
    struct Awake {
        std::uint64_t order;
        Handle<Animator> animator;
    };
    std::vector<Awake> awake_;
    std::vector<Awake> waking_;
    bool running_ = false;
    std::uint64_t next_order_ = 1;
    std::vector<Handle<LegacyAnimation>> players_;
};

/// An event passed during an update, kept until the update is over.
struct PendingAnimationEvent {
    std::string function;
    Value parameter;
};

/// Calls each event's method by name on the components of `target`; a name no
/// component has is logged once per `warned` set.
void dispatch_animation_events(GameObject& target, const std::vector<PendingAnimationEvent>& events,
                               std::set<std::string, std::less<>>& warned);

}  // namespace engine
