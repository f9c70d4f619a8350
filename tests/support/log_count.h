// How many lines of the developer log hold a text.
#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"

namespace testing_support {

inline int LogCount(std::string_view what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

}  // namespace testing_support
