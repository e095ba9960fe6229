// Pages for the bytes, plus one with no access right after them.
#include "GuardedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

// Places the copy so that it ends exactly where an inaccessible page begins. With 4096-byte pages,
// 10 bytes take one data page and start at offset 4086. With size 0 the guard is the only page.
GuardedBytes::GuardedBytes(const char* data, std::size_t size) : size_(size) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t dataPages = (size + page - 1) / page;
    mappingSize_ = (dataPages + 1) * page;
    mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        throw std::bad_alloc();
    }
    char* guard = static_cast<char*>(mapping_) + dataPages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        // The destructor does not run when a constructor throws.
        munmap(mapping_, mappingSize_);
        throw std::bad_alloc();
    }
    char* start = guard - size;
    if (size > 0) {
        std::memcpy(start, data, size);
    }
    data_ = start;
}

GuardedBytes::~GuardedBytes() { munmap(mapping_, mappingSize_); }
