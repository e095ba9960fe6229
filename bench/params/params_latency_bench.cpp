// A change's way from the network to the screen: the real sketch in the
// framework's frame loop (a 1024x768 GLUT window), a controller thread
// setting the background over OSC (UDP to the sketch's port) or over the
// parameter server's WebSocket, and each frame's pixel read back after the
// sketch drew it. For each change: the frames completed from the send to the
// first frame whose pixel shows it (that frame counted), and the
// milliseconds. Changes go out one at a time, each after the last was seen
// and a random pause of 0 to 20 ms, so they meet the frames at every phase.
// usage: bench_params_latency osc|ws [changes] [frames per second, 0: uncapped]
#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "FreeUdpPort.h"
#include "LoopbackSender.h"
#include "OscPackets.h"
#include "ParamsBench.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofxOscQueryPackets.h"
#include "testApp.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const unsigned char kColours[2][3] = {{30, 90, 60}, {0, 0, 255}};

bool overWebSocket = false;
int changes = 200;

class LatencySketch : public testApp {
public:
    void setup() override {
        testApp::setup();
        controller = std::thread([this] { run(); });
        controller.detach();
    }

    void draw() override {
        testApp::draw();
        unsigned char rgb[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(900, kHeight - 1 - 700, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        const int done = framesDone.fetch_add(1) + 1;
        const int waiting = awaited.load();
        if (waiting >= 0 && std::memcmp(rgb, kColours[waiting], 3) == 0) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count() - sentAtMs.load();
            frames.push_back(done - sentAfterFrames);
            millis.push_back(ms);
            awaited = -1;
        }
        if (finished) {
            report();
        }
    }

private:
    void run() {
        std::mt19937 random(7);
        std::unique_ptr<paramsbench::Controller> ws;
        if (overWebSocket) {
            ws = std::make_unique<paramsbench::Controller>(settings.oscQueryPort);
        }
        for (int i = 0; i < changes; ++i) {
            const int which = i % 2;
            const unsigned char* c = kColours[which];
            sentAfterFrames = framesDone.load();
            sentAtMs = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
            awaited = which;
            if (ws) {
                char text[10];
                std::snprintf(text, sizeof text, "#%02x%02x%02xff", c[0], c[1], c[2]);
                ws->send(ofxOscQueryEncode("/param/colour/background", "r", nlohmann::json::array({text})));
            } else {
                sendToLoopback(settings.oscPort, oscMessage("/param/colour/background", c[0], c[1], c[2]));
            }
            const auto giveUp = Clock::now() + std::chrono::seconds(2);
            while (awaited.load() >= 0 && Clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            if (awaited.exchange(-1) >= 0) {
                ++lost;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        }
        finished = true;
    }

    void report() {
        std::printf("path %s\n", overWebSocket ? "websocket" : "osc");
        std::printf("changes %d lost %d\n", changes, lost.load());
        std::vector<double> f(frames.begin(), frames.end());
        std::printf("frames min %.0f median %.0f p90 %.0f max %.0f\n", paramsbench::percentile(f, 0),
                    paramsbench::percentile(f, 0.5), paramsbench::percentile(f, 0.9), paramsbench::percentile(f, 1));
        std::printf("ms min %.2f median %.2f p90 %.2f p99 %.2f max %.2f\n", paramsbench::percentile(millis, 0),
                    paramsbench::percentile(millis, 0.5), paramsbench::percentile(millis, 0.9),
                    paramsbench::percentile(millis, 0.99), paramsbench::percentile(millis, 1));
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        std::printf("frame_ms %.2f\n", 1000.0 * seconds / framesDone.load());
        std::fflush(stdout);
        std::_Exit(0);
    }

    std::thread controller;
    std::atomic<int> framesDone{0};
    std::atomic<int> awaited{-1};
    std::atomic<int> sentAfterFrames{0};
    std::atomic<bool> finished{false};
    std::atomic<int> lost{0};
    std::atomic<double> sentAtMs{0.0};
    const Clock::time_point began = Clock::now();
    std::vector<int> frames;
    std::vector<double> millis;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "osc") != 0 && std::strcmp(argv[1], "ws") != 0)) {
        std::fprintf(stderr, "usage: bench_params_latency osc|ws [changes] [frames per second, 0: uncapped]\n");
        return 2;
    }
    overWebSocket = std::strcmp(argv[1], "ws") == 0;
    changes = argc > 2 ? std::atoi(argv[2]) : 200;
    const float fps = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 0.0f;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
    if (fps > 0) {
        ofSetFrameRate(fps);
    }
    auto* sketch = new LatencySketch;
    sketch->settings.oscPort = freeUdpPort();
    sketch->settings.oscQueryPort = paramsbench::freeTcpPort();
    ofRunApp(sketch);
    return 0;
}
