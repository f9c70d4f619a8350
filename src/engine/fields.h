// Field declarations: a record or component names its data fields once,
//     template <class V> void fields(V& v) { v("level", level)("name", name); }
// and that one declaration serves every reader and writer: scene and template
// files, catalogue files, debug dumps and the authoring tools.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {

using Json = nlohmann::json;

/// Problems met while reading fields, each with the file and the field's place.
class FieldReport {
public:
    explicit FieldReport(std::string file = "") : file_(std::move(file)) {}
    void add(std::string_view where, std::string_view what);
    bool ok() const { return issues_.empty(); }
    /// Lines of the form "file: where: what".
    const std::vector<std::string>& issues() const { return issues_; }
    const std::string& file() const { return file_; }
    void set_file(std::string file) { file_ = std::move(file); }
    /// Writes every issue to the developer log.
    void log_all() const;

private:
    std::string file_;
    std::vector<std::string> issues_;
};

/// Object references met during a read, bound once every object of the file exists.
class RefBinder {
public:
    /// Finds the object a reference names; nullptr with `error` set when it cannot.
    using Resolver = std::function<GameObject*(const Json& ref, std::string& error)>;

    void defer(Json ref, std::string where, std::function<bool(GameObject*, std::string&)> bind);
    /// Resolves and binds every deferred reference, reporting failures.
    void bind_all(const Resolver& resolve, FieldReport& report);
    bool empty() const { return pending_.empty(); }

private:
    struct Pending {
        Json ref;
        std::string where;
        std::function<bool(GameObject*, std::string&)> bind;
    };
    std::vector<Pending> pending_;
};

class FieldReader;
class FieldWriter;

/// Specialise for a type the generic rules do not cover:
///     static bool read(const Json&, T&, FieldReader& ctx, const std::string& where);
///     static Json write(const T&, FieldWriter& ctx);
template <class T>
struct FieldCodec;

template <class T>
concept HasCodec = requires(const Json& j, T& t, FieldReader& r, FieldWriter& w, const std::string& s) {
    { FieldCodec<T>::read(j, t, r, s) } -> std::same_as<bool>;
    { FieldCodec<T>::write(t, w) } -> std::same_as<Json>;
};
template <class T>
concept HasFields = requires(T& t, FieldReader& r) {
    t.fields(r);
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Element = T;
    static constexpr std::size_t size = N;
};

/// An asset path to an object template ("templates/arrow"); empty for none.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

/// Reads the fields of one JSON object into a record.
class FieldReader {
public:
    FieldReader(const Json& object, FieldReport& report, std::string where = "", RefBinder* refs = nullptr);

    /// Reads `name` into `value` when present; a missing field keeps its default.
    template <class T>
    FieldReader& operator()(std::string_view name, T& value) {
        seen_.insert(std::string(name));
        if (!object_.is_object()) {
            return *this;
        }
        auto it = object_.find(name);
        if (it != object_.end()) {
            read_value(*it, value, child_path(name));
        }
        return *this;
    }

    /// Reports every key of the object that no field claimed.
    void finish();
    bool has(std::string_view name) const { return object_.is_object() && object_.contains(name); }
    FieldReport& report() { return report_; }
    RefBinder* refs() { return refs_; }
    const std::string& where() const { return where_; }

    /// Reads any supported value; false (with a report) on a wrong type.
    template <class T>
    bool read_value(const Json& j, T& out, const std::string& where);

private:
    std::string child_path(std::string_view name) const {
        return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
    }
    bool wrong(const std::string& where, std::string_view expected, const Json& got);
    template <class V>
    bool read_floats(const Json& j, float* out, std::size_t n, std::size_t min_n, const std::string& where);

    const Json& object_;
    FieldReport& report_;
    std::string where_;
    RefBinder* refs_;
    std::set<std::string, std::less<>> seen_;
};

/// Writes the fields of a record into a JSON object.
class FieldWriter {
public:
    /// Writes an object reference; by default the object's path from its root.
    using RefWriter = std::function<Json(const GameObject*)>;

    FieldWriter();
    explicit FieldWriter(RefWriter refs);

    template <class T>
    FieldWriter& operator()(std::string_view name, const T& value) {
        out_[std::string(name)] = write_value(value);
        return *this;
    }
    template <class T>
    Json write_value(const T& v);

