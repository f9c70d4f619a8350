// The frame loop, object lifetime, timed calls, routines and scene switching.
#include "engine/engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/content_dir.h"
#include "engine/large_pages.h"
#include "engine/log.h"
#include "engine/prefetch.h"
#include "engine/update_prefetch.h"

namespace engine {

namespace {
// The constructor, destructor and step() each set this and later hand it back, so engines in one
// process can nest.
Engine* g_current = nullptr;

// The first candidate that is a folder wins. The error_code form makes an unreadable path count as
// no folder instead of throwing. back() needs a list with an entry, which every return of
// content_dir_candidates() provides.
std::filesystem::path pick_content_dir(const std::filesystem::path& given) {
    const std::vector<std::filesystem::path> candidates = content_dir_candidates(given);
    std::error_code ec;
    for (const std::filesystem::path& dir : candidates) {
        if (std::filesystem::is_directory(dir, ec)) {
            return dir;
        }
    }
    return candidates.back();  // none exists: the caller reports the folders searched
}
}  // namespace

// A given folder, or else the environment variable, is the sole candidate: a wrong one then shows
// up as missing rather than being replaced quietly by a fallback. An empty variable counts as
// unset.
std::vector<std::filesystem::path> content_dir_candidates(const std::filesystem::path& given) {
    if (!given.empty()) {
        return {given};
    }
    if (const char* env = std::getenv(kContentDirEnv); env && *env) {
        return {env};
    }
    std::vector<std::filesystem::path> out;
    // An installed game keeps its content in the share folder beside its bin folder.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        // For an executable at /opt/game/bin/x this gives /opt/game/share/ravenmarch/content; the
        // ".." is folded in the text alone, without asking the disk.
        out.push_back((exe.parent_path() / ".." / "share" / "ravenmarch" / "content").lexically_normal());
    }
#ifdef RAVEN_DEFAULT_CONTENT_DIR
    out.emplace_back(RAVEN_DEFAULT_CONTENT_DIR);
#else
    out.emplace_back("content");
#endif
    return out;
}

// Later members are built from options_, and C++ initialises members in the order of their
// declaration, so options_ must stay declared ahead of them.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      data_(options_.data_dir.empty() ? default_data_folder() : options_.data_dir),
      content_dir_(pick_content_dir(options_.content_dir)) {
    use_large_pages();  // before the scene's records fill the heap
    // Writes cut short by a kill leave their temporary files behind; nothing else removes them.
    if (const int stale = data_.remove_stale_temporaries(); stale > 0) {
        log("data folder: " + std::to_string(stale) + " temporary files of interrupted writes removed");
    }
    settings_ = std::make_unique<Settings>(data_.root() / "settings.json");
    previous_current_ = g_current;
    g_current = this;
}

// Objects go first, then leftover routines, then services, so component hooks can still reach the
// services. Settings are saved last and so include changes made during the teardown.
Engine::~Engine() {
    Engine* const outside = g_current;
    g_current = this;  // the components' teardown reaches this engine's helpers
    // Tear the world down with its hooks so components release what they hold.
    // Newest first: every list an object leaves (the roots, the physics world's)
    // then gives it up from its end, so the teardown stays linear in the count.
    std::vector<Handle<GameObject>> all;
    // Handles, not pointers: a hook of one root may destroy another, whose handle then yields null
    // below.
    for (GameObject* r : roots_) {
        all.push_back(r->handle());
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (GameObject* o = it->get()) {
            destroy_now(*o);
        }
    }
    for (auto& r : routines_) {
        if (r && r->root) {
            r->root.destroy();
        }
    }
    routines_.clear();
    // Taken from the back one at a time, so the services further forward are still alive while a
    // later one is destroyed.
    while (!services_.empty()) {
        services_.pop_back();
    }
    settings_->save();
    // If this engine was the current one, the engine that was current at its construction takes
    // over; otherwise whichever was current stays so.
    g_current = outside == this ? previous_current_ : outside;
}

Engine* Engine::current() {
    return g_current;
}

std::filesystem::path Engine::content_path(std::string_view asset) const {
    return content_dir_ / std::string(asset);
}

// ---- frame loop ----------------------------------------------------------------------

void Engine::set_time_scale(float scale) {
    // At scale 0 the game clock stands still, so timed calls, delayed destruction, Seconds waits
    // and fixed steps pause, while RealSeconds waits run on.
    time_.time_scale = std::max(0.0f, scale);
}

