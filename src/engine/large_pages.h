// The heap on 2 MB pages. A battle of thousands keeps each soldier's records far apart
// on the heap; on 4 KB pages nearly every record a frame reads costs a page-table walk
// before its memory is even asked for, and in a virtual machine that walk is twice as
// long. Where the system hands out large pages on request (Linux transparent huge
// pages in "madvise" or "always" mode) the heap asks for them.
#pragma once

#include <cstddef>

namespace engine {

/// Once per process (later calls only advise what the heap grew by): the heap grows in
/// large steps kept once freed, a first stretch is taken at once, and all of it is
/// advised for large pages. Nothing when the system offers none or the environment
/// variable "RAVENMARCH_PAGES" is "small". Returns whether the heap is advised.
bool use_large_pages();

/// Advises what the heap grew by since the last call (a cheap check, made every frame).
/// Returns the bytes newly advised.
std::size_t advise_heap_growth();

}  // namespace engine
