#include "base/heap.h"

#include <malloc.h>

namespace poltrax {

namespace {

// Below every window surface (a 640 x 480 window's is 1.2 MB) and above what the program
// allocates by the thousand.
constexpr int kMappedFrom = 256 * 1024;

}  // namespace

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // Setting the threshold also keeps the allocator from raising it as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace poltrax
