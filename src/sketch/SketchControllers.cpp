#include "SketchControllers.h"

#include <unistd.h>  // Required for: STDERR_FILENO

#include "SceneSettings.h"
#include "SketchContract.h"
#include "ofWriteLine.h"
#include "ofxOscQueryAdvertiser.h"
#include "ofxOscQueryParameters.h"

namespace {

static_assert(SceneSettings::kDefaultOscQueryPort == kOfxOscQueryDefaultPort,
              "the program's default is the one controllers look for");
static_assert(SceneSettings::kDefaultOscQueryPort == kSketchOscQueryPort, "phone-remote looks where the sketch serves");

// The name controllers list the sketch under.
constexpr const char* kServiceName = "particles";

void writeAdvertiserLine(const std::string& line) { ofWriteLine(STDERR_FILENO, "particles: " + line + "\n"); }

}  // namespace

SketchControllers::SketchControllers() = default;

SketchControllers::~SketchControllers() { stop(); }

bool SketchControllers::start(ofParameterGroup& parameters, int httpPort, int oscPort) {
    stop();
    auto served = std::make_unique<ofxOscQueryParameterServer>(parameters, kServiceName, oscPort);
    if (!served->start("0.0.0.0", httpPort)) {
        ofWriteLine(STDERR_FILENO, "cannot serve the parameters on port " + std::to_string(httpPort) + " (" +
                                       served->error() + "): running without controllers\n");
        return false;
    }
    server = std::move(served);
    advertisedOscPort = oscPort;
    return true;
}

void SketchControllers::advertise() {
    if (server && !advertiser) {
        advertiser = std::make_unique<ofxOscQueryAdvertiser>(kServiceName, server->port(), advertisedOscPort,
                                                             writeAdvertiserLine);
    }
}

void SketchControllers::stop() {
    // The advertisement goes first, so no controller is sent to a closed port.
    advertiser.reset();
    if (server) {
        server->stop();
        server.reset();
    }
}

int SketchControllers::port() const { return server ? server->port() : 0; }
