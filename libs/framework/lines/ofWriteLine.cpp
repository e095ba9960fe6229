// Writes that never wait. A pipe's or terminal's file description is shared
// with the parent and other programs, and O_NONBLOCK on it would change it for
// them too, so each stream gets a description of its own, opened again
// through /proc, whose write can fail instead of waiting. It is kept while
// the stream's descriptor still names the same file, so a line costs a
// fstat and a write. Each stream has its own lock and its own count of lost
// lines: a busy standard error never costs a line on standard output.
#include "ofWriteLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Said before the next line that goes out on a stream that lost lines.
constexpr const char* kLostLinesFormat = "(%ld lines lost: output was not being read)\n";

// Standard input, output and error each have their own; any other
// descriptor (tests use pipes of their own) shares the last.
constexpr int kOwnStreams = 3;

class OutputStream {
public:
    // Writes text (and first the lost-lines line, if any are owed) unless
    // that would wait. True when everything went out.
    bool write(int fd, const char* text, std::size_t length) {
        std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
        if (!lock.owns_lock()) {
            return false;
        }
        const long owed = lost.load();
        if (owed == 0) {
            return writeLocked(fd, text, length);
        }
        char said[64];
        const int saidLength = std::snprintf(said, sizeof said, kLostLinesFormat, owed);
        std::string both(said, static_cast<std::size_t>(std::max(saidLength, 0)));
        both.append(text, length);
        // Both in one write, so that a pipe takes them together or not at all.
        if (!writeLocked(fd, both.data(), both.size())) {
            return false;
        }
        lost.fetch_sub(owed);
        return true;
    }

    void countLost() { lost.fetch_add(1); }

private:
    bool writeLocked(int fd, const char* text, std::size_t length) {
        struct stat st;
        if (fstat(fd, &st) != 0) {
            forgetOwn();
            return false;
        }
        if (S_ISSOCK(st.st_mode)) {
            return send(fd, text, length, MSG_DONTWAIT | MSG_NOSIGNAL) == static_cast<ssize_t>(length);
        }
        if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
            return writeWhole(fd, text, length);
        }
        if (own < 0 || ownDevice != st.st_dev || ownInode != st.st_ino || ownSpecial != st.st_rdev) {
            openOwn(fd, st);
        }
        if (own >= 0) {
            return writeWhole(own, text, length);
        }
        // No description of our own: write only when the pipe has room now.
        // Only a narrow race remains, another process filling it in between.
        pollfd look{fd, POLLOUT, 0};
        if (poll(&look, 1, 0) != 1 || (look.revents & POLLOUT) == 0) {
            return false;
        }
        return writeWhole(fd, text, length);
    }

    void openOwn(int fd, const struct stat& st) {
        forgetOwn();
        char path[32];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        ownDevice = st.st_dev;
        ownInode = st.st_ino;
        ownSpecial = st.st_rdev;
    }

    // The descriptor now names another file, or none: the old one's
    // description must not keep a pipe open that its reader waits to see end.
    void forgetOwn() {
        if (own >= 0) {
            close(own);
            own = -1;
        }
    }

    static bool writeWhole(int fd, const char* text, std::size_t length) {
        return ::write(fd, text, length) == static_cast<ssize_t>(length);
    }

    std::mutex mutex;  // only ever try-locked
    std::atomic<long> lost{0};
    int own = -1;
    dev_t ownDevice = 0;
    ino_t ownInode = 0;
    dev_t ownSpecial = 0;
};

OutputStream& streamFor(int fd) {
    // Never destroyed: lines may be written while static objects go.
    static auto* streams = new OutputStream[kOwnStreams + 1];
    return streams[std::clamp(fd, 0, kOwnStreams)];
}

}  // namespace

bool ofWriteWithoutWaiting(int fd, const char* text, std::size_t length) {
    return streamFor(fd).write(fd, text, length);
}

void ofWriteLine(int fd, const char* text, std::size_t length) {
    OutputStream& stream = streamFor(fd);
    if (!stream.write(fd, text, length)) {
        stream.countLost();
    }
}

void ofWriteLine(int fd, const std::string& text) { ofWriteLine(fd, text.data(), text.size()); }
