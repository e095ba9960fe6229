// SketchControllers: the sketch's parameters served to controllers that
// speak OSCQuery (a tablet's control surface, a lighting desk), and the
// service advertised on the local network. Only the live run starts it: a
// replay and a render take their changes from the recording.
#pragma once

#include <memory>
#include <string>

#include "ofParameterGroup.h"

class ofxOscQueryParameterServer;
class ofxOscQueryAdvertiser;

class SketchControllers {
public:
    SketchControllers();
    ~SketchControllers();
    SketchControllers(const SketchControllers&) = delete;
    SketchControllers& operator=(const SketchControllers&) = delete;

    // Serves `parameters` on TCP `httpPort` of every address, telling
    // controllers that OSC goes to UDP `oscPort`. When the port cannot be
    // had it writes one line on standard error and returns false: the
    // sketch plays on without controllers. `parameters` must outlive this.
    bool start(ofParameterGroup& parameters, int httpPort, int oscPort);
    // Advertises the server started (once; nothing when none is). Apart
    // from start() so the sketch can call it after its first frame: Avahi's
    // libraries are opened here, and their loading would delay that frame.
    void advertise();
    // Closes every controller's connection; the destructor does it too.
    void stop();
    // The port served on, 0 when not serving.
    int port() const;

private:
    std::unique_ptr<ofxOscQueryParameterServer> server;
    std::unique_ptr<ofxOscQueryAdvertiser> advertiser;
    int advertisedOscPort = 0;
};
