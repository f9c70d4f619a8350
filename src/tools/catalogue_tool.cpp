// The catalogue authoring tool's command line, loading and layout-keeping write-back.
#include "tools/catalogue_tool.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>

#include "engine/engine.h"
#include "engine/files.h"
#include "tools/authoring_data.h"
#include "tools/json_layout.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: ravenmarch-catalogue [--content DIR] [--setting NAME] [--shop FILE] [--seed N] [--yes]\n"
    "                            [--copy-clan N] [--paste-clan N] [--mod N] [--array-index N] [--list-index "
    "N]\n"
    "                            COMMAND[=TEXT]...\n"
    "       ravenmarch-catalogue --list\n";

struct Options {
    fs::path content;
    std::string setting;
    fs::path shop;
    // Empty when --seed was not given, which differs from --seed 0: without it the run draws its
    // own seed.
    std::optional<std::uint64_t> seed;
    bool yes = false;
    bool list = false;
    int copy_clan = 0;
    int paste_clan = 0;
    int mod = 0;
    int array_index = 0;
    int list_index = 0;
    struct Call {
        const AuthoringCommand* command;
        std::string argument;
    };
    std::vector<Call> calls;
};

// The whole text must be the number: "12x", "+5" and an empty text fail, as does a value too large
// for N. "-1" is accepted for the int options but not for the unsigned seed.
template <class N>
bool ParseNumber(const std::string& text, N& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Nullopt (with the reason on `err`) when the command line is wrong; every command is
// checked before any runs.
std::optional<Options> Parse(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value as an
        // option or command. The value is not inspected: in "--shop --yes" the file name is
        // "--yes".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                err << a << " needs a value\n";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](auto& out) {
            std::string v;
            if (!value(v)) {
                return false;
            }
            if (!ParseNumber(v, out)) {
                err << a << ": \"" << v << "\" is not a number\n";
                return false;
            }
            return true;
        };
        std::string text;
        if (a == "--list") {
            // Parsing goes on after --list, so a mistake later on the line is still reported as a
            // usage error.
            o.list = true;
        } else if (a == "--yes") {
            o.yes = true;
        } else if (a == "--content") {
            if (!value(text)) {
                return std::nullopt;
            }
            o.content = text;
        } else if (a == "--setting") {
            if (!value(o.setting)) {
                return std::nullopt;
            }
            // A setting is a folder of maps/, never a path out of it.
            if (o.setting.empty() || o.setting == "." || o.setting == ".." ||
                o.setting.find_first_of("/\\") != std::string::npos) {
                err << "--setting: \"" << o.setting << "\" is not the name of a folder of maps/\n";
                return std::nullopt;
            }
        } else if (a == "--shop") {
            if (!value(text)) {
                return std::nullopt;
            }
            o.shop = text;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!number(seed)) {
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--copy-clan" || a == "--paste-clan" || a == "--mod" || a == "--array-index" ||
                   a == "--list-index") {
            // The last branch stands for --list-index. An option name added to the condition above
            // needs its own branch here, or its value would land in list_index.
            int& field = a == "--copy-clan"     ? o.copy_clan
                         : a == "--paste-clan"  ? o.paste_clan
                         : a == "--mod"         ? o.mod
                         : a == "--array-index" ? o.array_index
                                                : o.list_index;
            if (!number(field)) {
                return std::nullopt;
            }
        } else if (a.starts_with("--")) {
            err << "unknown option " << a << "\n" << kUsageText;
            return std::nullopt;
        } else {
            // Only the first "=" splits: "CopyText=a=b" runs CopyText with the text "a=b". Without
            // one, substr takes the whole argument as the command name.
            const std::size_t eq = a.find('=');
            const std::string entry = a.substr(0, eq);
            const AuthoringCommand* c = FindAuthoringCommand(entry);
            if (!c) {
                err << "unknown command " << entry << "; nothing was run (--list shows the commands)\n";
                return std::nullopt;
            }
            // An entry without a function is in the table only to be listed; refusing it here
            // keeps the run loop from calling an empty function.
            if (!c->run) {
                err << entry << " is not built yet; nothing was run\n";
                return std::nullopt;
            }
            // The check goes one way: text for a command that takes none is refused, while a
            // command that takes text may be given none and gets an empty string.
            if (eq != std::string::npos && !(c->needs & AuthoringCommand::kArgument)) {
                err << entry << " takes no text; nothing was run\n";
                return std::nullopt;
            }
            o.calls.push_back({c, eq == std::string::npos ? std::string() : a.substr(eq + 1)});
        }
    }
    // Checked once every option is read, since --yes may come after the command.
    for (const auto& call : o.calls) {
        if ((call.command->needs & AuthoringCommand::kConsent) && !o.yes) {
            err << call.command->entry
                << " empties every army's soldier groups; run it with --yes. Nothing was run\n";
            return std::nullopt;
        }
    }
    return o;
}

