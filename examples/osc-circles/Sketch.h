// Sketch: a white circle for every TUIO cursor a tracker or a phone reports
// over OSC, and a trail of blue dots where the cursors have been. Cursors come
// to "/tuio/2Dcur": "set ID X Y ..." places cursor ID (X, Y normalised 0..1,
// y downward), "alive ID..." lists the cursors still down.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "ofBaseApp.h"
#include "ofTypes.h"
#include "ofxOscReceiver.h"

class ofxOscMessage;

class Sketch : public ofBaseApp {
public:
    static constexpr int kPort = 12345;                 // UDP, every local address
    static constexpr std::size_t kMaxCursors = 32;      // further ids are ignored
    static constexpr std::size_t kMaxTrailDots = 2000;  // the oldest go beyond this

    void setup() override;
    void update() override;
    void draw() override;

private:
    struct Cursor {
        float x;  // window pixels
        float y;
    };

    void handleCursorMessage(const ofxOscMessage& m);
    void placeCursor(const ofxOscMessage& m);
    void keepAliveCursors(const ofxOscMessage& m);

    ofxOscReceiver receiver;
    std::string status;             // the line at the top of the window
    std::map<int, Cursor> cursors;  // the cursors down now, by session id
    std::deque<ofPoint> trail;      // where they have been, oldest first
};
