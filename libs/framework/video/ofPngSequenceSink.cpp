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

// Whether name is one the pattern's file names could take (digits, or the
// spaces and sign of a padded field, where the field is), so that the
// temporary files of an earlier render of the same pattern can be told apart
// from anything else in the folder.
bool fitsPattern(const std::string& patternName, const std::string& name) {
    std::string prefix;
    std::string suffix;
    bool inSuffix = false;
    for (size_t i = 0; i < patternName.size(); ++i) {
        std::string& part = inSuffix ? suffix : prefix;
        if (patternName[i] != '%') {
            part += patternName[i];
        } else if (i + 1 < patternName.size() && patternName[i + 1] == '%') {
            part += '%';
            ++i;
        } else {
            i = patternName.find('d', i);
            inSuffix = true;
        }
    }
    if (!inSuffix || name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string field = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return field.find_first_not_of("0123456789 -") == std::string::npos;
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
        const std::string folder = ofFolderOf(path);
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
        const std::string patternName = ofNameOf(path);
        ofRemoveStalePartials(nameOf(0),
                              [&patternName](const std::string& name) { return fitsPattern(patternName, name); });
        // The encoder's limits are known now, before a frame is drawn: a
        // size it refuses is refused here, not after the first frame.
        return encoder.prepare(width, height);
    }

    std::string addFrame(const unsigned char* rgba, int frameNum) override {
        const std::string failed = encoder.encode(rgba, frameWidth, frameHeight, png);
        if (!failed.empty()) {
            return failed;
        }
        const std::string name = ofFollowLinks(nameOf(frameNum));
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
        // The field's width is the pattern's to choose (%99d is 99 wide):
        // the name is measured first.
        const int length = snprintf(nullptr, 0, pattern.c_str(), frameNum);
        std::vector<char> name(static_cast<size_t>(length > 0 ? length : 0) + 1);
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
