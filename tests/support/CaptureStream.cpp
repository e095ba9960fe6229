// The file descriptor itself is redirected into an unlinked temporary file, so
// output from C stdio, C++ streams and the libraries underneath is all caught.
#include "CaptureStream.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

CaptureStream::CaptureStream(Which which) : fd_(which) {
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    char path[] = "/tmp/capture-XXXXXX";
    tempFd_ = mkstemp(path);
    unlink(path);
    savedFd_ = dup(fd_);
    dup2(tempFd_, fd_);
}

CaptureStream::~CaptureStream() { stop(); }

void CaptureStream::stop() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    dup2(savedFd_, fd_);
    close(savedFd_);
    lseek(tempFd_, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(tempFd_, buf, sizeof buf)) > 0) {
        text_.append(buf, static_cast<size_t>(n));
    }
    close(tempFd_);
}

std::string CaptureStream::text() {
    stop();
    return text_;
}
