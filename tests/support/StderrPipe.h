// Standard error pointed at a pipe of the test's own, which a test can leave
// full, as a reader that stopped reading leaves it.
#pragma once

#include <string>

// Points standard error (or the given descriptor, such as standard output)
// at a pipe of the test's own while it lives.
class StderrPipe {
public:
    explicit StderrPipe(int fd = 2);
    ~StderrPipe();
    StderrPipe(const StderrPipe&) = delete;
    StderrPipe& operator=(const StderrPipe&) = delete;

    // Fills the pipe to the brim, as a reader that stopped reading leaves it;
    // a blocking write to standard error would then wait for ever.
    void fill();

    // Everything written so far and not yet read.
    std::string read();

private:
    int fds_[2];
    int fd_;
    int saved_;
};
