// Finds and opens the video library once per process. Where it is looked
// for, in this order:
//   PARTICLES_VIDEO_LIBRARY   the file it names, and nothing else
//   ../LIBDIR/particles/      from the program's folder: installed programs,
//                             under whatever prefix they were installed
//   the program's library path  its RUNPATH, LD_LIBRARY_PATH and the system's
//                             folders: programs built in the build folder have
//                             it there, and the Particles CMake package gives
//                             each sketch built on it the installed folder
// The path is read (dlinfo) and searched here rather than left to dlopen,
// which a sanitizer's interceptor would search as its own library's.
#include <dlfcn.h>   // Required for: dlopen(), dlsym(), dlerror(), dlclose()
#include <unistd.h>  // Required for: readlink(), access()

#include <cstddef>  // Required for: std::max_align_t
#include <cstdlib>  // Required for: getenv()
#include <cstring>  // Required for: strcmp()
#include <vector>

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

// The folders the dynamic linker searches for the program's own libraries.
std::vector<std::string> programLibraryPath() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return folders;
    }
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
        for (unsigned int i = 0; i < info->dls_cnt; ++i) {
            folders.emplace_back(info->dls_serpath[i].dls_name);
        }
    }
    return folders;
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
    const std::string installed =
        programFolder() + "/../" + OF_VIDEO_MODULE_LIBDIR + "/particles/" + kOfVideoModuleFile;
    if (access(installed.c_str(), F_OK) == 0) {
        return openModule(installed);
    }
    for (const std::string& folder : programLibraryPath()) {
        const std::string path = folder + "/" + kOfVideoModuleFile;
        if (access(path.c_str(), F_OK) == 0) {
            return openModule(path);
        }
    }
    return {nullptr, std::string("the video library ") + kOfVideoModuleFile + " is not installed: it is neither in " +
                         "the program's ../" + OF_VIDEO_MODULE_LIBDIR + "/particles nor on its library path " +
                         "(PARTICLES_VIDEO_LIBRARY names it elsewhere)"};
}

}  // namespace

const ofVideoModule* ofLoadVideoModule(std::string& why) {
    static const LoadedModule loaded = findModule();
    why = loaded.why;
    return loaded.module;
}
