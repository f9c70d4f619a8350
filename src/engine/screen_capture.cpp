/*
 * Requests for pictures of the screen are queued by capture_png and answered in serve, which grabs
 * one frame and writes it for each request at that request's factor. Off-screen pictures skip the
 * queue and go straight to the backend. With no backend installed capture_png queues nothing, and
 * removing the backend fails whatever still waits, so callers hear the outcome either way.
 */
#include "engine/screen_capture.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

RenderImage scale_image(const RenderImage& image, int factor) {
    factor = std::max(factor, 1);
    if (factor == 1) {
        return image;
    }
    RenderImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* src = image.rgba.data() + static_cast<std::size_t>(y / factor) * image.width * 4;
        std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4;
        for (int x = 0; x < out.width; ++x) {
            // Integer division picks the source pixel: at factor 3, output columns 3 to 5 all read
            // source column 1.
            std::copy_n(src + static_cast<std::size_t>(x / factor) * 4, 4, dst + static_cast<std::size_t>(x) * 4);
        }
    }
    return out;
}

bool ScreenCapture::capture_png(std::filesystem::path file, int factor, Done done) {
    if (!backend_) {
        log("screen capture: no screen to capture (headless), " + file.string() + " not written");
        if (done) {
            done(false);
        }
        return false;
    }
    pending_.push_back({std::move(file), std::max(factor, 1), std::move(done)});
    return true;
}

bool ScreenCapture::write_png(const std::filesystem::path& file, const RenderImage& image) {
    if (!backend_ || image.width <= 0 || image.height <= 0) {
        log("screen capture: " + file.string() + " not written");
        return false;
    }
    return backend_->write_png(file, image);
}

void ScreenCapture::serve() {
    if (pending_.empty()) {
        return;
    }
    std::vector<Request> requests;
    // Taking the queue first lets a callback ask for another capture: it joins the empty pending_
    // and waits for the next serve, instead of growing the vector being looped over.
    requests.swap(pending_);
    std::optional<RenderImage> screen = backend_ ? backend_->grab_screen() : std::nullopt;
    for (Request& r : requests) {
        bool ok = false;
        if (screen) {
            ok = backend_->write_png(r.file, scale_image(*screen, r.factor));
        }
        if (!ok) {
            log("screen capture: " + r.file.string() + " could not be written");
        }
        if (r.done) {
            r.done(ok);
        }
    }
}

void ScreenCapture::set_backend(ScreenCaptureBackend* backend) {
    backend_ = backend;
    if (!backend_) {
        // Nothing will draw these any more: tell their callers now.
        std::vector<Request> requests;
        requests.swap(pending_);
        for (Request& r : requests) {
            if (r.done) {
                r.done(false);
            }
        }
    }
}

}  // namespace engine
