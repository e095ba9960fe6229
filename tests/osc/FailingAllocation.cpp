// The replaced operator new and delete behind FailingAllocation.h.
#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global operator new and delete so that a test can choose which allocation throws.
// Each thread counts down its own allocations, while one shared flag fails a single allocation on
// any thread that is not exempt.
thread_local long allocationsBeforeFailure = -1;  // -1: never fail
thread_local bool exemptFromOtherThreadsFailure = false;
std::atomic<bool> otherThreadsFailureArmed{false};

bool thisAllocationFails() {
    // With a count of 2, two allocations pass and the third fails, leaving -1, so later ones pass
    // again.
    if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) {
        return true;
    }
    // Several threads may see the flag set, but exchange lets only one of them take the failure.
    return !exemptFromOtherThreadsFailure && otherThreadsFailureArmed.load() &&
           otherThreadsFailureArmed.exchange(false);
}

}  // namespace

void failAllocationAfter(long n) { allocationsBeforeFailure = n; }

void stopFailingAllocations() {
    allocationsBeforeFailure = -1;
    otherThreadsFailureArmed = false;
}

void failNextAllocationOnAnotherThread() {
    exemptFromOtherThreadsFailure = true;
    otherThreadsFailureArmed = true;
}

bool anotherThreadsFailurePending() { return otherThreadsFailureArmed; }

void* operator new(std::size_t size) {
    if (thisAllocationFails()) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
