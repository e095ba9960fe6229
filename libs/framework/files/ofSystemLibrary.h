/// @file ofSystemLibrary.h
/// A library of the system opened by its soname when a feature is first
/// used, rather than linked: a program that never uses the feature then
/// never maps the library nor what it pulls in, and starts sooner.
#pragma once

#include <string>

/// One library, opened at construction and kept open for the rest of the
/// process (its threads and handlers may outlive any one user).
class ofSystemLibrary {
public:
    /// Opens `soname` (e.g. "libavahi-client.so.3") from the system's
    /// library path, with every symbol bound at once.
    explicit ofSystemLibrary(const char* soname);
    ofSystemLibrary(const ofSystemLibrary&) = delete;
    ofSystemLibrary& operator=(const ofSystemLibrary&) = delete;

    /// Sets `slot` to the library's function `name`, or to nullptr; the first
    /// failure is kept for why().
    template <class Function>
    void resolve(Function& slot, const char* name) {
        slot = reinterpret_cast<Function>(symbol(name));
    }

    /// True when the library opened and every resolve() found its function.
    bool usable() const { return why_.empty(); }

    /// Why the library is not usable, in one line for a user; "" when it is.
    const std::string& why() const { return why_; }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string soname_;
    std::string why_;
};
