// A pipe put in place of standard error (or output) for the length of a test.
#include "StderrPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

StderrPipe::StderrPipe(int fd) : fd_(fd) {
    std::fflush(stderr);
    std::fflush(stdout);
    if (pipe(fds_) != 0) {
        throw std::runtime_error("pipe");
    }
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    saved_ = dup(fd_);
    dup2(fds_[1], fd_);
}

StderrPipe::~StderrPipe() {
    dup2(saved_, fd_);
    close(saved_);
    close(fds_[0]);
    close(fds_[1]);
}

void StderrPipe::fill() {
    fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    const std::string chunk(4096, 'x');
    while (write(fds_[1], chunk.data(), chunk.size()) > 0) {
    }
    // Single bytes take up any room too small for a whole chunk.
    while (write(fds_[1], "x", 1) > 0) {
    }
    // Blocking again, also for fd_, which shares these flags as a duplicate.
    fcntl(fds_[1], F_SETFL, 0);
}

std::string StderrPipe::read() {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}
