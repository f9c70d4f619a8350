// Layout-keeping JSON rewriting: the text is parsed into spans, and only the spans
// whose values changed are written anew, in the layout of their neighbours.
#include "tools/json_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using engine::Json;

// Linear search in declaration order. The pointer refers into `fields`, so it stays valid only
// while that vector is left unchanged; null means the name is not declared.
const FieldSchema* FieldSchema::Field(std::string_view name) const {
    for (const auto& [n, s] : fields) {
        if (n == name) {
            return &s;
        }
    }
    return nullptr;
}

// The index doubles as a sort key: PatchObject compares these numbers to place a new field among
// those already in the text.
int FieldSchema::FieldOrder(std::string_view name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Stands in for the schema of anything undeclared. FieldOf and ElementOf return it by reference,
// so it must outlive every call. Being a Leaf, it makes such values be copied or written whole and
// never thinned of fields.
const FieldSchema kLeaf;

// ---- spans of a JSON text ----------------------------------------------------

struct Member;

// A value's place in the text as the half-open byte range [begin, end), brackets and quotes
// included. Nothing is copied from the text, so a node is only meaningful together with the very
// text it was parsed from.
struct Node {
    enum class Kind { Object, Array, Scalar } kind = Kind::Scalar;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<Member> members;  // Object
    std::vector<Node> items;      // Array
};

// The key is stored decoded for comparing, while key_begin and key_end enclose its spelling in the
// text, quotes included. In `"a": 1` starting at 0 the key spans 0 to 3 and the value 5 to 6, so
// the colon and its spacing are the bytes 3 to 5.
struct Member {
    std::string key;
    std::size_t key_begin = 0;
    std::size_t key_end = 0;
    Node value;
};

class SpanParser {
public:
    explicit SpanParser(std::string_view text) : t_(text) {}

    // Accepts exactly one value with optional whitespace around it; anything left over fails. The
    // position is not rewound, so a parser object serves for one call.
    std::optional<Node> Parse() {
        Node root;
        SkipSpace();
        if (!Value(root, 0)) {
            return std::nullopt;
        }
        SkipSpace();
        if (p_ != t_.size()) {
            return std::nullopt;
        }
        return root;
    }

private:
    // Bounds the recursion of Value. The root has depth 0, so a value at depth 257 makes the whole
    // parse fail.
    static constexpr int kMaxDepth = 256;

    void SkipSpace() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) {
            ++p_;
        }
    }

    // Leaves the position just past the closing quote. An unterminated string runs to the end of
    // the text and returns false.
    bool String() {
        if (p_ >= t_.size() || t_[p_] != '"') {
            return false;
        }
        for (++p_; p_ < t_.size(); ++p_) {
            // The character after a backslash is skipped unseen, so an escaped quote does not end
            // the string, and in `"a\\"` the second backslash does not escape the quote after it.
            if (t_[p_] == '\\') {
                ++p_;
            } else if (t_[p_] == '"') {
                ++p_;
                return true;
            }
        }
        return false;
    }

    // Fills `n` from the current position and leaves the position just past the value. On false,
    // `n` may be half filled, and the callers drop it together with the whole parse.
    bool Value(Node& n, int depth) {
        if (depth > kMaxDepth || p_ >= t_.size()) {
            return false;
        }
        n.begin = p_;
        const char c = t_[p_];
        if (c == '{') {
            n.kind = Node::Kind::Object;
            ++p_;
            SkipSpace();
            if (p_ < t_.size() && t_[p_] == '}') {
                n.end = ++p_;
                return true;
            }
            while (true) {
                Member m;
                SkipSpace();
                m.key_begin = p_;
                if (!String()) {
                    return false;
                }
                m.key_end = p_;
                // The library decodes the key, so one written with escapes still matches its field
                // name. Exceptions are turned off: a malformed key gives a discarded value, which
                // is not a string and fails the test below.
                Json key = Json::parse(t_.substr(m.key_begin, m.key_end - m.key_begin), nullptr, false);
                if (!key.is_string()) {
                    return false;
                }
                m.key = key.get<std::string>();
                SkipSpace();
                if (p_ >= t_.size() || t_[p_] != ':') {
                    return false;
                }
                ++p_;
                SkipSpace();
                if (!Value(m.value, depth + 1)) {
                    return false;
                }
                n.members.push_back(std::move(m));
                SkipSpace();
                if (p_ < t_.size() && t_[p_] == ',') {
                    // After a comma the loop demands another key, so a comma right before the
                    // closing brace fails in String.
                    ++p_;
                    continue;
                }
                if (p_ < t_.size() && t_[p_] == '}') {
                    n.end = ++p_;
                    return true;
                }
                return false;
            }
        }
        if (c == '[') {
            n.kind = Node::Kind::Array;
            ++p_;
            SkipSpace();
            if (p_ < t_.size() && t_[p_] == ']') {
                n.end = ++p_;
                return true;
            }
            while (true) {
                Node item;
                SkipSpace();
                if (!Value(item, depth + 1)) {
                    return false;
                }
                n.items.push_back(std::move(item));
                SkipSpace();
                if (p_ < t_.size() && t_[p_] == ',') {
                    ++p_;
                    continue;
                }
                if (p_ < t_.size() && t_[p_] == ']') {
                    n.end = ++p_;
                    return true;
                }
                return false;
            }
        }
        if (c == '"') {
            if (!String()) {
                return false;
            }
            n.end = p_;
            return true;
        }
        while (p_ < t_.size() && std::string_view(",]} \t\r\n").find(t_[p_]) == std::string_view::npos) {
            ++p_;
        }
        n.end = p_;
        // An empty run is a failure. This is what rejects `[1,]`: the second item would begin at
        // the bracket and have no length.
        return n.end > n.begin;
    }

    std::string_view t_;
    std::size_t p_ = 0;
};

