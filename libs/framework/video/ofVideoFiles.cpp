// The file handling both outputs of ofVideoEncoder share: temporary names,
// links followed, partial files of dead renders removed. Compiled into the
// framework and into the video library alike, since each writes files.
#include <dirent.h>    // Required for: opendir(), readdir()
#include <signal.h>    // Required for: kill()
#include <sys/stat.h>  // Required for: lstat(), S_ISLNK
#include <unistd.h>    // Required for: getpid(), gethostname(), readlink(), unlink()

#include <cerrno>   // Required for: errno, ESRCH
#include <cstdlib>  // Required for: std::strtol()
#include <vector>

#include "ofVideoSink.h"

namespace {

// This machine's name as a temporary file carries it: a render farm's
// machines share the out folder, and a process ID means something only on
// the machine that gave it. Characters a file name cannot hold, or that
// would read as part of the name's structure, become '_'.
const std::string& thisHostName() {
    static const std::string name = [] {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
            return std::string("localhost");
        }
        std::string cleaned = host;
        for (char& c : cleaned) {
            if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                c = '_';
            }
        }
        return cleaned;
    }();
    return name;
}

}  // namespace

std::string ofTemporaryPathBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + thisHostName() + "." + std::to_string(getpid()) + ".partial";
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
    const std::string host = "." + thisHostName();
    while (const dirent* entry = readdir(dir)) {
        // ".NAME.HOST.PID.partial": only this machine's, since only here can
        // a PID be asked whether it still runs; another machine's file on a
        // shared folder may be a render in progress.
        const std::string file = entry->d_name;
        if (file.size() < 1 + kSuffix.size() + 2 || file[0] != '.' ||
            file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
            continue;
        }
        const std::string stem = file.substr(1, file.size() - 1 - kSuffix.size());
        const size_t dot = stem.rfind('.');
        if (dot == std::string::npos || dot + 1 == stem.size() || dot < host.size() ||
            stem.compare(dot - host.size(), host.size(), host) != 0) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(stem.c_str() + dot + 1, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == getpid() || !isOurs(stem.substr(0, dot - host.size()))) {
            continue;
        }
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlink((folder + "/" + file).c_str());
        }
    }
    closedir(dir);
}