void Engine::step(float dt) {
    // The engine running a frame is the current one for the static helpers, also
    // when a process holds several (tests of several players).
    Engine* const outside = g_current;
    g_current = this;
    dt = std::max(0.0f, dt);
    // While this is set, load_scene() only notes its request and stop_routine() leaves dead
    // entries in place, because the lists may be in the middle of a walk.
    in_frame_ = true;
    time_.unscaled_delta_time = dt;
    // With dt 0.02 and scale 0.5, the game clock gains 0.01 and the real clock 0.02.
    time_.delta_time = dt * time_.time_scale;
    time_.time += time_.delta_time;
    time_.real_time += dt;
    ++time_.frame_count;

    run_hooks(FramePhase::Input);
    // Starts come before the update pass, so a component started now also gets its first on_update
    // in this frame.
    run_starts();
    run_pass(kUpdateHook);
    run_timed_calls();
    run_routines();
    // Poses are in place before the after-frame steps, which may adjust bones.
    run_hooks(FramePhase::Animation);
    run_pass(kLateUpdateHook);
    run_fixed_steps();
    run_hooks(FramePhase::GuiBegin);
    run_pass(kGuiHook);
    run_hooks(FramePhase::GuiEnd);
    run_hooks(FramePhase::Render);
    // Still inside the frame: a scene change made here leaves compaction to the last step of
    // end_of_frame().
    end_of_frame();
    advise_heap_growth();
    in_frame_ = false;
    g_current = outside;
}

void Engine::step_frames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        step(dt);
    }
}

namespace {

struct PrefetchEntry {
    const ComponentType* type;
    UpdatePrefetch fn;
};

// Built on first use, so a registration from another file's static initialiser finds the list
// already constructed.
std::vector<PrefetchEntry>& UpdatePrefetches() {
    static std::vector<PrefetchEntry> list;
    return list;
}

// Few classes register: a short scan of type pointers per component.
UpdatePrefetch FindUpdatePrefetch(const ComponentType* type) {
    for (const PrefetchEntry& e : UpdatePrefetches()) {
        if (e.type == type) {
            return e.fn;
        }
    }
    return nullptr;
}

}  // namespace

// Holds at most one entry per type: registering again replaces the function, and a null one
// removes it.
void set_update_prefetch(const ComponentType& type, UpdatePrefetch fn) {
    std::vector<PrefetchEntry>& list = UpdatePrefetches();
    std::erase_if(list, [&type](const PrefetchEntry& e) { return e.type == &type; });
    if (fn) {
        list.push_back({&type, fn});
    }
}

// Walks by index because a hook may register components and make the list reallocate. Destroyed
// components leave a null slot, and gaps are never closed during a pass, so the first n positions
// stay valid throughout.
void Engine::run_pass(FrameHook hook) {
    // Components added during the pass wait for their start on the next frame.
    auto& list = hook_lists_[hook];
    const std::size_t n = list.size();
    // Components live apart on the heap; fetching a few ahead hides most of the wait.
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kAheadBytes = 320;
    const bool prefetches = hook == kUpdateHook && !UpdatePrefetches().empty();
    // Passes one stage to the function registered for the component at that position; positions
    // past the end, empty slots, components that are not running and types without a function are
    // skipped.
    const auto ask = [&list, n](std::size_t at, int stage) {
        const Component* a = at < n ? list[at] : nullptr;
        if (a && a->runs_) {
            if (UpdatePrefetch fn = FindUpdatePrefetch(a->type_)) {
                fn(*a, stage);
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        // At i = 0 this fetches entry 8, at i = 1 entry 9; the first eight entries are reached
        // without a fetch ahead.
        if (i + kAhead < n && list[i + kAhead]) {
            // The base and the first lines of the class's own fields, which hooks read first.
            fetch_lines(list[i + kAhead], kAheadBytes);
        }
        if (prefetches) {
            ask(i + kUpdatePrefetchOwn, 0);
            ask(i + kUpdatePrefetchLinked, 1);
        }
        Component* c = list[i];
        // Read right before the call, so a component that an earlier hook of this pass destroyed
        // or stopped is passed over.
        if (c && c->runs_) {
            switch (hook) {
                case kUpdateHook:
                    c->on_update();
                    break;
                case kLateUpdateHook:
                    c->on_late_update();
                    break;
                case kFixedUpdateHook:
                    c->on_fixed_update();
                    break;
                default:
                    c->on_gui();
                    break;
            }
        }
    }
}

void Engine::run_starts() {
    // Components created by an on_start are started in the same pass.
    for (std::size_t i = 0; i < start_queue_.size(); ++i) {
        Component* c = start_queue_[i].get();
        if (!c) {
            continue;
        }
        // Cleared before the checks, so a component that is skipped here can be queued again by
        // refresh().
        c->queued_start_ = false;
        if (c->started_ || !c->created_ || !c->enabled_ || c->destroyed_ ||
            !c->object_->active_in_hierarchy_) {
            continue;  // queued again when it is enabled or activated
        }
        // Set before on_start, so a refresh() from inside that hook cannot queue a second start.
        c->started_ = true;
        c->on_start();
        refresh(*c);
    }
    start_queue_.clear();
}

// The one place that turns runs_ on, which the frame passes test. Call it after a change to any of
// the flags it reads. A live component that has not started is queued once, with queued_start_
// guarding against duplicates.
void Engine::refresh(Component& c) {
    bool live = c.created_ && c.enabled_ && !c.destroyed_ && c.object_->active_in_hierarchy_;
    c.runs_ = live && c.started_;
    if (live && !c.started_ && !c.queued_start_) {
        c.queued_start_ = true;
        start_queue_.push_back(c.handle());
    }
}

void Engine::run_fixed_steps() {
    constexpr int kMaxStepsPerFrame = 8;
    // Time left over carries to the next frame: with a step of 0.02 and 0.05 gathered, two steps
    // run and about 0.01 stays. Scaled time is added, so a paused game takes no steps.
    fixed_accumulator_ += time_.delta_time;
    int steps = 0;
    float fixed = time_.fixed_delta_time;
    // A zero or negative step length turns fixed steps off; without this test, zero would never
    // use up the accumulator.
    while (fixed > 0 && fixed_accumulator_ >= fixed && steps < kMaxStepsPerFrame) {
        fixed_accumulator_ -= fixed;
        ++steps;
        run_pass(kFixedUpdateHook);
        run_hooks(FramePhase::FixedStep);
    }
    if (steps == kMaxStepsPerFrame) {
        fixed_accumulator_ = 0;  // a long stall: drop the backlog rather than spiral
    }
}

// Hooks of a phase run in the order they were added.
void Engine::add_frame_hook(FramePhase phase, std::function<void()> fn) {
    hooks_[phase].push_back(std::move(fn));
}

void Engine::run_hooks(FramePhase phase) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end()) {
        return;
    }
    // Hooks added by a running hook wait for the next frame; the deque keeps the
    // running one in place while others are appended.
    auto& list = it->second;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        list[i]();
    }
}

