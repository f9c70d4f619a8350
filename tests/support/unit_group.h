// A soldier group for test armies: `count` men of one clan and type, all standing.
#pragma once

#include "data/records_units.h"

namespace testing_support {

inline ClassGlobalTypeUnit Group(int clan, int type, int count) {
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = type;
    g.count = g.count_alive = count;
    return g;
}

}  // namespace testing_support
