// Where the game content is looked for.
#pragma once

#include <filesystem>
#include <vector>

namespace engine {

/// The folders the content is looked for in, in order: `given` alone when set, else
/// $RAVENMARCH_CONTENT_DIR alone when set, else the installed share folder beside
/// the executable (../share/ravenmarch/content) and then the source tree's folder.
/// The engine takes the first that exists.
std::vector<std::filesystem::path> content_dir_candidates(const std::filesystem::path& given);

}  // namespace engine
