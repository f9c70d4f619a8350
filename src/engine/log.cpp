// Developer log: a bounded ring of recent lines plus an optional copy to stderr.
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {

namespace {

constexpr std::size_t kLogCapacity = 1000;

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
};

// Function-local so that logging from static initialisers of other files is safe.
LogState& state() {
    static LogState s;
    return s;
}

std::atomic<bool> g_echo{true};

}  // namespace

void log(std::string_view line) {
    LogState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.lines.size() >= kLogCapacity) {
            s.lines.pop_front();
        }
        s.lines.emplace_back(line);
        if (g_echo.load(std::memory_order_relaxed)) {
            // Under the lock so lines from several threads do not interleave.
            std::fprintf(stderr, "[dev] %.*s\n", static_cast<int>(line.size()), line.data());
        }
    }
}

std::vector<std::string> log_lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

bool log_contains(std::string_view part) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const std::string& l : s.lines) {
        if (l.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void clear_log() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void set_log_echo(bool on) {
    g_echo.store(on, std::memory_order_relaxed);
}

}  // namespace engine
