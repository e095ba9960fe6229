// A program with a parameter tree, served to controllers and advertised,
// and OSC over UDP at each parameter's address: what the end-to-end tests
// point an independent OSCQuery client and avahi-browse at, without a window.
//
// usage: oscquery_host <port file> <osc port> [bind address]
// Writes the HTTP port to the port file once serving; applies requested
// changes every 10 ms, as a sketch's update would; ends on SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "ofxOscMessage.h"
#include "ofxOscQueryAdvertiser.h"
#include "ofxOscQueryParameters.h"
#include "ofxOscReceiver.h"

namespace {

volatile std::sig_atomic_t stopping = 0;

void stop(int) { stopping = 1; }

void say(const std::string& line) { std::fprintf(stderr, "oscquery_host: %s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: oscquery_host <port file> <osc port> [bind address]\n");
        return 2;
    }
    const int oscPort = std::stoi(argv[2]);
    const std::string bind = argc > 3 ? argv[3] : "127.0.0.1";
    ofParameterGroup param{"param"};
    ofParameterGroup trail{"trail", "the line behind the pointer"};
    ofParameter<float> jitter{"jitter", 3.0f, 0.0f, 20.0f, "pixels per frame, each axis"};
    ofParameter<int> perDrag{"perDrag", 5, 1, 50, "particles per drag event"};
    ofParameter<bool> shake{"shake", true, "particles tremble"};
    ofParameter<ofColor> background{"background", ofColor(0, 0, 0, 255), "behind everything"};
    trail.add(jitter);
    trail.add(perDrag);
    param.add(trail);
    param.add(shake);
    param.add(background);

    ofxOscQueryParameterServer server{param, "oscquery test host", oscPort};
    if (!server.start(bind, 0)) {
        say("cannot serve: " + server.error());
        return 1;
    }
    ofxOscQueryAdvertiser advertised{"oscquery test host", server.port(), oscPort, say};
    ofxOscReceiver receiver;
    receiver.setup(oscPort);
    {
        std::ofstream out(std::string(argv[1]) + ".new");
        out << server.port() << "\n";
    }
    std::rename((std::string(argv[1]) + ".new").c_str(), argv[1]);

    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    while (stopping == 0) {
        ofxOscMessage message;
        while (receiver.getNextMessage(&message)) {
            if (message.getNumArgs() != 1) {
                continue;
            }
            if (message.getArgType(0) == ofxOscTypeFloat) {
                param.requestChange(message.getAddress(), ofParameterValue(message.getArgAsFloat(0)));
            } else if (message.getArgType(0) == ofxOscTypeInt32) {
                param.requestChange(message.getAddress(), ofParameterValue(message.getArgAsInt32(0)));
            }
        }
        param.applyRequestedChanges();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