// The order matters: queued objects are gone before a new scene is built, and compaction comes
// last because destruction and scene changes open the gaps it closes.
void Engine::end_of_frame() {
    run_hooks(FramePhase::EndOfFrame);
    // Delayed destruction whose time has come joins the queue.
    for (auto& d : delayed_destroys_) {
        // Due times are on the game clock, so a delayed destruction waits longer when time runs
        // slowly.
        if (d.due <= time_.time) {
            if (GameObject* o = d.object.get()) {
                destroy(o);
            }
            // An emptied handle marks the entry as spent. The sweep below also drops entries whose
            // object died some other way in the meantime.
            d.object.reset();
        }
    }
    std::erase_if(delayed_destroys_, [](const DelayedDestroy& d) { return !d.object; });

    flush_destruction();

    if (!pending_scene_.empty()) {
        // Taken out before the scene runs, so a load_scene() call from the new scene's own hooks
        // is kept and served at the end of the next frame.
        std::string name = std::move(pending_scene_);
        pending_scene_.clear();
        run_pending_scene(name);
    }
    if (async_load_) {
        // Shares ownership, so the record outlives the reset below, even if the caller has let go
        // of it.
        auto load = async_load_;
        auto& def = scenes_[load->scene_];
        if (load->next_file_ < def.files.size()) {
            // One file a frame, so the caller's progress bar moves.
            const auto& f = def.files[load->next_file_++];
            FieldReport report(content_path(f).string());
            if (auto j = parse_scene_file(f, report)) {
                load->parsed_.push_back(std::move(*j));
            }
            report.log_all();
            // The extra one stands for activation: with three files the progress reads 0.25, 0.5
            // and 0.75, then 1 once the scene is up. A file that fails to parse still counts.
            load->progress_ = static_cast<float>(load->next_file_) / static_cast<float>(def.files.size() + 1);
        } else {
            // Reset before activation, so a load_scene_async() call made by the new scene starts a
            // fresh request instead of marking this one as failed.
            async_load_.reset();
            activate_scene(load->scene_, std::move(load->parsed_));
            load->progress_ = 1;
            load->done_ = true;
        }
    }

    // Writes at most once per second of real time, so a setting changed on every frame does not
    // write the file every frame; the destructor saves whatever is left.
    if (settings_->dirty() && time_.real_time - last_settings_flush_ >= 1.0) {
        settings_->save();
        last_settings_flush_ = time_.real_time;
    }
    if (needs_compaction_) {
        compact(false);
    }
}

void Engine::flush_destruction() {
    // Destruction may queue more destruction; run until the queue is empty.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        // The queue is moved out first, because hooks run below may add to it; what they add is
        // taken by the next round.
        auto objects = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& h : objects) {
            // Null when the object already went, for example as the child of an earlier entry.
            if (GameObject* o = h.get()) {
                destroy_now(*o);
            }
        }
        auto comps = std::move(component_destroy_queue_);
        component_destroy_queue_.clear();
        for (auto& h : comps) {
            if (Component* c = h.get()) {
                destroy_component_now(*c);
            }
        }
    }
}

