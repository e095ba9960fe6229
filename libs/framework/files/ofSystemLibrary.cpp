// Never closed: a library such as Avahi's client starts threads and registers
// handlers that must not find their code unmapped.
#include "ofSystemLibrary.h"

#include <dlfcn.h>  // Required for: dlopen(), dlsym(), dlerror()

namespace {

std::string lastDlError() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown error";
}

}  // namespace

ofSystemLibrary::ofSystemLibrary(const char* soname) : soname_(soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        why_ = soname_ + " cannot be loaded: " + lastDlError();
    }
}

void* ofSystemLibrary::symbol(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    void* found = dlsym(handle_, name);
    if (found == nullptr && why_.empty()) {
        why_ = soname_ + " has no " + name + ": " + lastDlError();
    }
    return found;
}
