// Opening links with xdg-open through posix_spawnp: no shell sees the address.
#include "engine/desktop/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/log.h"

// Tests a link's length, scheme, bytes and host, then starts the opener as a process of its own.
// open_external_url runs is_openable_url itself, so callers need no check first. Its true result
// says that the process started, not that a page opened.
extern char** environ;

namespace engine::desktop {

namespace {

constexpr std::size_t kMaxUrlLength = 4096;

// Lowers `s` alone, so `prefix` must be given in lower case.
bool starts_with_no_case(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool is_openable_url(std::string_view url) {
    if (url.size() > kMaxUrlLength) {
        return false;
    }
    std::size_t rest = 0;
    if (starts_with_no_case(url, "https://")) {
        rest = 8;
    } else if (starts_with_no_case(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    // A host must follow the scheme.
    const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool open_external_url(const std::string& url) {
    if (!is_openable_url(url)) {
        log("links: refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    char opener[] = "xdg-open";
    // A copy, because argv wants writable characters and `url` is const.
    std::string argument = url;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        log("links: xdg-open could not be started for " + url);
        return false;
    }
    // Reaped in the background so the opener leaves no zombie behind.
    std::thread([pid] {
        // `pid` is captured by value, since the caller has usually returned by the time the opener
        // exits.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine::desktop
