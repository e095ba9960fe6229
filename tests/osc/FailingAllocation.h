// Allocation failure on demand, for the programs that link FailingAllocation.cpp:
// it replaces the global operator new with one that can be told to throw
// std::bad_alloc. Memory still comes from malloc, so LeakSanitizer sees
// whatever a failure path forgets to free.
#pragma once

// The n-th allocation through operator new (counting from 0) made by the
// calling thread from now on throws std::bad_alloc; so do none after it.
void failAllocationAfter(long n);
void stopFailingAllocations();

// The next allocation made by a thread other than the calling one throws.
void failNextAllocationOnAnotherThread();
// True until that allocation has happened.
bool anotherThreadsFailurePending();
