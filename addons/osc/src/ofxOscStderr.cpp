// Non-blocking writes to standard error. For a pipe or a terminal, fd 2
// itself is left alone (it is shared with the parent and other programs,
// and O_NONBLOCK there would change it for them): it is opened again
// through /proc, which gives a file description of our own whose writes
// can be non-blocking. That description is kept while fd 2 stays the same
// file and chosen again when fd 2 is redirected.
#include "ofxOscStderr.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// A pipe takes lines up to PIPE_BUF (4096) whole or not at all.
constexpr std::size_t kLineBufferSize = 512;

// Where standard error's lines go, chosen for the file fd 2 refers to.
struct StderrTarget {
    bool chosen = false;
    dev_t device = 0;
    ino_t inode = 0;
    int descriptor = STDERR_FILENO;
    bool ownDescriptor = false;  // opened here, closed when fd 2 changes
    bool isSocket = false;
    bool pollFirst = false;  // no description of our own could be had
};

std::mutex writerMutex;  // only ever try-locked
StderrTarget target;     // guarded by writerMutex

void chooseTarget(const struct stat& st) {
    if (target.ownDescriptor) {
        close(target.descriptor);
    }
    target = StderrTarget{};
    target.chosen = true;
    target.device = st.st_dev;
    target.inode = st.st_ino;
    if (S_ISSOCK(st.st_mode)) {
        target.isSocket = true;
    } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        const int own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (own >= 0) {
            target.descriptor = own;
            target.ownDescriptor = true;
        } else {
            target.pollFirst = true;
        }
    }
}

bool writeWithoutWaiting(const char* text, std::size_t length) {
    struct stat st;
    if (fstat(STDERR_FILENO, &st) != 0) {
        return false;
    }
    if (!target.chosen || st.st_dev != target.device || st.st_ino != target.inode) {
        chooseTarget(st);
    }
    if (target.isSocket) {
        return send(STDERR_FILENO, text, length, MSG_DONTWAIT | MSG_NOSIGNAL) == static_cast<ssize_t>(length);
    }
    if (target.pollFirst) {
        // Only a narrow race remains here: another process filling the
        // pipe between the look and the write.
        pollfd look{STDERR_FILENO, POLLOUT, 0};
        if (poll(&look, 1, 0) != 1 || (look.revents & POLLOUT) == 0) {
            return false;
        }
    }
    return write(target.descriptor, text, length) == static_cast<ssize_t>(length);
}

}  // namespace

bool ofxOscWriteStderrNow(const char* text, std::size_t length) {
    std::unique_lock<std::mutex> lock(writerMutex, std::try_to_lock);
    return lock.owns_lock() && writeWithoutWaiting(text, length);
}

ofxOscStderrChannel::ofxOscStderrChannel(const char* heldBackLine, ofxOscRateLimit::Clock::duration interval,
                                         int burst)
    : heldBackFormat(heldBackLine), limit(interval, burst) {}

void ofxOscStderrChannel::print(const char* format, ...) {
    long heldBack = 0;
    if (!limit.allow(ofxOscRateLimit::Clock::now(), &heldBack)) {
        return;
    }
    // Both lines in one write, so that a pipe takes them together or not at all.
    char text[kLineBufferSize];
    int used = 0;
    if (heldBack > 0) {
        used = std::snprintf(text, sizeof text, heldBackFormat, heldBack);
        used = used < 0 ? 0 : std::min(used, static_cast<int>(sizeof text) - 1);
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, sizeof text - static_cast<std::size_t>(used), format, args);
    va_end(args);
    if (!ofxOscWriteStderrNow(text, std::strlen(text))) {
        limit.countMissed(heldBack + 1);
    }
}
