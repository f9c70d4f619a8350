// The app-private data folder: whole-file text reading and atomic writing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Environment variable that moves the data folder (tests point it at a temp dir).
inline constexpr const char* kDataDirEnv = "RAVENMARCH_DATA_DIR";

/// The data folder: $RAVENMARCH_DATA_DIR, else $XDG_DATA_HOME/<game>, else
/// ~/.local/share/<game>.
std::filesystem::path default_data_folder(std::string_view game = "ravenmarch");

/// Writes `text` to `path` through a temporary file in the same folder that is then
/// renamed over it, so an interrupted write leaves the old file whole. False on failure.
bool write_file_atomic(const std::filesystem::path& path, std::string_view text);
/// Whole file, or nullopt when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

/// Files addressed by plain names ("SP.xml", "saves/SM0.xml") inside one root folder.
/// Names that are absolute or climb out with ".." are refused.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    /// Full path of a name, or nullopt for a name that would leave the folder.
    std::optional<std::filesystem::path> resolve(std::string_view name) const;

    std::optional<std::string> read_text(std::string_view name) const;
    bool write_text(std::string_view name, std::string_view text) const;
    bool exists(std::string_view name) const;
    bool remove(std::string_view name) const;
    /// Names of the regular files directly in the folder (or in `sub`), sorted.
    std::vector<std::string> list(std::string_view sub = "") const;
    /// Removes the temporary files of interrupted atomic writes whose writing process
    /// is gone (a live process's, this one's included, are kept). The number removed.
    int remove_stale_temporaries() const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
