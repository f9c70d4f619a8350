// The engine: owns the scene objects, the clock, the random source, the settings
// store and the data folder, and runs the frame loop, timed calls, routines,
// object templates and scene loading.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/fields.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"

namespace engine {

/// Environment variable that moves the content folder.
inline constexpr const char* kContentDirEnv = "RAVENMARCH_CONTENT_DIR";

struct EngineOptions {
    std::filesystem::path data_dir;     ///< empty: default_data_folder()
    std::filesystem::path content_dir;  ///< empty: $RAVENMARCH_CONTENT_DIR, else the built-in content folder
    std::uint64_t seed = 1;             ///< seed of the random source
};

/// Progress of a scene loading in the background; poll it frame by frame.
class SceneLoad {
public:
    const std::string& scene() const { return scene_; }
    /// 0 when requested, 1 once the new scene is in place.
    float progress() const { return progress_; }
    bool done() const { return done_; }
    bool failed() const { return failed_; }

private:
    friend class Engine;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::size_t next_file_ = 0;
    std::vector<Json> parsed_;
};

/// A platform module that lives as long as its engine (physics world, GUI, input,
/// room client ...). Made on first use through Engine::service<T>(); T is
/// constructible from Engine&.
class Service {
public:
    virtual ~Service() = default;
};

/// Points in the frame at which platform modules run: Input first, Animation after
/// the routines and before the after-frame steps, FixedStep once per fixed step,
/// GuiBegin/GuiEnd around the GUI pass, Render, then EndOfFrame.
enum class FramePhase { Input, FixedStep, Animation, GuiBegin, GuiEnd, Render, EndOfFrame };

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The most recently constructed engine still alive, for static helpers.
    static Engine* current();

    // ---- clock -------------------------------------------------------------------
    const Time& time() const { return time_; }
    void set_time_scale(float scale);
    void set_target_frame_rate(int fps) { time_.target_frame_rate = fps; }
    /// Length of one fixed (physics) step in seconds; values at or below 0 are ignored.
    void set_fixed_delta_time(float seconds) {
        if (seconds > 0) {
            time_.fixed_delta_time = seconds;
        }
    }
    /// Runs one frame lasting `dt` real seconds: per-frame steps, timed calls and
    /// routines, after-frame steps, fixed steps, GUI pass, end-of-frame work.
    void step(float dt);
    /// Runs `frames` frames of `dt` each.
    void step_frames(int frames, float dt);
    bool in_frame() const { return in_frame_; }
    /// Asks the application to end after the current frame; the loops of the game
    /// executable stop there and write the settings store first.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // ---- services ----------------------------------------------------------------
    Random& random() { return random_; }
    Settings& settings() { return *settings_; }
    const DataFolder& data() const { return data_; }
    const std::filesystem::path& content_dir() const { return content_dir_; }
    /// Full path of a content asset ("scenes/menu.json").
    std::filesystem::path content_path(std::string_view asset) const;