// ---- writing values ------------------------------------------------------------

std::string NumberText(const Json& v) {
    // Integers are written directly, because a detour through double would lose digits above 2^53.
    if (v.is_number_integer()) {
        return v.dump();
    }
    const double d = v.get<double>();
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(d)) {
        return "0";
    }
    // Whole values lose their fraction, so 3.0 becomes `3`. The bound keeps the cast well inside
    // the range of long long; larger values go on to the shortest-form branch.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    char buf[64];
    const float f = static_cast<float>(d);
    // A float widened to double carries digits nobody typed: 0.1f becomes 0.10000000149011612. If
    // the value survives the trip through float, the shortest float text is used, here `0.1`;
    // otherwise the shortest text that restores the double.
    auto r = static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f)
                                         : std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Keys of an object value: the schema's fields first, in their order, then the rest.
std::vector<std::string> KeyOrder(const Json& value, const FieldSchema& schema) {
    std::vector<std::string> keys;
    for (const auto& [name, s] : schema.fields) {
        if (value.contains(name)) {
            keys.push_back(name);
        }
    }
    for (const auto& [k, v] : value.items()) {
        // Declared names were taken in the loop above, so only undeclared keys are added here and
        // none appears twice.
        if (schema.FieldOrder(k) < 0) {
            keys.push_back(k);
        }
    }
    return keys;
}

const FieldSchema& FieldOf(const FieldSchema& schema, std::string_view name) {
    const FieldSchema* s = schema.Field(name);
    return s ? *s : kLeaf;
}

const FieldSchema& ElementOf(const FieldSchema& schema) {
    return schema.element ? *schema.element : kLeaf;
}

// Only the stretch between the opening bracket and the first entry decides. A list such as `[1,`
// with a line break before its second item therefore counts as single-line.
bool MultiLine(std::string_view text, const Node& n) {
    const std::size_t first = n.kind == Node::Kind::Object
                                  ? (n.members.empty() ? n.end : n.members.front().key_begin)
                                  : (n.items.empty() ? n.end : n.items.front().begin);
    return text.substr(n.begin, first - n.begin).find('\n') != std::string_view::npos;
}

