// Owner-only files through POSIX calls, so the mode is set at creation.
#include "PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "ofDescriptorIo.h"
#include "ofUserFolders.h"

namespace {
// Derives a configuration folder from the environment and creates it, and replaces a file by
// filling a sibling and renaming it over the target. Whoever opens the target therefore finds the
// old content or the new, not a half-written mix. Failures are thrown as std::runtime_error, after
// the sibling is removed if it had been opened.
constexpr const char* kFolderName = "particles-phone-remote";

// Makes path and any missing parents, like mkdir -p.
void makeFolders(const std::string& path, mode_t mode) {
    // For "/a/b" the prefixes are "/a", then "/a/b": the search starts at 1 to skip the root
    // slash, and npos makes substr take the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) {
            throw std::runtime_error("cannot create " + prefix + ": " + std::strerror(errno));
        }
        if (slash == std::string::npos) {
            return;
        }
    }
}
}  // namespace

std::string phoneRemoteConfigDir() {
    const std::string base = ofUserConfigFolder();
    if (base.empty()) {
        throw std::runtime_error("neither XDG_CONFIG_HOME nor HOME is set");
    }
    const std::string dir = base + "/" + kFolderName;
    makeFolders(dir, 0700);
    // An existing folder may have been made loosely by hand: tighten it.
    if (chmod(dir.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot set the mode of " + dir);
    }
    return dir;
}

void writePrivateFile(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".new";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + temporary + ": " + std::strerror(errno));
    }
    if (!ofWriteAll(fd, content.data(), content.size())) {
        close(fd);
        unlink(temporary.c_str());
        throw std::runtime_error("cannot write " + temporary);
    }
    const bool synced = fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!synced || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        throw std::runtime_error("cannot store " + path);
    }
}
