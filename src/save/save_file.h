// The container of the profile and campaign slot files: each file is the Base64 text
// of a UTF-8 XML document whose one top element is "root". Writes go through a synced
// temporary file and a rename and keep the version before as a backup; a file that
// does not decode is kept aside under another name and read as missing.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Settings;
}

inline constexpr int kSaveSlotCount = 10;
inline constexpr std::string_view kProfileFileName = "SP.xml";
/// The seven files of a slot, in the order they are created.
inline constexpr std::array<std::string_view, 7> kSlotFilePrefixes = {"SM", "SG",  "SUNITS", "SB",
                                                                      "SC", "SCU", "SCH"};
/// Beside a file: the version before the last write, a damaged version kept for
/// recovery (".bad", ".bad1" ...), and the temporary file a write goes through.
inline constexpr std::string_view kBackupSuffix = ".bak";
inline constexpr std::string_view kDamagedSuffix = ".bad";
inline constexpr std::string_view kTempSuffix = ".tmp";
/// Damaged copies kept per file; a further damaged version is logged, not kept.
inline constexpr int kDamagedCopies = 10;

// ---- slots, names and keys ----

/// `slot` when it is 0 to 9; else 0, with a log line naming `where`.
int CheckedSlot(int slot, std::string_view where);
/// prefix + slot + ".xml" ("SM3.xml"); a slot outside 0 to 9 reads as slot 0.
std::string SlotFileName(std::string_view prefix, int slot);
/// slot + key name ("3save"); a slot outside 0 to 9 reads as slot 0.
std::string SlotKey(int slot, std::string_view name);
/// The setting "save_index", 0 when missing or outside 0 to 9.
int ReadSaveIndex(const engine::Settings& settings);

// ---- encoding ----

/// The document as XML text without declaration, two spaces per level.
std::string SaveXmlText(const pugi::xml_document& doc);
/// Base64 of the UTF-8 XML text of `doc`: a file's whole content.
std::string EncodeSaveDocument(const pugi::xml_document& doc);
/// The document a file's content encodes; none, with the reason in `problem`, when
/// it is not Base64, not XML, or has no top element "root".
std::unique_ptr<pugi::xml_document> DecodeSaveDocument(std::string_view content,
                                                       std::string* problem = nullptr);

// ---- values ----

/// Attribute writer: values in the files' forms, appended in call order.
class SaveWriter {
public:
    explicit SaveWriter(pugi::xml_node node) : node_(node) {}
    pugi::xml_node node() const { return node_; }
    SaveWriter& Int(const char* name, int value);
    SaveWriter& Bool(const char* name, bool value);
    SaveWriter& Text(const char* name, std::string_view value);
    /// Shortest text that reads back to the same value, "." as decimal point.
    SaveWriter& Float(const char* name, float value);
    /// Truncated toward zero and written as an integer.
    SaveWriter& FloatAsInt(const char* name, float value);

private:
    pugi::xml_node node_;
};

/// Attribute reader. Each getter sets `value` and returns true only when the
/// attribute is present and parses; otherwise `value` keeps what it held. A value
/// that does not parse, and a missing attribute marked required, give a log line.
class SaveReader {
public:
    SaveReader(pugi::xml_node node, std::string where) : node_(node), where_(std::move(where)) {}
    pugi::xml_node node() const { return node_; }
    bool Has(const char* name) const;
    bool Int(const char* name, int& value, bool required = false) const;
    bool Bool(const char* name, bool& value, bool required = false) const;
    bool Text(const char* name, std::string& value, bool required = false) const;
    bool Float(const char* name, float& value, bool required = false) const;
    /// An integer, converted to floating-point.
    bool FloatAsInt(const char* name, float& value, bool required = false) const;

private:
    const char* Raw(const char* name, bool required) const;
    void Bad(const char* name, const char* raw, const char* kind) const;

    pugi::xml_node node_;
    std::string where_;
};

/// Bounds of stored numbers that the campaign rules add up or multiply.
inline constexpr int kMaxStoredCount = 1000000;         // soldiers in one group
inline constexpr int kMaxStoredExperience = 100000000;  // experience of a group, a unit type or a skill

/// `value` pinned to lo..hi; one outside gives a log line naming `where` and `what`.
int ClampStored(int value, int lo, int hi, std::string_view where, std::string_view what);

/// Text forms shared with the settings-key storage.
std::optional<int> ParseSaveInt(std::string_view text);
/// "true" or "false" in any letter case, surrounding blanks ignored.
std::optional<bool> ParseSaveBool(std::string_view text);
/// Decimal with "." as decimal point; none for a value that is not finite.
std::optional<float> ParseSaveFloat(std::string_view text);
/// Toward zero; NaN gives 0 and values beyond an int are pinned to its ends.
int TruncateToInt(float value);

// ---- files ----

enum class SaveFileState {
    Missing,  // no file (or not a readable file)
    Empty,    // a file with no content: created at launch, never written
    Damaged,  // content that does not decode; a copy was kept aside
    Loaded,
};

struct SaveRead {
    SaveFileState state = SaveFileState::Missing;  // of the file itself
    bool from_backup = false;                      // the document is the backup's
    std::unique_ptr<pugi::xml_document> doc;       // set when a document was read

    bool loaded() const { return doc != nullptr; }
    pugi::xml_node root() const { return doc ? doc->child("root") : pugi::xml_node(); }
};

/// Where a reader takes its values from.
enum class SaveSource {
    Defaults,  // nothing is read: a new campaign, or a file that does not decode
    Keys,      // the older settings keys
    File,
};

struct SaveChoice {
    SaveSource source = SaveSource::Defaults;
    SaveRead file;
};

