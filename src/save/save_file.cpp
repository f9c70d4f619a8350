// The file container: encoding, the value forms, and reads and writes that never
// leave a file half-written or lose the version before.
#include "save/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/codec.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/settings.h"

namespace fs = std::filesystem;

namespace {

SaveWriteFault g_fault;

bool Fault(std::string_view name) {
    return g_fault && g_fault(name);
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string SystemError(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The whole text on disk before the call returns; false with the error in `err`.
bool WriteSynced(const fs::path& path, std::string_view text, int& err) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// Makes a rename durable; the rename has happened whether or not this succeeds.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string Name(std::string_view name, std::string_view suffix) {
    std::string s(name);
    s += suffix;
    return s;
}

}  // namespace

// ---- slots, names and keys ----

int CheckedSlot(int slot, std::string_view where) {
    if (slot >= 0 && slot < kSaveSlotCount) {
        return slot;
    }
    engine::log(std::string(where) + ": save slot " + std::to_string(slot) + " does not exist; slot 0 used");
    return 0;
}

std::string SlotFileName(std::string_view prefix, int slot) {
    return std::string(prefix) + std::to_string(CheckedSlot(slot, prefix)) + ".xml";
}

std::string SlotKey(int slot, std::string_view name) {
    return std::to_string(CheckedSlot(slot, name)) + std::string(name);
}

int ReadSaveIndex(const engine::Settings& settings) {
    return CheckedSlot(settings.get_int("save_index"), "setting \"save_index\"");
}

// ---- encoding ----

std::string SaveXmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

std::string EncodeSaveDocument(const pugi::xml_document& doc) {
    return engine::base64_encode(SaveXmlText(doc));
}

std::unique_ptr<pugi::xml_document> DecodeSaveDocument(std::string_view content, std::string* problem) {
    const auto fail = [&](std::string why) -> std::unique_ptr<pugi::xml_document> {
        if (problem) {
            *problem = std::move(why);
        }
        return nullptr;
    };
    std::optional<std::string> bytes = engine::base64_decode(content);
    if (!bytes) {
        return fail("not Base64");
    }
    if (!engine::utf8_valid(*bytes)) {
        // As any text decoder reads them: bytes that are not UTF-8 become U+FFFD.
        bytes = engine::utf16_to_utf8(engine::utf8_to_utf16(*bytes));
    }
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        return fail(std::string("not XML (") + parsed.description() + " at byte " +
                    std::to_string(parsed.offset) + ")");
    }
    if (!doc->child("root")) {
        return fail("no element \"root\"");
    }
    return doc;
}

// ---- values ----

