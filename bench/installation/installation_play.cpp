// The real sketch in the framework's frame loop (a full-screen 1024x768 GLUT
// window, testApp's own setup, update and draw, listening on the given port)
// for the given seconds, with the given trail limit and idle clear (0: none).
// Every sample period it writes one line to standard error (standard output
// carries the sketch's own echoes):
//   seconds frames_per_second cpu_ms_per_frame rss_kib trail_points particles
// where the frame rate is the frames drawn in that period over its length,
// the CPU time is the whole process's (the GL driver's threads included)
// over those frames, and the resident memory is read from /proc/self/statm
// at its end. FPS_CAP caps the frame loop as ofSetFrameRate does (0: none).
// usage: bench_installation_play PORT SECONDS TRAIL_LIMIT IDLE_SECONDS [SAMPLE_SECONDS [FPS_CAP]]
#include <time.h>    // Required for: clock_gettime()
#include <unistd.h>  // Required for: sysconf()

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofHeapPolicy.h"
#include "testApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

long residentKib() {
    long pages = 0;
    long resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) {
        return -1;
    }
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
        resident = -1;
    }
    std::fclose(f);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class SampledSketch : public testApp {
public:
    SampledSketch(double runSeconds, double sampleSeconds) : runFor(runSeconds), samplePeriod(sampleSeconds) {}

    void draw() override {
        testApp::draw();
        if (frames == 0) {
            start = Clock::now();
            periodStart = start;
            periodCpu = processCpuSeconds();
        }
        ++frames;
        ++periodFrames;
        const double inPeriod = secondsSince(periodStart);
        if (inPeriod >= samplePeriod) {
            const double cpu = processCpuSeconds();
            std::fprintf(stderr, "%.1f %.2f %.3f %ld %zu %zu\n", secondsSince(start),
                         static_cast<double>(periodFrames) / inPeriod,
                         1000.0 * (cpu - periodCpu) / static_cast<double>(periodFrames), residentKib(),
                         trailPoints.size(), particles.size());
            periodStart = Clock::now();
            periodCpu = cpu;
            periodFrames = 0;
        }
        if (secondsSince(start) >= runFor) {
            std::exit(0);
        }
    }

private:
    double runFor;
    double samplePeriod;
    long frames = 0;
    long periodFrames = 0;
    Clock::time_point start;
    Clock::time_point periodStart;
    double periodCpu = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s PORT SECONDS TRAIL_LIMIT IDLE_SECONDS [SAMPLE_SECONDS [FPS_CAP]]\n", argv[0]);
        return 2;
    }
    auto* app = new SampledSketch(std::atof(argv[2]), argc > 5 ? std::atof(argv[5]) : 10.0);
    app->settings.oscPort = std::atoi(argv[1]);
    app->settings.trailLimit = static_cast<size_t>(std::atol(argv[3]));
    app->settings.clearAfterIdleSeconds = std::atof(argv[4]);

    ofKeepFreedHeapMemory();  // as the sketch's main() does
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_FULLSCREEN);
    if (argc > 6) {
        ofSetFrameRate(static_cast<float>(std::atof(argv[6])));
    }
    ofRunApp(app);
    return 0;
}
