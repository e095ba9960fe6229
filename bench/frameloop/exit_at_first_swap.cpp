// Preloaded into a GLUT program (LD_PRELOAD) to end it the moment its first
// frame is handed to the X server: the time from exec to exit is then the
// program's start-up, whatever it is. Before exiting it writes how many
// shared libraries the process has mapped to the file named by
// FIRST_SWAP_REPORT, so the start-up's figures and its libraries come from the
// same run. Nothing of the program is changed: the sketch and a bare GLUT
// loop are measured alike.
#include <GL/glx.h>
#include <dlfcn.h>   // Required for: dlsym(), RTLD_NEXT
#include <unistd.h>  // Required for: _exit()

#include <cstdio>   // Required for: fopen(), fprintf()
#include <cstdlib>  // Required for: getenv()
#include <fstream>
#include <set>
#include <string>

namespace {
// The distinct files of /proc/self/maps that are shared libraries.
size_t mappedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
            libraries.insert(line.substr(path));
        }
    }
    return libraries.size();
}
}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    auto* swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    swap(display, drawable);
    glXWaitGL();  // the frame has reached the server, not only the queue
    if (const char* report = getenv("FIRST_SWAP_REPORT")) {
        if (FILE* file = fopen(report, "a")) {
            // The preloaded library itself is not the program's.
            fprintf(file, "libraries %zu\n", mappedLibraries() - 1);
            fclose(file);
        }
    }
    _exit(0);
}
