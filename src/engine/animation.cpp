// Clips, event timing, skeleton binding, poses, controller building and the
// animation service.
#include "engine/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animator.h"
#include "engine/legacy_animation.h"
#include "engine/log.h"
#include "engine/render.h"

namespace engine {

namespace {

// Clips shorter than this are treated as playing once: looping them would walk
// an absurd number of loops per frame.
constexpr double kMinLoopLength = 1e-4;
// Upper bound on the cycles one step walks in for_each_event_passed; of a longer jump only the
// cycles nearest its end are visited.
constexpr long long kMaxLoopsPerStep = 1000;

bool finite(float v) {
    return std::isfinite(v);
}

// The asset's file name up to its first dot: "animation/idle.clip.json" -> "idle".
std::string asset_stem(std::string_view asset) {
    std::size_t slash = asset.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? asset : asset.substr(slash + 1);
    // With no dot in the name find gives npos and substr then keeps the whole file name.
    return std::string(file.substr(0, file.find('.')));
}

// Reads only the last key, so the list must already be sorted; an empty list counts as ending at
// 0.
template <class Key>
float last_time(const std::vector<Key>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

// Times that are not finite are replaced before sorting, because a NaN breaks the ordering
// std::stable_sort requires. The stable sort keeps keys with equal times in file order, and
// sample() then jumps to the later of them at that moment.
template <class Key>
void sort_keys(std::vector<Key>& keys, FieldReport& report, const std::string& where) {
    for (auto& k : keys) {
        if (!finite(k.time)) {
            report.add(where, "key time is not a number; set to 0");
            k.time = 0;
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the last key at or before `t` (0 when `t` is before the first).
template <class Key>
std::size_t key_before(const std::vector<Key>& keys, float t) {
    // upper_bound finds the first key after t, and the one before it is the answer. With keys at
    // 0, 1 and 2, t = 1 finds index 2 and gives 1; t = -1 finds the first key and gives 0. An
    // empty list gives 0 as well.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

// The list must not be empty, since even the early return reads a key; SkeletonPose::add checks
// this first. Before the first key its value holds, and from the last key on the last value holds.
Vec3 sample(const std::vector<PositionKey>& keys, float t) {
    std::size_t i = key_before(keys, t);
    if (i + 1 >= keys.size() || t <= keys[i].time) {
        return keys[i].value;
    }
    float span = keys[i + 1].time - keys[i].time;
    // Fraction of the way to the next key: between keys at 1 and 3, t = 1.5 gives 0.25. The test
    // on span keeps a zero gap from being divided by.
    float f = span > 0 ? (t - keys[i].time) / span : 1;
    return lerp(keys[i].value, keys[i + 1].value, f);
}

Quat sample(const std::vector<RotationKey>& keys, float t) {
    std::size_t i = key_before(keys, t);
    if (i + 1 >= keys.size() || t <= keys[i].time) {
        return keys[i].value;
    }
    float span = keys[i + 1].time - keys[i].time;
    float f = span > 0 ? (t - keys[i].time) / span : 1;
    // The same walk as for positions, but slerp turns at an even rate and keeps the result a unit
    // rotation.
    return slerp(keys[i].value, keys[i + 1].value, f);
}

// Searches depth first: a child is compared, then its whole subtree, before the next sibling. Of
// several objects with the name, a deep one under the first child therefore wins over a direct
// child further down the list. The root itself is not compared.
GameObject* find_descendant(GameObject& root, std::string_view name) {
    for (GameObject* c : root.children()) {
        if (c->name() == name) {
            return c;
        }
        if (GameObject* d = find_descendant(*c, name)) {
            return d;
        }
    }
    return nullptr;
}

bool is_boolean(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

}  // namespace

// ---- codecs ---------------------------------------------------------------------------

bool FieldCodec<ClipEventParameter>::read(const Json& j, ClipEventParameter& out, FieldReader& ctx,
                                          const std::string& where) {
    // Picks the stored alternative from the kind of JSON value. Integers are tested before numbers
    // because is_number() is true for them too, and 3 would otherwise arrive as a float. On a
    // false return the previous value of out is left as it was.
    if (j.is_null()) {
        out.value = std::monostate{};
    } else if (j.is_boolean()) {
        out.value = j.get<bool>();
    } else if (j.is_number_integer()) {
        // Read in 64 bits first, so that 3000000000 is recognised as too large for an int instead
        // of being narrowed to some other number.
        std::int64_t v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            ctx.report().add(where, "integer parameter out of range: " + j.dump());
            return false;
        }
        out.value = static_cast<int>(v);
    } else if (j.is_number()) {
        out.value = j.get<float>();
    } else if (j.is_string()) {
        out.value = j.get<std::string>();
    } else {
        ctx.report().add(where, "expected an integer, a number or a text, got " + j.dump());
        return false;
    }
    return true;
}

// The mirror of read: the alternative held decides the JSON kind, and an event without a parameter
// is written as null.
Json FieldCodec<ClipEventParameter>::write(const ClipEventParameter& p, FieldWriter&) {
    if (auto b = std::get_if<bool>(&p.value)) {
        return Json(*b);
    }
    if (auto i = std::get_if<int>(&p.value)) {
        return Json(*i);
    }
    if (auto f = std::get_if<float>(&p.value)) {
        return Json(*f);
    }
    if (auto s = std::get_if<std::string>(&p.value)) {
        return Json(*s);
    }
    return Json(nullptr);
}

bool FieldCodec<AnimatorParameterNumber>::read(const Json& j, AnimatorParameterNumber& out, FieldReader& ctx,
                                               const std::string& where) {
    // Flags and numbers share one float, so true is kept as 1 and false as 0, and a controller can
    // store the start values of its parameters in one form.
    if (j.is_boolean()) {
        out.value = j.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (j.is_number()) {
        out.value = j.get<float>();
        return true;
    }
    ctx.report().add(where, "expected a number or a boolean, got " + j.dump());
    return false;
}

// ---- clips ----------------------------------------------------------------------------

void AnimationClip::prepare(FieldReport& report) {
    // Gathers the latest time of any key or event, starting from 0 so that it cannot go negative.
    // It becomes the length of a clip that states no usable one.
    float end = 0;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        std::string where = "bones[" + std::to_string(i) + "]";
        sort_keys(bones[i].position, report, where + ".position");
        sort_keys(bones[i].rotation, report, where + ".rotation");
        // Must come after the two sorts, since last_time trusts the final key to be the latest.
        end = std::max({end, last_time(bones[i].position), last_time(bones[i].rotation)});
    }
    for (auto& e : events) {
        if (!finite(e.time)) {
            report.add("events", "event \"" + e.function + "\" has no usable time; set to 0");
            e.time = 0;
        }
        end = std::max(end, e.time);
    }
    // A positive length in the file wins even when keys run past it. Without one, a clip whose
    // keys end at 1.2 and whose last event is at 1.5 becomes 1.5 long; with no keys or events it
    // stays 0.
    if (!finite(length) || length <= 0) {
        length = end;
    }
    // Runs once the length is final, because that is the edge events are moved to. With a length
    // of 2, an event at 2.3 ends up at 2 and one at -0.1 at 0.
    for (auto& e : events) {
        if (e.time < 0 || e.time > length) {
            report.add("events", "event \"" + e.function + "\" lies outside the clip; moved to its edge");
            e.time = std::clamp(e.time, 0.0f, length);
        }
    }
    // Sorted after the clamping, which changes times. for_each_event_passed walks this order
    // without sorting again, and events at the same time keep their file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Turns a play time that keeps running, possibly backwards, into a time within the clip. A clip
// without length gives 0, which also keeps the divisions below from dividing by zero.
float clip_time(float length, ClipTiming timing, double play_time) {
    if (length <= 0) {
        return 0;
    }
    double len = length;
    switch (timing) {
        case ClipTiming::Once:
            return static_cast<float>(std::clamp(play_time, 0.0, len));
        case ClipTiming::Loop:
            // floor rather than truncation keeps negative play times inside the clip: for a length
            // of 2, 5 gives 1, and -0.5 lies in cycle -1 and gives 1.5.
            return static_cast<float>(play_time - std::floor(play_time / len) * len);
        case ClipTiming::PingPong: {
            double cycle = std::floor(play_time / len);
            double f = play_time - cycle * len;
            // Odd cycles run backwards. For a length of 2, play time 2.5 is cycle 1 with f = 0.5,
            // which gives 1.5. fabs is needed because fmod keeps the sign, so cycle -1 would give
            // -1 and pass for a forward one.
            bool back = std::fmod(std::fabs(cycle), 2.0) >= 1.0;
            return static_cast<float>(back ? len - f : f);
        }
    }
    return 0;
}

// Calls fn for events whose moment lies after from and up to and including to, in the order time
// meets them; from itself counts only with include_from. Steps that join up therefore share no
// moment: an event at 0.5 fires in the step 0 to 0.5 and not again in 0.5 to 1. from and to are
// running play times, not times within the clip.
void for_each_event_passed(const AnimationClip& clip, ClipTiming timing, double from, double to,
                           bool include_from, const std::function<void(const AnimationEvent&)>& fn) {
    const auto& events = clip.events;
    if (events.empty() || (from == to && !include_from)) {
        return;
    }
    // A step of no length counts as forward; it gets here only with include_from and then matches
    // events exactly at from.
    const bool forward = to >= from;
    // Tests one moment against the step, with both comparisons turned round when time runs
    // backwards.
    auto passed = [&](double at) {
        bool after_start = forward ? (at > from || (include_from && at == from))
                                   : (at < from || (include_from && at == from));
        return after_start && (forward ? at <= to : at >= to);
    };
    const double len = clip.length;
    // Without loops the event times are compared with play time directly, so a play time past the
    // end meets no further events.
    if (timing == ClipTiming::Once || len < kMinLoopLength) {
        if (forward) {
            for (const auto& e : events) {
                if (passed(e.time)) {
                    fn(e);
                }
            }
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                if (passed(it->time)) {
                    fn(*it);
                }
            }
        }
        return;
    }
    // The cycles that hold the two ends of the step. For a length of 2, a step from 3.5 to 6.5
    // covers cycles 1 to 3.
    long long first = static_cast<long long>(std::floor(from / len));
    long long last = static_cast<long long>(std::floor(to / len));
    // Moves the start so that exactly the last kMaxLoopsPerStep cycles remain: a step from cycle 0
    // to 5000 starts at 4001. Events of the skipped cycles are dropped.
    if (forward && last - first >= kMaxLoopsPerStep) {
        first = last - kMaxLoopsPerStep + 1;
    } else if (!forward && first - last >= kMaxLoopsPerStep) {
        first = last + kMaxLoopsPerStep - 1;
    }
    const long long step = forward ? 1 : -1;
    // Both end cycles are visited, so the exit test stands at the bottom; a step inside one cycle
    // has first == last and still makes one pass.
    for (long long k = first;; k += step) {
        const bool back = timing == ClipTiming::PingPong && (k % 2 != 0);
        // Within a cycle events are met in clip order, reversed when the cycle runs
        // backwards (a ping-pong return) or when time itself runs backwards.
        const bool ascending = forward != back;
        const std::size_t n = events.size();
        for (std::size_t i = 0; i < n; ++i) {
            const AnimationEvent& e = events[ascending ? i : n - 1 - i];
            // Where the event falls within this cycle. In a ping-pong clip of length 2 an event at
            // 0.5 is met at 0.5, then at 2 + 1.5 = 3.5 on the way back, then at 4.5.
            double offset = back ? len - e.time : e.time;
            // At a ping-pong turn the end (or start) is one moment, not two.
            if (timing == ClipTiming::PingPong && offset == 0 && k != 0) {
                // Offset 0 of a cycle is the same moment as the full length of the cycle before.
                // With a length of 2, an event at 2 is met at the end of cycle 0, and its offset 0
                // in cycle 1 is passed over. Cycle 0 is exempt, so an event at time 0 can fire
                // when play begins.
                continue;
            }
            // The first and last cycles are usually covered only in part; this test leaves out
            // their events beyond the ends of the step.
            if (passed(static_cast<double>(k) * len + offset)) {
                fn(e);
            }
        }
        if (k == last) {
            break;
        }
    }
}

// ---- skeleton and poses -----------------------------------------------------------------

void SkeletonBinding::reset(GameObject* root) {
    // Slot numbers index bones_, so the names and clip lists found under the old root have to go
    // together with it. A pose filled before the reset no longer matches this binding.
    root_ = handle_of(root);
    bones_.clear();
    by_name_.clear();
    clips_.clear();
}

// Gives a bone name its index in bones_, looking it up in the hierarchy once. -1 means there is no
// such bone, and the pose code passes over it.
int SkeletonBinding::slot(std::string_view bone) {
    auto it = by_name_.find(bone);
    if (it != by_name_.end()) {
        return it->second;
    }
    int slot = -1;
    GameObject* root = root_.get();
    if (root && !bone.empty()) {
        // A name with a slash is taken as a path from the root; a plain name is searched for at
        // any depth.
        GameObject* found =
            bone.find('/') != std::string_view::npos ? root->find_child(bone) : find_descendant(*root, bone);
        if (found && found != root) {
            slot = static_cast<int>(bones_.size());
            // Slots belong to names, not objects: "Arm" and "Body/Arm" may lead to the same object
            // through two slots. SkeletonPose::write goes through slots in rising order, so the
            // higher one then has the last word.
            bones_.push_back(found->handle());
        } else if (!found) {
            log("animation: " + root->path() + " has no bone \"" + std::string(bone) + "\"");
        }
    }
    // A miss is remembered as well, so it is logged once per name. A bone that is added to the
    // hierarchy later is not found until reset() clears this.
    by_name_.emplace(std::string(bone), slot);
    return slot;
}

// Returns one slot per track, in the order of clip->bones, which is how SkeletonPose::add pairs
// the two. The list is worked out on the first request for a clip.
const std::vector<int>& SkeletonBinding::slots(const std::shared_ptr<const AnimationClip>& clip) {
    auto it = clips_.find(clip.get());
    if (it != clips_.end()) {
        return it->second.second;
    }
    std::vector<int> slots;
    slots.reserve(clip->bones.size());
    for (const auto& track : clip->bones) {
        slots.push_back(slot(track.bone));
    }
    // The key is a bare address, so the entry holds the shared pointer too. Were the clip freed, a
    // new one could take its address and be given the wrong slots.
    return clips_.emplace(clip.get(), std::make_pair(clip, std::move(slots))).first->second.second;
}

GameObject* SkeletonBinding::bone(int slot) const {
    // The range check also covers the -1 of a missing bone.
    return slot >= 0 && slot < size() ? bones_[static_cast<std::size_t>(slot)].get() : nullptr;
}

void SkeletonPose::clear(int slots) {
    // A negative count is raised to 0 first, as the cast would turn it into an enormous size.
    bones_.assign(static_cast<std::size_t>(std::max(0, slots)), Bone{});
}

// Adds the clip's values at one time to weighted sums; the division comes later, in overlay or
// write. Positions 2 and 6 with weights 0.25 and 0.75 sum to 5 over weight 1, giving 5. The
// weights need not total 1 for positions, since the sum is divided by what was really added.
void SkeletonPose::add(const AnimationClip& clip, const std::vector<int>& slots, float time, float weight) {
    if (weight <= 0) {
        return;
    }
    for (std::size_t i = 0; i < clip.bones.size() && i < slots.size(); ++i) {
        int s = slots[i];
        // Tracks whose bone the skeleton lacks have slot -1, and a pose cleared with fewer slots
        // has no room for the later ones.
        if (s < 0 || s >= static_cast<int>(bones_.size())) {
            continue;
        }
        const BoneTrack& track = clip.bones[i];
        Bone& b = bones_[static_cast<std::size_t>(s)];
        // sample needs at least one key. An empty track also adds no weight, so a bone that only
        // turns keeps its position untouched.
        if (!track.position.empty()) {
            b.position += sample(track.position, time) * weight;
            b.position_weight += weight;
        }
        if (!track.rotation.empty()) {
            Quat q = sample(track.rotation, time);
            // Keep the sum in one hemisphere so opposite signs do not cancel.
            if (b.rotation_weight > 0 && glm::dot(b.rotation, q) < 0) {
                q = -q;
            }
            // The sum is not of unit length, so whoever reads it normalizes it. The weight beside
            // it only tells whether any rotation was added.
            b.rotation += q * weight;
            b.rotation_weight += weight;
        }
    }
}

// Lays a finished layer over this pose, moving each bone it animates toward the layer's value by
// weight. At weight 1 the layer replaces what lies below. The result depends on the order of
// calls, because each one starts from what the earlier ones left.
void SkeletonPose::overlay(const SkeletonPose& layer, float weight, const std::vector<bool>* mask,
                           const SkeletonBinding& skeleton) {
    if (weight <= 0) {
        return;
    }
    weight = std::min(weight, 1.0f);
    if (bones_.size() < layer.bones_.size()) {
        bones_.resize(layer.bones_.size());
    }
    for (std::size_t s = 0; s < layer.bones_.size(); ++s) {
        const Bone& top = layer.bones_[s];
        // A bone the layer does not animate keeps the value from below, even at full weight.
        if (top.position_weight <= 0 && top.rotation_weight <= 0) {
            continue;
        }
        // No mask means all bones take part; with one, a slot beyond its end counts as switched
        // off.
        if (mask && (s >= mask->size() || !(*mask)[s])) {
            continue;
        }
        Bone& b = bones_[s];
        GameObject* bone = skeleton.bone(static_cast<int>(s));
        if (top.position_weight > 0) {
            // The starting value is the average gathered so far, else the position the bone has
            // now, else zero. With a sum of 3 over weight 1.5 the base is 2, and a layer value of
            // 6 at weight 0.25 gives 3.
            Vec3 base = b.position_weight > 0 ? b.position / b.position_weight
                                              : (bone ? bone->transform().local_position() : Vec3(0));
            b.position = lerp(base, top.position / top.position_weight, weight);
            // The position is now a plain value, no longer a sum. Keeping the old weight of 1.5
            // would make write divide the 3 by it and arrive at 2.
            b.position_weight = 1;
        }
        if (top.rotation_weight > 0) {
            Quat base = b.rotation_weight > 0 ? glm::normalize(b.rotation)
                                              : (bone ? bone->transform().local_rotation() : kIdentity);
            b.rotation = slerp(base, glm::normalize(top.rotation), weight);
            b.rotation_weight = 1;
        }
    }
}

// Puts the averages on the transforms. Parts that no clip touched have weight 0 and keep their
// current local value.
void SkeletonPose::write(const SkeletonBinding& skeleton) const {
    for (std::size_t s = 0; s < bones_.size(); ++s) {
        const Bone& b = bones_[s];
        GameObject* bone = skeleton.bone(static_cast<int>(s));
        if (!bone) {
            continue;
        }
        if (b.position_weight > 0) {
            bone->transform().set_local_position(b.position / b.position_weight);
        }
        // Rotations that cancel to zero have no direction, and normalizing them would write NaN
        // into the transform.
        if (b.rotation_weight > 0 && glm::dot(b.rotation, b.rotation) > 0) {
            bone->transform().set_local_rotation(glm::normalize(b.rotation));
        }
    }
}

// ---- controllers ------------------------------------------------------------------------

int AnimatorController::find_parameter(std::string_view name) const {
    auto it = parameter_index_.find(name);
    return it == parameter_index_.end() ? -1 : it->second;
}

// Compares names in order, so of layers with the same name the first is found.
int AnimatorController::find_layer(std::string_view name) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// State indices count within their layer. When two states share a name, transitions and the
// default state reach the first.
int AnimatorController::find_state(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        return -1;
    }
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Checks transitions and their conditions against a controller whose parameters, and the states of
// the layer in hand, are already in place. It holds references only, so it must not outlive the
// controller or the report.
struct ControllerBuilder {
    AnimatorController& c;
    FieldReport& report;

    bool condition(const AnimatorConditionData& d, AnimatorController::Condition& out,
                   const std::string& where) {
        out.parameter = c.find_parameter(d.parameter);
        if (out.parameter < 0) {
            report.add(where, "no parameter \"" + d.parameter + "\"");
            return false;
        }
        AnimatorParameterType type = c.parameters[static_cast<std::size_t>(out.parameter)].type;
        // Stays false for a mode outside the cases below. If and IfNot need a bool or trigger,
        // Greater and Less a float or int, and Equals and NotEqual an int.
        bool fits = false;
        switch (d.mode) {
            case AnimatorConditionMode::If:
            case AnimatorConditionMode::IfNot:
                fits = is_boolean(type);
                break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                break;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual:
                fits = type == AnimatorParameterType::Int;
                break;
        }
        if (!fits) {
            report.add(where, "mode does not fit parameter \"" + d.parameter + "\"");
            return false;
        }
        out.mode = d.mode;
        out.threshold = d.threshold;
        return true;
    }

    // A transition with a broken part is dropped whole: taking it half-checked
    // would fire when its author did not mean it to.
    void transitions(int layer, const std::vector<AnimatorTransitionData>& in,
                     std::vector<AnimatorController::Transition>& out, const std::string& where) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            const AnimatorTransitionData& d = in[i];
            std::string here = where + "[" + std::to_string(i) + "]";
            AnimatorController::Transition t;
            t.to = c.find_state(layer, d.to);
            bool ok = true;
            if (t.to < 0) {
                report.add(here + ".to", "no state \"" + d.to + "\"");
                ok = false;
            }
            for (std::size_t k = 0; k < d.conditions.size(); ++k) {
                AnimatorController::Condition cond;
                // The call stands left of && so that it runs even when ok is already false;
                // swapped, the first bad condition would hide reports about the ones after it. A
                // failed condition is appended too, but the whole transition is then dropped.
                ok = condition(d.conditions[k], cond, here + ".conditions[" + std::to_string(k) + "]") && ok;
                t.conditions.push_back(cond);
            }
            if (!ok) {
                continue;
            }
            // Any negative exit time becomes the one marker for none. The values below are forced
            // into range without a report: a duration of -0.2 becomes 0 and an offset of 1.4
            // becomes 1.
            t.exit_time = d.exit_time < 0 ? kNoExitTime : d.exit_time;
            t.duration = std::max(0.0f, d.duration);
            t.fixed_duration = d.fixed_duration;
            t.offset = std::clamp(d.offset, 0.0f, 1.0f);
            t.can_transition_to_self = d.can_transition_to_self;
            out.push_back(std::move(t));
        }
    }
};

}  // namespace

// Resolves the names in the data to indices, in an order that matters: parameters first, then the
// states of a layer, then its transitions. Faults go to the report and the part concerned is left
// out or given a fallback, so the caller gets a controller even from poor data.
std::shared_ptr<AnimatorController> AnimatorController::build(const AnimatorControllerData& data,
                                                              AnimationSystem& clips, FieldReport& report) {
    auto c = std::make_shared<AnimatorController>();
    for (std::size_t i = 0; i < data.parameters.size(); ++i) {
        const AnimatorParameterData& p = data.parameters[i];
        std::string where = "parameters[" + std::to_string(i) + "]";
        if (p.name.empty() || c->parameter_index_.count(p.name)) {
            report.add(where,
                       p.name.empty() ? "parameter without a name" : "second parameter \"" + p.name + "\"");
            continue;
        }
        // The index is taken just before the push, so rejected entries leave no gaps: from a, a, b
        // the last gets index 1, not 2.
        c->parameter_index_.emplace(p.name, static_cast<int>(c->parameters.size()));
        c->parameters.push_back({p.name, p.type, p.value.value});
    }
    ControllerBuilder b{*c, report};
    for (std::size_t li = 0; li < data.layers.size(); ++li) {
        const AnimatorLayerData& ld = data.layers[li];
        std::string where = "layers[" + std::to_string(li) + "]";
        Layer layer;
        layer.name = ld.name;
        layer.weight = std::clamp(ld.weight, 0.0f, 1.0f);
        layer.mask = ld.mask;
        layer.ik_pass = ld.ik_pass;
        for (std::size_t si = 0; si < ld.states.size(); ++si) {
            const AnimatorStateData& sd = ld.states[si];
            std::string here = where + ".states[" + std::to_string(si) + "]";
            State s;
            s.name = sd.name;
            s.tag = sd.tag;
            s.speed = sd.speed;
            // A repeated name is reported but the state stays, because the transitions below pair
            // built.states with ld.states by position; leaving one out would shift all that
            // follow.
            for (const State& other : layer.states) {
                if (other.name == sd.name) {
                    report.add(here, "second state \"" + sd.name + "\"");
                }
            }
            // A clip that cannot be found leaves the state in place without one, so s.clip may be
            // null.
            if (!sd.clip.empty()) {
                s.clip = clips.clip(sd.clip);
                if (!s.clip) {
                    report.add(here + ".clip", "no clip \"" + sd.clip + "\"");
                }
            }
            if (!sd.speed_parameter.empty()) {
                s.speed_parameter = c->find_parameter(sd.speed_parameter);
                if (s.speed_parameter < 0 ||
                    c->parameters[static_cast<std::size_t>(s.speed_parameter)].type !=
                        AnimatorParameterType::Float) {
                    report.add(here + ".speed_parameter",
                               "no float parameter \"" + sd.speed_parameter + "\"");
                    // Back to -1, so that a parameter of another type is not used as a speed.
                    s.speed_parameter = -1;
                }
            }
            for (std::size_t k = 0; k < sd.on_exit.size(); ++k) {
                int p = c->find_parameter(sd.on_exit[k].parameter);
                if (p < 0 || !is_boolean(c->parameters[static_cast<std::size_t>(p)].type)) {
                    report.add(here + ".on_exit[" + std::to_string(k) + "]",
                               "no bool parameter \"" + sd.on_exit[k].parameter + "\"");
                    continue;
                }
                s.on_exit.push_back({p, sd.on_exit[k].value});
            }
            layer.states.push_back(std::move(s));
        }
        // The layer has to be in the controller, with all its states, before transitions are
        // resolved: find_state searches c->layers, and a transition may lead to a state listed
        // later. No layer is skipped, so li is also its index there.
        c->layers.push_back(std::move(layer));
        int index = static_cast<int>(li);
        Layer& built = c->layers.back();
        for (std::size_t si = 0; si < ld.states.size(); ++si) {
            b.transitions(index, ld.states[si].transitions, built.states[si].transitions,
                          where + ".states[" + std::to_string(si) + "].transitions");
        }
        b.transitions(index, ld.any_state, built.any_state, where + ".any_state");
        if (!ld.default_state.empty()) {
            built.default_state = c->find_state(index, ld.default_state);
            if (built.default_state < 0) {
                report.add(where + ".default_state", "no state \"" + ld.default_state + "\"");
                // An unknown name falls back to the first state. In a layer without states even
                // index 0 refers to nothing.
                built.default_state = 0;
            }
        }
        if (built.states.empty()) {
            report.add(where, "layer without states");
        }
    }
    c->look_at = data.look_at;
    return c;
}

// ---- the service ----------------------------------------------------------------------

AnimationSystem::AnimationSystem(Engine& engine) : engine_(&engine) {
    // The hook keeps this pointer, so the system must stay at its address for as long as the
    // engine may run it.
    engine.add_frame_hook(FramePhase::Animation, [this] { run_frame(); });
    // Seen means drawn by a camera in the last recorded frame.
    // Asked for every animator every frame: the render system is looked up until it exists.
    visible_ = [e = &engine, rs = static_cast<const RenderSystem*>(nullptr)](const GameObject& object) mutable {
        if (!rs) {
            rs = e->find_service<RenderSystem>();
        }
        // Until a render system exists everything counts as seen.
        return !rs || rs->drawn(object);
    };
}

// Reads the file on the first request and answers later ones from the cache. The result is null
// when the file does not read, so callers must check it, as the controller build does.
std::shared_ptr<const AnimationClip> AnimationSystem::clip(std::string_view asset) {
    auto it = clips_.find(asset);
    if (it != clips_.end()) {
        return it->second;
    }
    FieldReport report(engine_->content_path(asset).string());
    std::shared_ptr<const AnimationClip> result;
    if (auto j = read_json_file(engine_->content_path(asset), report)) {
        AnimationClip c;
        read_record(*j, c, report);
        if (c.name.empty()) {
            c.name = asset_stem(asset);
        }
        // Done while the clip can still be changed; from the next line on it is shared as const,
        // and sampling relies on the sorted keys.
        c.prepare(report);
        result = std::make_shared<const AnimationClip>(std::move(c));
    }
    report.log_all();
    // A failure is kept too, so a missing clip costs one read and one log line.
    clips_.emplace(std::string(asset), result);
    return result;
}

std::shared_ptr<const AnimationClip> AnimationSystem::add_clip(std::string asset, AnimationClip clip) {
    FieldReport report(asset);
    if (clip.name.empty()) {
        clip.name = asset_stem(asset);
    }
    clip.prepare(report);
    report.log_all();
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    // Replaces an entry of the same name, where clip() only adds one. Controllers built before
    // keep the clip they already hold.
    clips_[std::move(asset)] = shared;
    return shared;
}

// Cached like clips, with null for a file that does not read. Building asks clip() for each
// state's clip, so the first request may read several files.
std::shared_ptr<const AnimatorController> AnimationSystem::controller(std::string_view asset) {
    auto it = controllers_.find(asset);
    if (it != controllers_.end()) {
        return it->second;
    }
    FieldReport report(engine_->content_path(asset).string());
    std::shared_ptr<const AnimatorController> result;
    if (auto j = read_json_file(engine_->content_path(asset), report)) {
        AnimatorControllerData data;
        read_record(*j, data, report);
        result = AnimatorController::build(data, *this, report);
    }
    report.log_all();
    controllers_.emplace(std::string(asset), result);
    return result;
}

// Builds from data in memory and replaces any controller of that name. Unlike controller(), it
// leaves logging the report to the caller.
std::shared_ptr<const AnimatorController> AnimationSystem::add_controller(std::string asset, const Json& data,
                                                                          FieldReport& report) {
    AnimatorControllerData d;
    read_record(data, d, report);
    std::shared_ptr<const AnimatorController> c = AnimatorController::build(d, *this, report);
    controllers_[std::move(asset)] = c;
    return c;
}

void AnimationSystem::add(Animator& animator) {
    // Order 0 means not yet registered. The number is given once, so an animator added again keeps
    // its place in the update order.
    if (animator.order_ == 0) {
        animator.order_ = next_order_++;
    }
    animator.system_ = this;
    if (animator.active_and_enabled()) {
        wake(animator);
    }
}

void AnimationSystem::wake(Animator& animator) {
    // The flag prevents a second entry, which would update the animator twice in a frame;
    // unregistered animators are turned away too.
    if (animator.awake_ || animator.order_ == 0) {
        return;
    }
    animator.awake_ = true;
    const Awake entry{animator.order_, handle_of(&animator)};
    // run_frame is looping over awake_ at this moment, and an insertion could move the entries
    // under it.
    if (running_) {
        waking_.push_back(entry);
        return;
    }
    // Keeps the list sorted by registration: with 1, 4 and 7 awake, 5 goes in before 7. Switching
    // an animator off and on therefore does not change when it is updated relative to others.
    auto it = std::lower_bound(awake_.begin(), awake_.end(), entry.order,
                               [](const Awake& a, std::uint64_t order) { return a.order < order; });
    awake_.insert(it, entry);
}

void AnimationSystem::add(LegacyAnimation& player) {
    players_.push_back(handle_of(&player));
}

// Updates the awake animators first, then files those woken meanwhile, then updates the legacy
// players.
void AnimationSystem::run_frame() {
    const Time& t = engine_->time();
    // Components made or switched on by an event during this pass wait for the next frame.
    running_ = true;
    bool slept = false;
    for (Awake& entry : awake_) {
        Animator* a = entry.animator.get();
        if (!a || !a->active_and_enabled()) {
            if (a) {
                a->awake_ = false;  // off: leaves the list until it is switched on again
            }
            // Only emptied here and erased after the loop, since erasing now would shift the
            // entries being walked. An animator switched on again later in this pass gets a new
            // entry through waking_.
            entry.animator = {};
            slept = true;
            continue;
        }
        a->update(a->update_mode == AnimatorUpdateMode::UnscaledTime ? t.unscaled_delta_time : t.delta_time);
    }
    // Cleared before the queue is handled; otherwise wake would put each animator straight back
    // into waking_.
    running_ = false;
    if (slept) {
        std::erase_if(awake_, [](const Awake& e) { return !e.animator; });
    }
    if (!waking_.empty()) {
        std::vector<Awake> woken;
        woken.swap(waking_);
        for (const Awake& w : woken) {
            if (Animator* a = w.animator.get()) {
                // The flag was set when the animator was queued. Left on, wake would return at
                // once and the animator would not be updated again.
                a->awake_ = false;
                wake(*a);
            }
        }
    }
    // The count is fixed beforehand, so players added during an update wait for the next frame.
    // Access is by index because such an addition may reallocate the vector.
    const std::size_t players = players_.size();
    for (std::size_t i = 0; i < players; ++i) {
        LegacyAnimation* p = players_[i].get();
        if (p && p->active_and_enabled()) {
            p->update(t.delta_time);
        }
    }
    // Removes destroyed players only; disabled ones stay listed and are tested again each frame.
    std::erase_if(players_, [](const Handle<LegacyAnimation>& h) { return !h; });
}

// Sends each event to the target as a message named after its function. The caller owns warned,
// and how long that set lives decides how often a missing method is logged.
void dispatch_animation_events(GameObject& target, const std::vector<PendingAnimationEvent>& events,
                               std::set<std::string, std::less<>>& warned) {
    for (const PendingAnimationEvent& e : events) {
        bool heard = false;
        // Searched anew for each event, so components added or removed by an earlier handler are
        // taken into account.
        for (const auto& c : target.components()) {
            if (c->type().methods.find(e.function)) {
                heard = true;
                break;
            }
        }
        if (!heard) {
            // insert reports true only for a name not yet in the set, which limits the log to one
            // line per function.
            if (warned.insert(e.function).second) {
                log("animation event \"" + e.function + "\": no component of " + target.path() +
                    " has that method");
            }
            continue;
        }
        // An event without a parameter is sent with no argument at all, not with an empty one.
        if (std::holds_alternative<std::monostate>(e.parameter)) {
            target.send_message(e.function);
        } else {
            Value arg = e.parameter;
            target.send_message(e.function, std::span<const Value>(&arg, 1));
        }
    }
}

ClipTiming clip_timing(WrapMode mode) {
    switch (mode) {
        case WrapMode::Loop:
            return ClipTiming::Loop;
        case WrapMode::PingPong:
            return ClipTiming::PingPong;
        // Every other mode plays once, and clip_time then holds the pose at the end of the clip.
        default:
            return ClipTiming::Once;
    }
}

}  // namespace engine
