// Floods the sketch's port on 127.0.0.1 with TUIO cursor frames for the given
// time, as fast as one thread can: each datagram a frame of `cursors` set
// messages between alive and fseq, as a tracker's would be, with positions
// spread over the window. Prints how many set messages went out.
// usage: tuio_flood <seconds> [cursors per frame, default 30] [port, default 12345]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "LoopbackSender.h"
#include "SketchContract.h"
#include "TuioFlood.h"

namespace {

constexpr int kDefaultCursors = 30;
constexpr int kSendsPerClockLook = 256;

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    const int cursors = argc > 2 ? std::atoi(argv[2]) : kDefaultCursors;
    const int port = argc > 3 ? std::atoi(argv[3]) : kSketchOscPort;
    if (seconds <= 0.0 || cursors < 1 || port < 1) {
        std::fprintf(stderr, "usage: tuio_flood <seconds> [cursors per frame] [port]\n");
        return 2;
    }
    LoopbackSender sender(port);
    TuioFloodFrames frames(cursors);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long sets = 0;
    for (long sent = 0;; ++sent) {
        if (sent % kSendsPerClockLook == 0 && std::chrono::steady_clock::now() >= end) {
            break;
        }
        // What the receiving socket has no room for, the kernel drops; the
        // sender never waits for the sketch.
        const std::size_t size = frames.next();
        sender.send(frames.data(), size);
        sets += cursors;
    }
    std::printf("%ld set messages sent\n", sets);
    return 0;
}
