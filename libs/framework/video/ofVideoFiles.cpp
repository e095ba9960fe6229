// The file handling both outputs of ofVideoEncoder share: temporary names,
// links followed, partial files of dead renders removed. Compiled into the
// framework and into the video library alike, since each writes files.
#include <dirent.h>    // Required for: opendir(), readdir()
#include <signal.h>    // Required for: kill()
#include <sys/stat.h>  // Required for: lstat(), S_ISLNK
#include <unistd.h>    // Required for: getpid(), readlink(), unlink()

#include <cerrno>   // Required for: errno, ESRCH
#include <cstdlib>  // Required for: std::strtol()
#include <vector>

#include "ofVideoSink.h"

std::string ofTemporaryPathBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + ".partial";
}

std::string ofFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ofNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ofFollowLinks(const std::string& path) {
    // As many links as the kernel follows in one path before it gives up
    // (ELOOP); a loop ends here with the last link, and writing to it fails
    // with the kernel's own error.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
            return current;
        }
        const std::string link(target.data(), static_cast<size_t>(length));
        current = link[0] == '/' || current.find('/') == std::string::npos ? link : ofFolderOf(current) + "/" + link;
    }
    return current;
}

void ofRemoveStalePartials(const std::string& path, const std::function<bool(const std::string& name)>& isOurs) {
    const std::string folder = ofFolderOf(path);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    static const std::string kSuffix = ".partial";
    while (const dirent* entry = readdir(dir)) {
        // ".NAME.PID.partial"
        const std::string file = entry->d_name;
        if (file.size() < 1 + kSuffix.size() + 2 || file[0] != '.' ||
            file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
            continue;
        }
        const std::string stem = file.substr(1, file.size() - 1 - kSuffix.size());
        const size_t dot = stem.rfind('.');
        if (dot == std::string::npos || dot + 1 == stem.size()) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(stem.c_str() + dot + 1, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == getpid() || !isOurs(stem.substr(0, dot))) {
            continue;
        }
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlink((folder + "/" + file).c_str());
        }
    }
    closedir(dir);
}
