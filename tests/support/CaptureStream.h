// Captures what the process writes to standard output or standard error
// (through printf, std::cout or fprintf alike) while an object lives.
#pragma once

#include <string>

class CaptureStream {
public:
    enum Which { Stdout = 1, Stderr = 2 };

    explicit CaptureStream(Which which);
    ~CaptureStream();
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    // Everything written so far; ends the capture on first call.
    std::string text();

private:
    void stop();

    int fd_;
    int savedFd_;
    int tempFd_;
    bool stopped_ = false;
    std::string text_;
};
