// The real sketch in the framework's frame loop (a full-screen 1024x768 GLUT
// window, drawing included) while one thread floods its receiver with TUIO
// frames (30 set messages between alive and fseq, 32 a datagram) as fast as
// it can for the given seconds. Reports the frame times during the flood, the
// trail taken in, the peak resident memory against the idle sketch's, and,
// once the flood stops, how long a reading sent then waits to be taken (the
// backlog), as one Markdown table row.
// usage: bench_flood_frames [flood seconds, default 15]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BenchOsc.h"
#include "SketchMessages.h"
#include "TuioFlood.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "testApp.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kIdleFrames = 60;
constexpr int kCursorsPerFrame = 30;
constexpr float kProbe = 0.5f;  // accel[2]: moves nothing
constexpr double kGiveUpSeconds = 60.0;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class FloodedSketch : public testApp {
public:
    FloodedSketch(double floodSeconds, int resultsFd) : floodFor(floodSeconds), results(resultsFd) {}

    void setup() override {
        ofBackground(255, 100, 0);  // what testApp::setup() does besides listening on its port
        port = freeUdpPort();
        receiver.setup(port);
    }

    void update() override {
        testApp::update();
        if (probeSent && accel[2] == kProbe) {
            report(false);
        }
    }

    void draw() override {
        testApp::draw();
        const auto now = Clock::now();
        ++frames;
        if (frames == kIdleFrames) {
            idleKiB = peakKiB();
            sender = std::thread([this] { flood(); });
        } else if (frames > kIdleFrames && !probeSent) {
            frameMs.push_back(1000.0 * seconds(now - lastFrame));
            if (floodDone) {
                sender.join();
                floodTrail = trailPoints.size();
                LoopbackSender udp(port);
                char buffer[256];
                osc::OutboundPacketStream p(buffer, sizeof buffer);
                writeAccelerometer(p, 0.0f, 0.0f, kProbe);
                probeSentAt = Clock::now();
                udp.send(p.Data(), p.Size());
                probeSent = true;
            }
        } else if (probeSent && seconds(now - probeSentAt) > kGiveUpSeconds) {
            report(true);
        }
        lastFrame = now;
    }

private:
    void flood() {
        LoopbackSender udp(port);
        TuioFloodFrames cursorFrames(kCursorsPerFrame);
        const auto end =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(floodFor));
        while (Clock::now() < end) {
            const std::size_t size = cursorFrames.next();
            udp.send(cursorFrames.data(), size);
            sent += kCursorsPerFrame;
        }
        floodDone = true;
    }

    void report(bool gaveUp) {
        const double probeS = seconds(Clock::now() - probeSentAt);
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) {
            return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))];
        };
        const long peak = peakKiB();
        dprintf(results, "| %.0f s | %ld | %zu | %.1f | %.1f | %.1f | %zu | %.1f | %.1f | %s%.2f s |\n", floodFor,
                sent.load(), frameMs.size(), at(0.5), at(0.9), sorted.empty() ? 0.0 : sorted.back(), floodTrail,
                static_cast<double>(idleKiB) / 1024.0, static_cast<double>(peak - idleKiB) / 1024.0, gaveUp ? "> " : "",
                probeS);
        std::_Exit(0);  // the flood's queue may hold gigabytes: no tidying up
    }

    const double floodFor;
    const int results;
    int port = 0;
    int frames = 0;
    long idleKiB = 0;
    std::thread sender;
    std::atomic<bool> floodDone{false};
    std::atomic<long> sent{0};
    std::vector<double> frameMs;
    Clock::time_point lastFrame;
    size_t floodTrail = 0;
    bool probeSent = false;
    Clock::time_point probeSentAt;
};

}  // namespace

int main(int argc, char** argv) {
    const double floodSeconds = argc > 1 ? std::atof(argv[1]) : 15.0;
    const int results = silenceStdout();
    dprintf(results,
            "| flood | set sent | frames in flood | median frame ms | p90 frame ms | slowest frame ms | "
            "trail at flood end | idle peak MiB | peak growth MiB | reading after the flood taken in |\n"
            "|---|---|---|---|---|---|---|---|---|---|\n");
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_FULLSCREEN);
    ofRunApp(new FloodedSketch(floodSeconds, results));
    return 0;
}