void PrintList(std::ostream& out) {
    out << "Catalogue menu (sc_info):\n";
    int position = 1;
    for (const AuthoringCommand& c : InfoMenu()) {
        out << "  " << position++ << " " << c.entry;
        if (c.entry != c.name) {
            out << " (runs " << c.name << ")";
        }
        if (!c.run) {
            out << " [not built yet]";
        }
        out << "\n";
    }
    std::string_view owner;
    for (const AuthoringCommand& c : ComanderCommands()) {
        // A heading is printed whenever the owner differs from the previous row, so the rows of
        // one owner must stand together in the table.
        if (c.owner != owner) {
            owner = c.owner;
            out << owner << ":\n";
        }
        out << "  " << c.entry << ((c.needs & AuthoringCommand::kArgument) ? "=TEXT" : "") << "\n";
    }
}

// ---- files as they were read, and writing back what changed -------------------

struct StoredFile {
    fs::path path;
    std::optional<std::string> text;  // nullopt: there was no file
    // The value as write_record gives it right after loading, not the parsed file. Comparing it
    // with a later write_record shows only what commands changed, not fields the file left out.
    Json before;
};

std::optional<std::string> ReadText(const fs::path& file) {
    // Binary mode keeps line ends exactly as they are, which the layout-keeping patch relies on.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Must run after the value is loaded and before any command edits it. A path that is not a regular
// file is stored without text, and a changed value is then written as a new file.
template <class T>
StoredFile Remember(const fs::path& file, const T& value) {
    std::error_code ec;
    return {file, fs::is_regular_file(file, ec) ? ReadText(file) : std::nullopt, engine::write_record(value)};
}

struct PendingWrite {
    fs::path path;
    std::string text;
};

// The new text of a file when its value changed; nullopt when it did not.
template <class T>
std::optional<std::string> ChangedText(const StoredFile& f, const T& value, std::string& error) {
    const Json after = engine::write_record(value);
    // Values are compared, not text, so a file with unusual spacing or order is left alone unless
    // a command changed its content.
    if (after == f.before) {
        return std::nullopt;
    }
    const FieldSchema schema = MakeFieldSchema<T>();
    if (!f.text) {
        return CompactText(SparseValue(after, schema), schema) + "\n";
    }
    std::optional<std::string> text = PatchJsonText(*f.text, f.before, after, schema);
    if (!text) {
        // This case also returns nullopt, just like an unchanged value. Callers tell the two apart
        // by looking at `error`.
        error = f.path.string() + ": the text read at the start does not parse as JSON";
    }
    return text;
}

// Visits every list of a catalogue section as the file <folder>/<name>.json.
class FileWalker {
public:
    // Remember fills `files` before the commands run; Collect walks the same lists afterwards and
    // matches them by position. Both walks must therefore visit the same lists in the same order.
    enum class Mode { Remember, Collect };
    FileWalker(Mode mode, std::vector<StoredFile>& files, std::vector<PendingWrite>& writes,
               std::string& error)
        : mode_(mode), files_(files), writes_(writes), error_(error) {}

    void set_folder(fs::path folder) { folder_ = std::move(folder); }

    // Has the shape of the visitor that `fields` expects, so one `fields` call on a section
    // reaches its lists without naming them here.
    template <class T>
    FileWalker& operator()(std::string_view name, T& value) {
        const fs::path file = folder_ / (std::string(name) + ".json");
        if (mode_ == Mode::Remember) {
            files_.push_back(Remember(file, value));
        } else if (error_.empty()) {
            // After the first error the remaining lists are skipped, so the message names the file
            // that caused it. `at` throws if this walk visits more lists than the first one did.
            Collect(files_.at(next_++), value);
        }
        return *this;
    }

    // Public because the map units are compared through it too, outside the catalogue walk.
    template <class T>
    void Collect(const StoredFile& f, const T& value) {
        if (auto text = ChangedText(f, value, error_)) {
            writes_.push_back({f.path, std::move(*text)});
        }
    }

private:
    Mode mode_;
    // The vectors and the error text belong to RunCatalogueTool and are shared by the Remember and
    // the Collect walker; `next_` belongs to one walker and starts at 0.
    std::vector<StoredFile>& files_;
    std::vector<PendingWrite>& writes_;
    std::string& error_;
    fs::path folder_;
    std::size_t next_ = 0;
};

// The outer half of the walk: the catalogue hands it each section, it points the file walker at
// that section's folder and then passes the section on. A list "b" in a section "a" becomes
// <root>/a/b.json.
class SectionWalker {
public:
    SectionWalker(FileWalker& files, fs::path root) : files_(files), root_(std::move(root)) {}
    template <class S>
    SectionWalker& operator()(std::string_view name, S& section) {
        files_.set_folder(root_ / std::string(name));
        section.fields(files_);
        return *this;
    }

private:
    FileWalker& files_;
    fs::path root_;
};

struct ShopFile {
    std::vector<ClassListInt> objects;
    template <class V>
    void fields(V& v) {
        v("objects", objects);
    }
};

// A shop window's lists: {"objects": [...]} as the window holds them, or the bare array.
bool ReadShop(const fs::path& file, ShopFile& shop, engine::FieldReport& report) {
    report.set_file(file.string());
    std::optional<Json> j = engine::read_json_file(file, report);
    if (!j) {
        return false;
    }
    if (j->is_array()) {
        return engine::read_record(*j, shop.objects, report, "objects");
    }
    return engine::read_record(*j, shop, report);
}

// The setting's folder of map units: --setting, else the one beside the building
// set of the setting being edited.
fs::path SettingFolder(const Options& o, const AuthoringData& d) {
    if (!o.setting.empty()) {
        return o.content / "maps" / o.setting;
    }
    const auto& settings = d.catalogue.campaign.mod_type;
    // A --mod outside the list falls back to setting 0. With no settings at all, the building path
    // is empty and the result is the content folder itself.
    const std::size_t m =
        o.mod >= 0 && o.mod < static_cast<int>(settings.size()) ? static_cast<std::size_t>(o.mod) : 0;
    const std::string buildings = settings.empty() ? std::string() : settings[m].buildings;
    return o.content / fs::path(buildings).parent_path();
}

void PrintIssues(const engine::FieldReport& report, std::ostream& err) {
    for (const std::string& line : report.issues()) {
        err << line << "\n";
    }
}

// Lets a run whose commands do not touch the map units work without reading armies.json.
bool NeedsArmies(const Options& o) {
    for (const auto& call : o.calls) {
        if (call.command->needs & AuthoringCommand::kArmies) {
            return true;
        }
    }
    return false;
}

// Writes every file beside its place first and puts them in place only once all are
// written, so a full disk leaves the old files, not half of the new ones.
bool WriteAll(const std::vector<PendingWrite>& writes, std::ostream& err) {
    // The staged file sits in the same folder as its target, so the rename stays within one file
    // system.
    auto staged = [](const PendingWrite& w) { return fs::path(w.path.string() + ".new"); };
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (!engine::write_file_atomic(staged(writes[i]), writes[i].text)) {
            err << writes[i].path.string() << ": cannot be written; nothing was written\n";
            // The loop includes entry i, whose own write failed, in case a part of it was left
            // behind. Removing a file that does not exist is not an error.
            for (std::size_t j = 0; j <= i; ++j) {
                std::error_code ec;
                fs::remove(staged(writes[j]), ec);
            }
            return false;
        }
    }
    for (const PendingWrite& w : writes) {
        std::error_code ec;
        fs::rename(staged(w), w.path, ec);
        if (ec) {
            err << w.path.string() << ": cannot be replaced (" << ec.message() << ")\n";
            return false;
        }
    }
    return true;
}

