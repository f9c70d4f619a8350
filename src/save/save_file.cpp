// The file container: encoding, the value forms, and reads and writes that never
// leave a file half-written or lose the version before.
#include "save/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// An empty function tests as false, so while no hook is set each write step runs normally.
SaveWriteFault g_fault;
// Points at the SaveCommit object itself and does not own it. Neither global is guarded by a lock,
// so saves and folder reads have to stay on one thread.
SaveCommit* g_commit = nullptr;  // the save of several files under way; one at a time

bool Fault(std::string_view name) {
    return g_fault && g_fault(name);
}

// The result is a view into the caller's characters and lives no longer than they do; text made
// only of blanks gives an empty view.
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

// Copied into a string at once, because a later strerror call may overwrite its buffer.
std::string SystemError(int err) {
    return std::strerror(err);
}

// write may take fewer bytes than it is offered: if 10 are offered and it returns 4, the loop
// drops those 4 and offers the other 6. On false, errno is still that of the failed write, and
// WriteSynced reads it.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            // A signal came before any byte was written, so the same text is offered again.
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
    // O_TRUNC clears whatever a write that stopped earlier left under the temporary name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    // The data must be on disk before the caller renames the file; otherwise a crash could leave
    // the final name on a file with missing content.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        // Saved before close, which may change errno.
        err = errno;
        ::close(fd);
        return false;
    }
    // close can still report a write error, and then the caller must not rename the file into
    // place.
    if (::close(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// Makes a rename durable; the rename has happened whether or not this succeeds.
void SyncFolder(const fs::path& folder) {
    // A rename changes the folder's entries and not the file's data, so it is the folder that is
    // synced.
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
    // Callers that do not care about the reason pass no `problem`; on success it is left
    // untouched.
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
    // Bad bytes alone do not make the content damaged: they are replaced, and the XML parser then
    // decides.
    if (!engine::utf8_valid(*bytes)) {
        // As any text decoder reads them: bytes that are not UTF-8 become U+FFFD.
        bytes = engine::utf16_to_utf8(engine::utf8_to_utf16(*bytes));
    }
    // load_buffer parses a copy of its own, so the returned document does not depend on `bytes`
    // after this function ends.
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        return fail(std::string("not XML (") + parsed.description() + " at byte " +
                    std::to_string(parsed.offset) + ")");
    }
    // Thanks to this check SaveRead::root() is a real node whenever a document was loaded.
    if (!doc->child("root")) {
        return fail("no element \"root\"");
    }
    return doc;
}

// ---- values ----

std::optional<int> ParseSaveInt(std::string_view text) {
    // from_chars skips no blanks and takes "-" but not "+", so both are dealt with first: " +42 "
    // gives 42.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up: "12a" stops before the "a" and gives none, and
    // "99999999999" is out of range and gives none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<bool> ParseSaveBool(std::string_view text) {
    text = Trim(text);
    // `word` must be in lower case. Only A to Z are folded, so the result does not depend on the
    // locale; "TRUE" matches, while "1" matches neither word.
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
    // from_chars accepts "inf" and "nan" as floats, hence the test for a finite value. "1,5" is
    // refused because parsing stops at the comma.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

int TruncateToInt(float v) {
    // Converting NaN or a value outside the int range is undefined behaviour, so these cases are
    // handled before the cast. Values in range lose their fraction: 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(v)) {
        return 0;
    }
    // A float cannot hold 2147483647; the nearest is 2147483648, and the largest float below that
    // is 2147483520. Comparing with 2147483648 therefore lets through only values that fit.
    if (v >= 2147483648.0f) {
        return 2147483647;
    }
    if (v <= -2147483648.0f) {
        // Written as a difference because 2147483648 does not fit an int, so its negation would
        // not be an int constant.
        return -2147483647 - 1;
    }
    return static_cast<int>(v);
}

// append_attribute adds an attribute without looking for one of the same name, so each name should
// be written once per node; a reader finds the first. Returning the writer lets calls be chained.
SaveWriter& SaveWriter::Int(const char* name, int value) {
    node_.append_attribute(name).set_value(std::to_string(value).c_str());
    return *this;
}

SaveWriter& SaveWriter::Bool(const char* name, bool value) {
    node_.append_attribute(name).set_value(value ? "true" : "false");
    return *this;
}

SaveWriter& SaveWriter::Text(const char* name, std::string_view value) {
    // The view need not end in a zero byte, which set_value relies on, so it is copied into a
    // string first.
    node_.append_attribute(name).set_value(std::string(value).c_str());
    return *this;
}

SaveWriter& SaveWriter::Float(const char* name, float value) {
    node_.append_attribute(name).set_value(engine::float_text(value).c_str());
    return *this;
}

SaveWriter& SaveWriter::FloatAsInt(const char* name, float value) {
    // The fraction is lost for good: 7.9 is stored as "7" and SaveReader::FloatAsInt gives back
    // 7.0.
    return Int(name, TruncateToInt(value));
}

bool SaveReader::Has(const char* name) const {
    return static_cast<bool>(node_.attribute(name));
}

// Null means the attribute is absent, while a present but empty one gives "", which the number
// getters then report as bad. The pointer leads into the document and is valid only while that
// lives and the attribute is unchanged.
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
    // Taken as it stands: surrounding blanks are kept, and an empty attribute sets an empty string
    // and counts as read.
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
    // Going through Int means "2.5" is refused and logged as no integer.
    if (!Int(name, v, required)) {
        return false;
    }
    // Beyond 16777216 a float cannot hold every integer, so 16777217 comes back as 16777216.
    value = static_cast<float>(v);
    return true;
}