std::optional<int> ParseSaveInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<bool> ParseSaveBool(std::string_view text) {
    text = Trim(text);
    const auto same = [&](std::string_view word) {
        if (text.size() != word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c =
                text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
            if (c != word[i]) {
                return false;
            }
        }
        return true;
    };
    if (same("true")) {
        return true;
    }
    if (same("false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<float> ParseSaveFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

int TruncateToInt(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return 2147483647;
    }
    if (v <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(v);
}

SaveWriter& SaveWriter::Int(const char* name, int value) {
    node_.append_attribute(name).set_value(std::to_string(value).c_str());
    return *this;
}

SaveWriter& SaveWriter::Bool(const char* name, bool value) {
    node_.append_attribute(name).set_value(value ? "true" : "false");
    return *this;
}

SaveWriter& SaveWriter::Text(const char* name, std::string_view value) {
    node_.append_attribute(name).set_value(std::string(value).c_str());
    return *this;
}

SaveWriter& SaveWriter::Float(const char* name, float value) {
    node_.append_attribute(name).set_value(engine::float_text(value).c_str());
    return *this;
}

SaveWriter& SaveWriter::FloatAsInt(const char* name, float value) {
    return Int(name, TruncateToInt(value));
}

bool SaveReader::Has(const char* name) const {
    return static_cast<bool>(node_.attribute(name));
}

const char* SaveReader::Raw(const char* name, bool required) const {
    const pugi::xml_attribute a = node_.attribute(name);
    if (!a) {
        if (required) {
            engine::log(where_ + ": attribute \"" + name + "\" is missing; its value is kept");
        }
        return nullptr;
    }
    return a.value();
}

void SaveReader::Bad(const char* name, const char* raw, const char* kind) const {
    engine::log(where_ + ": attribute \"" + name + "\" = \"" + raw + "\" is no " + kind +
                "; its value is kept");
}

bool SaveReader::Int(const char* name, int& value, bool required) const {
    const char* raw = Raw(name, required);
    if (!raw) {
        return false;
    }
    const std::optional<int> v = ParseSaveInt(raw);
    if (!v) {
        Bad(name, raw, "integer");
        return false;
    }
    value = *v;
    return true;
}

bool SaveReader::Bool(const char* name, bool& value, bool required) const {
    const char* raw = Raw(name, required);
    if (!raw) {
        return false;
    }
    const std::optional<bool> v = ParseSaveBool(raw);
    if (!v) {
        Bad(name, raw, "boolean");
        return false;
    }
    value = *v;
    return true;
}

bool SaveReader::Text(const char* name, std::string& value, bool required) const {
    const char* raw = Raw(name, required);
    if (!raw) {
        return false;
    }
    value = raw;
    return true;
}

bool SaveReader::Float(const char* name, float& value, bool required) const {
    const char* raw = Raw(name, required);
    if (!raw) {
        return false;
    }
    const std::optional<float> v = ParseSaveFloat(raw);
    if (!v) {
        Bad(name, raw, "number");
        return false;
    }
    value = *v;
    return true;
}

bool SaveReader::FloatAsInt(const char* name, float& value, bool required) const {
    int v = 0;
    if (!Int(name, v, required)) {
        return false;
    }
    value = static_cast<float>(v);
    return true;
}

// ---- files ----

fs::path SaveFolder::Path(std::string_view name) const {
    return folder_ / fs::path(std::string(name));
}

bool SaveFolder::Exists(std::string_view name) const {
    std::error_code ec;
    return fs::exists(Path(name), ec);
}

SaveRead SaveFolder::Read(std::string_view name) const {
    SaveRead r;
    const std::optional<std::string> content = engine::read_file(Path(name));
    if (!content) {
        r.state = SaveFileState::Missing;
    } else if (content->empty()) {
        r.state = SaveFileState::Empty;
    } else {
        std::string problem;
        r.doc = DecodeSaveDocument(*content, &problem);
        if (r.doc) {
            r.state = SaveFileState::Loaded;
            return r;
        }
        r.state = SaveFileState::Damaged;
        engine::log(std::string(name) + ": " + problem + "; the file is read as missing");
        KeepDamaged(name, *content);
    }
    // A backup exists only once this file has been written whole, so when there is
    // one it is newer than anything the older settings keys hold.
    const std::string backup = Name(name, kBackupSuffix);
    const std::optional<std::string> kept = engine::read_file(Path(backup));
    if (!kept || kept->empty()) {
        return r;
    }
    std::string problem;
    r.doc = DecodeSaveDocument(*kept, &problem);
    if (r.doc) {
        r.from_backup = true;
        engine::log(std::string(name) + ": the backup " + backup + " is read instead");
    } else {
        engine::log(backup + ": " + problem + "; not used");
    }
    return r;
}

bool SaveFolder::Write(std::string_view name, const pugi::xml_document& doc) const {
    return WriteText(name, EncodeSaveDocument(doc));
}

bool SaveFolder::WriteText(std::string_view name, std::string_view text) const {
    const fs::path path = Path(name);
    const fs::path temp = Path(Name(name, kTempSuffix));
    const auto failed = [&](const std::string& why) {
        engine::log(std::string(name) + ": not written (" + why + "); the file keeps its former content");
        return false;
    };
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        return failed("no save folder " + folder_.string());
    }
    const std::optional<std::string> before = engine::read_file(path);

    if (int err = 0; !WriteSynced(temp, text, err)) {
        ::unlink(temp.c_str());
        return failed(SystemError(err));
    }

    // The version before stays at hand; identical content keeps the older backup.
    if (before && !before->empty() && *before != text) {
        if (DecodeSaveDocument(*before)) {
            if (!engine::write_file_atomic(Path(Name(name, kBackupSuffix)), *before)) {
                engine::log(std::string(name) + ": the backup of the former content could not be written");
            }
        } else {
            KeepDamaged(name, *before);
        }
    }

    if (Fault(name)) {
        return failed("simulated stop before the rename");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return failed(SystemError(err));
    }
    SyncFolder(folder_);
    return true;
}

int SaveFolder::CreateMissingFiles() const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    int created = 0;
    // Not synced: an empty file lost to a crash is made again at the next launch.
    const auto create = [&](const std::string& name) {
        if (Exists(name)) {
            return;
        }
        const int fd = ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            ++created;
        } else if (errno != EEXIST) {
            engine::log(name + ": could not be created in " + folder_.string() + " (" + SystemError(errno) +
                        ")");
        }
    };
    create(std::string(kProfileFileName));
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        for (std::string_view prefix : kSlotFilePrefixes) {
            create(SlotFileName(prefix, slot));
        }
    }
    return created;
}

void SaveFolder::KeepDamaged(std::string_view name, std::string_view content) const {
    for (int n = 0; n < kDamagedCopies; ++n) {
        const std::string copy = Name(name, kDamagedSuffix) + (n > 0 ? std::to_string(n) : "");
        if (Exists(copy)) {
            if (const std::optional<std::string> kept = engine::read_file(Path(copy));
                kept && *kept == content) {
                return;
            }
            continue;
        }
        if (engine::write_file_atomic(Path(copy), content)) {
            engine::log(std::string(name) + ": the damaged content is kept as " + copy);
        } else {
            engine::log(std::string(name) + ": the damaged content could not be kept as " + copy);
        }
        return;
    }
    engine::log(std::string(name) + ": " + std::to_string(kDamagedCopies) +
                " damaged copies are kept already; this one is not");
}

SaveChoice ChooseProfileSource(const SaveFolder& folder, std::string_view name, bool old_type) {
    SaveChoice c;
    if (old_type) {
        c.source = SaveSource::Keys;
        return c;
    }
    c.file = folder.Read(name);
    if (c.file.loaded()) {
        c.source = SaveSource::File;
    } else if (c.file.state == SaveFileState::Damaged) {
        // Never the older keys for a file that was written: they predate it.
        c.source = SaveSource::Defaults;
        engine::log(std::string(name) + ": defaults used");
    } else {
        c.source = SaveSource::Keys;
    }
    return c;
}

SaveChoice ChooseSlotSource(const engine::Settings& settings, const SaveFolder& folder,
                            std::string_view prefix, int slot, bool old_type) {
    slot = CheckedSlot(slot, prefix);
    if (settings.get_int(SlotKey(slot, "save")) != 1) {
        return SaveChoice{};
    }
    return ChooseProfileSource(folder, SlotFileName(prefix, slot), old_type);
}

bool WritesToKeys(const SaveFolder& folder, std::string_view name, bool old_type) {
    return old_type || !folder.Exists(name);
}

void SetSaveWriteFault(SaveWriteFault fault) {
    g_fault = std::move(fault);
}
