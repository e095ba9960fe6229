// Writes that never wait. A pipe's or terminal's file description is shared
// with the parent and other programs, and O_NONBLOCK on it would change it for
// them too, so it is opened again through /proc for each line: a description
// of our own whose write can fail instead of waiting. Lines are rate-limited,
// so the open costs nothing that matters.
#include "ofLimitedLines.h"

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

std::mutex writerMutex;  // only ever try-locked

bool writeWhole(int fd, const char* text, std::size_t length) {
    return write(fd, text, length) == static_cast<ssize_t>(length);
}

bool writeWithoutWaitingLocked(int fd, const char* text, std::size_t length) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return false;
    }
    if (S_ISSOCK(st.st_mode)) {
        return send(fd, text, length, MSG_DONTWAIT | MSG_NOSIGNAL) == static_cast<ssize_t>(length);
    }
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
        return writeWhole(fd, text, length);
    }
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    const int own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
        const bool written = writeWhole(own, text, length);
        close(own);
        return written;
    }
    // No description of our own: write only when the pipe has room now. Only
    // a narrow race remains, another process filling it in between.
    pollfd look{fd, POLLOUT, 0};
    if (poll(&look, 1, 0) != 1 || (look.revents & POLLOUT) == 0) {
        return false;
    }
    return writeWhole(fd, text, length);
}

}  // namespace

bool ofWriteWithoutWaiting(int fd, const char* text, std::size_t length) {
    std::unique_lock<std::mutex> lock(writerMutex, std::try_to_lock);
    return lock.owns_lock() && writeWithoutWaitingLocked(fd, text, length);
}

ofLimitedLines::ofLimitedLines(const char* heldBackLine, ofRateLimit::Clock::duration interval, int burst,
                               int output)
    : heldBackFormat(heldBackLine), limit(interval, burst), fd(output) {}

void ofLimitedLines::print(const char* format, ...) {
    long heldBack = 0;
    if (!limit.allow(ofRateLimit::Clock::now(), &heldBack)) {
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
    if (!ofWriteWithoutWaiting(fd, text, std::strlen(text))) {
        limit.countMissed(heldBack + 1);
    }
}
