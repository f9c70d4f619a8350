/*
 * Keeps pictures in one process-wide map, one per key, and hands each out under a path ending in a
 * running number. Putting a key again replaces its entry, so a lookup compares the whole path and
 * an older path finds nothing. The map is touched only with the mutex held.
 */
#include "engine/memory_pictures.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

constexpr std::string_view kPrefix = "memory:";

struct Stored {
    std::string path;
    RenderImage image;
};

// One store for the process: a window draws whatever engine put the picture.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::map<std::string, Stored, std::less<>>& Store() {
    static std::map<std::string, Stored, std::less<>> store;
    return store;
}

}  // namespace

Texture put_memory_picture(std::string_view key, RenderImage image) {
    static unsigned long long next = 0;
    std::lock_guard lock(Lock());
    Texture t;
    t.path = std::string(kPrefix) + std::string(key) + "#" + std::to_string(++next);
    t.width = image.width;
    t.height = image.height;
    Store()[std::string(key)] = {t.path, std::move(image)};
    return t;
}

const RenderImage* find_memory_picture(std::string_view path) {
    if (!is_memory_picture(path)) {
        return nullptr;
    }
    std::lock_guard lock(Lock());
    const auto it = Store().find(memory_picture_key(path));
    // Points into the map's own entry, so it must not be used once the key is put again or
    // dropped.
    return it != Store().end() && it->second.path == path ? &it->second.image : nullptr;
}

void drop_memory_picture(std::string_view key) {
    std::lock_guard lock(Lock());
    if (const auto it = Store().find(key); it != Store().end()) {
        Store().erase(it);
    }
}

bool is_memory_picture(std::string_view path) {
    return path.substr(0, kPrefix.size()) == kPrefix && path.find('#') != std::string_view::npos;
}

std::string memory_picture_key(std::string_view path) {
    if (!is_memory_picture(path)) {
        return {};
    }
    const std::string_view rest = path.substr(kPrefix.size());
    // Cuts at the last '#', so a key may hold one itself: "memory:a#b#7" gives "a#b".
    return std::string(rest.substr(0, rest.rfind('#')));
}

}  // namespace engine
