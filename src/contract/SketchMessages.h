// The OSC the sketch acts on, written into an oscpack stream: TUIO 1.1
// cursor frames ("/tuio/2Dcur"), accelerometer readings
// ("/msaremote/accelerometer") and the clear request ("/particles/clear").
#pragma once

#include <vector>

#include <osc/OscOutboundPacketStream.h>

#include "SketchContract.h"

// How often the senders send a cursor frame while fingers move.
constexpr int kTuioFramesPerSecond = 60;

// One cursor's "set" arguments; positions normalised 0..1, y downward.
struct TuioCursorState {
    osc::int32 sessionId;
    float x;
    float y;
    float velocityX;  // normalised units per second
    float velocityY;
    float acceleration;  // change of speed per second
};

// Bytes one frame needs at most: alive with maxCursors ids, a set for each,
// fseq, and a source message of up to sourceLength characters.
std::size_t tuioFrameCapacity(std::size_t maxCursors, std::size_t sourceLength);

// One frame as a TUIO 1.1 tracker sends it: a bundle holding an optional
// "source" message (source may be null), "alive" with every session id on the
// surface (empty when the last finger lifted), one "set" per cursor that
// moved, and "fseq" with the frame number. Throws osc::OutOfBufferMemory when
// the stream is too small.
void writeTuioFrame(osc::OutboundPacketStream& packet, const char* source, const std::vector<osc::int32>& alive,
                    const std::vector<TuioCursorState>& moved, osc::int32 frameSequence);

// One accelerometer reading, in g, axes as the sketch reads them.
void writeAccelerometer(osc::OutboundPacketStream& packet, float x, float y, float z);

// The request to clear the scene, as a mouse press would: no arguments.
void writeClear(osc::OutboundPacketStream& packet);