namespace {

// Drops the empty entries, keeping order, and renumbers only what moved up.
template <class List, class Renumber>
void close_gaps(List& list, Renumber renumber) {
    // Entries ahead of the first gap keep their places and numbers. For A, empty, B, empty, C the
    // work starts at 1: B is renumbered to 1 and C to 2.
    auto first = std::find_if(list.begin(), list.end(), [](const auto& e) { return !e; });
    if (first == list.end()) {
        return;
    }
    const auto from = static_cast<std::size_t>(first - list.begin());
    list.erase(std::remove_if(first, list.end(), [](const auto& e) { return !e; }), list.end());
    for (std::size_t i = from; i < list.size(); ++i) {
        renumber(*list[i], i);
    }
}

// A list is closed when its gaps reach the larger of 256 and an eighth of its size: 256 for 1000
// entries, 512 for 4096.
constexpr std::size_t kCompactAtGaps = 256;
constexpr std::size_t kCompactShare = 8;

}  // namespace

void Engine::compact(bool all) {
    // Every walk over these lists skips empty slots, and closing keeps the order, so
    // when a list is closed changes nothing but the cost.
    const auto due = [all](std::size_t gaps, std::size_t size) {
        return gaps > 0 && (all || gaps >= std::max<std::size_t>(kCompactAtGaps, size / kCompactShare));
    };
    for (unsigned k = 0; k < kFrameHookCount; ++k) {
        if (due(hook_gaps_[k], hook_lists_[k].size())) {
            // unlist() clears by stored slot, so each slot must match the position again before
            // another component is removed.
            close_gaps(hook_lists_[k], [k](Component& c, std::size_t i) { c.slots_[k] = i; });
            hook_gaps_[k] = 0;
        }
    }
    // Without a physics world to drain it, the written list would keep every gone object's slot.
    close_gaps(moved_, [](GameObject& o, std::size_t i) { o.moved_slot_ = i; });
    // Only the owning pointers shift. The objects keep their addresses, so roots_, by_id_ and
    // parent links stay valid.
    if (due(object_gaps_, objects_.size())) {
        close_gaps(objects_, [](GameObject& o, std::size_t i) { o.list_index_ = i; });
        object_gaps_ = 0;
    }
    // Lists below the threshold keep their gap counts; the next removal raises the flag again.
    needs_compaction_ = false;
}

// ---- objects -------------------------------------------------------------------------

GameObject& Engine::create_object(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name), next_id_++);
    GameObject& ref = *obj;
    by_id_[ref.id()] = &ref;
    ref.list_index_ = objects_.size();
    objects_.push_back(std::move(obj));
    // Joins the roots even when a parent is given; parent_changed() is what takes an object off
    // that list.
    roots_.push_back(&ref);
    if (parent) {
        ref.set_parent(parent, false);
    }
    return ref;
}

// Keeps roots_ to the objects without a parent. A move from one parent to another changes nothing
// here.
void Engine::parent_changed(GameObject& object, GameObject* old_parent) {
    if (!old_parent && object.parent()) {
        std::erase(roots_, &object);
    } else if (old_parent && !object.parent()) {
        roots_.push_back(&object);
    }
}

// Appends without looking, so the caller must make sure that the object is not listed yet. The
// stored slot lets forget_moved() clear the entry without a search.
void Engine::list_moved(GameObject& object) {
    object.moved_listed_ = true;
    object.moved_slot_ = moved_.size();
    moved_.push_back(&object);
}

void Engine::forget_moved(GameObject& object) {
    for (auto* list : {&moved_, &draining_}) {
        // The slot may belong to either list, since draining swaps them; comparing the pointer
        // tells which one really holds this object.
        if (object.moved_slot_ < list->size() && (*list)[object.moved_slot_] == &object) {
            (*list)[object.moved_slot_] = nullptr;
        }
    }
    object.moved_listed_ = false;
}

void Engine::unlist_moved(std::vector<GameObject*>& list) {
    for (GameObject* o : list) {
        if (o) {
            o->moved_listed_ = false;
        }
    }
    list.clear();
}

void Engine::clear_moved() {
    unlist_moved(moved_);
}

// Visits each moved object and the objects below it, parents before children. When visit returns
// false, nothing below that object is walked.
void Engine::drain_moved(const std::function<bool(GameObject&)>& visit) {
    // After the swap, moves made by visit are appended to moved_ and do not disturb the list being
    // walked.
    draining_.swap(moved_);
    for (GameObject* o : draining_) {
        if (!o) {
            continue;
        }
        // A subtree is walked from its topmost listed object only.
        bool under_listed = false;
        // If A and its grandchild C are both listed, C is skipped here, because the walk from A
        // gets to it as long as visit returns true on the way.
        for (const GameObject* p = o->parent_; p && !under_listed; p = p->parent_) {
            under_listed = p->moved_listed_;
        }
        if (under_listed) {
            continue;
        }
        walk_.assign(1, o);
        while (!walk_.empty()) {
            GameObject* g = walk_.back();
            walk_.pop_back();
            if (visit(*g)) {
                // Pushed in reverse because the stack pops from the back: for children B and C,
                // all of B's subtree comes before C.
                walk_.insert(walk_.end(), g->children_.rbegin(), g->children_.rend());
            }
        }
    }
    // The flags are cleared only now, since the ancestor test above depends on them for the whole
    // walk.
    unlist_moved(draining_);
}

