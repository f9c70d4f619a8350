// Catalogue folders: one JSON file per field of each section, read and written
// through the records' field declarations.
#include "data/catalogue.h"

#include <set>
#include <string>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

// Reads each field of a section from <folder>/<field>.json.
class FolderReader {
public:
    FolderReader(fs::path folder, engine::FieldReport& report)
        : folder_(std::move(folder)), report_(report) {}

    // A section's fields() calls this once per field; returning the reader lets those calls be
    // chained, as in v("a", a)("b", b).
    template <class T>
    FolderReader& operator()(std::string_view name, T& value) {
        // Claimed before the file is looked for, and with the extension, because finish() compares
        // whole file names.
        claimed_.insert(std::string(name) + ".json");
        fs::path file = folder_ / (std::string(name) + ".json");
        std::error_code ec;
        // A missing file is not reported: the value keeps what it held before the call.
        if (!fs::is_regular_file(file, ec)) {
            return *this;
        }
        // The file gets its own report, so its issues carry its path; they are then copied into
        // the shared report as finished lines with an empty place.
        engine::FieldReport sub(file.string());
        if (auto j = engine::read_json_file(file, sub)) {
            engine::read_record(*j, value, sub);
        }
        for (const auto& line : sub.issues()) {
            report_.add("", line);
        }
        return *this;
    }

    /// Reports the entries of the folder that no field claimed.
    void finish() {
        // Must run after the section's fields(): until then nothing is claimed and every entry
        // would be reported. A folder that cannot be opened yields no entries.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_, ec)) {
            std::string file = entry.path().filename().string();
            if (!claimed_.contains(file)) {
                report_.add("", entry.path().string() + ": unknown catalogue file");
            }
        }
    }

private:
    fs::path folder_;
    engine::FieldReport& report_;
    std::set<std::string> claimed_;
};

// Reads each section from its sub-folder.
class SectionReader {
public:
    SectionReader(fs::path root, engine::FieldReport& report) : root_(std::move(root)), report_(report) {}

    template <class S>
    SectionReader& operator()(std::string_view name, S& section) {
        claimed_.insert(std::string(name));
        fs::path folder = root_ / std::string(name);
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            return *this;
        }
        // A new reader per section keeps the claims apart: both campaign and menu have a "clan"
        // field, each with its own clan.json.
        FolderReader r(folder, report_);
        section.fields(r);
        r.finish();
        return *this;
    }

    // Stray files directly under the root are reported too, since each entry's name is compared
    // with the section names.
    void finish() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root_, ec)) {
            if (!claimed_.contains(entry.path().filename().string())) {
                report_.add("", entry.path().string() + ": unknown catalogue section");
            }
        }
    }

private:
    fs::path root_;
    engine::FieldReport& report_;
    std::set<std::string> claimed_;
};

class FolderWriter {
public:
    explicit FolderWriter(fs::path folder) : folder_(std::move(folder)) {}

    template <class T>
    FolderWriter& operator()(std::string_view name, const T& value) {
        fs::path file = folder_ / (std::string(name) + ".json");
        // A failed write is logged and remembered, but the remaining fields are still written.
        if (!engine::write_file_atomic(file, engine::write_record(value).dump(2) + "\n")) {
            engine::log("catalogue: cannot write " + file.string());
            ok_ = false;
        }
        return *this;
    }
    bool ok() const { return ok_; }

private:
    fs::path folder_;
    bool ok_ = true;
};

class SectionWriter {
public:
    explicit SectionWriter(fs::path root) : root_(std::move(root)) {}

    template <class S>
    SectionWriter& operator()(std::string_view name, const S& section) {
        fs::path folder = root_ / std::string(name);
        std::error_code ec;
        fs::create_directories(folder, ec);
        FolderWriter w(folder);
        // fields() is a non-const member, hence the cast; the writer takes each value by const
        // reference, so the section is not changed.
        const_cast<S&>(section).fields(w);
        ok_ = ok_ && w.ok();
        return *this;
    }
    bool ok() const { return ok_; }

private:
    fs::path root_;
    bool ok_ = true;
};

// Runs `read` on `folder` when it exists, with the report's own file name cleared:
// each line names its own file, so the caller's would only repeat the folder.
// True when nothing was reported.
template <class Read>
bool ReadReported(const fs::path& folder, const char* missing, engine::FieldReport& report, Read read) {
    std::string caller_file = report.file();
    report.set_file("");
    // Only lines added from here on count: a report that arrives with three issues and leaves with
    // three still gives true.
    std::size_t before = report.issues().size();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        // A missing folder adds a line, so the result is false, unlike a missing file or section
        // inside it.
        report.add("", folder.string() + ": " + missing);
    } else {
        read();
    }
    // Restored on both branches, so the caller's later lines carry its own file name again.
    report.set_file(caller_file);
    return report.issues().size() == before;
}

}  // namespace

bool LoadCatalogue(const fs::path& folder, Catalogue& catalogue, engine::FieldReport& report) {
    return ReadReported(folder, "no catalogue folder", report, [&] {
        SectionReader r(folder, report);
        catalogue.fields(r);
        r.finish();
    });
}

// Reads the section folder directly, so a missing menu folder is reported here, while
// LoadCatalogue passes over it silently. Other sections are not looked at.
bool LoadMenuCatalogue(const fs::path& folder, MenuCatalogue& menu, engine::FieldReport& report) {
    const fs::path section = folder / "menu";
    return ReadReported(section, "no catalogue section", report, [&] {
        FolderReader r(section, report);
        menu.fields(r);
        r.finish();
    });
}

bool SaveCatalogue(const fs::path& folder, const Catalogue& catalogue) {
    SectionWriter w(folder);
    const_cast<Catalogue&>(catalogue).fields(w);
    return w.ok();
}