// The process id in the name keeps runs at the same time apart. The destructor uses the error code
// form because an exception leaving a destructor would end the program.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("ravenmarch-catalogue-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

// Works in fixed stages: parse, load, take a snapshot, run the commands on the data in memory,
// compare with the snapshot, write. A failure before the last stage returns with the files on disk
// untouched.
int RunCatalogueTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<Options> parsed = Parse(args, err);
    if (!parsed) {
        return kUsage;
    }
    Options& o = *parsed;
    if (o.list) {
        PrintList(out);
        return kDone;
    }
    if (o.calls.empty()) {
        err << "no command given\n" << kUsageText;
        return kUsage;
    }

    // The engine resolves the catalogue's asset references; its data folder is a
    // scratch folder of this run, gone when the run ends.
    const ScratchFolder scratch;
    engine::EngineOptions eo;
    eo.content_dir = o.content;
    eo.data_dir = scratch.path;
    // Declared after `scratch`, so it is destroyed first and the data folder is removed only once
    // the engine has gone.
    engine::Engine engine(eo);
    // From here on the paths use the folder the engine settled on, not the text of --content.
    o.content = engine.content_dir();

    AuthoringData d;
    d.catalogue_folder = o.content / "catalogue";
    d.names_file = o.content / "texts" / "unit_name.json";
    d.copy_clan = o.copy_clan;
    d.paste_clan = o.paste_clan;
    d.mod = o.mod;
    d.copy_element.array_int_index = o.array_index;
    d.copy_element.list_int_index = o.list_index;
    // With --seed, the same commands on the same files draw the same numbers again, for example in
    // SetLevelAll.
    d.random.seed(o.seed ? *o.seed : std::random_device{}());

    engine::FieldReport report;
    if (!LoadCatalogue(d.catalogue_folder, d.catalogue, report)) {
        PrintIssues(report, err);
        err << "the catalogue does not read; nothing was run or written\n";
        return kFailed;
    }
    std::vector<StoredFile> files;
    std::vector<PendingWrite> writes;
    std::string error;
    // The snapshot has to come before the command loop, because commands edit d.catalogue in
    // place.
    FileWalker remember(FileWalker::Mode::Remember, files, writes, error);
    SectionWalker sections(remember, d.catalogue_folder);
    d.catalogue.fields(sections);

    std::optional<StoredFile> armies;
    if (NeedsArmies(o)) {
        d.armies_file = SettingFolder(o, d) / "armies.json";
        if (!engine::load_record_file(d.armies_file, d.armies, report)) {
            PrintIssues(report, err);
            err << "the map units do not read; nothing was run or written\n";
            return kFailed;
        }
        d.armies_loaded = true;
        // Kept out of `files`, because the Collect walk matches that list by position and knows
        // only the catalogue's lists.
        armies = Remember(d.armies_file, d.armies);
    }
    if (!o.shop.empty()) {
        d.shop_file = o.shop;
        ShopFile shop;
        if (!ReadShop(o.shop, shop, report)) {
            PrintIssues(report, err);
            err << "the shop file does not read; nothing was run or written\n";
            return kFailed;
        }
        // The shop file is input only: no snapshot is taken of it, so it is not written back.
        d.shop_objects = std::move(shop.objects);
        d.shop_loaded = true;
    }

    for (const auto& call : o.calls) {
        // The log and output of `d` grow over the whole run. Remembering their sizes lets the
        // loops below print only this command's lines.
        const std::size_t logged = d.log.size();
        const std::size_t printed = d.out.size();
        // One failure also discards the edits of the commands before it, since they exist only in
        // memory so far. Their lines have already been printed.
        if (!call.command->run(d, call.argument)) {
            err << d.error << "\n" << call.command->entry << " stopped; nothing was written\n";
            return kFailed;
        }
        for (std::size_t i = logged; i < d.log.size(); ++i) {
            out << d.log[i] << "\n";
        }
        for (std::size_t i = printed; i < d.out.size(); ++i) {
            out << d.out[i] << "\n";
        }
        if (call.command->needs & AuthoringCommand::kEmpty) {
            out << call.command->entry << ": an empty command; nothing was done\n";
        } else if (d.log.size() == logged && d.out.size() == printed) {
            // Printed only for a command that produced no line of its own, so each command leaves
            // a trace.
            out << call.command->entry << ": done\n";
        }
    }

    FileWalker collect(FileWalker::Mode::Collect, files, writes, error);
    SectionWalker write_sections(collect, d.catalogue_folder);
    d.catalogue.fields(write_sections);
    // Skipped after an error, so that the first message is not replaced by one about the map
    // units.
    if (armies && error.empty()) {
        collect.Collect(*armies, d.armies);
    }
    if (!error.empty()) {
        err << error << "\nnothing was written\n";
        return kFailed;
    }
    if (!WriteAll(writes, err)) {
        return kFailed;
    }
    for (const PendingWrite& w : writes) {
        out << "wrote " << w.path.string() << "\n";
    }
    if (writes.empty()) {
        out << "no file changed\n";
    }
    return kDone;
}
