// The heap on large pages: advised where the system offers them, and each stretch it
// grows by advised in turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/large_pages.h"

namespace {

std::string PageMode() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(f, modes);
    return modes;
}

// Whether the mapping holding `at` may take large pages (-1: no mapping holds it).
int Eligible(std::uintptr_t at) {
    std::ifstream f("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(f, line)) {
        std::uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = lo <= at && at < hi;
        } else if (inside && line.rfind("THPeligible:", 0) == 0) {
            return std::atoi(line.c_str() + std::strlen("THPeligible:"));
        }
    }
    return -1;
}

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

}  // namespace

TEST(LargePages, TheHeapAndEveryStretchItGrowsByAreAdvisedWhereTheSystemOffersLargePages) {
    const std::string mode = PageMode();
    const char* small = std::getenv("RAVENMARCH_PAGES");
    const bool offered =
        (mode.find("[madvise]") != std::string::npos || mode.find("[always]") != std::string::npos) &&
        !(small && std::strcmp(small, "small") == 0);
    ASSERT_EQ(engine::use_large_pages(), offered);
    if (!offered) {
        GTEST_SKIP() << "the system offers no large pages on request";
    }
    EXPECT_EQ(Eligible(HeapEnd() - 1), 1);

    // Blocks under the mapping threshold come from the heap: enough of them make it grow
    // past what was advised (untouched, they cost no memory).
    const std::uintptr_t advised_end = HeapEnd();
    std::vector<std::unique_ptr<char[]>> blocks;
    while (HeapEnd() <= advised_end && blocks.size() < 128) {
        blocks.emplace_back(new char[16 << 20]);
    }
    ASSERT_GT(HeapEnd(), advised_end);
    if (mode.find("[madvise]") != std::string::npos) {
        EXPECT_EQ(Eligible(HeapEnd() - 1), 0) << "the new stretch waits for its advice";
    }
    EXPECT_GE(engine::advise_heap_growth(), HeapEnd() - advised_end);
    EXPECT_EQ(Eligible(HeapEnd() - 1), 1);
    EXPECT_EQ(Eligible(advised_end - 1), 1);
    EXPECT_EQ(engine::advise_heap_growth(), 0u);  // nothing new
}
