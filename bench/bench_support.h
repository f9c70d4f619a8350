// What the single-core benchmarks share: pinning the process to one processor, the
// thread's processor clock and per-frame quantiles.
#pragma once

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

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

/// Processor time of this thread in milliseconds.
inline double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Per-frame figures and their quantiles.
struct Samples {
    std::vector<double> ms;
    double at(double q) const {
        if (ms.empty()) {
            return 0;
        }
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
        return v[std::min(v.size() - 1, i)];
    }
};

}  // namespace bench
