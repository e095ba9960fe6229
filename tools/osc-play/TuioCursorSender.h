// Plays one cursor along a path as a TUIO 1.1 tracker does: one bundle per
// frame with "/tuio/2Dcur" alive, set and fseq messages, then a last frame
// whose alive list is empty (the finger lifted).
#pragma once

#include <ip/UdpSocket.h>

#include "CursorPath.h"
#include "SketchMessages.h"

class TuioCursorSender {
public:
    explicit TuioCursorSender(UdpTransmitSocket& socket) : socket_(socket) {}
    TuioCursorSender(const TuioCursorSender&) = delete;
    TuioCursorSender& operator=(const TuioCursorSender&) = delete;

    // Blocks for the gesture's duration, sending at kTuioFramesPerSecond.
    void play(const CursorPath& path, double seconds);

private:
    struct Motion {
        CursorPoint position;
        float velocityX;  // normalised units per second
        float velocityY;
        float acceleration;  // change of speed per second
    };
    void sendFrame(const Motion* cursor);

    UdpTransmitSocket& socket_;
    int sessionId_ = 1;
    int frameSequence_ = 0;
};
