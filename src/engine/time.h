// The clock and routines: code that waits a frame, a span of scaled or real time,
// or a condition, and resumes on a later frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// The engine clock, advanced once per frame.
struct Time {
    float delta_time = 0;            ///< last frame's duration in seconds, scaled
    float unscaled_delta_time = 0;   ///< last frame's duration in seconds, unscaled
    float time_scale = 1;            ///< 0 freezes scaled time, timed calls and scaled waits
    double time = 0;                 ///< scaled seconds since start
    double real_time = 0;            ///< unscaled seconds since start
    std::int64_t frame_count = 0;    ///< frames stepped so far
    int target_frame_rate = 60;      ///< frames per second the runner aims at
    float fixed_delta_time = 0.02f;  ///< step of the fixed (physics) clock
};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double amount = 0;    ///< seconds to wait, until armed
    double deadline = 0;  ///< clock value that releases the wait, once armed
    bool armed = false;
    std::int64_t frame = 0;  ///< frame in which the routine suspended
    std::function<bool()> until;
};

/// A coroutine that a component runs over several frames:
///     engine::Routine sc_x::Fade() { co_await engine::wait_seconds(1); ... }
/// Started with Component::start_routine; it runs at once up to its first wait.
/// A routine may await another routine, which then runs to its end first.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;   ///< routine being awaited
        std::coroutine_handle<promise_type> parent;  ///< routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent) {
                    return parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            promise_type* p;
            bool await_ready() { return false; }
            void await_suspend(std::coroutine_handle<>) {}
            void await_resume() { p->wait = RoutineWait{}; }
        };
        WaitAwaiter await_transform(RoutineWait w) {
            wait = std::move(w);
            return WaitAwaiter{this};
        }

        struct ChildAwaiter {
            std::coroutine_handle<promise_type> self;
            std::coroutine_handle<promise_type> child;
            bool await_ready() { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type>) {
                self.promise().child = child;
                child.promise().parent = self;
                return child;
            }
            void await_resume() { self.promise().child = {}; }
        };
        ChildAwaiter await_transform(Routine&& r) {
            return ChildAwaiter{std::coroutine_handle<promise_type>::from_promise(*this), r.handle_};
        }
        ChildAwaiter await_transform(Routine& r) { return await_transform(std::move(r)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

/// Resumes on the next frame.
inline RoutineWait next_frame() {
    return {RoutineWait::Kind::Frame};
}
/// Resumes after `seconds` of scaled time (frozen while the time scale is 0).
inline RoutineWait wait_seconds(double seconds) {
    RoutineWait w{RoutineWait::Kind::Seconds};
    w.amount = seconds;
    return w;
}
/// Resumes after `seconds` of real time, whatever the time scale.
inline RoutineWait wait_real_seconds(double seconds) {
    RoutineWait w{RoutineWait::Kind::RealSeconds};
    w.amount = seconds;
    return w;
}
/// Resumes on the first later frame on which `condition` holds.
inline RoutineWait wait_until(std::function<bool()> condition) {
    RoutineWait w{RoutineWait::Kind::Until};
    w.until = std::move(condition);
    return w;
}

}  // namespace engine