std::string Slice(std::string_view text, std::size_t a, std::size_t b) {
    return std::string(text.substr(a, b - a));
}

// How the pieces of an object or array are joined: what opens, separates and closes.
struct Joints {
    std::string open;
    std::string close;
    std::vector<std::string> gaps;  // between original neighbours
    std::string gap;                // between any other two pieces
};

Joints JointsOf(std::string_view text, const Node& n) {
    Joints j;
    const bool object = n.kind == Node::Kind::Object;
    const std::size_t count = object ? n.members.size() : n.items.size();
    auto first = [&](std::size_t i) { return object ? n.members[i].key_begin : n.items[i].begin; };
    auto last = [&](std::size_t i) { return object ? n.members[i].value.end : n.items[i].end; };
    if (count == 0) {
        j.open = object ? "{" : "[";
        j.close = object ? "}" : "]";
        j.gap = ", ";
        return j;
    }
    j.open = Slice(text, n.begin, first(0));
    j.close = Slice(text, last(count - 1), n.end);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        j.gaps.push_back(Slice(text, last(i), first(i + 1)));
    }
    // With a single entry there is no gap to copy, so one is made from the opening: `{`, a line
    // break and four spaces give a comma, a line break and four spaces. Without a line break it is
    // a plain comma and space.
    j.gap = !j.gaps.empty() ? j.gaps.front()
                            : (j.open.find('\n') != std::string::npos ? "," + j.open.substr(1) : ", ");
    return j;
}

struct Piece {
    std::string text;
    int original = -1;  // position among the original entries; -1 new
};

std::string Join(const Joints& j, const std::vector<Piece>& pieces, bool empty_is_bare) {
    if (pieces.empty()) {
        // When no entry is left, the bare form keeps only the two brackets, giving `{}` instead of
        // the leftover line breaks and indentation.
        return empty_is_bare ? j.open.substr(0, 1) + j.close.substr(j.close.size() - 1) : j.open + j.close;
    }
    std::string out = j.open;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            const int a = pieces[i - 1].original;
            const int b = pieces[i].original;
            // A gap from the text is reused only between entries that were neighbours there. With
            // entry 1 removed, 0 and 2 are joined by the general gap. The test for a >= 0 matters:
            // a new piece (-1) followed by entry 0 also satisfies b == a + 1 and would index
            // before the start of `gaps`.
            out += a >= 0 && b == a + 1 ? j.gaps[static_cast<std::size_t>(a)] : j.gap;
        }
        out += pieces[i].text;
    }
    return out + j.close;
}

// `value` written in the layout of `style` (a neighbour holding the same kind of
// value), or on one line without one.
std::string Styled(std::string_view text, const Json& value, const FieldSchema& schema, const Node* style) {
    // Only a non-empty, multi-line neighbour of the same kind has a layout to imitate; in every
    // other case the value falls through to CompactText.
    if (value.is_object() && style && style->kind == Node::Kind::Object && !style->members.empty() &&
        MultiLine(text, *style)) {
        const Joints j = JointsOf(text, *style);
        const Member& m0 = style->members.front();
        const std::string colon = Slice(text, m0.key_end, m0.value.begin);
        std::vector<Piece> pieces;
        for (const std::string& k : KeyOrder(value, schema)) {
            const Node* child = nullptr;
            for (const Member& m : style->members) {
                // There is no early exit, so for a repeated key the last occurrence supplies the
                // layout.
                if (m.key == k) {
                    child = &m.value;
                }
            }
            // The pieces keep original = -1, so Join puts the general gap between all of them,
            // even if the gaps in `style` differ from each other. A key that `style` lacks has a
            // null child and is written on one line.
            pieces.push_back({Json(k).dump() + colon + Styled(text, value[k], FieldOf(schema, k), child)});
        }
        return Join(j, pieces, true);
    }
    if (value.is_array() && style && style->kind == Node::Kind::Array && !style->items.empty() &&
        MultiLine(text, *style)) {
        const Joints j = JointsOf(text, *style);
        std::vector<Piece> pieces;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Elements beyond the end of the model list take the last item as their model: with
            // two items and four values the models are 0, 1, 1, 1.
            const Node& s = style->items[std::min(i, style->items.size() - 1)];
            pieces.push_back({Styled(text, value[i], ElementOf(schema), &s)});
        }
        return Join(j, pieces, true);
    }
    return CompactText(value, schema);
}