    Json& result() { return out_; }
    const RefWriter& refs() const { return refs_; }

private:
    Json out_ = Json::object();
    RefWriter refs_;
};

/// Reads a record from a JSON object; false when anything was reported.
template <class T>
bool read_record(const Json& j, T& record, FieldReport& report, const std::string& where = "",
                 RefBinder* refs = nullptr) {
    std::size_t before = report.issues().size();
    FieldReader r(Json::object(), report, where, refs);
    r.read_value(j, record, where);
    return report.issues().size() == before;
}

template <class T>
Json write_record(const T& record, FieldWriter::RefWriter refs = {}) {
    FieldWriter w = refs ? FieldWriter(std::move(refs)) : FieldWriter();
    return w.write_value(record);
}

/// Parses a JSON file; nullopt (and a report) when it is missing or malformed.
std::optional<Json> read_json_file(const std::filesystem::path& file, FieldReport& report);

/// Reads a whole JSON file into a record, reporting with the file's name.
template <class T>
bool load_record_file(const std::filesystem::path& file, T& record, FieldReport& report) {
    report.set_file(file.string());
    auto j = read_json_file(file, report);
    if (!j) {
        return false;
    }
    return read_record(*j, record, report);
}

std::string json_kind(const Json& j);

// ---- generic rules -------------------------------------------------------------

template <class V>
bool FieldReader::read_floats(const Json& j, float* out, std::size_t n, std::size_t min_n,
                              const std::string& where) {
    if (!j.is_array() || j.size() < min_n || j.size() > n) {
        std::string expected = "array of " + std::to_string(n) + " numbers";
        return wrong(where, expected, j);
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            return wrong(where + "[" + std::to_string(i) + "]", "number", j[i]);
        }
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        out[i] = j[i].get<float>();
    }
    return true;
}

template <class T>
bool FieldReader::read_value(const Json& j, T& out, const std::string& where) {
    if constexpr (HasCodec<T>) {
        return FieldCodec<T>::read(j, out, *this, where);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            return wrong(where, "boolean", j);
        }
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using I = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (!j.is_number_integer()) {
            return wrong(where, "integer", j);
        }
        bool fits =
            j.is_number_unsigned()
                ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())
                : (j.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                   (std::numeric_limits<I>::max() >= static_cast<std::uint64_t>(INT64_MAX) ||
                    j.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<I>::max())));
        if (!fits) {
            return wrong(where, "integer in range", j);
        }
        out = static_cast<T>(j.get<std::int64_t>());
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            return wrong(where, "number", j);
        }
        out = j.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            return wrong(where, "string", j);
        }
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        if (!j.is_string()) {
            return wrong(where, "template path", j);
        }
        out.path = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return read_floats<T>(j, &out.x, 2, 2, where);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return read_floats<T>(j, &out.x, 3, 3, where);
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return read_floats<T>(j, &out.x, 4, 4, where);
    } else if constexpr (std::is_same_v<T, Color>) {
        float c[4] = {0, 0, 0, 1};
        if (!read_floats<T>(j, c, 4, 3, where)) {
            return false;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    } else if constexpr (std::is_same_v<T, Rect>) {
        float r[4];
        if (!read_floats<T>(j, r, 4, 4, where)) {
            return false;
        }
        out = Rect(r[0], r[1], r[2], r[3]);
        return true;
    } else if constexpr (std::is_same_v<T, Quat>) {
        // Three numbers are Euler angles in degrees; four are x, y, z, w.
        float q[4];
        if (!read_floats<T>(j, q, 4, 3, where)) {
            return false;
        }
        out = j.size() == 3 ? euler(q[0], q[1], q[2]) : glm::normalize(Quat(q[3], q[0], q[1], q[2]));
        return true;
    } else if constexpr (IsHandle<T>::value) {
        using Target = typename IsHandle<T>::Target;
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!refs_) {
            report_.add(where, "object reference outside a scene or template");
            return false;
        }
        refs_->defer(j, where, [&out](GameObject* o, std::string& error) {
            if constexpr (std::is_same_v<Target, GameObject>) {
                out = o->handle();
                return true;
            } else if constexpr (!CompleteType<Target>) {
                // A layer below the target's own declares this handle: reach the class
                // through its registration.
                const ComponentType* type = find_component_type(typeid(Target*));
                if (!type) {
                    error = "no registered component class for this reference";
                    return false;
                }
                for (Component* c : o->get_components<Component>()) {
                    if (void* p = type->from_component(c)) {
                        out = Handle<Target>(static_cast<Target*>(p), c->handle().lifeline());
                        return true;
                    }
                }
                error = "object \"" + o->name() + "\" has no " + type->name;
                return false;
            } else {
                Target* c = o->get_component<Target>();
                if (!c) {
                    error = "object \"" + o->name() + "\" has no " + plain_type_name(typeid(Target));
                    return false;
                }
                out = handle_of(c);
                return true;
            }
        });
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            return wrong(where, "array", j);
        }
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ok = read_value(j[i], out[i], where + "[" + std::to_string(i) + "]") && ok;
        }
        return ok;
    } else if constexpr (IsArray<T>::value) {
        if (!j.is_array() || j.size() > IsArray<T>::size) {
            return wrong(where, "array of at most " + std::to_string(IsArray<T>::size) + " values", j);
        }
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ok = read_value(j[i], out[i], where + "[" + std::to_string(i) + "]") && ok;
        }
        return ok;
    } else if constexpr (HasFields<T>) {
        if (!j.is_object()) {
            return wrong(where, "object", j);
        }
        std::size_t before = report_.issues().size();
        FieldReader nested(j, report_, where, refs_);
        out.fields(nested);
        nested.finish();
        return report_.issues().size() == before;
    } else {
        static_assert(sizeof(T) == 0, "no field rule for this type: declare fields() or a FieldCodec");
        return false;
    }
}

