// Sketch: TUIO cursors in, their speeds out. Cursors come to "/tuio/2Dcur"
// ("set ID X Y ...", X and Y normalised 0..1, y downward; "alive ID..." lists
// those still down). Every frame while a cursor is down, one bundle goes out
// to another program (a synthesiser, a light desk, another sketch): a
// "/cursor/speed" message per cursor (int32 id, float speed) and a "/frame"
// message (int32 frame number, float frames per second). The frame loop is
// capped at 30 frames a second, and the window shows the rate it reaches.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "particles-osc.h"

class Sketch : public ofBaseApp {
public:
    static constexpr int kListenPort = 12345;  // UDP, every local address
    static constexpr const char* kSendHost = "127.0.0.1";
    static constexpr int kSendPort = 9000;
    static constexpr float kFrameRate = 30.0f;      // frames per second at most
    static constexpr std::size_t kMaxCursors = 32;  // further ids are ignored

    void setup() override;
    void update() override;
    void draw() override;

private:
    struct Cursor {
        float x = 0.0f;  // normalised 0..1, as TUIO sends it
        float y = 0.0f;
        float lastX = 0.0f;  // where it was at the previous frame
        float lastY = 0.0f;
        float speed = 0.0f;  // screen widths per second over the last frame
    };

    void takeMessages();
    void placeCursor(const ofxOscMessage& m);
    void keepAliveCursors(const ofxOscMessage& m);
    void measureSpeeds();
    void sendSpeeds();

    ofxOscReceiver receiver;
    ofxOscSender sender;
    ofxOscMessage incoming;         // reused: each take empties it first
    ofxOscBundle outgoing;          // refilled every frame
    std::map<int, Cursor> cursors;  // the cursors down now, by session id
    float lastUpdateSeconds = 0.0f;
    std::string status;  // the line at the top of the window
};
