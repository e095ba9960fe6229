// A copy of some bytes placed so that their last byte is followed by a page
// that may not be touched: any read past the end faults at once, also inside
// oscpack, which Debian builds without sanitizer instrumentation.
#pragma once

#include <cstddef>
#include <string>

class GuardedBytes {
public:
    GuardedBytes(const char* data, std::size_t size);
    explicit GuardedBytes(const std::string& bytes) : GuardedBytes(bytes.data(), bytes.size()) {}
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* mapping_;
    std::size_t mappingSize_;
    const char* data_;
    std::size_t size_;
};
