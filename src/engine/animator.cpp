// The state-machine animator.
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/log.h"

namespace engine {

// Plays an animator controller on a game object. Each update scales the frame time, steps every
// layer's playheads, collects the clip events passed, runs the IK receivers, blends the layers
// into a bone pose and then dispatches the events. The controller data stays read-only; what
// changes at run time sits in arrays that share its layer and parameter indices, so a new
// controller must be followed by a state reset. Public calls load a changed controller path on
// first use, while the private stepping code indexes straight away and relies on that having
// happened.
ENGINE_COMPONENT(Animator);

namespace {

// A state without a clip counts as playing once, so callers need no null check of their own.
ClipTiming timing_of(const AnimatorController::State& s) {
    return s.clip ? clip_timing(s.clip->wrap) : ClipTiming::Once;
}

const char* kind_name(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Uses the system this animator was added to and looks the service up only while that pointer is
// unset, which spares the per-frame calls a lookup.
AnimationSystem& Animator::system() const {
    return system_ ? *system_ : engine().service<AnimationSystem>();
}

void Animator::on_create() {
    system().add(*this);
}

void Animator::on_enable() {
    system().wake(*this);
}

void Animator::on_disable() {
    // Switching the component off pauses it; an object going inactive starts over
    // unless told to keep its state.
    if (!object().active_in_hierarchy() && !keep_state_on_disable) {
        reset_state();
    }
}

// ---- controller -------------------------------------------------------------------------

bool Animator::ensure_controller() {
    // Scene data or code may set `controller` at any time; the next use loads it.
    if (controller != loaded_asset_) {
        // Recorded before the load is tried, so a path that fails is not read again on every call;
        // it is retried once `controller` changes. A controller given by code leaves both strings
        // empty, so they compare equal and it stays in place.
        loaded_asset_ = controller;
        apply_controller(controller.empty() ? nullptr : system().controller(controller));
    }
    return runtime_ != nullptr;
}

// Loads and restarts even when the path is the one already playing, unlike ensure_controller(),
// which acts only on a change. Storing the path in both strings keeps the next use from loading it
// a second time.
bool Animator::set_controller(std::string_view asset) {
    controller = std::string(asset);
    loaded_asset_ = controller;
    apply_controller(controller.empty() ? nullptr : system().controller(controller));
    return runtime_ != nullptr;
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> runtime) {
    // Both strings must be cleared together: a path left in either one would make
    // ensure_controller() see a difference and replace this controller.
    controller.clear();
    loaded_asset_.clear();
    apply_controller(std::move(runtime));
}

// The one place where the controller changes. The masks are built per layer of the old controller,
// so the skeleton binding is dropped with it, and forgotten warnings may be logged again. The
// reset comes last because it sizes the run-time arrays from the new controller.
void Animator::apply_controller(std::shared_ptr<const AnimatorController> runtime) {
    runtime_ = std::move(runtime);
    skeleton_bound_ = false;
    warned_.clear();
    reset_state();
}

const AnimatorController* Animator::runtime_controller() {
    ensure_controller();
    return runtime_.get();
}

// Rebuilds both run-time arrays in the controller's order, so one index serves the controller's
// entry and its running counterpart. Without a controller they stay empty. Layers start with no
// current state; step_layer() enters the default one on the next update. Events collected but not
// yet dispatched are dropped.
void Animator::reset_state() {
    layers_.clear();
    parameters_.clear();
    events_.clear();
    look_at_ = {};
    if (!runtime_) {
        return;
    }
    for (const auto& l : runtime_->layers) {
        LayerRun run;
        run.weight = l.weight;
        layers_.push_back(run);
    }
    for (const auto& p : runtime_->parameters) {
        ParameterRun run;
        // One stored default fills every representation: 2.7 gives number 2.7, integer 2 and flag
        // true. The accessors later read just the field of their own kind.
        run.number = p.value;
        run.integer = static_cast<int>(p.value);
        run.flag = p.value != 0;
        run.is_float = p.type == AnimatorParameterType::Float;
        parameters_.push_back(run);
    }
}

// Only marks the binding stale; write_pose() rebuilds the bone slots and masks the next time it
// runs.
void Animator::rebind() {
    skeleton_bound_ = false;
}

// ---- parameters -------------------------------------------------------------------------

void Animator::warn_once(const std::string& key, const std::string& line) {
    // The set insert reports whether the key is new, so the line is logged for the first use of a
    // key only. Keys for layers and states start with "#" to keep them apart from plain parameter
    // names.
    if (warned_.insert(key).second) {
        log("Animator on " + object().path() + ": " + line);
    }
}

// Turns a name into an index valid for both the controller's parameters and parameters_, or -1
// after a warning. Callers must test for -1 before indexing. With `allow_trigger` a trigger passes
// as the requested type, which lets the bool accessors work on triggers too.
int Animator::parameter(std::string_view name, AnimatorParameterType type, bool allow_trigger) {
    if (!ensure_controller()) {
        warn_once("#no controller", "no controller to take parameter \"" + std::string(name) + "\"");
        return -1;
    }
    int i = runtime_->find_parameter(name);
    if (i < 0) {
        warn_once(std::string(name), "no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    AnimatorParameterType have = runtime_->parameters[static_cast<std::size_t>(i)].type;
    if (have != type && !(allow_trigger && have == AnimatorParameterType::Trigger)) {
        // The requested kind is part of the key, so using one parameter wrongly as a float and as
        // an int gives two separate warnings.
        warn_once(
            std::string(name) + "#" + kind_name(type),
            "parameter \"" + std::string(name) + "\" is a " + kind_name(have) + ", not a " + kind_name(type));
        return -1;
    }
    return i;
}

void Animator::set_float(std::string_view name, float value) {
    int i = parameter(name, AnimatorParameterType::Float);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].number = value;
        // A direct set also stops the damped motion; otherwise the next damped call would carry on
        // with the old velocity.
        parameters_[static_cast<std::size_t>(i)].velocity = 0;
    }
}

// Keeps its velocity in the parameter between calls, so it is meant to be called repeatedly with
// the time passed since the last call. A damp time of zero or less jumps to the value; a time step
// of zero or less changes nothing.
void Animator::set_float(std::string_view name, float value, float damp_time, float delta_time) {
    int i = parameter(name, AnimatorParameterType::Float);
    if (i < 0) {
        return;
    }
    ParameterRun& p = parameters_[static_cast<std::size_t>(i)];
    if (damp_time <= 0) {
        p.number = value;
        p.velocity = 0;
        return;
    }
    if (delta_time <= 0) {
        return;
    }
    // Critically damped spring in closed form (a rational fit of the exponential),
    // stable for any step length.
    float omega = 2.0f / damp_time;
    float x = omega * delta_time;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float offset = p.number - value;
    float pull = (p.velocity + omega * offset) * delta_time;
    float next = value + (offset + pull) * decay;
    p.velocity = (p.velocity - omega * pull) * decay;
    // Never overshoot the target: a damped parameter only approaches it.
    if ((p.number < value && next > value) || (p.number > value && next < value)) {
        next = value;
        p.velocity = 0;
    }
    p.number = next;
}

float Animator::get_float(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::set_integer(std::string_view name, int value) {
    int i = parameter(name, AnimatorParameterType::Int);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].integer = value;
    }
}

int Animator::get_integer(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].integer : 0;
}

void Animator::set_bool(std::string_view name, bool value) {
    int i = parameter(name, AnimatorParameterType::Bool, true);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].flag = value;
    }
}

