// Field reading and writing support: reports, deferred references, JSON files.
#include "engine/fields.h"

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

// The file name is joined in here, so a later set_file() leaves earlier issues as they were. Empty
// parts drop their separator: file "a.json", place "level" and "unknown field" give "a.json:
// level: unknown field".
void FieldReport::add(std::string_view where, std::string_view what) {
    std::string line = file_.empty() ? std::string() : file_ + ": ";
    if (!where.empty()) {
        line += std::string(where) + ": ";
    }
    line += what;
    issues_.push_back(std::move(line));
}

void FieldReport::log_all() const {
    for (const auto& line : issues_) {
        log(line);
    }
}

// `bind` may hold a reference to the field it fills, as the handle rule in read_value does, so the
// record must neither move nor die before bind_all().
void RefBinder::defer(Json ref, std::string where, std::function<bool(GameObject*, std::string&)> bind) {
    pending_.push_back({std::move(ref), std::move(where), std::move(bind)});
}

// A failed reference is reported and skipped, so the others still bind. `bind` must not call
// defer() on this binder, since growing pending_ would invalidate the loop.
void RefBinder::bind_all(const Resolver& resolve, FieldReport& report) {
    for (auto& p : pending_) {
        std::string error;
        GameObject* o = resolve(p.ref, error);
        if (!o) {
            report.add(p.where, error.empty() ? "unresolved object reference " + p.ref.dump() : error);
            continue;
        }
        if (!p.bind(o, error)) {
            report.add(p.where, error);
        }
    }
    pending_.clear();
}

std::string json_kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean";
        // Signed and unsigned share one word, while 2.0 is a float: read into an int field it
        // reports "expected integer, got number".
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        default:
            return "value";
    }
}

FieldReader::FieldReader(const Json& object, FieldReport& report, std::string where, RefBinder* refs)
    : object_(object), report_(report), where_(std::move(where)), refs_(refs) {}

// Must run after the record's fields() call, which fills seen_; before it, every key would count
// as unknown.
void FieldReader::finish() {
    if (!object_.is_object()) {
        return;
    }
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!seen_.contains(it.key())) {
            report_.add(child_path(it.key()), "unknown field");
        }
    }
}

// Returns false so that readers can report and fail in one statement.
bool FieldReader::wrong(const std::string& where, std::string_view expected, const Json& got) {
    report_.add(where, "expected " + std::string(expected) + ", got " + json_kind(got));
    return false;
}

FieldWriter::FieldWriter() : refs_([](const GameObject* o) { return o ? Json(o->path()) : Json(nullptr); }) {}

FieldWriter::FieldWriter(RefWriter refs) : refs_(std::move(refs)) {}

std::optional<Json> read_json_file(const std::filesystem::path& file, FieldReport& report) {
    auto text = read_file(file);
    if (!text) {
        report.add("", "cannot read " + file.string());
        return std::nullopt;
    }
    // No callback, no exceptions, comments skipped: bad syntax comes back as a discarded value
    // instead of a throw.
    Json j = Json::parse(*text, nullptr, false, true);
    if (j.is_discarded()) {
        report.add("", "malformed JSON");
        return std::nullopt;
    }
    return j;
}

}  // namespace engine
