// Floods the sketch's port on 127.0.0.1 with TUIO cursor frames for the given
// time, as fast as one thread can: each datagram a frame of `cursors` set
// messages between alive and fseq, as a tracker's would be, with positions
// spread over the window. Prints how many set messages went out.
// usage: osc_flood <seconds> [cursors per frame, default 30] [port, default 12345]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <osc/OscOutboundPacketStream.h>

#include "SketchMessages.h"

namespace {

constexpr int kDefaultCursors = 30;
constexpr int kDefaultPort = 12345;
constexpr int kSendsPerClockLook = 256;

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    const int cursors = argc > 2 ? std::atoi(argv[2]) : kDefaultCursors;
    const int port = argc > 3 ? std::atoi(argv[3]) : kDefaultPort;
    if (seconds <= 0.0 || cursors < 1 || port < 1) {
        std::fprintf(stderr, "usage: osc_flood <seconds> [cursors per frame] [port]\n");
        return 2;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    std::vector<char> buffer(tuioFrameCapacity(static_cast<std::size_t>(cursors), 0));
    std::vector<osc::int32> alive(static_cast<std::size_t>(cursors));
    std::vector<TuioCursorState> moved(static_cast<std::size_t>(cursors));
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long sets = 0;
    for (osc::int32 frame = 0;; ++frame) {
        if (frame % kSendsPerClockLook == 0 && std::chrono::steady_clock::now() >= end) break;
        for (int i = 0; i < cursors; ++i) {
            const int n = frame * cursors + i;
            alive[static_cast<std::size_t>(i)] = n;
            moved[static_cast<std::size_t>(i)] = {n, 0.1f + 0.8f * static_cast<float>(n % 97) / 97.0f,
                                                  0.1f + 0.8f * static_cast<float>(n % 89) / 89.0f, 0.0f, 0.0f, 0.0f};
        }
        osc::OutboundPacketStream packet(buffer.data(), buffer.size());
        writeTuioFrame(packet, nullptr, alive, moved, frame);
        // What the receiving socket has no room for, the kernel drops; the
        // sender never waits for the sketch.
        sendto(fd, packet.Data(), packet.Size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        sets += cursors;
    }
    close(fd);
    std::printf("%ld set messages sent\n", sets);
    return 0;
}