template <class T>
Json FieldWriter::write_value(const T& v) {
    if constexpr (HasCodec<T>) {
        return FieldCodec<T>::write(v, *this);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        return Json(v);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return v.empty() ? Json(nullptr) : Json(v.path);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return Json::array({v.x, v.y});
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return Json::array({v.x, v.y, v.z});
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return Json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (std::is_same_v<T, Color>) {
        return Json::array({v.r, v.g, v.b, v.a});
    } else if constexpr (std::is_same_v<T, Rect>) {
        return Json::array({v.x, v.y, v.width, v.height});
    } else if constexpr (std::is_same_v<T, Quat>) {
        return Json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (IsHandle<T>::value) {
        using Target = typename IsHandle<T>::Target;
        const GameObject* o = nullptr;
        if constexpr (std::is_same_v<Target, GameObject>) {
            o = v.get();
        } else if constexpr (!CompleteType<Target>) {
            const ComponentType* type = find_component_type(typeid(Target*));
            if (void* p = v.get(); p && type) {
                o = &type->to_component(p)->object();
            }
        } else if (auto* c = v.get()) {
            o = &static_cast<const Component*>(c)->object();
        }
        return o ? refs_(o) : Json(nullptr);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        Json a = Json::array();
        for (const auto& e : v) {
            a.push_back(write_value(e));
        }
        return a;
    } else if constexpr (HasFields<T>) {
        FieldWriter nested(refs_);
        const_cast<T&>(v).fields(nested);
        return std::move(nested.result());
    } else {
        static_assert(sizeof(T) == 0, "no field rule for this type: declare fields() or a FieldCodec");
        return {};
    }
}

/// Hooks a component class's field declaration, if it has one, to its type.
template <class T>
void bind_component_fields(ComponentType& type) {
    if constexpr (HasFields<T>) {
        type.read_fields = [](Component& c, FieldReader& r) { static_cast<T&>(c).fields(r); };
        type.write_fields = [](const Component& c, FieldWriter& w) {
            const_cast<T&>(static_cast<const T&>(c)).fields(w);
        };
    }
}

/// Registers a component class under its own name so scene files can name it,
/// with its field declaration when it has one:
///     ENGINE_COMPONENT(sc_info);   // at namespace scope in the class's .cpp
#define ENGINE_COMPONENT(T) ENGINE_COMPONENT_NAMED(T, #T)
#define ENGINE_COMPONENT_NAMED(T, NAME)                                \
    static const bool engine_component_registered_##T = [] {           \
        ::engine::ComponentType& type = ::engine::component_type<T>(); \
        ::engine::bind_component_fields<T>(type);                      \
        ::engine::register_component_type(type, NAME);                 \
        return true;                                                   \
    }()

}  // namespace engine
