// Ten seconds of OSC sent as fast as one thread can, with the sketch's frames
// running (update at 60 Hz; drawing is left out): peak memory, the longest
// queue seen at the start of a frame, and the slowest update.
// usage: bench_osc_flood tilt|set [seconds]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "BenchOsc.h"
#include "SketchMessages.h"
#include "testApp.h"

// A sender thread floods a loopback UDP port while the main thread paces app.update() and samples
// the receiver's queue just before each call. The receiver is set up on the port before the sender
// starts. While both run, the threads share only the flooding flag and the sent count as changing
// state, both atomic. The figures go to the descriptor silenceStdout returned.
int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const bool cursors = argc > 1 && std::strcmp(argv[1], "set") == 0;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int results = silenceStdout();
    useSizeOnlyWindow();
    srand(1);
    testApp app;
    const int port = freeUdpPort();
    app.receiver.setup(port);
    // Read before the flood starts, so the final peak minus this is the growth during the run.
    const long idleKiB = peakKiB();

    std::atomic<bool> flooding{true};
    std::atomic<long> sent{0};
    std::thread sender([&] {
        LoopbackSender udp(port);
        char buffer[8192];
        int first = 0;
        while (flooding) {
            if (cursors) {
                udp.send(buffer, setBundle(buffer, sizeof buffer, first, 72));
                first += 72;
                // Counts messages, not datagrams: ten bundles add 720, ten accelerometer packets
                // add 10.
                sent += 72;
            } else {
                osc::OutboundPacketStream p(buffer, sizeof buffer);
                writeAccelerometer(p, 0.0f, 0.0f, 0.0f);
                udp.send(p.Data(), p.Size());
                ++sent;
            }
        }
    });

    const auto frame = std::chrono::microseconds(16667);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    size_t longestQueue = 0;
    double slowestMs = 0;
    long frames = 0;
    for (auto next = Clock::now(); Clock::now() < end; ++frames) {
        longestQueue = std::max(longestQueue, app.receiver.getNumWaitingMessages());
        const auto start = Clock::now();
        app.update();
        slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The deadline moves by a fixed step, not from the current time, so late frames are caught
        // up: after a 40 ms update the next two frames start without sleeping.
        next += frame;
        std::this_thread::sleep_until(next);
    }
    flooding = false;
    // The thread uses this function's locals by reference, and joining also makes the sent count
    // final before it is printed.
    sender.join();
    dprintf(results,
            "| %s | %d s | %ld sent | %ld frames | longest queue %zu | slowest update %.1f ms | trail %zu | "
            "peak %.1f MiB (idle %.1f MiB) |\n",
            cursors ? "set bundles of 72" : "accelerometer", seconds, sent.load(), frames, longestQueue, slowestMs,
            app.trailPoints.size(), static_cast<double>(peakKiB()) / 1024.0, static_cast<double>(idleKiB) / 1024.0);
    return 0;
}
