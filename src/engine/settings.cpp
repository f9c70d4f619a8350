// Settings store kept as {"version":1,"values":{"key":{"int":5}, ...}}; each entry
// names its type so a key reads back exactly as it was set.
#include "engine/settings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr int kSettingsVersion = 1;

using Json = nlohmann::json;

}  // namespace

// Loading fills values_ directly, not through put(), so dirty_ stays false and a store that is
// only read never rewrites its file.
Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

// An exception leaving a destructor ends the program, so one thrown by save() is caught and logged
// here.
Settings::~Settings() {
    try {
        save();
    } catch (const std::exception& e) {
        log("Settings: could not save " + file_.string() + ": " + e.what());
    }
}

void Settings::load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        return;
    }
    const std::optional<std::string> text = read_file(file_);
    if (!text) {
        log("Settings: cannot read " + file_.string() + "; starting empty");
        return;
    }
    // With exceptions off, broken JSON comes back as a discarded value, so that test stands first,
    // before the document is looked into.
    const Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        log("Settings: " + file_.string() + " is corrupt; starting empty");
        return;
    }
    int skipped = 0;
    for (const auto& [key, entry] : doc["values"].items()) {
        // One member exactly, as in {"int":5}: an empty entry has no type, two would be ambiguous,
        // and begin() below needs one to point at.
        if (!entry.is_object() || entry.size() != 1) {
            ++skipped;
            continue;
        }
        const auto only = entry.begin();
        const std::string& type = only.key();
        const Json& v = only.value();
        // A type name with the wrong kind of value, or 3000000000 under "int" (above 2147483647),
        // ends at the skip count below; accepted entries leave by continue.
        if (type == "int" && v.is_number_integer()) {
            // Integers that do not fit are dropped rather than wrapped.
            if (v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                       : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                             v.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
                values_[key] = static_cast<int>(v.get<std::int64_t>());
                continue;
            }
        } else if (type == "float" && v.is_number()) {
            // Out of float range is dropped too: that conversion is undefined.
            if (const double d = v.get<double>(); std::fabs(d) <= std::numeric_limits<float>::max()) {
                // Whole numbers pass is_number() too, so {"float":2} loads as 2.0f.
                values_[key] = static_cast<float>(d);
                continue;
            }
        } else if (type == "string" && v.is_string()) {
            values_[key] = v.get<std::string>();
            continue;
        }
        ++skipped;
    }
    if (skipped > 0) {
        log("Settings: skipped " + std::to_string(skipped) + " malformed entries in " + file_.string());
    }
}

// The type must match as well as the key: a value set as float 2.0 reads here as def, with no
// conversion. The map's transparent comparator lets find() take the string_view without building a
// string.
int Settings::get_int(std::string_view key, int def) const {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : def;
}

float Settings::get_float(std::string_view key, float def) const {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                            : def;
}

std::string Settings::get_string(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<std::string>(it->second)) {
        return std::get<std::string>(it->second);
    }
    return std::string(def);
}

// The three setters come through here. An existing key takes the new value even if its type
// differs, so set_int after set_string leaves an int. dirty_ is set without comparing old and new,
// so storing an equal value still causes a write.
void Settings::put(std::string_view key, Value v) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(v);
    } else {
        values_.emplace(std::string(key), std::move(v));
    }
    dirty_ = true;
}

void Settings::set_int(std::string_view key, int value) {
    put(key, value);
}
void Settings::set_float(std::string_view key, float value) {
    put(key, value);
}
void Settings::set_string(std::string_view key, std::string_view value) {
    // The variant holds std::string and a string_view does not convert to it implicitly, hence the
    // explicit copy; the caller's buffer need not outlive the call.
    put(key, std::string(value));
}

bool Settings::has_key(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::delete_key(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    dirty_ = true;
}

void Settings::delete_all() {
    values_.clear();
    dirty_ = true;
}

// dirty_ is cleared only after the file is written, so a failed save leaves the values in memory
// and the next call tries again. An unchanged store returns true without touching the disk.
bool Settings::save() {
    if (!dirty_) {
        return true;
    }
    Json values = Json::object();
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v)) {
            // The inner braces are a name and value pair, so this builds an object such as
            // {"int":5}, the shape load() expects.
            values[key] = {{"int", *i}};
        } else if (const float* f = std::get_if<float>(&v)) {
            // Written as the double of the same value: the shortest text of that
            // double reads back to this float exactly.
            values[key] = {{"float", static_cast<double>(*f)}};
        } else {
            values[key] = {{"string", std::get<std::string>(v)}};
        }
    }
    const Json doc = {{"version", kSettingsVersion}, {"values", std::move(values)}};
    // Invalid UTF-8 in a string is written as U+FFFD instead of failing the save.
    const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (!write_file_atomic(file_, text)) {
        // Retried at every flush: a folder that cannot be written is reported once.
        if (!write_failing_) {
            log("Settings: could not write " + file_.string());
        }
        write_failing_ = true;
        return false;
    }
    if (write_failing_) {
        log("Settings: written again to " + file_.string());
    }
    write_failing_ = false;
    dirty_ = false;
    return true;
}

}  // namespace engine
