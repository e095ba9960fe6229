// The time the sketch's updates take to take in a burst of n TUIO set
// messages (n = 2,000 ... 30,000: n trail points and 5n particles to cap; the
// receiver holds 1,024 at a time and an update takes 256), and the particle
// step with the cap alone, new and as first written (erase from the front
// once per step), on the same number of particles.
// usage: bench_first_update [rounds [n]]    (prints a Markdown table)
// With n, only that burst and without the original loop: for counting the
// updates' instructions under callgrind (--toggle-collect=testApp::update()).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "BenchOsc.h"
#include "testApp.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPerBundle = 72;
constexpr int kBursts[] = {2000, 5000, 10000, 20000, 30000};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The cap's original loop: the reference the new one must equal in outcome.
void originalStepAndCap(std::vector<particle>& particles, const float accel[3]) {
    for (size_t i = 0; i < particles.size(); i++) {
        particles[i].update();
        particles[i].pos.y += testApp::kTiltPush * accel[0];
        particles[i].pos.x += testApp::kTiltPush * accel[1];
        if (particles.size() > testApp::kMaxParticles) {
            particles.erase(particles.begin());
        }
    }
}

// Takes in a burst of n set messages: queues as many as the receiver holds,
// a bundle at a time so that none is lost, runs an update (which takes at
// most testApp::kMaxMessagesPerUpdate of them), and so on until all n are
// taken. Returns the milliseconds spent in the updates.
double takeInBurst(testApp& app, int port, int n) {
    LoopbackSender udp(port);
    char buffer[8192];
    double updateMs = 0;
    int sent = 0;
    while (app.trailPoints.size() < static_cast<size_t>(n)) {
        for (size_t waiting = app.receiver.getNumWaitingMessages();
             sent < n && waiting + kPerBundle <= ofxOscReceiver::kMaxQueuedMessages;) {
            const int count = std::min(kPerBundle, n - sent);
            udp.send(buffer, setBundle(buffer, sizeof buffer, sent, count));
            sent += count;
            waiting += static_cast<size_t>(count);
            while (app.receiver.getNumWaitingMessages() < waiting) {
                usleep(50);
            }
        }
        const auto start = Clock::now();
        app.update();
        updateMs += msSince(start);
    }
    return updateMs;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    const int results = silenceStdout();
    useSizeOnlyWindow();
    dprintf(results,
            "| set messages | particles | updates taking them in ms | per message us | step+cap ms | original step+cap "
            "ms | "
            "original / new |\n|---|---|---|---|---|---|---|\n");
    for (int n : kBursts) {
        if (only != 0 && n != only) {
            continue;
        }
        std::vector<double> update, cap, original;
        for (int round = 0; round < rounds; ++round) {
            srand(1);
            testApp app;
            const int port = freeUdpPort();
            app.receiver.setup(port);
            update.push_back(takeInBurst(app, port, n));

            // The particle list the drain left, without the trail.
            testApp scratch;
            for (int i = 0; i < n; ++i) {
                scratch.mouseDragged(i % 1024, i % 768, 0);
            }
            scratch.trailPoints.clear();
            std::vector<particle> copy = scratch.particles;
            auto start = Clock::now();
            scratch.update();
            cap.push_back(msSince(start));
            if (only != 0) {
                original.push_back(0.0);
                continue;
            }
            start = Clock::now();
            originalStepAndCap(copy, scratch.accel);
            original.push_back(msSince(start));
            if (copy.size() != scratch.particles.size()) {
                return 1;
            }
        }
        const double u = median(update), c = median(cap), o = median(original);
        dprintf(results, "| %d | %d | %.2f | %.3f | %.2f | %.1f | %.0f |\n", n, 5 * n, u, 1000.0 * u / n, c, o, o / c);
    }
    return 0;
}
