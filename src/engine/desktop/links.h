// External links: handed to the desktop's opener (xdg-open) as one argument,
// without a shell, and only when they are plain http or https addresses.
#pragma once

#include <string>
#include <string_view>

namespace engine::desktop {

/// True for an "http://" or "https://" address with a host and no spaces or
/// control characters (at most 4096 bytes).
bool is_openable_url(std::string_view url);

/// Starts the desktop's opener for the link; false when the link is refused or the
/// opener could not be started.
bool open_external_url(const std::string& url);

}  // namespace engine::desktop
