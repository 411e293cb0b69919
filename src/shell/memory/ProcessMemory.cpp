#include "shell/memory/ProcessMemory.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

void limitArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    // Large blocks (decoded frames, backing stores) in mappings of their own, given back the
    // moment they are freed. Fixing the threshold also keeps glibc from raising it after the
    // first such block is freed, which would put every later frame among small blocks that
    // pin the pages around them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void giveBackFreed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ProcessMemory