// ---- files ----

fs::path SaveFolder::Path(std::string_view name) const {
    return folder_ / fs::path(std::string(name));
}

bool SaveFolder::Exists(std::string_view name) const {
    // With the error code the call does not throw; a path that cannot be examined reads as absent.
    std::error_code ec;
    return fs::exists(Path(name), ec);
}

SaveRead SaveFolder::Read(std::string_view name) const {
    // `state` describes the file itself even when the document comes from the backup, so a damaged
    // file with a good backup ends as Damaged with `doc` set. Callers should ask loaded() before
    // they look at the state.
    SaveRead r;
    // Inside a save of several files a file written already reads as written.
    const bool staged = g_commit && g_commit->folder_.folder() == folder_ && g_commit->Staged(name);
    // The staged name is used only for the folder of the open save and a file it has staged
    // already; for others the file itself is read. Log lines and damaged copies carry the plain
    // name in both cases.
    const std::optional<std::string> content =
        engine::read_file(Path(staged ? Name(name, kStagedSuffix) : std::string(name)));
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
        // This makes a copy; the damaged file stays under its own name until a write replaces it.
        // Reading it again adds no second copy, since KeepDamaged recognises identical content.
        KeepDamaged(name, *content);
    }
    // A backup exists only once this file has been written whole, so when there is
    // one it is newer than anything the older settings keys hold.
    const std::string backup = Name(name, kBackupSuffix);
    // Reached for missing, empty and damaged files alike. Without a usable backup the result keeps
    // that state and holds no document.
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
    // Folders are compared by path, not by object, because SaveCommit holds its own copy of the
    // SaveFolder. The comparison is of the path as written, so another spelling of the same folder
    // counts as a different one.
    if (g_commit && g_commit->folder_.folder() == folder_) {
        return g_commit->Stage(name, text);
    }
    return WriteDirect(name, text, true);
}

void SaveFolder::KeepBefore(std::string_view name, std::string_view text) const {
    const std::optional<std::string> before = engine::read_file(Path(name));
    // The version before stays at hand; identical content keeps the older backup.
    if (!before || before->empty() || *before == text) {
        return;
    }
    // Only content that decodes may become the backup; otherwise a damaged file would push out the
    // good version that Read falls back on.
    if (DecodeSaveDocument(*before)) {
        // A failure here is logged and the caller goes on to replace the file, whose new content
        // is already synced under its temporary or staged name.
        if (!engine::write_file_atomic(Path(Name(name, kBackupSuffix)), *before)) {
            engine::log(std::string(name) + ": the backup of the former content could not be written");
        }
    } else {
        KeepDamaged(name, *before);
    }
}

bool SaveFolder::WriteDirect(std::string_view name, std::string_view text, bool keep_before) const {
    const fs::path path = Path(name);
    // In the same folder, because rename works only within one file system. A staged file passes
    // through a temporary name too: "SM3.xml.new" is written as "SM3.xml.new.tmp".
    const fs::path temp = Path(Name(name, kTempSuffix));
    const auto failed = [&](const std::string& why) {
        engine::log(std::string(name) + ": not written (" + why + "); the file keeps its former content");
        return false;
    };
    std::error_code ec;
    // The folder is not created here; CreateMissingFiles does that.
    if (!fs::is_directory(folder_, ec)) {
        return failed("no save folder " + folder_.string());
    }
    // `err` is taken at the failing call, so the unlink below cannot change the reason that is
    // logged.
    if (int err = 0; !WriteSynced(temp, text, err)) {
        ::unlink(temp.c_str());
        return failed(SystemError(err));
    }
    // This has to come before the rename, while `name` still holds the former content, and after
    // the sync above, so that a write which fails there leaves both the file and its backup alone.
    if (keep_before) {
        KeepBefore(name, text);
    }
    if (Fault(name)) {
        return failed("simulated stop before the rename");
    }
    // Readers see either the whole old file or the whole new one, since rename replaces the name
    // in one step.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return failed(SystemError(err));
    }
    SyncFolder(folder_);
    return true;
}

