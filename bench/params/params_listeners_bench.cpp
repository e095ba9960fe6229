// What listening controllers cost the sketch's frame: the real sketch in the
// framework's frame loop (a 1024x768 GLUT window, the empty scene), with
// `clients` WebSockets LISTENing to the trail's jitter and a sender setting
// it over OSC `rate` times a second. Each change the sketch applies is
// published to every listener on the main thread; each listener's own
// server thread sends it. Prints the frame meter's figures (wall, whole
// process CPU and the main thread's CPU per frame, peak memory) and the
// values the listeners heard.
// usage: bench_params_listeners <clients> <changes a second> [frames] [warm-up frames]
//                               [frames per second, 0: uncapped as the sketch plays]
#include <Poco/Exception.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "FrameMeter.h"
#include "FreeUdpPort.h"
#include "LoopbackSender.h"
#include "OscPackets.h"
#include "ParamsBench.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "testApp.h"

namespace {

int clients = 0;
int rate = 0;
FrameMeter* meter = nullptr;
std::atomic<long> heard{0};
std::atomic<bool> stopping{false};

class ListenedSketch : public testApp {
public:
    void setup() override {
        testApp::setup();
        for (int i = 0; i < clients; ++i) {
            std::thread([port = settings.oscQueryPort] { listen(port); }).detach();
        }
        if (rate > 0) {
            std::thread([port = settings.oscPort] { send(port); }).detach();
        }
    }
    void draw() override {
        testApp::draw();
        if (++drawn == lastFrame) {
            std::printf("clients %d changes_per_second %d heard %ld\n", clients, rate, heard.load());
        }
        meter->frameDone();  // ends the program after the last measured frame
    }
    int lastFrame = 0;

private:
    int drawn = 0;
    static void listen(int port) {
        paramsbench::Controller listener(port);
        listener.command(R"({"COMMAND": "LISTEN", "DATA": "/param/trail/jitter"})");
        listener.socket->setReceiveTimeout(Poco::Timespan(1, 0));
        char buffer[1024];
        while (!stopping) {
            int flags = 0;
            try {
                if (listener.socket->receiveFrame(buffer, sizeof buffer, flags) > 0) {
                    ++heard;
                }
            } catch (const Poco::TimeoutException&) {
                // nothing this second
            }
        }
    }
    static void send(int port) {
        const auto gap = std::chrono::microseconds(1000000 / rate);
        auto next = std::chrono::steady_clock::now();
        for (long i = 0; !stopping; ++i) {
            sendToLoopback(port, oscMessage("/param/trail/jitter", 1.0f + static_cast<float>(i % 50) * 0.1f));
            next += gap;
            std::this_thread::sleep_until(next);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_params_listeners <clients> <changes a second> [frames] [warm-up frames] [fps]\n");
        return 2;
    }
    clients = std::atoi(argv[1]);
    rate = std::atoi(argv[2]);
    const int frames = argc > 3 ? std::atoi(argv[3]) : 2000;
    const int warmup = argc > 4 ? std::atoi(argv[4]) : 200;
    meter = new FrameMeter(warmup, frames);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    if (argc > 5 && std::atof(argv[5]) > 0) {
        ofSetFrameRate(static_cast<float>(std::atof(argv[5])));
    }
    auto* sketch = new ListenedSketch;
    sketch->lastFrame = warmup + frames;
    sketch->settings.oscPort = freeUdpPort();
    sketch->settings.oscQueryPort = paramsbench::freeTcpPort();
    ofRunApp(sketch);
    return 0;
}
