// A component reference that scene data may leave empty: filled on first use from
// the component on a scene object found by name, and kept.
#pragma once

#include <string_view>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {

/// The T on the scene object named `object`, looked up while `ref` is empty and kept
/// in it; null while there is none.
template <class T>
T* Linked(Engine& e, Handle<T>& ref, std::string_view object) {
    if (!ref) {
        if (GameObject* o = e.find(object).get()) {
            ref = handle_of(o->get_component<T>());
        }
    }
    return ref.get();
}

}  // namespace engine
