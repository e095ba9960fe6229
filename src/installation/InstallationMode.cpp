// SIGTERM and SIGINT only set a flag; the next frame turns it into an
// ordinary exit, so the settings are given back by the same code as at any
// other exit, on the thread that owns the X connection.
#include "InstallationMode.h"

#include <Poco/Delegate.h>
#include <signal.h>  // Required for: sigaction(), SIGTERM, SIGINT

#include <chrono>
#include <cstdlib>  // Required for: std::exit()

#include "ofAppRunner.h"
#include "ofEvents.h"

namespace {

volatile sig_atomic_t stopAsked = 0;

void askToStop(int /*signal*/) { stopAsked = 1; }

uint64_t steadyMicros() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

std::string InstallationMode::start(int sketchPort, int oscQueryPort, bool withPhoneRemote) {
    struct sigaction action {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    ofSetFrameRate(kInstallationFrameRate);
    blankingHold = std::make_unique<ScreenBlankingHold>();
    if (withPhoneRemote) {
        const std::string problem = phoneRemote.start(sketchPort, oscQueryPort);
        if (!problem.empty()) {
            blankingHold->release();
            return problem;
        }
    }
    ofEvents.draw += Poco::delegate(this, &InstallationMode::onDraw);
    ofEvents.exit += Poco::delegate(this, &InstallationMode::onExit);
    return "";
}

void InstallationMode::onDraw(const void* /*sender*/, ofEventArgs& /*args*/) {
    if (stopAsked) {
        std::exit(0);  // the exit callback, and with it onExit, runs from here
    }
    notifier.frameDrawn(steadyMicros());
}

void InstallationMode::onExit(const void* /*sender*/, ofEventArgs& /*args*/) {
    notifier.stopping();
    phoneRemote.stop();
    blankingHold->release();
}
