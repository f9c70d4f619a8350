// Writing an edited record back into the JSON text it was read from, keeping that
// text's own layout: untouched values keep their bytes, so a diff of the file
// shows only the records that changed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/fields.h"

/// The shape of a record type as its fields declare it: which values are records,
/// which are lists, and the value each field has in a new record. Fields equal to
/// it are left out when a record that the file did not hold is written.
struct FieldSchema {
    enum class Kind { Leaf, Record, List };
    Kind kind = Kind::Leaf;
    engine::Json value;                                       // the value in a new record
    std::vector<std::pair<std::string, FieldSchema>> fields;  // Record: in declaration order
    std::unique_ptr<FieldSchema> element;                     // List: a new element

    const FieldSchema* Field(std::string_view name) const;
    int FieldOrder(std::string_view name) const;  // -1 when not a field
};

namespace json_layout {

constexpr int kMaxSchemaDepth = 24;  // guards against a record type that holds itself

template <class T>
FieldSchema MakeSchema(const T& value, int depth = 0);

template <class Out>
class SchemaVisitor {
public:
    SchemaVisitor(Out& out, int depth) : out_(out), depth_(depth) {}
    template <class F>
    SchemaVisitor& operator()(std::string_view name, F& value) {
        out_.fields.emplace_back(std::string(name), MakeSchema(value, depth_ + 1));
        return *this;
    }

private:
    Out& out_;
    int depth_;
};

template <class T>
FieldSchema MakeSchema(const T& value, int depth) {
    FieldSchema s;
    s.value = engine::write_record(value);
    if (depth > kMaxSchemaDepth) {
        return s;
    }
    if constexpr (engine::HasCodec<T>) {
        return s;
    } else if constexpr (engine::IsVector<T>::value || engine::IsArray<T>::value) {
        using E = typename std::conditional_t<engine::IsVector<T>::value, engine::IsVector<T>,
                                              engine::IsArray<T>>::Element;
        if constexpr (std::is_default_constructible_v<E>) {
            s.kind = FieldSchema::Kind::List;
            s.element = std::make_unique<FieldSchema>(MakeSchema(E{}, depth + 1));
        }
    } else if constexpr (engine::HasFields<T>) {
        s.kind = FieldSchema::Kind::Record;
        T copy = value;
        SchemaVisitor<FieldSchema> v(s, depth);
        copy.fields(v);
    }
    return s;
}

}  // namespace json_layout

template <class T>
FieldSchema MakeFieldSchema() {
    return json_layout::MakeSchema(T{});
}

/// `value` without the fields that equal a new record's, in field order.
engine::Json SparseValue(const engine::Json& value, const FieldSchema& schema);

/// `value` as one line: ", " between entries, ": " after keys, records in field order.
std::string CompactText(const engine::Json& value, const FieldSchema& schema);

/// The text of `before_text` (which reads as `before` through `schema`) changed so
/// that it reads as `after`. Values equal in `before` and `after` keep their text;
/// changed ones are written in the layout of the text around them; fields that are
/// absent from the text and unchanged stay absent. With `rebuild` set, every object
/// and array is taken apart and joined again even when unchanged (a check that the
/// joining keeps the bytes). Nullopt when `before_text` is not JSON.
std::optional<std::string> PatchJsonText(std::string_view before_text, const engine::Json& before,
                                         const engine::Json& after, const FieldSchema& schema,
                                         bool rebuild = false);