    // ---- objects -----------------------------------------------------------------
    /// Creates an empty active object (under `parent` when given).
    GameObject& create_object(std::string name = "GameObject", GameObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame (or after
    /// `delay` seconds of scaled time); until then they stay listed.
    void destroy(GameObject* object, float delay = 0);
    /// Removes a component at the end of the frame.
    void destroy(Component* component);
    /// Destroys at once; for tools and tests, never from inside the object's own hooks.
    void destroy_immediate(GameObject* object);
    /// Keeps the object's root alive across scene loads.
    void dont_destroy_on_load(GameObject* object);

    /// First active object of that name, or under a path "Canvas/Panel"; empty when absent.
    Handle<GameObject> find(std::string_view name_or_path) const;
    /// As find, but inactive objects count too.
    Handle<GameObject> find_any(std::string_view name_or_path) const;
    GameObject* find_by_id(std::uint64_t id) const;
    std::vector<GameObject*> find_with_tag(std::string_view tag) const;
    template <class T>
    T* find_object_of_type(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    int object_count() const { return static_cast<int>(by_id_.size()); }

    // ---- object trees from data --------------------------------------------------
    /// Builds objects from a JSON object description or an array of them, filling
    /// component fields and references before any hook runs.
    std::vector<GameObject*> build_objects(const Json& objects, FieldReport& report,
                                           GameObject* parent = nullptr);
    /// Reads a scene or template file from the content folder and builds its objects.
    std::vector<GameObject*> load_objects_file(std::string_view asset, FieldReport& report);
    /// The JSON description of an object tree, as scene files and templates hold it.
    Json describe_object(const GameObject& object) const;

    // ---- templates ---------------------------------------------------------------
    /// A template given as one object description.
    void register_template(std::string path, Json description);
    /// A template built by code; the builder fills the (still inactive) root.
    void register_template(std::string path, std::function<void(GameObject&)> builder);
    /// The object description of a data template (nullopt, with a report, for
    /// an unknown one or one built by code).
    std::optional<Json> template_description(std::string_view path, FieldReport& report);
    /// True when the template is registered or its file exists under content/.
    bool has_template(std::string_view path);
    /// Creates a copy at a world position and rotation, under `parent` when given.
    /// The copy is active; nullptr (and a log line) for an unknown template.
    GameObject* instantiate(std::string_view path, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    /// Creates a copy under `parent`, keeping the template's local placement.
    GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);
    /// Copies a live object with its children and component fields.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);

    // ---- scenes ------------------------------------------------------------------
    using SceneBuilder = std::function<void(Engine&)>;
    /// Registers a scene made of content files (built in order) and then the builder.
    void register_scene(std::string name, std::vector<std::string> files, SceneBuilder build = {});
    void register_scene(std::string name, SceneBuilder build);
    bool has_scene(std::string_view name) const;
    /// Replaces the scene: every object not kept across loads is destroyed. Called
    /// inside a frame it takes effect at the end of that frame. False for an unknown name.
    bool load_scene(std::string_view name);
    /// Loads over the next frames; the new scene replaces the old one at the end of
    /// the last. Empty for an unknown name.
    std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    /// Called with the scene's name each time a scene is in place.
    void on_scene_loaded(std::function<void(const std::string&)> listener);

    // ---- timed calls -------------------------------------------------------------
    /// Calls `method` of `target` after `delay` scaled seconds, then every `rate`
    /// seconds when rate > 0.
    void invoke(Handle<Component> target, std::string_view method, float delay, float rate = -1);
    /// Cancels the pending calls of `target` named `method` (all of them when empty).
    void cancel_invoke(const Component* target, std::string_view method = {});
    bool is_invoking(const Component* target, std::string_view method = {}) const;
    int pending_calls() const { return static_cast<int>(calls_.size()); }

    // ---- routines ----------------------------------------------------------------
    std::uint64_t start_routine(Component& owner, Routine routine);
    void stop_routine(std::uint64_t id);
    void stop_routines(const Component& owner);
    int routine_count(const Component& owner) const;

    // ---- platform modules --------------------------------------------------------
    /// The engine's one T, made on first use. Services are destroyed after every
    /// object, newest first.
    template <class T>
    T& service();
    /// The engine's T if it was made, else nullptr.
    template <class T>
    T* find_service() const;
    /// Runs `fn` at `phase` of every frame (FixedStep: once per fixed step).
    void add_frame_hook(FramePhase phase, std::function<void()> fn);

    // ---- used by GameObject and Component ---------------------------------------
    void register_component(Component& c);
    void awaken(Component& c);
    /// Recomputes whether a component gets per-frame calls or waits for its start.
    void refresh(Component& c);
    void parent_changed(GameObject& object, GameObject* old_parent);
    /// Lists an object whose placement or layer was written (once until the next drain).
    void list_moved(GameObject& object);
    void forget_moved(GameObject& object);
    /// Calls `visit` once for every object at or below one listed since the last
    /// drain, listed ones in the order they were first written and each subtree
    /// depth first, then starts a new list; where `visit` returns false the walk
    /// skips that object's children. `visit` must not write placements or layers
    /// nor destroy objects.
    void drain_moved(const std::function<bool(GameObject&)>& visit);
    /// How many objects are listed as written since the last drain.
    std::size_t moved_count() const { return moved_.size(); }
    /// Starts a new list without a walk, for a caller that reads everything listed
    /// objects could have moved by other means (it must not run inside a drain).
    void clear_moved();

private:
    struct TemplateDef {
        std::optional<Json> description;
        std::function<void(GameObject&)> builder;
    };
    struct SceneDef {
        std::vector<std::string> files;
        SceneBuilder build;
    };
    struct TimedCall {
        double due;
        double rate;
        std::uint64_t seq;
        Handle<Component> target;
        std::string method;
        bool cancelled = false;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Handle<Component> owner;
        Routine::Handle root;
        bool stopped = false;
    };
    struct DelayedDestroy {
        double due;
        Handle<GameObject> object;
    };

    static bool call_later(const TimedCall& a, const TimedCall& b);
    void flush_destruction();
    bool defer_destruction() const { return in_frame_ || teardown_depth_ > 0; }
    void run_starts();
    void run_timed_calls();
    void run_routines();
    void run_fixed_steps();
    void run_pass(FrameHook hook);
    void unlist(Component& c);
    void run_hooks(FramePhase phase);
    void end_of_frame();
    void destroy_now(GameObject& object);
    void destroy_component_now(Component& c);
    void teardown_hooks(GameObject& object);
    void free_object(GameObject& object);
    // Empties a list of written objects, each no longer marked as listed.
    static void unlist_moved(std::vector<GameObject*>& list);
    /// Closes up the lists whose empty slots are a share of them; `all`, every list with one.
    void compact(bool all);
    bool resume_routine(RoutineEntry& entry);
    void finish_routine(RoutineEntry& entry);
    const TemplateDef* template_def(std::string_view path);
    void run_pending_scene(const std::string& name);
    void activate_scene(const std::string& name, std::vector<Json> parsed);
    std::optional<Json> parse_scene_file(const std::string& file, FieldReport& report);
    GameObject* find_path(std::string_view path, bool include_inactive) const;

    EngineOptions options_;
    Engine* previous_current_ = nullptr;
    Time time_;
    Random random_;
    DataFolder data_;
    std::filesystem::path content_dir_;
    std::unique_ptr<Settings> settings_;
    double last_settings_flush_ = 0;
    bool in_frame_ = false;
    bool quit_requested_ = false;
    double fixed_accumulator_ = 0;

    std::uint64_t next_id_ = 1;
    // Before the objects, which leave this list as they go.
    std::vector<GameObject*> moved_;
    std::vector<GameObject*> draining_;
    std::vector<GameObject*> walk_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::uint64_t, GameObject*> by_id_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> hook_lists_[kFrameHookCount];  // creation order, empty slots until compaction
    std::vector<Handle<Component>> start_queue_;
    bool needs_compaction_ = false;
    // Empty slots per list: a list is closed up once they are a share of it, since closing
    // renumbers every entry after the first gap (a fallen soldier's early slot would touch
    // most of the scene's objects each time).
    std::size_t object_gaps_ = 0;
    std::size_t hook_gaps_[kFrameHookCount] = {};
    int teardown_depth_ = 0;
    std::vector<Handle<GameObject>> destroy_queue_;
    std::vector<Handle<Component>> component_destroy_queue_;
    std::vector<DelayedDestroy> delayed_destroys_;

    std::vector<TimedCall> calls_;  // a heap on (due, seq)
    std::vector<TimedCall> firing_;
    std::size_t calls_after_sweep_ = 0;  // heap size when calls of dead targets were last dropped
    std::uint64_t call_seq_ = 0;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t next_routine_id_ = 1;
    std::uint64_t running_routine_ = 0;

    std::map<std::string, TemplateDef, std::less<>> templates_;
    std::map<std::string, SceneDef, std::less<>> scenes_;
    std::string scene_name_;
    std::string pending_scene_;
    std::shared_ptr<SceneLoad> async_load_;
    std::vector<std::function<void(const std::string&)>> scene_listeners_;
    std::map<FramePhase, std::deque<std::function<void()>>> hooks_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<Service>>> services_;
};

template <class T>
T& Engine::service() {
    static_assert(std::is_base_of_v<Service, T>);
    if (T* s = find_service<T>()) {
        return *s;
    }
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    services_.emplace_back(&typeid(T), std::move(made));
    return ref;
}

template <class T>
T* Engine::find_service() const {
    for (const auto& [type, s] : services_) {
        if (*type == typeid(T)) {
            return static_cast<T*>(s.get());
        }
    }
    return nullptr;
}

template <class T>
T* Engine::find_object_of_type(bool include_inactive) const {
    for (const auto& o : objects_) {
        if (!o || (!include_inactive && !o->active_in_hierarchy())) {
            continue;
        }
        if (T* c = o->get_component<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::find_objects_of_type(bool include_inactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!o || (!include_inactive && !o->active_in_hierarchy())) {
            continue;
        }
        for (T* c : o->get_components<T>()) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace engine
