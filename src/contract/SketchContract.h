// What the sketch listens for over OSC: its port and the addresses it acts
// on. The sketch reads these and the programs that play it (osc-play,
// phone-remote) write them, so a change here is a change for both sides.
#pragma once

// UDP, on every local address of the sketch's machine.
constexpr int kSketchOscPort = 12345;
// Where a sender on the same machine reaches it.
constexpr const char* kSketchHost = "127.0.0.1";
// TCP, where it serves its parameters to OSCQuery controllers by default.
constexpr int kSketchOscQueryPort = 12346;

// TUIO 1.1 cursors: "set" places one, "alive" and "fseq" frame them, and
// "source" names the sender.
constexpr const char* kTuioCursorAddress = "/tuio/2Dcur";
constexpr const char* kTuioSetCommand = "set";
constexpr const char* kTuioAliveCommand = "alive";
constexpr const char* kTuioFrameSequenceCommand = "fseq";
constexpr const char* kTuioSourceCommand = "source";

// Three floats in g.
constexpr const char* kAccelerometerAddress = "/msaremote/accelerometer";

// No arguments: clears the scene, as a mouse press does.
constexpr const char* kClearAddress = "/particles/clear";
