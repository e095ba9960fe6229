// The heap policy a program may choose at start-up: keep freed memory in the
// process rather than hand it back to the system after every frame.
#include <cstdlib>  // Required for: __GLIBC__ (through the C library's own headers)

#include "ofHeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>  // Required for: mallopt() and its settings
// glibc has always had both settings; if they are missing here the call below
// would compile to nothing and the program would silently run without them.
#if !defined(M_TRIM_THRESHOLD) || !defined(M_MMAP_THRESHOLD)
#error "glibc's malloc.h lacks M_TRIM_THRESHOLD or M_MMAP_THRESHOLD: the heap policy cannot be set"
#endif
#define OF_HEAP_POLICY_SETTABLE 1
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

bool ofKeepFreedHeapMemory() {
#if defined(OF_HEAP_POLICY_SETTABLE)
    const bool mmapSet = mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1;
    const bool trimSet = mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory) == 1;
    return mmapSet && trimSet;
#else
    return false;
#endif
}
