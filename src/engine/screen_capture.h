// The one screen capture: PNG files of the screen (at a whole multiple of its size)
// or of an off-screen picture. The desktop installs the backend; headless every
// request fails at once, so callers report failure instead of a file that never comes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/render.h"

namespace engine {

/// What a window does for the capture service.
class ScreenCaptureBackend {
public:
    virtual ~ScreenCaptureBackend() = default;
    /// The frame just drawn, rows from the top; nullopt when it cannot be read.
    virtual std::optional<RenderImage> grab_screen() = 0;
    /// Encodes `image` as PNG into `file`, replacing it whole; false on failure.
    virtual bool write_png(const std::filesystem::path& file, const RenderImage& image) = 0;
};

/// Each side of `image` repeated `factor` times (nearest pixel); factor below 1 reads 1.
RenderImage scale_image(const RenderImage& image, int factor);

class ScreenCapture : public Service {
public:
    using Done = std::function<void(bool written)>;

    explicit ScreenCapture(Engine&) {}

    /// Asks for the screen, `factor` times its size in each dimension, as a PNG file.
    /// The file is written once the frame has been drawn and `done` hears whether it
    /// was. Headless `done(false)` runs at once and the answer is false.
    bool capture_png(std::filesystem::path file, int factor, Done done = {});
    /// Writes an off-screen picture as PNG now; false headless or on failure.
    bool write_png(const std::filesystem::path& file, const RenderImage& image);

    /// Serves the waiting requests; the window calls it after drawing each frame.
    void serve();
    int pending() const { return static_cast<int>(pending_.size()); }

    void set_backend(ScreenCaptureBackend* backend);
    ScreenCaptureBackend* backend() const { return backend_; }

private:
    struct Request {
        std::filesystem::path file;
        int factor = 1;
        Done done;
    };
    ScreenCaptureBackend* backend_ = nullptr;
    std::vector<Request> pending_;
};

}  // namespace engine
