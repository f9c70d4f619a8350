// Checked positions in the controller's lists: scene and catalogue data name them by
// number, so every index is tested before it is read.
#pragma once

#include <cstddef>
#include <vector>

namespace battle {

template <class T>
bool Within(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

/// Element `index`, which the caller has checked with `Within`.
template <class T>
const T& At(const std::vector<T>& list, int index) {
    return list[static_cast<std::size_t>(index)];
}

}  // namespace battle