// ---- patching ------------------------------------------------------------------

std::string PatchValue(std::string_view text, const Node& n, const Json& before, const Json& after,
                       const FieldSchema& schema, bool rebuild);

// Works in two passes: members found in the text are kept in the text's order, whatever the schema
// says, and then declared fields that the text lacks are inserted if they changed.
std::string PatchObject(std::string_view text, const Node& n, const Json& before, const Json& after,
                        const FieldSchema& schema, bool rebuild) {
    static const Json kNone;
    std::vector<Piece> pieces;
    std::vector<int> order;  // field order of each piece
    for (std::size_t i = 0; i < n.members.size(); ++i) {
        const Member& m = n.members[i];
        if (!after.contains(m.key)) {
            continue;
        }
        // Null stands for a value that `before` does not have, so a non-null value in `after`
        // counts as changed. It is static because `b` binds to it by reference.
        const Json& b = before.is_object() && before.contains(m.key) ? before[m.key] : kNone;
        // The slice covers the key, colon and spacing as they are spelled in the text; only the
        // value may be written anew.
        pieces.push_back({Slice(text, m.key_begin, m.value.begin) +
                              PatchValue(text, m.value, b, after[m.key], FieldOf(schema, m.key), rebuild),
                          static_cast<int>(i)});
        order.push_back(schema.FieldOrder(m.key));
    }
    const std::string colon =
        n.members.empty() ? ": " : Slice(text, n.members[0].key_end, n.members[0].value.begin);
    for (std::size_t f = 0; f < schema.fields.size(); ++f) {
        const auto& [name, cs] = schema.fields[f];
        const bool held =
            std::any_of(n.members.begin(), n.members.end(), [&](const Member& m) { return m.key == name; });
        if (held || !after.contains(name)) {
            continue;
        }
        const Json& b = before.is_object() && before.contains(name) ? before[name] : kNone;
        // The text omits this field, yet `before` may hold its default. An equal value means
        // nobody changed it, so it stays omitted.
        if (b == after[name]) {
            continue;
        }
        std::size_t at = 0;
        // The new field goes behind the last piece whose field is declared earlier. With fields a,
        // b, c and a text holding c then a, the orders are 2 and 0, so b (1) lands after a.
        // Undeclared keys (-1) are passed over; if no earlier field is found, it goes first.
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (order[p] >= 0 && order[p] < static_cast<int>(f)) {
                at = p + 1;
            }
        }
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(at),
                      {Json(name).dump() + colon + CompactText(SparseValue(after[name], cs), cs)});
        // `order` must stay parallel to `pieces`, since the search for the next missing field
        // reads both by the same index.
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), static_cast<int>(f));
    }
    return Join(JointsOf(text, n), pieces, true);
}

