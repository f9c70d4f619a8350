// A headless world in one line: an engine over a fresh temporary data folder and
// the test fixtures as content, seeded, so every test starts from the same ground.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.h"

namespace testing_support {

/// Temporary folders live until the test program ends, so a test can restart an
/// engine over the same folder; at exit they are all removed.
class TempDirSweeper {
public:
    void add(const std::filesystem::path& dir) {
        std::lock_guard lock(mutex_);
        dirs_.push_back(dir);
    }
    ~TempDirSweeper() {
        for (const auto& dir : dirs_) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::filesystem::path> dirs_;
};

inline TempDirSweeper& temp_dir_sweeper() {
    static TempDirSweeper sweeper;
    return sweeper;
}

inline std::filesystem::path fresh_temp_dir(const std::string& tag = "t") {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("ravenmarch-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    temp_dir_sweeper().add(dir);
    return dir;
}

struct World {
    std::filesystem::path data_dir;
    std::unique_ptr<engine::Engine> engine;

    explicit World(std::uint64_t seed = 1, std::filesystem::path data = {}) {
        data_dir = data.empty() ? fresh_temp_dir("world") : data;
        engine::EngineOptions o;
        o.data_dir = data_dir;
        o.content_dir = RAVEN_FIXTURES_DIR;
        o.seed = seed;
        engine = std::make_unique<engine::Engine>(o);
    }
    engine::Engine& operator*() { return *engine; }
    engine::Engine* operator->() { return engine.get(); }
    /// Steps `frames` frames of `dt` seconds.
    void step(int frames = 1, float dt = 1.0f / 60) { engine->step_frames(frames, dt); }
};

}  // namespace testing_support