// A component enters only the lists named in its type's mask, and passes call components in the
// order they were registered.
void Engine::register_component(Component& c) {
    for (unsigned k = 0; k < kFrameHookCount; ++k) {
        if (c.type_->frame_hooks & (1u << k)) {
            c.slots_[k] = hook_lists_[k].size();
            hook_lists_[k].push_back(&c);
        }
    }
}

void Engine::unlist(Component& c) {
    c.runs_ = false;
    for (unsigned k = 0; k < kFrameHookCount; ++k) {
        if (c.type_->frame_hooks & (1u << k)) {
            // Emptied rather than erased: a pass may be walking this list, and erasing would shift
            // every later component away from its stored slot.
            hook_lists_[k][c.slots_[k]] = nullptr;
            ++hook_gaps_[k];
        }
    }
    needs_compaction_ = true;
}

void Engine::awaken(Component& c) {
    if (c.created_ || c.destroyed_) {
        return;
    }
    // Set before the hook, so a nested call returns at once and on_create runs a single time.
    c.created_ = true;
    c.on_create();
    // on_create may itself have disabled or destroyed the component, or already led to on_enable,
    // so everything is tested again. A disabled component still gets on_create but no on_enable.
    if (!c.destroyed_ && c.enabled_ && c.object_->active_in_hierarchy() && !c.enable_hook_ran_) {
        c.enable_hook_ran_ = true;
        c.on_enable();
    }
    refresh(c);
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->pending_destroy_) {
        return;
    }
    if (delay > 0) {
        // The pending mark is not set for a delayed call, so an earlier plain destroy() still
        // takes effect.
        delayed_destroys_.push_back({time_.time + delay, object->handle()});
        return;
    }
    object->pending_destroy_ = true;
    destroy_queue_.push_back(object->handle());
    if (!defer_destruction()) {
        // Outside a frame there is no end of frame to wait for.
        flush_destruction();
    }
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyed_) {
        return;
    }
    // Queuing the same component twice does no harm: once the first entry has freed it, the second
    // handle yields null.
    component_destroy_queue_.push_back(component->handle());
    if (!defer_destruction()) {
        flush_destruction();
    }
}

// Does not wait for the end of the frame: hooks run and the memory is freed before this returns,
// so pointers to the object or its children are dead afterwards.
void Engine::destroy_immediate(GameObject* object) {
    if (object) {
        destroy_now(*object);
    }
}

void Engine::dont_destroy_on_load(GameObject* object) {
    if (object) {
        // The mark goes on the root because activate_scene() looks at roots only; the whole tree
        // therefore survives.
        object->root().survives_load_ = true;
    }
}

// Within one object every on_disable runs before the first on_destroy, so components can still use
// each other while being disabled. Children follow after their parent. Loops go by index because a
// hook may add components.
void Engine::teardown_hooks(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) {
            continue;
        }
        if (c->enable_hook_ran_) {
            c->enable_hook_ran_ = false;
            c->on_disable();
        }
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) {
            continue;
        }
        // Set before on_destroy, so a destroy() of the same component from that hook is ignored.
        c->destroyed_ = true;
        c->runs_ = false;
        stop_routines(*c);
        // A component whose on_create never ran gets no on_destroy.
        if (c->created_) {
            c->on_destroy();
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        teardown_hooks(*object.children_[i]);
    }
}

void Engine::destroy_now(GameObject& object) {
    object.pending_destroy_ = true;
    // A count rather than a flag, since a hook may destroy another object immediately and enter
    // here again.
    ++teardown_depth_;
    // Hooks run while the object is still linked to its parent and found by id; only afterwards is
    // it detached and freed.
    teardown_hooks(object);
    --teardown_depth_;
    if (object.parent_) {
        auto& sib = object.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object), sib.end());
        object.link_parent(nullptr);
    } else {
        // From the end: teardown goes newest first, so the object is usually last.
        auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
        if (it != roots_.rend()) {
            // A reverse iterator's base() lies one past its element, so the step forward is needed
            // to erase the object itself. In A, B, C with C found, it.base() is the end and
            // next(it).base() is C.
            roots_.erase(std::next(it).base());
        }
    }
    free_object(object);
    if (!defer_destruction()) {
        flush_destruction();
    }
}

// Runs no hooks, so teardown_hooks() must have gone over the tree first. The child list is copied
// because the original is cleared before the children are freed.
void Engine::free_object(GameObject& object) {
    // Children first, so no object outlives its parent.
    auto kids = object.children_;
    object.children_.clear();
    for (GameObject* ch : kids) {
        ch->link_parent(nullptr);
        free_object(*ch);
    }
    // Handles turn null from here on, before the memory goes.
    object.life_->alive = false;
    for (auto& c : object.components_) {
        c->life_->alive = false;
        unlist(*c);
    }
    by_id_.erase(object.id_);
    needs_compaction_ = true;
    ++object_gaps_;
    objects_[object.list_index_].reset();  // deletes the object and its components
}

