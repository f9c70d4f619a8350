// What the single-core benchmarks share: pinning the process to one processor.
#pragma once

#include <sched.h>

#include <cstdio>

namespace bench {

/// Pins the process to the first processor it may run on (choose it with taskset -c N).
inline void pin_to_one_core() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return;
    }
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &set)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(c, &one);
            sched_setaffinity(0, sizeof(one), &one);
            std::printf("pinned to processor %d\n", c);
            return;
        }
    }
}

}  // namespace bench
