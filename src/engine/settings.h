// The key-value settings store: integers, floats and strings under short keys,
// persisted as one file in the data folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Settings {
public:
    /// Reads `file` if it exists; a corrupt file is logged and read as empty.
    explicit Settings(std::filesystem::path file);
    /// Writes pending changes.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// Missing keys (or keys of another type) read as the default.
    int get_int(std::string_view key, int def = 0) const;
    float get_float(std::string_view key, float def = 0) const;
    std::string get_string(std::string_view key, std::string_view def = "") const;

    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();

    /// Writes the store if it changed (temporary file, then rename). False on failure.
    bool save();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    void load();
    void put(std::string_view key, Value v);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool write_failing_ = false;  // the last write failed (reported once)
};

}  // namespace engine