/// The save folder: whole-file reads and safe whole-file writes of the container.
class SaveFolder {
public:
    explicit SaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path Path(std::string_view name) const;
    bool Exists(std::string_view name) const;

    /// Reads and decodes `name`. A file that is missing, empty or damaged gives way to
    /// its backup when that decodes; damaged content is logged and kept aside first.
    SaveRead Read(std::string_view name) const;
    /// Encodes `doc` and replaces the file with it; true only once the new content is
    /// in place. On failure the old file stays as it was and a log line says why.
    bool Write(std::string_view name, const pugi::xml_document& doc) const;
    /// Replaces the file's whole content: a temporary file in the same folder, synced,
    /// then renamed over the old one. A version before that decodes becomes the backup;
    /// one that does not is kept aside as damaged.
    bool WriteText(std::string_view name, std::string_view text) const;
    /// Creates "SP.xml" and then the seven files of each slot 0 to 9, empty, where they
    /// are missing; existing files are not touched. The number of files created.
    int CreateMissingFiles() const;
    /// Copies `content` of `name` aside (".bad", ".bad1" ...) for recovery by hand,
    /// unless an identical copy is there already.
    void KeepDamaged(std::string_view name, std::string_view content) const;

private:
    friend class SaveCommit;
    friend void RecoverSlotCommit(const SaveFolder&, engine::Settings&, int, bool);

    // The write itself, never staged: temporary file, sync, rename; with `keep_before`
    // the former content becomes the backup. Without `sync_folder` the rename is made
    // durable by a later sync of the folder (a save syncs once before its marker).
    bool WriteDirect(std::string_view name, std::string_view text, bool keep_before,
                     bool sync_folder = true) const;
    // Keeps the content of `name` as its backup (or aside, when damaged) before `text` replaces it.
    void KeepBefore(std::string_view name, std::string_view text) const;
    // Moves the staged file `from` over `name`, the former content kept as the backup.
    bool Promote(std::string_view from, std::string_view name) const;

    std::filesystem::path folder_;
};

/// Storage of the profile (no "save" flag): the keys when `old_type` is set or the
/// file (and its backup) gives nothing, defaults when it is damaged, else the file.
SaveChoice ChooseProfileSource(const SaveFolder& folder, std::string_view name, bool old_type);
/// Storage of a slot file: defaults (the new-campaign state) when the slot's "save"
/// flag is not 1, else as for the profile.
SaveChoice ChooseSlotSource(const engine::Settings& settings, const SaveFolder& folder,
                            std::string_view prefix, int slot, bool old_type);
/// A writer stores in the settings keys when the file is missing or `old_type` is set.
bool WritesToKeys(const SaveFolder& folder, std::string_view name, bool old_type);

// ---- saves of several files that take effect together ----

/// Attribute of "root" in every slot file: the number of the save of the slot that
/// wrote it. A save stamps it in each file it writes and restamps the files it does
/// not, so one generation is the whole slot as one save left it.
inline constexpr const char* kGenerationAttribute = "gen";

/// Beside a slot file: its new content while a save of several files is under way.
inline constexpr std::string_view kStagedSuffix = ".new";
/// The marker that commits a save of several files of a slot: "SAVE" + slot + ".commit".
std::string CommitMarkerName(int slot);

/// A save of several files of one slot that takes effect as a whole. While it is open,
/// every SaveFolder write to its folder goes to the file's staged name (name + ".new")
/// and every read of a staged file sees the staged content. Commit writes the marker
/// listing the staged files (a temporary name, then the rename that is the commit
/// point), moves each staged file over its file, sets the slot's "save" flag when asked
/// and removes the marker. Dropped without a commit, or after a failed write, it
/// removes what it staged and no file of the slot changes. An earlier save of the slot
/// whose marker is still there is finished first; while it cannot be, nothing is staged.
class SaveCommit {
public:
    SaveCommit(const SaveFolder& folder, engine::Settings& settings, int slot);
    ~SaveCommit();
    SaveCommit(const SaveCommit&) = delete;
    SaveCommit& operator=(const SaveCommit&) = delete;

    /// False once a staged write has failed; Commit then writes nothing.
    bool ok() const { return !failed_; }
    /// True when the new content of every staged file is in place (and the flag set).
    bool Commit(engine::Settings& settings, bool set_save_flag);

private:
    friend class SaveFolder;
    bool Stage(std::string_view name, std::string_view text);
    bool Staged(std::string_view name) const;
    void Discard();

    SaveFolder folder_;
    int slot_ = 0;
    int generation_ = 0;  // stamped in every file this save writes
    std::vector<std::string> staged_;
    bool failed_ = false;
    bool done_ = false;
};

/// Start-up step for a slot: a save that stopped after its commit point is finished
/// (its staged files moved in, its "save" flag set when it asked for it); staged files
/// that no marker commits are removed, so the slot keeps its former content. Then a
/// slot that holds a campaign is made whole: the newest generation in which every
/// file (or its backup) decodes is put in place, each file of another generation kept
/// aside; with none, the slot's "save" flag goes to 0 (a new campaign). A slot whose
/// files carry no generation (written before them, or held in the settings keys) is
/// read as it stands, and so is every slot when `settle` is off (the older keys in use).
void RecoverSlotCommit(const SaveFolder& folder, engine::Settings& settings, int slot, bool settle = true);

// ---- for tests ----

/// Called by every write once the temporary file is synced, just before the rename
/// (with the name written: a staged write names "SM0.xml.new", the commit marker
/// "SAVE0.commit"), before each staged file is moved in (with the file's name) and
/// before a save sets the slot's flag (with the key, "0save"); returning true stops
/// that step there as a crash would, the temporary file left behind.
using SaveWriteFault = std::function<bool(std::string_view name)>;
void SetSaveWriteFault(SaveWriteFault fault);