bool SaveFolder::Promote(std::string_view from, std::string_view name) const {
    // The text is needed only for KeepBefore to compare; the move itself is a rename. On failure
    // the staged file stays for a later try. The folder is not synced here: callers do that once
    // after their last move.
    const std::optional<std::string> text = engine::read_file(Path(from));
    if (!text) {
        engine::log(std::string(from) + ": cannot be read; " + std::string(name) + " is not replaced");
        return false;
    }
    KeepBefore(name, *text);
    if (Fault(name)) {
        engine::log(std::string(name) + ": simulated stop before the new content is moved in");
        return false;
    }
    if (::rename(Path(from).c_str(), Path(name).c_str()) != 0) {
        engine::log(std::string(name) + ": the new content could not be moved in (" + SystemError(errno) +
                    ")");
        return false;
    }
    return true;
}

int SaveFolder::CreateMissingFiles() const {
    std::error_code ec;
    // The error is not examined: if the folder is still absent, each open below fails and the
    // summary line reports it.
    fs::create_directories(folder_, ec);
    int created = 0;
    int failed = 0;
    std::string first_failure;
    // Not synced: an empty file lost to a crash is made again at the next launch.
    const auto create = [&](const std::string& name) {
        // Spares the open in the usual case where the file is there; the O_EXCL below is what
        // guarantees that no existing file is touched.
        if (Exists(name)) {
            return;
        }
        const int fd = ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            ++created;
        } else if (errno != EEXIST) {
            if (failed++ == 0) {
                first_failure = name + " (" + SystemError(errno) + ")";
            }
        }
    };
    // A fresh folder gets 71 files: the profile and 7 files for each of 10 slots.
    create(std::string(kProfileFileName));
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        for (std::string_view prefix : kSlotFilePrefixes) {
            create(SlotFileName(prefix, slot));
        }
    }
    // A folder that cannot be written fails for every file alike: one line says so.
    if (failed > 0) {
        engine::log(std::to_string(failed) + " save files could not be created in " + folder_.string() +
                    ", first " + first_failure);
    }
    return created;
}

