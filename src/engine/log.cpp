// Developer log: a bounded ring of recent lines plus an optional copy to stderr.
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>

namespace engine {

namespace {

// Keeps recent lines in memory and echoes them to stderr, from any thread. One mutex guards the
// ring and the set of lines said once, while the echo switch is a separate atomic. Readers get
// copies or plain answers, never references into the ring.
constexpr std::size_t kLogCapacity = 1000;

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::set<std::string, std::less<>> said_once;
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

void log_once(std::string_view line) {
    LogState& s = state();
    {
        // The lock ends with this block because log() takes the same mutex, which is not
        // recursive. The whole text is the key, so a line with a changing number counts as new
        // each time.
        std::lock_guard lock(s.mutex);
        if (!s.said_once.emplace(line).second) {
            return;
        }
    }
    log(line);
}

std::vector<std::string> log_lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

// Lines already pushed out of the ring are not found; an empty part matches as soon as one line is
// kept.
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

// The said-once set survives, so a line already written by log_once stays silent after clearing.
void clear_log() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

std::string printable(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Unsigned, because where char is signed a byte such as 0xC3 would be negative and pass
        // the test for control characters below.
        auto b = static_cast<unsigned char>(s[i]);
        auto escape = [&out](unsigned v) {
            out += "\\x";
            out += hex[(v >> 4) & 15];
            out += hex[v & 15];
        };
        if (b == '\\' || b == '"') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            // For example, byte 0x1B becomes the four characters \x1b.
            escape(b);
        } else if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
            escape(static_cast<unsigned char>(s[++i]));  // U+0080..U+009F, as the code point
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

void set_log_echo(bool on) {
    g_echo.store(on, std::memory_order_relaxed);
}

}  // namespace engine
