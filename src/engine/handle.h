// Handles: references to scene objects and components that read as empty once
// their target is destroyed.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

/// Shared between a target and every handle to it; the target clears it when it dies.
struct Lifeline {
    bool alive = true;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<Lifeline> life) : ptr_(target), life_(std::move(life)) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : ptr_(other.raw_unchecked()), life_(other.lifeline()) {}

    /// The target, or nullptr once it is destroyed (or for an empty handle).
    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    /// Two handles are equal when they reach the same live target, or are both empty.
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    /// Narrows to a derived type; empty when the target is not a U.
    template <class U>
    Handle<U> cast() const {
        U* p = dynamic_cast<U*>(get());
        return p ? Handle<U>(p, life_) : Handle<U>();
    }

    // For conversions between handle types; not for game code.
    T* raw_unchecked() const { return ptr_; }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifeline> life_;
};

}  // namespace engine