void Engine::destroy_component_now(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (c.enable_hook_ran_) {
        c.enable_hook_ran_ = false;
        c.on_disable();
    }
    c.destroyed_ = true;
    c.runs_ = false;
    stop_routines(c);
    if (c.created_) {
        c.on_destroy();
    }
    c.life_->alive = false;
    // Must precede the erase below, which deletes the component along with the slots read here.
    unlist(c);
    auto& list = c.object_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
               list.end());
    needs_compaction_ = true;
}

// For "/World/Gate/Door" the root name is "World" and "Gate/Door" is left to find_child(). When
// several roots share the name, one that lacks the rest does not end the search.
GameObject* Engine::find_path(std::string_view path, bool include_inactive) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* r : roots_) {
        if (r->name() != first || r->pending_destroy()) {
            continue;
        }
        GameObject* o = rest.empty() ? r : r->find_child(rest);
        if (o && (include_inactive || o->active_in_hierarchy())) {
            return o;
        }
    }
    return nullptr;
}

// A name with a slash is a path from the roots. A plain name is looked up over all objects in
// creation order, so the oldest active match wins; find_any() differs by accepting inactive ones.
Handle<GameObject> Engine::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        return handle_of(find_path(name, false));
    }
    for (const auto& o : objects_) {
        if (o && o->active_in_hierarchy() && o->name() == name) {
            return o->handle();
        }
    }
    return {};
}

Handle<GameObject> Engine::find_any(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        return handle_of(find_path(name, true));
    }
    for (const auto& o : objects_) {
        if (o && o->name() == name) {
            return o->handle();
        }
    }
    return {};
}

GameObject* Engine::find_by_id(std::uint64_t id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

std::vector<GameObject*> Engine::find_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o && o->active_in_hierarchy() && o->tag() == tag) {
            out.push_back(o.get());
        }
    }
    return out;
}

// ---- timed calls ---------------------------------------------------------------------

bool Engine::call_later(const TimedCall& a, const TimedCall& b) {
    // The standard heap keeps its largest entry in front, so "later" must count as smaller to
    // bring the earliest call there. Calls due at the same moment fire in the order they were
    // queued.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void Engine::invoke(Handle<Component> target, std::string_view method, float delay, float rate) {
    Component* c = target.get();
    if (!c) {
        return;
    }
    if (!c->type().methods.find(method)) {
        log("invoke: " + c->type().name + " on " + c->object().path() + " has no method \"" +
            std::string(method) + "\"");
        return;
    }
    // A negative delay counts as zero. With no delay, a call queued from on_update fires later in
    // the same frame, while one queued by a firing call waits for the next frame. A rate of zero
    // or less means it fires once.
    calls_.push_back(
        {time_.time + std::max(0.0f, delay), rate, call_seq_++, std::move(target), std::string(method)});
    std::push_heap(calls_.begin(), calls_.end(), call_later);
}

// An empty method name matches every call of the target.
void Engine::cancel_invoke(const Component* target, std::string_view method) {
    auto match = [&](const TimedCall& tc) {
        return tc.target.raw_unchecked() == target && (method.empty() || tc.method == method);
    };
    std::size_t before = calls_.size();
    std::erase_if(calls_, match);
    if (calls_.size() != before) {
        // Erasing breaks the heap order, so it is rebuilt before the next push or pop.
        std::make_heap(calls_.begin(), calls_.end(), call_later);
    }
    for (auto& tc : firing_) {
        if (match(tc)) {
            // Only marked, because run_timed_calls() may be walking firing_ at this moment.
            tc.cancelled = true;
        }
    }
}

bool Engine::is_invoking(const Component* target, std::string_view method) const {
    for (const auto& tc : calls_) {
        if (tc.target.raw_unchecked() == target && tc.target && (method.empty() || tc.method == method)) {
            return true;
        }
    }
    return false;
}

