// The smallest records: integer arrays and lists that let arrays of arrays live in
// catalogue and save files, and the list type that unit-type clones share.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/fields.h"

/// A serialisable integer array.
class ClassInt {
public:
    std::vector<int> value;

    ClassInt Clone() const { return *this; }

    template <class V>
    void fields(V& v) {
        v("value", value);
    }
};

/// A serialisable integer list (empty at construction).
class ClassListInt {
public:
    std::vector<int> value;

    template <class V>
    void fields(V& v) {
        v("value", value);
    }
};

/// A list that a copy owns but `share()` hands on by reference. A unit type's clone
/// keeps the source's upgrade targets and booty list: a change through either shows
/// in both. Copying the record itself gives an owned list.
template <class T>
class SharedList {
public:
    SharedList() : items_(std::make_shared<std::vector<T>>()) {}
    SharedList(std::initializer_list<T> items) : items_(std::make_shared<std::vector<T>>(items)) {}
    SharedList(const SharedList& o) : items_(std::make_shared<std::vector<T>>(*o.items_)) {}
    SharedList(SharedList&& o) noexcept : items_(std::move(o.items_)) {
        o.items_ = std::make_shared<std::vector<T>>();
    }
    SharedList& operator=(const SharedList& o) {
        if (this != &o) {
            items_ = std::make_shared<std::vector<T>>(*o.items_);
        }
        return *this;
    }
    SharedList& operator=(SharedList&& o) noexcept {
        if (this != &o) {
            items_ = std::move(o.items_);
            o.items_ = std::make_shared<std::vector<T>>();
        }
        return *this;
    }

    /// A handle on the same list.
    SharedList share() const { return SharedList(items_); }
    bool shares_with(const SharedList& o) const { return items_ == o.items_; }

    std::vector<T>& list() { return *items_; }
    const std::vector<T>& list() const { return *items_; }
    std::vector<T>* operator->() { return items_.get(); }
    const std::vector<T>* operator->() const { return items_.get(); }
    T& operator[](std::size_t i) { return (*items_)[i]; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return items_->cbegin(); }
    auto end() const { return items_->cend(); }
    bool operator==(const SharedList& o) const { return *items_ == *o.items_; }

private:
    explicit SharedList(std::shared_ptr<std::vector<T>> items) : items_(std::move(items)) {}
    std::shared_ptr<std::vector<T>> items_;
};

template <class T>
struct engine::FieldCodec<SharedList<T>> {
    static bool read(const engine::Json& j, SharedList<T>& out, engine::FieldReader& ctx,
                     const std::string& where) {
        return ctx.read_value(j, out.list(), where);
    }
    static engine::Json write(const SharedList<T>& value, engine::FieldWriter& ctx) {
        return ctx.write_value(value.list());
    }
};

// Arrays of flags: std::vector<bool> hands out proxies, not bool&, so it gets its own rule.
template <>
struct engine::FieldCodec<std::vector<bool>> {
    static bool read(const engine::Json& j, std::vector<bool>& out, engine::FieldReader& ctx,
                     const std::string& where) {
        if (!j.is_array()) {
            ctx.report().add(where, "expected array, got " + engine::json_kind(j));
            return false;
        }
        bool ok = true;
        out.assign(j.size(), false);
        for (std::size_t i = 0; i < j.size(); ++i) {
            bool flag = false;
            ok = ctx.read_value(j[i], flag, where + "[" + std::to_string(i) + "]") && ok;
            out[i] = flag;
        }
        return ok;
    }
    static engine::Json write(const std::vector<bool>& value, engine::FieldWriter&) {
        engine::Json a = engine::Json::array();
        for (bool flag : value) {
            a.push_back(flag);
        }
        return a;
    }
};