bool Animator::get_bool(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Bool, true);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].flag;
}

void Animator::set_trigger(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].flag = true;
    }
}

void Animator::reset_trigger(std::string_view name) {
    int i = parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].flag = false;
    }
}

bool Animator::has_parameter(std::string_view name) {
    // Asks the controller directly instead of going through parameter(), so probing for a name
    // logs nothing.
    return ensure_controller() && runtime_->find_parameter(name) >= 0;
}

// ---- layers and states --------------------------------------------------------------------

int Animator::layer_count() {
    return ensure_controller() ? static_cast<int>(runtime_->layers.size()) : 0;
}

int Animator::layer_index(std::string_view name) {
    return ensure_controller() ? runtime_->find_layer(name) : -1;
}

// Loads a pending controller as a side effect. After a true result runtime_ is set and `layer`
// indexes both the controller's layers and layers_, which the callers rely on.
bool Animator::valid_layer(int layer) {
    return ensure_controller() && layer >= 0 && layer < static_cast<int>(layers_.size());
}

float Animator::layer_weight(int layer) {
    return valid_layer(layer) ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::set_layer_weight(int layer, float weight) {
    if (valid_layer(layer)) {
        layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
    } else {
        warn_once("#layer" + std::to_string(layer), "no layer " + std::to_string(layer));
    }
}

// Gives nullptr for a playhead with no state, so the callers can treat an unstarted layer like an
// empty one. It does not check `layer` or runtime_; both must be valid already.
const AnimatorController::State* Animator::state_of(int layer, const Playhead& p) const {
    const auto& states = runtime_->layers[static_cast<std::size_t>(layer)].states;
    return p.state >= 0 && p.state < static_cast<int>(states.size())
               ? &states[static_cast<std::size_t>(p.state)]
               : nullptr;
}

AnimatorStateInfo Animator::info(int layer, const Playhead& p) const {
    AnimatorStateInfo out;
    const AnimatorController::State* s = state_of(layer, p);
    if (!s) {
        return out;
    }
    out.state = p.state;
    out.name = s->name;
    out.tag = s->tag;
    out.clip = s->clip.get();
    out.length = s->length();
    // Time is not wrapped, so 3 seconds into a 2 second state gives 1.5: one whole play-through
    // and half of the next. Playing backwards can make it negative.
    out.normalized_time = static_cast<float>(p.time / out.length);
    // The multiplier parameter is read as a float on each call, so a changed parameter shows at
    // once. The animator's own `speed` is not included here; update() applies it to the frame
    // time.
    float multiplier =
        s->speed_parameter >= 0 ? parameters_[static_cast<std::size_t>(s->speed_parameter)].number : 1;
    out.speed = s->speed * multiplier;
    out.loop = s->loops();
    return out;
}

AnimatorStateInfo Animator::current_state(int layer) {
    if (!valid_layer(layer)) {
        return {};
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // Reports the default state without entering it, so a query before the first update leaves the
    // layer untouched. A layer without states keeps index -1 and yields an invalid info.
    if (run.current.state < 0) {
        // Not yet updated: the layer stands at the start of its default state.
        Playhead start;
        start.state = runtime_->layers[static_cast<std::size_t>(layer)].states.empty()
                          ? -1
                          : runtime_->layers[static_cast<std::size_t>(layer)].default_state;
        return info(layer, start);
    }
    return info(layer, run.current);
}

AnimatorStateInfo Animator::next_state(int layer) {
    // The flag decides, not the content of `next`, because an immediate jump clears the flag but
    // leaves the old `next` playhead in place.
    if (!valid_layer(layer) || !layers_[static_cast<std::size_t>(layer)].in_transition) {
        return {};
    }
    return info(layer, layers_[static_cast<std::size_t>(layer)].next);
}

bool Animator::in_transition(int layer) {
    return valid_layer(layer) && layers_[static_cast<std::size_t>(layer)].in_transition;
}

const AnimationClip* Animator::current_clip(int layer) {
    return current_state(layer).clip;
}

bool Animator::play(std::string_view state, int layer, float normalized_time) {
    // A duration of zero takes the immediate branch of start_blend(), so no blend is begun and the
    // state is current on return.
    return cross_fade(state, 0, layer, normalized_time);
}

bool Animator::cross_fade(std::string_view state, float duration, int layer, float normalized_time) {
    if (!valid_layer(layer)) {
        warn_once("#layer" + std::to_string(layer), "no layer " + std::to_string(layer));
        return false;
    }
    int s = runtime_->find_state(layer, state);
    if (s < 0) {
        warn_once("#state" + std::string(state),
                  "no state \"" + std::string(state) + "\" in layer " + std::to_string(layer));
        return false;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // The abandoned state's exit settings are applied here, since the blend will no longer reach
    // its normal end in step_layer(). The former target keeps its play time and becomes the source
    // of the new blend. The pose can jump at this point, as the old source stops contributing.
    if (run.in_transition) {
        // A running blend is cut short: its target becomes the state being left.
        leave(layer, run.current.state);
        run.current = run.next;
        run.in_transition = false;
    }
    start_blend(layer, s, normalized_time, duration);
    return true;
}

// ---- IK -----------------------------------------------------------------------------------

void Animator::set_look_at_weight(float weight, float body, float head, float eyes, float clamp) {
    look_at_.weight = std::clamp(weight, 0.0f, 1.0f);
    look_at_.body = std::clamp(body, 0.0f, 1.0f);
    look_at_.head = std::clamp(head, 0.0f, 1.0f);
    look_at_.eyes = std::clamp(eyes, 0.0f, 1.0f);
    look_at_.clamp = std::clamp(clamp, 0.0f, 1.0f);
}

void Animator::set_look_at_position(Vec3 world) {
    look_at_.position = world;
}

// ---- running ------------------------------------------------------------------------------

void Animator::update(float dt) {
    if (!ensure_controller()) {
        return;
    }
    // The animator's speed is folded into the time step, so it scales blend progress as well as
    // state time, and a speed of 0 stops at the check below. A negative speed plays backwards.
    dt *= speed;
    // A frozen clock (time scale 0) freezes the animator whole: no time, no
    // transitions, no events.
    if (dt == 0 || !std::isfinite(dt)) {
        return;
    }
    const bool seen = system().visible(object());
    // Completely culled animators return before anything advances, so they resume where they
    // stopped rather than catching up.
    if (culling_mode == CullingMode::CullCompletely && !seen) {
        return;
    }
    events_.clear();
    // Layers step in index order and share the parameters. A trigger used up by a transition in
    // layer 0 is therefore already off when layer 1 tests it in the same update.
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        step_layer(l, dt);
    }
    // Must come before the pose: receivers only store the look-at request, and write_pose()
    // applies it to the bones at its end.
    run_ik_pass();
    // In the culling modes other than AlwaysAnimate, an unseen object still advances its states
    // and collects events; only the bone work is skipped.
    if (system().pose_writing() && (culling_mode == CullingMode::AlwaysAnimate || seen)) {
        write_pose();
    }
    // Events go out once the state update is complete, so a handler that sets
    // parameters or plays states acts on a consistent animator.
    if (!events_.empty()) {
        std::vector<PendingAnimationEvent> fired;
        // The events move to a local list because a handler may call something that clears
        // events_, such as reset_state(), while the list is being walked.
        fired.swap(events_);
        dispatch_animation_events(object(), fired, warned_);
    }
}

// Advances one layer by one frame, then either moves a running blend along or looks for a
// transition. Transitions are not tested during a blend, including the frame in which it ends, so
// at most one starts per layer and update.
void Animator::step_layer(int layer, float dt) {
    const auto& data = runtime_->layers[static_cast<std::size_t>(layer)];
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (data.states.empty()) {
        return;
    }
    // First update after a reset: the default state is entered at time 0 and marked fresh, so an
    // event placed at its very start can fire.
    if (run.current.state < 0) {
        run.current = Playhead{data.default_state, 0, true};
    }
    // Taken before advance() changes them, since the exit-time test needs the span covered in this
    // frame and whether it includes its starting point.
    const double prev = run.current.time;
    const bool fresh = run.current.fresh;
    advance(layer, run.current, dt);
    if (run.in_transition) {
        advance(layer, run.next, dt);
        // The absolute value lets a blend finish while playing backwards. With a duration of 0.25
        // and steps of 0.1, elapsed reaches 0.3 on the third step and the blend ends there.
        run.elapsed += std::fabs(dt);
        if (run.elapsed >= run.duration) {
            // Exit settings are applied while `current` still names the state being left; the next
            // line overwrites it.
            leave(layer, run.current.state);
            run.current = run.next;
            run.next = {};
            run.in_transition = false;
        }
        return;
    }
    if (const AnimatorController::Transition* t = ready_transition(layer, prev, fresh)) {
        take(layer, *t);
    }
}

// Moves a playhead and queues the clip events lying in the span it crossed. The time runs on
// without wrapping, also for states without a clip, so exit times work for those as well.
void Animator::advance(int layer, Playhead& p, float dt) {
    const AnimatorController::State* s = state_of(layer, p);
    if (!s) {
        return;
    }
    float multiplier =
        s->speed_parameter >= 0 ? parameters_[static_cast<std::size_t>(s->speed_parameter)].number : 1;
    double step = static_cast<double>(dt) * s->speed * multiplier;
    // A state held still by a zero speed or multiplier returns before `fresh` is cleared, so its
    // start event still fires once it begins to move.
    if (step == 0) {
        return;
    }
    double from = p.time;
    p.time += step;
    if (s->clip) {
        for_each_event_passed(*s->clip, timing_of(*s), from, p.time, p.fresh,
                              [this](const AnimationEvent& e) {
                                  events_.push_back({e.function, e.parameter.value});
                              });
    }
    p.fresh = false;
}

// Returns the first transition that is open, or nullptr. Those from any state come before the
// state's own, and within each list the controller's order is the priority.
const AnimatorController::Transition* Animator::ready_transition(int layer, double prev, bool fresh) const {
    const auto& data = runtime_->layers[static_cast<std::size_t>(layer)];
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorController::State* s = state_of(layer, run.current);
    if (!s) {
        return nullptr;
    }
    const double length = s->length();
    // Exit times are fractions of a play-through, so both ends of the frame's span are divided by
    // the state's length.
    const double from = prev / length;
    const double now = run.current.time / length;
    for (const auto& t : data.any_state) {
        // Without this skip, an any-state transition whose conditions stay true would restart its
        // own target again and again.
        if (t.to == run.current.state && !t.can_transition_to_self) {
            continue;
        }
        if (transition_ready(t, from, now, fresh)) {
            return &t;
        }
    }
    for (const auto& t : s->transitions) {
        if (transition_ready(t, from, now, fresh)) {
            return &t;
        }
    }
    return nullptr;
}

// A transition is open when its exit time, if it has one, and all its conditions agree in the same
// update. A negative exit time means there is none; with no conditions either, it opens at once.
bool Animator::transition_ready(const AnimatorController::Transition& t, double prev, double now,
                                bool fresh) const {
    if (t.exit_time >= 0) {
        // Exit times open in forward play only.
        if (now < prev) {
            return false;
        }
        const double e = t.exit_time;
        if (e >= 1) {
            // Past one play-through: open from then on.
            if (now < e) {
                return false;
            }
        } else {
            // Below one: open at the moment each play-through passes that fraction.
            double last_loop = std::floor(now - e);
            // Finds the first play-through whose exit point was not passed before this frame. With
            // e = 0.75, going from 0.7 to 0.8 gives first 0 and last 0, so it opens; from 0.8 to
            // 0.9 gives first 1 and last 0, so it waits for the next loop. A fresh playhead uses
            // ceil, so starting exactly at 0.75 counts as passing it.
            double first_loop = std::max(0.0, fresh ? std::ceil(prev - e) : std::floor(prev - e) + 1);
            if (last_loop < 0 || first_loop > last_loop) {
                return false;
            }
        }
    }
    for (const auto& c : t.conditions) {
        if (!condition_holds(c)) {
            return false;
        }
    }
    return true;
}

bool Animator::condition_holds(const AnimatorController::Condition& c) const {
    const ParameterRun& p = parameters_[static_cast<std::size_t>(c.parameter)];
    // Greater and Less compare as floats whatever the parameter's kind; `is_float` selects the
    // field that holds its value.
    float number = p.is_float ? p.number : static_cast<float>(p.integer);
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return p.flag;
        case AnimatorConditionMode::IfNot:
            return !p.flag;
        case AnimatorConditionMode::Greater:
            return number > c.threshold;
        case AnimatorConditionMode::Less:
            return number < c.threshold;
        case AnimatorConditionMode::Equals:
            // Thresholds are stored as floats, so equality rounds them to the nearest integer
            // first: 2.6 matches the integer 3.
            return p.integer == static_cast<int>(std::lround(c.threshold));
        case AnimatorConditionMode::NotEqual:
            return p.integer != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// Triggers are cleared before the blend starts and only here, so play() and cross_fade() leave
// them set.
void Animator::take(int layer, const AnimatorController::Transition& t) {
    // The triggers a transition tests are used up by taking it.
    for (const auto& c : t.conditions) {
        if (runtime_->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger) {
            parameters_[static_cast<std::size_t>(c.parameter)].flag = false;
        }
    }
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorController::State* from = state_of(layer, run.current);
    // A duration that is not fixed is a fraction of the state being left: 0.25 of a 2 second state
    // blends for 0.5 seconds.
    float duration = t.fixed_duration ? t.duration : t.duration * (from ? from->length() : 1.0f);
    start_blend(layer, t.to, t.offset, duration);
}

// Shared by transitions and by play() and cross_fade(). The caller must have settled any running
// blend, since `next` is overwritten here without applying exit settings.
void Animator::start_blend(int layer, int state, float normalized_offset, float duration) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    Playhead target{state, 0, true};
    if (const AnimatorController::State* s = state_of(layer, target)) {
        // The offset counts play-throughs and playheads count seconds, so 0.5 into a 2 second
        // state starts at 1 second.
        target.time = static_cast<double>(normalized_offset) * s->length();
    }
    // Also taken when the layer has not started yet, as there is no state to blend from.
    if (duration <= 0 || run.current.state < 0) {
        leave(layer, run.current.state);
        run.current = target;
        run.in_transition = false;
        return;
    }
    // The old state stays current through the blend, so its exit settings wait until step_layer()
    // completes it or cross_fade() cuts it short.
    run.next = target;
    run.in_transition = true;
    run.elapsed = 0;
    run.duration = duration;
}

// Applies the flags a state sets on exit. A state index of -1 is accepted and does nothing, so
// callers need not check whether the layer had started.
void Animator::leave(int layer, int state) {
    const auto& states = runtime_->layers[static_cast<std::size_t>(layer)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) {
        return;
    }
    for (const auto& set : states[static_cast<std::size_t>(state)].on_exit) {
        parameters_[static_cast<std::size_t>(set.parameter)].flag = set.value;
    }
}

void Animator::run_ik_pass() {
    // The look-at request lasts one frame: receivers set it again in each pass.
    look_at_.weight = 0;
    // A component in the same place of the same class is the same receiver or none,
    // unless a receiver found there is gone and another was made where it was.
    const auto& components = object().components();
    // The receivers found last time are reused while count, addresses and classes all match; any
    // difference triggers a new search with dynamic_cast.
    bool same = ik_seen_.size() == components.size();
    for (std::size_t i = 0; same && i < components.size(); ++i) {
        same = ik_seen_[i].first == components[i].get() && ik_seen_[i].second == &components[i]->type();
    }
    // Addresses alone cannot tell a new component from a destroyed one whose memory it reuses, so
    // each stored handle must still resolve.
    for (std::size_t k = 0; same && k < ik_receivers_.size(); ++k) {
        same = static_cast<bool>(ik_receivers_[k].first);
    }
    if (!same) {
        ik_seen_.clear();
        ik_receivers_.clear();
        for (const auto& c : components) {
            ik_seen_.emplace_back(c.get(), &c->type());
            if (auto* r = dynamic_cast<AnimatorIkReceiver*>(c.get())) {
                ik_receivers_.emplace_back(c->handle(), r);
            }
        }
    }
    if (ik_receivers_.empty()) {
        return;
    }
    // A receiver is called once for every layer with its IK pass enabled, whatever that layer's
    // weight, and can tell the calls apart by the layer index.
    for (int l = 0; l < static_cast<int>(runtime_->layers.size()); ++l) {
        if (!runtime_->layers[static_cast<std::size_t>(l)].ik_pass) {
            continue;
        }
        // By index: nothing of the entry is read once its receiver has run.
        for (std::size_t k = 0; k < ik_receivers_.size(); ++k) {
            // Resolved again for each call, because an earlier receiver may have destroyed or
            // disabled this one.
            Component* c = ik_receivers_[k].first.get();
            if (c && c->active_and_enabled()) {
                ik_receivers_[k].second->on_animator_ik(*this, l);
            }
        }
    }
}

// Builds the pose in two stages: the clips of a layer are mixed by blend progress into
// layer_pose_, which is then laid over pose_ by layer weight and mask. Bones are written once,
// after the last layer.
void Animator::write_pose() {
    if (!skeleton_bound_) {
        skeleton_.reset(&object());
        masks_.clear();
        for (const auto& l : runtime_->layers) {
            std::vector<bool> mask;
            for (const auto& bone : l.mask) {
                int s = skeleton_.slot(bone);
                if (s >= 0) {
                    // The mask grows only to the highest slot named: bones in slots 2 and 5 give
                    // six entries, two of them true. Bones missing from the skeleton are skipped.
                    mask.resize(std::max<std::size_t>(mask.size(), static_cast<std::size_t>(s) + 1), false);
                    mask[static_cast<std::size_t>(s)] = true;
                }
            }
            // Pushed even when empty, so that masks_ keeps the same indices as the layers.
            masks_.push_back(std::move(mask));
        }
        skeleton_bound_ = true;
    }
    pose_.clear(skeleton_.size());
    bool posed = false;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        const LayerRun& run = layers_[static_cast<std::size_t>(l)];
        const float weight = l == 0 ? 1.0f : run.weight;
        if (weight <= 0) {
            continue;
        }
        const AnimatorController::State* cur = state_of(l, run.current);
        const AnimatorController::State* next = run.in_transition ? state_of(l, run.next) : nullptr;
        // 0.1 seconds into a 0.25 second blend gives 0.4, so the old clip weighs 0.6 and the new
        // one 0.4.
        float blend =
            run.in_transition && run.duration > 0 ? std::min(1.0f, run.elapsed / run.duration) : 0.0f;
        // Resolve the bones first: binding may add slots.
        const std::vector<int>* cur_slots = cur && cur->clip ? &skeleton_.slots(cur->clip) : nullptr;
        const std::vector<int>* next_slots = next && next->clip ? &skeleton_.slots(next->clip) : nullptr;
        if (!cur_slots && !next_slots) {
            continue;
        }
        // Sized after the slot lookups above, so slots they added are covered.
        layer_pose_.clear(skeleton_.size());
        if (cur_slots) {
            layer_pose_.add(*cur->clip, *cur_slots,
                            clip_time(cur->clip->length, timing_of(*cur), run.current.time), 1 - blend);
        }
        if (next_slots) {
            layer_pose_.add(*next->clip, *next_slots,
                            clip_time(next->clip->length, timing_of(*next), run.next.time), blend);
        }
        // A layer that names no bones passes no mask at all. One whose named bones were not found
        // still passes its empty mask, which keeps the two cases distinct.
        const std::vector<bool>* mask = runtime_->layers[static_cast<std::size_t>(l)].mask.empty()
                                            ? nullptr
                                            : &masks_[static_cast<std::size_t>(l)];
        pose_.overlay(layer_pose_, weight, mask, skeleton_);
        posed = true;
    }
    // With no clip playing in a weighted layer the bones keep their transforms, and the look-at is
    // skipped too.
    if (!posed) {
        return;
    }
    pose_.write(skeleton_);
    // Follows the write because it turns the bones from the rotations the clips have just given
    // them.
    apply_look_at();
}

void Animator::apply_look_at() {
    if (look_at_.weight <= 0) {
        return;
    }
    const AnimatorLookAtData& bones = runtime_->look_at;
    // The clamp becomes a limit on the angle: 0 allows 180 degrees, 0.5 allows 90 and 1 allows
    // none.
    float max_degrees = 180.0f * (1.0f - look_at_.clamp);
    auto turn = [&](const std::string& name, float weight) {
        int s = skeleton_.slot(name);
        GameObject* bone = skeleton_.bone(s);
        // Only bones posed this frame: turning a bone no clip resets would add up.
        if (!bone || weight <= 0 || s >= static_cast<int>(pose_.bones().size()) ||
            pose_.bones()[static_cast<std::size_t>(s)].rotation_weight <= 0) {
            return;
        }
        Vec3 to_target = normalized(look_at_.position - bone->transform().position());
        // A target at the bone's own position gives no direction to turn to.
        if (magnitude(to_target) == 0) {
            return;
        }
        Quat full = from_to_rotation(bone->transform().forward(), to_target);
        // The limit is applied before the weight: a target 120 degrees away with a clamp of 0.5 is
        // cut to 90, and a weight of 0.5 then turns the bone by 45.
        Quat limited = rotate_towards(kIdentity, full, max_degrees);
        bone->transform().set_rotation(slerp(kIdentity, limited, weight) * bone->transform().rotation());
    };
    if (!bones.body.empty()) {
        // The body's weight is split evenly along its bones: an overall weight of 1 and a body
        // weight of 0.6 over three bones gives each 0.2.
        float share = look_at_.weight * look_at_.body / static_cast<float>(bones.body.size());
        for (const auto& b : bones.body) {
            turn(b, share);
        }
    }
    // The head comes after the body, so its direction to the target is measured from where the
    // body turns have left it.
    if (!bones.head.empty()) {
        turn(bones.head, look_at_.weight * look_at_.head);
    }
}

}  // namespace engine
