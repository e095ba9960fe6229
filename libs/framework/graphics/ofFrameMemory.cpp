// Heap settings that keep a frame's freed memory for the next frame.
#include "ofFrameMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>  // Required for: mallopt() and its settings, where the C library has them
#endif

namespace {

// Blocks up to this size come from the heap, where a freed block is reused,
// rather than from a mapping of their own that is unmapped when freed
// (glibc's upper limit for the setting on 64-bit systems).
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;

// Free memory at the top of the heap is handed back only beyond this: more
// than a long trail's frame allocates.
constexpr int kKeptFreeMemory = 256 * 1024 * 1024;

}  // namespace

void ofKeepFrameMemory() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
#endif
}