void Engine::run_timed_calls() {
    // A call whose target has died is dropped when it comes due; the heap is swept
    // of them only once it has doubled, since a sweep reads every call's target.
    if (calls_.size() >= 2 * calls_after_sweep_ + 64) {
        std::size_t before = calls_.size();
        std::erase_if(calls_, [](const TimedCall& tc) { return !tc.target; });
        if (calls_.size() != before) {
            std::make_heap(calls_.begin(), calls_.end(), call_later);
        }
        // With 100 calls left after a sweep, the next one waits until there are 264.
        calls_after_sweep_ = calls_.size();
    }
    // Take every call that is due first, so a repeating call fires at most once a frame.
    firing_.clear();
    while (!calls_.empty() && calls_.front().due <= time_.time) {
        std::pop_heap(calls_.begin(), calls_.end(), call_later);
        firing_.push_back(std::move(calls_.back()));
        calls_.pop_back();
    }
    if (firing_.empty()) {
        return;
    }
    // Repeating calls go back before firing, so a call may cancel itself.
    for (auto& tc : firing_) {
        if (tc.rate > 0 && tc.target) {
            // Counted from the due time, not from now, so the rhythm does not drift: a call due at
            // 1.0 with rate 0.5 that fires at 1.2 is next due at 1.5. After a stall it catches up
            // by one call a frame.
            TimedCall next{tc.due + tc.rate, tc.rate, call_seq_++, tc.target, tc.method};
            calls_.push_back(std::move(next));
            std::push_heap(calls_.begin(), calls_.end(), call_later);
        }
    }
    for (std::size_t i = 0; i < firing_.size(); ++i) {
        if (firing_[i].cancelled) {
            continue;
        }
        // An earlier call in this batch may have destroyed the target, so it is looked up again
        // just before firing.
        Component* c = firing_[i].target.get();
        if (!c || c->destroyed_) {
            continue;  // its object is gone: the call is dropped
        }
        std::string method = firing_[i].method;
        if (const Method* m = c->type().methods.find(method)) {
            m->call(*c, {});
        }
    }
    firing_.clear();
}

// ---- routines ------------------------------------------------------------------------

namespace {
// A routine that waits on another has it as its child; the last in the chain is the one actually
// suspended, and so the one to resume or ask for its wait.
Routine::Handle innermost(Routine::Handle h) {
    while (h.promise().child) {
        h = h.promise().child;
    }
    return h;
}
}  // namespace

// Runs the routine up to its first wait before returning. Zero means it was not started; a routine
// that finishes at once still returns its id.
std::uint64_t Engine::start_routine(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) {
        return 0;
    }
    if (!owner.object().active_in_hierarchy() || owner.destroyed_) {
        log("start_routine: " + owner.type().name + " on " + owner.object().path() +
            " is inactive; routine not started");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = next_routine_id_++;
    entry->owner = owner.handle();
    // The entry owns the coroutine frame from here, and finish_routine() or the engine's
    // destructor destroys it.
    entry->root = routine.release();
    std::uint64_t id = entry->id;
    routines_.push_back(std::move(entry));
    // Refers to the entry, not to the vector's slot, so it stays valid when the routine starts
    // others and the vector grows.
    RoutineEntry& e = *routines_.back();
    if (!resume_routine(e)) {
        finish_routine(e);
    }
    return id;
}

bool Engine::resume_routine(RoutineEntry& entry) {
    // A routine may start another while it runs, so the outer id is put back afterwards.
    std::uint64_t outer = running_routine_;
    running_routine_ = entry.id;
    Routine::Handle h = innermost(entry.root);
    h.resume();
    running_routine_ = outer;
    // An exception may sit at any level of the chain, so each one is checked; one is enough to end
    // the whole routine.
    for (Routine::Handle p = entry.root; p; p = p.promise().child) {
        if (p.promise().error) {
            log("routine of " +
                (entry.owner ? entry.owner->type().name : std::string("a destroyed component")) +
                " ended with an exception");
            return false;
        }
        if (!p.promise().child) {
            break;
        }
    }
    // A routine that stopped itself could not be destroyed while running; returning false lets the
    // caller do it now.
    if (entry.stopped || entry.root.done()) {
        return false;
    }
    RoutineWait& w = innermost(entry.root).promise().wait;
    // Armed once, so the deadline counts from the moment of suspension and is not pushed back by
    // later checks.
    if (!w.armed) {
        w.armed = true;
        w.frame = time_.frame_count;
        if (w.kind == RoutineWait::Kind::Seconds) {
            w.deadline = time_.time + w.amount;
        } else if (w.kind == RoutineWait::Kind::RealSeconds) {
            w.deadline = time_.real_time + w.amount;
        }
    }
    return true;
}

void Engine::finish_routine(RoutineEntry& entry) {
    entry.stopped = true;
    // Destroying a coroutine that is executing is undefined behaviour, so a running one is only
    // marked here and destroyed by a second call after resume_routine() returns. The entry stays
    // listed with an empty root until a sweep removes it.
    if (entry.root && running_routine_ != entry.id) {
        entry.root.destroy();
        entry.root = {};
    }
}

void Engine::run_routines() {
    // Routines started during this walk have already run to their first wait and are first looked
    // at in the next frame.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || !e.root) {
            continue;
        }
        if (!e.owner) {
            finish_routine(e);
            continue;
        }
        RoutineWait& w = innermost(e.root).promise().wait;
        if (w.frame >= time_.frame_count) {
            continue;  // never resumed in the frame it suspended
        }
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::Frame:
                ready = true;
                break;
            case RoutineWait::Kind::Seconds:
                ready = time_.time >= w.deadline;
                break;
            case RoutineWait::Kind::RealSeconds:
                ready = time_.real_time >= w.deadline;
                break;
            case RoutineWait::Kind::Until:
                // A missing condition counts as met, so such a wait lasts one frame.
                ready = !w.until || w.until();
                break;
        }
        if (ready && !resume_routine(*routines_[i])) {
            finish_routine(*routines_[i]);
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->root; });
}

