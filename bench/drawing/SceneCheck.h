// What the scene benchmarks share around their timing: a flag of their own
// taken out of the command line before Google Benchmark reads it, and the
// check that two sides drew the same picture before their figures are put
// side by side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace scene {

// The value of --NAME=VALUE (prefix "--NAME="), removed from argv; nullptr
// when it is not there.
inline const char* takeFlag(int& argc, char** argv, const std::string& prefix) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(prefix, 0) == 0) {
            const char* value = argv[i] + prefix.size();
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            return value;
        }
    }
    return nullptr;
}

// Whether two RGBA frames are the same picture, said in one line on standard
// error either way; colourOnly leaves out the alpha bytes (the sides may
// clear to different alphas). A difference means the figures would compare
// different pictures.
inline bool samePicture(const char* program, const char* what, const std::vector<unsigned char>& a,
                        const std::vector<unsigned char>& b, bool colourOnly) {
    std::size_t differing = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        differing += (!colourOnly || i % 4 != 3) && a[i] != b[i];
    }
    if (differing != 0) {
        std::fprintf(stderr,
                     "%s: %s: %zu bytes differ; the figures would compare different pictures, so none are taken\n",
                     program, what, differing);
        return false;
    }
    std::fprintf(stderr, "%s: identical (0 bytes differ)\n", what);
    return true;
}

}  // namespace scene
