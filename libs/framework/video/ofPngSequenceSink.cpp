// A PNG file per frame, named by a pattern with one integer field such as
// "frames/%06d.png" and numbered from 0. Each file is written under a
// temporary name and renamed into place whole, so an existing file is only
// ever replaced by a complete one.
#include <sys/stat.h>  // Required for: stat(), S_ISDIR

#include <cerrno>   // Required for: errno
#include <cstdio>   // Required for: snprintf(), rename(), remove()
#include <cstring>  // Required for: strerror()
#include <vector>

#include "ofPngWriter.h"
#include "ofVideoSink.h"

namespace {

// The pattern goes to snprintf, so it must hold exactly one field, and that
// an integer one (%d, %5d, %06d); any other '%' (but "%%") would read an
// argument that is not there.
bool isOneIntegerField(const std::string& pattern) {
    int fields = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            ++j;
        }
        if (j >= pattern.size() || pattern[j] != 'd' || j - i > 4) {
            return false;
        }
        ++fields;
        i = j;
    }
    return fields == 1;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

class ofPngSequenceSink : public ofVideoSink {
public:
    std::string open(const std::string& path, int width, int height, int /*fps*/) override {
        if (!isOneIntegerField(path)) {
            return "the PNG pattern " + path + " must hold one frame-number field such as %06d, and no other %";
        }
        pattern = path;
        frameWidth = width;
        frameHeight = height;
        const std::string folder = folderOf(path);
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return "cannot write " + path + ": the folder " + folder + " does not exist";
        }
        // Writing is the only sure test (permissions say nothing to root,
        // nor about a read-only mount): a probe file, made and removed.
        const std::string probe = ofTemporaryPathBeside(nameOf(0));
        const std::string failed = ofWriteFileBytes(probe, {});
        if (!failed.empty()) {
            return "cannot write " + path + ": " + failed;
        }
        remove(probe.c_str());
        return "";
    }

    std::string addFrame(const unsigned char* rgba, int frameNum) override {
        const std::string failed = encoder.encode(rgba, frameWidth, frameHeight, png);
        if (!failed.empty()) {
            return failed;
        }
        const std::string name = nameOf(frameNum);
        const std::string temp = ofTemporaryPathBeside(name);
        const std::string written = ofWriteFileBytes(temp, png);
        if (!written.empty()) {
            remove(temp.c_str());
            return "cannot write " + name + ": " + written;
        }
        if (rename(temp.c_str(), name.c_str()) != 0) {
            const std::string why = strerror(errno);
            remove(temp.c_str());
            return "cannot put " + name + " in place: " + why;
        }
        return "";
    }

    std::string finish() override { return ""; }
    void abandon() override {}

private:
    std::string nameOf(int frameNum) const {
        std::vector<char> name(pattern.size() + 32);
        snprintf(name.data(), name.size(), pattern.c_str(), frameNum);
        return name.data();
    }

    std::string pattern;
    int frameWidth = 0;
    int frameHeight = 0;
    ofPngEncoder encoder;
    std::vector<unsigned char> png;
};

}  // namespace

std::unique_ptr<ofVideoSink> ofMakePngSequenceSink() { return std::make_unique<ofPngSequenceSink>(); }
