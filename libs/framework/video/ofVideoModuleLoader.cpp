// Finds and opens the video library once per process. Where it is looked
// for, in this order:
//   PARTICLES_VIDEO_LIBRARY   the file it names, and nothing else
//   beside the program        a build folder keeps it next to its programs
//   ../LIBDIR/particles/      from the program's folder: installed programs,
//                             under whatever prefix they were installed
//   by name                   the program's own library path: the Particles
//                             CMake package gives each sketch one that
//                             holds the installed library
#include <dlfcn.h>   // Required for: dlopen(), dlsym(), dlerror(), dlclose()
#include <unistd.h>  // Required for: readlink(), access()

#include <cstdlib>  // Required for: getenv()
#include <cstring>  // Required for: strcmp()

#include "ofVideoModule.h"

namespace {

struct LoadedModule {
    const ofVideoModule* module = nullptr;
    std::string why;
};

std::string programFolder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "";
    }
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/'));
}

std::string lastDlError() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown error";
}

LoadedModule openModule(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return {nullptr, "the video library cannot be loaded: " + lastDlError()};
    }
    using Entry = const ofVideoModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kOfVideoModuleEntry));
    const ofVideoModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr) {
        dlclose(handle);
        return {nullptr, "the video library " + path + " is not particles' (it has no " + kOfVideoModuleEntry + ")"};
    }
    if (std::strcmp(module->version, OF_VIDEO_MODULE_VERSION) != 0) {
        const std::string theirs = module->version;
        dlclose(handle);
        return {nullptr, "the video library " + path + " is of particles " + theirs + ", this program of " +
                             OF_VIDEO_MODULE_VERSION};
    }
    return {module, ""};
}

LoadedModule findModule() {
    if (const char* named = std::getenv("PARTICLES_VIDEO_LIBRARY"); named != nullptr && *named != '\0') {
        return openModule(named);
    }
    const std::string folder = programFolder();
    for (const std::string& path : {folder + "/" + kOfVideoModuleFile,
                                    folder + "/../" + OF_VIDEO_MODULE_LIBDIR + "/particles/" + kOfVideoModuleFile}) {
        if (access(path.c_str(), F_OK) == 0) {
            return openModule(path);
        }
    }
    LoadedModule byName = openModule(kOfVideoModuleFile);
    if (byName.module == nullptr) {
        byName.why += std::string(" (looked for it beside the program, in the program's ../") +
                      OF_VIDEO_MODULE_LIBDIR + "/particles and on its library path; PARTICLES_VIDEO_LIBRARY " +
                      "names it elsewhere)";
    }
    return byName;
}

}  // namespace

const ofVideoModule* ofLoadVideoModule(std::string& why) {
    static const LoadedModule loaded = findModule();
    why = loaded.why;
    return loaded.module;
}
