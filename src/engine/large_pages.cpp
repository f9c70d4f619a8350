// The heap on 2 MB pages (see large_pages.h): the C library's heap is told to grow in
// large steps and keep what it frees, and each stretch it grows by is advised.
#include "engine/large_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;
// Below this a block comes from the heap; it is as far as the library's own moving
// threshold goes, fixed here because setting the other parameters stops it moving.
constexpr std::size_t kMapThreshold = 32 * kMB;
constexpr std::size_t kFirstStretch = 512 * kMB;  // the largest battle's records at once
constexpr std::size_t kGrowthStep = 32 * kMB;
// A freed top of the heap stays: given back, it would come again on small pages.
constexpr std::size_t kKeepFreed = 1024 * kMB;
constexpr std::uintptr_t kPage = 4096;

bool g_on = false;
bool g_decided = false;
std::uintptr_t g_to = 0;  // the heap's end as last advised

bool offered() {
    if (const char* env = std::getenv("RAVENMARCH_PAGES"); env && std::strcmp(env, "small") == 0) {
        return false;
    }
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(f, modes);
    return modes.find("[madvise]") != std::string::npos || modes.find("[always]") != std::string::npos;
}

std::uintptr_t heap_end() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

}  // namespace

std::size_t advise_heap_growth() {
    if (!g_on) {
        return 0;
    }
    const std::uintptr_t end = heap_end();
    if (end <= g_to) {
        g_to = end;  // trimmed, what grows again is advised anew
        return 0;
    }
    const std::uintptr_t from = g_to & ~(kPage - 1);
    if (madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE) != 0) {
        return 0;
    }
    g_to = end;
    return end - from;
}

bool use_large_pages() {
    if (g_decided) {
        advise_heap_growth();
        return g_on;
    }
    g_decided = true;
    if (!offered()) {
        return false;
    }
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapThreshold));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeepFreed));
    // One block under the threshold takes the first stretch as padding; freed, it is the
    // heap's free top, untouched but for the block's header.
    g_to = heap_end() & ~(kPage - 1);
    mallopt(M_TOP_PAD, static_cast<int>(kFirstStretch));
    void* first = std::malloc(kMapThreshold - kMB);
    __asm__ volatile("" : : "r"(first) : "memory");  // a pair the compiler may not drop
    std::free(first);
    mallopt(M_TOP_PAD, static_cast<int>(kGrowthStep));
    g_on = true;
    if (advise_heap_growth() == 0) {
        log("large pages: the heap could not be advised; it stays on small pages");
    }
    return g_on;
}

}  // namespace engine