void Engine::stop_routine(std::uint64_t id) {
    for (auto& e : routines_) {
        if (e->id == id && !e->stopped) {
            finish_routine(*e);
        }
    }
    // Entries are erased only when no routine is running and no frame is under way; otherwise
    // run_routines() sweeps them after its walk.
    if (running_routine_ == 0 && !in_frame_) {
        std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->root; });
    }
}

void Engine::stop_routines(const Component& owner) {
    for (auto& e : routines_) {
        // Compares the raw address, so it does not depend on whether the handle still reports its
        // owner as alive.
        if (!e->stopped && e->owner.raw_unchecked() == &owner) {
            finish_routine(*e);
        }
    }
}

int Engine::routine_count(const Component& owner) const {
    int n = 0;
    for (const auto& e : routines_) {
        if (!e->stopped && e->root && e->owner.raw_unchecked() == &owner) {
            ++n;
        }
    }
    return n;
}

// ---- scenes --------------------------------------------------------------------------

void Engine::register_scene(std::string name, std::vector<std::string> files, SceneBuilder build) {
    // Registering a name again replaces its files and builder.
    scenes_[std::move(name)] = SceneDef{std::move(files), std::move(build)};
}

void Engine::register_scene(std::string name, SceneBuilder build) {
    register_scene(std::move(name), {}, std::move(build));
}

bool Engine::has_scene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void Engine::on_scene_loaded(std::function<void(const std::string&)> listener) {
    scene_listeners_.push_back(std::move(listener));
}

bool Engine::load_scene(std::string_view name) {
    if (!has_scene(name)) {
        log("load_scene: no scene named \"" + std::string(name) + "\"");
        return false;
    }
    if (in_frame_) {
        // Waits for the end of the frame, so running hooks do not lose their objects; a later
        // request in the same frame replaces this one. True means that the scene is known, not
        // that its files could be read.
        pending_scene_ = std::string(name);
    } else {
        run_pending_scene(std::string(name));
    }
    return true;
}

std::shared_ptr<SceneLoad> Engine::load_scene_async(std::string_view name) {
    if (!has_scene(name)) {
        log("load_scene_async: no scene named \"" + std::string(name) + "\"");
        return {};
    }
    if (async_load_) {
        // Whoever holds the older record sees it done and failed, and so does not wait for it
        // forever.
        async_load_->failed_ = true;  // a newer request replaces it
        async_load_->done_ = true;
    }
    async_load_ = std::make_shared<SceneLoad>();
    async_load_->scene_ = std::string(name);
    return async_load_;
}

void Engine::run_pending_scene(const std::string& name) {
    const auto& def = scenes_[name];
    std::vector<Json> parsed;
    for (const auto& f : def.files) {
        FieldReport report(content_path(f).string());
        // All files are read while the old scene still stands. One that cannot be parsed is
        // reported and left out, and the rest still load.
        if (auto j = parse_scene_file(f, report)) {
            parsed.push_back(std::move(*j));
        }
        report.log_all();
    }
    activate_scene(name, std::move(parsed));
    flush_destruction();
    // Outside a frame nothing else would close the gaps, so every list is closed at once, whatever
    // its size.
    if (needs_compaction_ && !in_frame_) {
        compact(true);
    }
}

std::optional<Json> Engine::parse_scene_file(const std::string& file, FieldReport& report) {
    return read_json_file(content_path(file), report);
}

void Engine::activate_scene(const std::string& name, std::vector<Json> parsed) {
    std::vector<Handle<GameObject>> old;
    for (GameObject* r : roots_) {
        // Handles are gathered before anything is destroyed, since destroy_now() changes roots_
        // and hooks may take other roots with them.
        if (!r->survives_load_) {
            old.push_back(r->handle());
        }
    }
    for (auto it = old.rbegin(); it != old.rend(); ++it) {  // newest first, as at teardown
        if (GameObject* o = it->get()) {
            destroy_now(*o);
        }
    }
    // Changed only after the old objects are gone, so their teardown hooks still see the old
    // scene's name.
    scene_name_ = name;
    const auto& def = scenes_[name];
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        FieldReport report(i < def.files.size() ? content_path(def.files[i]).string() : name);
        const Json& j = parsed[i];
        if (j.is_object() && j.contains("objects")) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // Unknown keys are reported but do not keep the objects from being built.
                if (it.key() != "objects") {
                    report.add(it.key(), "unknown field");
                }
            }
            build_objects(j["objects"], report);
        } else {
            report.add("", "a scene file holds an object with \"objects\"");
        }
        report.log_all();
    }
    if (def.build) {
        // Runs after the files' objects are built, so the builder can look them up; the listeners
        // come last and find both in place.
        def.build(*this);
    }
    for (std::size_t i = 0; i < scene_listeners_.size(); ++i) {
        scene_listeners_[i](name);
    }
}

}  // namespace engine
