// Small desktop services: the screen size, the system clipboard, opening an
// external link and the network's reachability. Without a desktop backend they
// only keep what they are given, which is what headless tests read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"

namespace engine {

/// Screen of the headless backend until a window reports its own.
inline constexpr int kHeadlessScreenWidth = 1920;
inline constexpr int kHeadlessScreenHeight = 1080;

/// How the device reaches a network: not at all, or through some kind of connection.
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

/// Environment variable that makes the desktop report no network ("1").
inline constexpr const char* kOfflineEnv = "RAVENMARCH_OFFLINE";

/// What a real desktop does with the services; installed by the window backend.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual void set_clipboard_text(const std::string& text) = 0;
    /// Hands a link to the system browser; false when the system refused it.
    virtual bool open_url(const std::string& url) = 0;
    /// Puts the window full screen at the display's current mode, or back to a
    /// window of `width` × `height`; false when the system refused.
    virtual bool set_full_screen(bool full, int width, int height) {
        (void)full;
        (void)width;
        (void)height;
        return false;
    }
};

class Platform : public Service {
public:
    explicit Platform(Engine& engine);

    /// Screen size in whole pixels; widgets read it anew every frame.
    int screen_width() const { return width_; }
    int screen_height() const { return height_; }
    Vec2 screen_size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// Set by the window backend when the drawable size changes (each side at least 1).
    void set_screen_size(int width, int height);

    /// Copies a text to the system clipboard.
    void set_clipboard_text(std::string text);
    /// The last text copied through this service.
    const std::string& clipboard_text() const { return clipboard_; }

    /// Opens an external link; false for an empty link or when the system refused it.
    bool open_url(std::string_view url);
    /// Every link asked for, oldest first.
    const std::vector<std::string>& opened_urls() const { return opened_; }

    /// The device's network reachability. Headless it is what was last set (not
    /// reachable until then, so tests touch no network unless they ask); the desktop
    /// backend reports a local network unless $RAVENMARCH_OFFLINE is "1".
    NetworkReachability network_reachability() const { return reachability_; }
    /// True for any kind of connection.
    bool network_reachable() const { return reachability_ != NetworkReachability::NotReachable; }
    void set_network_reachability(NetworkReachability reachability) { reachability_ = reachability; }

    /// Whether the game shows full screen. Headless the switch is only recorded.
    bool full_screen() const { return full_screen_; }
    /// Full screen at the display's current resolution, or a `width` × `height`
    /// window; false (with a line) when the system refused and nothing changed.
    bool set_full_screen(bool full, int width = 0, int height = 0);

    void set_backend(std::unique_ptr<PlatformBackend> backend) { backend_ = std::move(backend); }

private:
    int width_ = kHeadlessScreenWidth;
    int height_ = kHeadlessScreenHeight;
    std::string clipboard_;
    std::vector<std::string> opened_;
    NetworkReachability reachability_ = NetworkReachability::NotReachable;
    bool full_screen_ = false;
    std::unique_ptr<PlatformBackend> backend_;
};

/// Screen size of the current engine (the headless size when there is none).
int screen_width();
int screen_height();

}  // namespace engine