void SaveFolder::KeepDamaged(std::string_view name, std::string_view content) const {
    for (int n = 0; n < kDamagedCopies; ++n) {
        // With 10 copies allowed the suffixes run from ".bad" and ".bad1" to ".bad9".
        const std::string copy = Name(name, kDamagedSuffix) + (n > 0 ? std::to_string(n) : "");
        if (Exists(copy)) {
            // A copy that differs or cannot be read is passed over and never overwritten, so the
            // next name is tried.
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
        // Only the first free name is tried, whether or not the copy could be written.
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
    // Tested before the state, so a damaged file whose backup decodes still counts as a file
    // source.
    if (c.file.loaded()) {
        c.source = SaveSource::File;
    } else if (c.file.state == SaveFileState::Damaged) {
        // Never the older keys for a file that was written: they predate it.
        c.source = SaveSource::Defaults;
        engine::log(std::string(name) + ": defaults used");
    } else {
        // Missing or empty with no usable backup: the file gives no values, so the older keys are
        // asked.
        c.source = SaveSource::Keys;
    }
    return c;
}

SaveChoice ChooseSlotSource(const engine::Settings& settings, const SaveFolder& folder,
                            std::string_view prefix, int slot, bool old_type) {
    // Checked once here, so that a slot out of range is logged once and the key and the file name
    // agree on the slot.
    slot = CheckedSlot(slot, prefix);
    // Without the flag the slot's files are not opened at all, and the default choice is Defaults.
    if (settings.get_int(SlotKey(slot, "save")) != 1) {
        return SaveChoice{};
    }
    return ChooseProfileSource(folder, SlotFileName(prefix, slot), old_type);
}

bool WritesToKeys(const SaveFolder& folder, std::string_view name, bool old_type) {
    // The empty files made by CreateMissingFiles count as present. Values may thus still be read
    // from the keys while the next write goes to the file, which is how a slot moves over.
    return old_type || !folder.Exists(name);
}

void SetSaveWriteFault(SaveWriteFault fault) {
    // An empty function turns the hook off again.
    g_fault = std::move(fault);
}

// ---- saves of several files that take effect together ----

namespace {

// Element name of each entry in a marker, as in <root save="1"><f n="SM3.xml"/></root>. It is
// passed on through data(), which works because a literal ends in a zero byte.
constexpr std::string_view kMarkerFile = "f";

// The seven files of the slot: the only names a marker may move.
bool IsSlotFile(std::string_view name, int slot) {
    // Whole names are compared: for slot 3 "SM3.xml" passes, while "SM4.xml" and "SP.xml" do not.
    for (std::string_view prefix : kSlotFilePrefixes) {
        if (name == SlotFileName(prefix, slot)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string CommitMarkerName(int slot) {
    return "SAVE" + std::to_string(CheckedSlot(slot, "commit marker")) + ".commit";
}

SaveCommit::SaveCommit(const SaveFolder& folder, engine::Settings& settings, int slot)
    : folder_(folder), slot_(CheckedSlot(slot, "save")) {
    // g_commit stays with the outer save, so this object's destructor leaves that save open, and
    // Commit on this one returns false.
    if (g_commit) {
        engine::log("save of slot " + std::to_string(slot_) +
                    ": another save is under way; its files are written "
                    "with it");
        failed_ = true;  // nested saves would commit each other's halves
        done_ = true;
        return;
    }
    // A committed save whose files could not all be moved in (or whose flag could not be
    // stored) leaves its marker; files staged now under it would be moved in by the next
    // start as if they were its own, a mix of two saves.
    if (folder_.Exists(CommitMarkerName(slot_))) {
        // Recovery reports its result only through the marker: it removes it when finished and
        // leaves it when something could not be moved or stored, hence the second check.
        RecoverSlotCommit(folder_, settings, slot_);
        if (folder_.Exists(CommitMarkerName(slot_))) {
            engine::log("save of slot " + std::to_string(slot_) +
                        ": an earlier save is still not finished; this one is not written");
            failed_ = true;  // held as the save under way, so that no write goes past it
        }
    }
    g_commit = this;
}

SaveCommit::~SaveCommit() {
    // Leaving scope without a Commit, by an early return or an exception, drops what was staged.
    if (!done_) {
        Discard();
    }
    // A nested save was never registered and must not close the outer one.
    if (g_commit == this) {
        g_commit = nullptr;
    }
}

bool SaveCommit::Staged(std::string_view name) const {
    return std::find(staged_.begin(), staged_.end(), name) != staged_.end();
}

bool SaveCommit::Stage(std::string_view name, std::string_view text) {
    // Comes before the name is looked at, so after one failure even files outside the slot are
    // refused until this save ends.
    if (failed_) {
        engine::log(std::string(name) + ": not written; an earlier file of this save failed");
        return false;
    }
    if (!IsSlotFile(name, slot_)) {
        // Not part of the slot (the profile): written on its own, as outside a save.
        return folder_.WriteDirect(name, text, true);
    }
    // No backup is made here: the file itself has not changed yet, and Promote keeps its content
    // when the staged one is moved in.
    if (!folder_.WriteDirect(Name(name, kStagedSuffix), text, false)) {
        failed_ = true;
        return false;
    }
    // A file written twice is listed once. Listed twice, its second move in Commit would find no
    // staged file and make the save look unfinished.
    if (!Staged(name)) {
        staged_.emplace_back(name);
    }
    return true;
}

void SaveCommit::Discard() {
    for (const std::string& name : staged_) {
        ::unlink(folder_.Path(Name(name, kStagedSuffix)).c_str());
    }
    staged_.clear();
    done_ = true;
}

bool SaveCommit::Commit(engine::Settings& settings, bool set_save_flag) {
    if (g_commit == this) {
        g_commit = nullptr;  // from here on the writes are the commit's own
    }
    // Nothing has been moved at this point if a staged write failed, so dropping the staged files
    // leaves the slot as it was.
    if (done_ || failed_) {
        engine::log("save of slot " + std::to_string(slot_) + ": stopped; the slot keeps its former content");
        Discard();
        return false;
    }
    const std::string marker = CommitMarkerName(slot_);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    // The request for the flag is stored in the marker, so that RecoverSlotCommit can still set it
    // if the program stops before the settings are written.
    SaveWriter(root).Int("save", set_save_flag ? 1 : 0);
    for (const std::string& name : staged_) {
        SaveWriter(root.append_child(kMarkerFile.data())).Text("n", name);
    }
    // The rename of the marker is the commit point: before it the former content stands,
    // after it the next start finishes what this one began.
    if (!folder_.WriteDirect(marker, EncodeSaveDocument(doc), false)) {
        Discard();
        return false;
    }
    // Set before the first move: from here the staged files belong to a committed save, and the
    // destructor must not delete those still waiting.
    done_ = true;
    bool all = true;
    for (const std::string& name : staged_) {
        // Promote stands left of && so that it runs for each file even after one has failed; the
        // marker covers the ones left over.
        all = folder_.Promote(Name(name, kStagedSuffix), name) && all;
    }
    if (!all) {
        engine::log("save of slot " + std::to_string(slot_) +
                    ": committed; the next start moves in the rest");
        return false;
    }
    // The moves must be durable before the marker goes; otherwise a crash could keep the removal
    // and lose a move, with nothing left to finish it.
    SyncFolder(folder_.folder());
    if (set_save_flag) {
        const std::string key = SlotKey(slot_, "save");
        if (Fault(key)) {
            return false;
        }
        // Set only after the files are in place, because ChooseSlotSource starts reading them once
        // this flag is 1.
        settings.set_int(key, 1);
        if (!settings.save()) {
            engine::log("save of slot " + std::to_string(slot_) +
                        ": the settings could not be written; the next "
                        "start sets \"" +
                        key + "\" from the commit marker");
            // The files are already in place here; false says only that the flag was not stored.
            // The marker stays and carries it to the next recovery.
            return false;
        }
    }
    ::unlink(folder_.Path(marker).c_str());
    // If a crash undoes the removal, the next recovery finds no staged files to move, sets the
    // flag again if asked and removes the marker.
    SyncFolder(folder_.folder());
    return true;
}

// A marker that decodes means the save is finished; with no marker, or one that does not decode,
// the staged files are deleted. Each step may be repeated, so a stop during recovery is picked up
// by the next run.
void RecoverSlotCommit(const SaveFolder& folder, engine::Settings& settings, int slot) {
    slot = CheckedSlot(slot, "save recovery");
    const std::string marker = CommitMarkerName(slot);
    const std::optional<std::string> content = engine::read_file(folder.Path(marker));
    std::unique_ptr<pugi::xml_document> doc = content ? DecodeSaveDocument(*content) : nullptr;
    if (content && !doc) {
        engine::log(marker + ": does not decode; the save it marks is discarded");
    }
    if (doc) {
        const pugi::xml_node root = doc->child("root");
        bool all = true;
        for (pugi::xml_node f : root.children(kMarkerFile.data())) {
            const std::string name = f.attribute("n").value();
            // An entry without "n" gives an empty name and is skipped here as well.
            if (!IsSlotFile(name, slot)) {
                engine::log(marker + ": \"" + name + "\" is no file of slot " + std::to_string(slot) +
                            "; skipped");
                continue;
            }
            // A missing staged file was moved in before the stop. If SM3.xml, SG3.xml and SC3.xml
            // are listed and the first was moved, only the other two are moved now.
            if (folder.Exists(Name(name, kStagedSuffix))) {
                all = folder.Promote(Name(name, kStagedSuffix), name) && all;
            }
        }
        if (!all) {
            return;  // the marker stays for the next start
        }
        // As in Commit, the moves are made durable before the flag is set and the marker removed.
        SyncFolder(folder.folder());
        // A missing attribute reads as 0. The flag is then left as it is, not cleared.
        if (root.attribute("save").as_int() == 1) {
            settings.set_int(SlotKey(slot, "save"), 1);
            if (!settings.save()) {
                // The marker stays, so the flag is tried again at the next recovery.
                return;
            }
        }
        engine::log("slot " + std::to_string(slot) + ": the save that stopped after its commit is finished");
        ::unlink(folder.Path(marker).c_str());
        SyncFolder(folder.folder());
        return;
    }
    bool removed = false;
    // There is no list of staged names to go by here, so each of the slot's seven files is checked
    // for a staged version.
    for (std::string_view prefix : kSlotFilePrefixes) {
        const std::string staged = Name(SlotFileName(prefix, slot), kStagedSuffix);
        if (folder.Exists(staged)) {
            ::unlink(folder.Path(staged).c_str());
            removed = true;
        }
    }
    if (content) {
        ::unlink(folder.Path(marker).c_str());
    }
    if (removed) {
        engine::log("slot " + std::to_string(slot) + ": a save that stopped before its commit is discarded");
    }
}
