// Bounded whole-file reads and writes for the image and font loaders.
#include "ofMediaFile.h"

#include <fcntl.h>     // Required for: open(), O_NONBLOCK
#include <sys/stat.h>  // Required for: fstat(), S_ISREG()
#include <unistd.h>    // Required for: close()

#include <cerrno>
#include <chrono>
#include <cstring>  // Required for: std::strerror()
#include <memory>

#include "ofDescriptorIo.h"
#include "ofLimitedLines.h"

namespace {

// A path is shown up to this many bytes, so a line stays one line.
constexpr std::size_t kShownPathBytes = 200;

std::string describeNonRegular(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "a fifo, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a file";
    }
    return "a device, not a file";
}

// Closes the descriptor however the read ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

constexpr const char* kHeldBackLine = "OF_ERROR: %ld more image and font errors held back\n";

// Standard output, as the framework's other error lines.
std::unique_ptr<ofLimitedLines>& failureLines() {
    static std::unique_ptr<ofLimitedLines> lines =
        std::make_unique<ofLimitedLines>(kHeldBackLine, kMediaFailureInterval, kMediaFailureBurst, 1);
    return lines;
}

std::string systemError(const char* doing) { return std::string(doing) + ": " + std::strerror(errno); }

}  // namespace

std::string ofReadMediaFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a fifo with no writer would otherwise wait for one.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return systemError("cannot open");
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        return systemError("cannot stat");
    }
    if (!S_ISREG(info.st_mode)) {
        return describeNonRegular(info.st_mode);
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return "larger than " + std::to_string(maxBytes) + " bytes";
    }
    // The size is only a hint (the file may be growing): read until the end,
    // and refuse once more than the limit has arrived.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > maxBytes) {
                bytes.clear();
                return "larger than " + std::to_string(maxBytes) + " bytes";
            }
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t got = ofReadSome(file.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            const std::string error = systemError("cannot read");
            bytes.clear();
            return error;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) {
        bytes.clear();
        return "larger than " + std::to_string(maxBytes) + " bytes";
    }
    bytes.resize(used);
    return {};
}

std::string ofWriteMediaFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // O_NONBLOCK: a fifo with no reader fails at once (ENXIO) instead of waiting.
    FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
    if (file.get() < 0) {
        return systemError("cannot open");
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        return systemError("cannot stat");
    }
    if (!S_ISREG(info.st_mode)) {
        return describeNonRegular(info.st_mode);
    }
    if (ftruncate(file.get(), 0) != 0) {
        return systemError("cannot truncate");
    }
    if (!ofWriteAll(file.get(), bytes.data(), bytes.size())) {
        return systemError("cannot write");
    }
    return {};
}

void ofLogMediaFailure(const char* what, const std::string& path, const std::string& why) {
    ofLimitedLines& lines = *failureLines();
    std::string shown = path.substr(0, kShownPathBytes);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    if (path.size() > kShownPathBytes) {
        shown += "...";
    }
    if (path.empty()) {
        lines.print("OF_ERROR: %s: %s\n", what, why.c_str());
    } else {
        lines.print("OF_ERROR: %s '%s': %s\n", what, shown.c_str(), why.c_str());
    }
}

void ofResetMediaFailureLimit(std::chrono::steady_clock::duration interval, int burst) {
    failureLines() = std::make_unique<ofLimitedLines>(kHeldBackLine, interval, burst, 1);
}