// Entries are matched by position, not by content. Removing the first of three compares each
// remaining entry with its former predecessor's text and drops the last piece.
std::string PatchArray(std::string_view text, const Node& n, const Json& before, const Json& after,
                       const FieldSchema& schema, bool rebuild) {
    static const Json kNone;
    const FieldSchema& es = ElementOf(schema);
    const std::size_t held = n.items.size();
    const std::size_t count = after.size();
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < std::min(held, count); ++i) {
        const Json& b = before.is_array() && i < before.size() ? before[i] : kNone;
        pieces.push_back({PatchValue(text, n.items[i], b, after[i], es, rebuild), static_cast<int>(i)});
    }
    // Entries past the text's end that read as they are without being written (the
    // rest of a fixed-size array) stay unwritten.
    std::size_t needed = count;
    // Example: the text holds `[1]`, `before` is 1, 0, 0, 0 and `after` is 1, 5, 0, 0. The two
    // trailing zeros are equal, so `needed` falls from 4 to 2 and `[1, 5]` is written. Unchanged
    // entries ahead of a changed one are still written, because they hold its position.
    while (needed > held && before.is_array() && needed - 1 < before.size() &&
           before[needed - 1] == after[needed - 1]) {
        --needed;
    }
    for (std::size_t i = held; i < needed; ++i) {
        pieces.push_back(
            {Styled(text, SparseValue(after[i], es), es, held > 0 ? &n.items[held - 1] : nullptr)});
    }
    return Join(JointsOf(text, n), pieces, true);
}

// Chooses the smallest rewrite: copy the bytes if equal, descend if text, value and schema agree
// on record or list, otherwise replace the whole value.
std::string PatchValue(std::string_view text, const Node& n, const Json& before, const Json& after,
                       const FieldSchema& schema, bool rebuild) {
    const bool same = before == after;
    if (same && !rebuild) {
        return Slice(text, n.begin, n.end);
    }
    if (n.kind == Node::Kind::Object && after.is_object() && schema.kind == FieldSchema::Kind::Record) {
        return PatchObject(text, n, before, after, schema, rebuild);
    }
    if (n.kind == Node::Kind::Array && after.is_array() && schema.kind == FieldSchema::Kind::List) {
        return PatchArray(text, n, before, after, schema, rebuild);
    }
    // Reached by equal values only when `rebuild` is set. Leaves are copied even then, since
    // writing them again could change their spelling, such as 1.50 into 1.5.
    if (same) {
        return Slice(text, n.begin, n.end);
    }
    // The value's own old text serves as the layout model, so a replaced multi-line value of the
    // same kind stays multi-line.
    return Styled(text, SparseValue(after, schema), schema, &n);
}

}  // namespace

Json SparseValue(const Json& value, const FieldSchema& schema) {
    if (schema.kind == FieldSchema::Kind::Record && value.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : value.items()) {
            const FieldSchema* s = schema.Field(k);
            // Undeclared keys have no default to compare with, so they are always kept.
            if (!s) {
                out[k] = v;
            } else if (v != s->value) {
                out[k] = SparseValue(v, *s);
            }
        }
        return out;
    }
    if (schema.kind == FieldSchema::Kind::List && value.is_array()) {
        Json out = Json::array();
        for (const Json& e : value) {
            // Elements are never left out, because that would shift the ones behind them. A record
            // element equal to a new one shrinks to an empty object instead.
            out.push_back(SparseValue(e, ElementOf(schema)));
        }
        return out;
    }
    return value;
}

// Recursion hands each child its own schema, so nested records also follow their declared order.
// Empty containers give `{}` and `[]`; numbers go through NumberText, and strings, booleans and
// null through the library.
std::string CompactText(const Json& value, const FieldSchema& schema) {
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const std::string& k : KeyOrder(value, schema)) {
            out += (first ? "" : ", ") + Json(k).dump() + ": " + CompactText(value[k], FieldOf(schema, k));
            first = false;
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += (i ? ", " : "") + CompactText(value[i], ElementOf(schema));
        }
        return out + "]";
    }
    if (value.is_number()) {
        return NumberText(value);
    }
    return value.dump();
}

std::optional<std::string> PatchJsonText(std::string_view before_text, const Json& before, const Json& after,
                                         const FieldSchema& schema, bool rebuild) {
    std::optional<Node> root = SpanParser(before_text).Parse();
    if (!root) {
        return std::nullopt;
    }
    // Whitespace around the root lies outside its span and is copied separately, so a final line
    // break survives.
    return Slice(before_text, 0, root->begin) +
           PatchValue(before_text, *root, before, after, schema, rebuild) +
           Slice(before_text, root->end, before_text.size());
}
