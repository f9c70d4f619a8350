// Methods callable by name: timed calls, animation events and remote calls all
// reach a component through the table its class registers.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace engine {

class Component;
class Routine;

/// One argument of a call by name.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, Quat, Vec2>;
using Args = std::vector<Value>;

/// Converts an argument to the parameter type a method wants; a missing or
/// unconvertible argument gives the type's default. Returns by value: a
/// reference parameter binds to it for the length of the call.
template <class P>
std::remove_cvref_t<P> arg_as(std::span<const Value> args, std::size_t i) {
    using T = std::remove_cvref_t<P>;
    if (i >= args.size()) {
        return T{};
    }
    const Value& v = args[i];
    if constexpr (std::is_same_v<T, bool>) {
        if (auto p = std::get_if<bool>(&v))
            return *p;
        if (auto p = std::get_if<int>(&v))
            return *p != 0;
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        if (auto p = std::get_if<int>(&v))
            return static_cast<T>(*p);
        return T{};
    } else if constexpr (std::is_integral_v<T>) {
        if (auto p = std::get_if<int>(&v))
            return static_cast<T>(*p);
        if (auto p = std::get_if<float>(&v))
            return static_cast<T>(*p);
        if (auto p = std::get_if<bool>(&v))
            return static_cast<T>(*p);
        return T{};
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto p = std::get_if<float>(&v))
            return static_cast<T>(*p);
        if (auto p = std::get_if<int>(&v))
            return static_cast<T>(*p);
        return T{};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto p = std::get_if<std::string>(&v))
            return *p;
        return T{};
    } else {
        if (auto p = std::get_if<T>(&v))
            return *p;
        return T{};
    }
}

/// A type-erased method: receives the component and the arguments. When the
/// method is a routine, `call` starts it on that component.
struct Method {
    std::function<void(Component&, std::span<const Value>)> call;
    int arity = 0;
    bool remote = false;  ///< other players may call it (registered with Methods::remote)
};

/// The methods of one component class, by name.
class MethodTable {
public:
    const Method* find(std::string_view name) const {
        auto it = methods_.find(name);
        return it == methods_.end() ? nullptr : &it->second;
    }
    void put(std::string name, Method m) { methods_[std::move(name)] = std::move(m); }
    const std::map<std::string, Method, std::less<>>& all() const { return methods_; }

private:
    std::map<std::string, Method, std::less<>> methods_;
};

// Starts a routine returned by a method called by name (defined with the scene).
void start_routine_on(Component& c, Routine&& r);

/// Registration helper handed to a component class's `methods` declaration:
///     static void methods(engine::Methods<sc_man>& m) {
///         m.add("Die", &sc_man::Die).remote("DamageNet", &sc_man::DamageNet);
///     }
/// `add` makes a method callable by name here (timed calls, animation events);
/// only those registered with `remote` can be reached by other players' calls.
template <class T>
class Methods {
public:
    explicit Methods(MethodTable& table) : table_(table) {}

    template <class U, class R, class... A>
    requires std::is_base_of_v<U, T> Methods& add(std::string name, R (U::*pm)(A...)) {
        table_.put(std::move(name), Method{make_call<R, A...>(pm), static_cast<int>(sizeof...(A))});
        return *this;
    }
    template <class U, class R, class... A>
    requires std::is_base_of_v<U, T> Methods& add(std::string name, R (U::*pm)(A...) const) {
        table_.put(std::move(name), Method{make_call<R, A...>(pm), static_cast<int>(sizeof...(A))});
        return *this;
    }
    /// Registers a method that remote calls may reach (and that is callable by name here too).
    template <class U, class R, class... A>
    requires std::is_base_of_v<U, T> Methods& remote(std::string name, R (U::*pm)(A...)) {
        table_.put(std::move(name), Method{make_call<R, A...>(pm), static_cast<int>(sizeof...(A)), true});
        return *this;
    }

private:
    template <class R, class... A, class PM>
    static std::function<void(Component&, std::span<const Value>)> make_call(PM pm) {
        return [pm](Component& c, std::span<const Value> args) {
            T& self = static_cast<T&>(c);
            call_with<R, A...>(self, pm, args, std::index_sequence_for<A...>{});
        };
    }
    template <class R, class... A, class PM, std::size_t... I>
    static void call_with(T& self, PM pm, std::span<const Value> args, std::index_sequence<I...>) {
        if constexpr (std::is_same_v<R, Routine>) {
            start_routine_on(self, (self.*pm)(arg_as<A>(args, I)...));
        } else {
            (void)(self.*pm)(arg_as<A>(args, I)...);
        }
    }

    MethodTable& table_;
};

}  // namespace engine
