// ShowFormat: the layout of a show recording (docs/recording-format.md) and
// the encoder that writes it. A recording keeps what shapes the scene, never
// a picture: the seed, the window size, the scene settings, and for each
// frame the inputs in the order the sketch received them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ofxOscMessage.h"

namespace show {

// "PSHOW" and a DOS end-of-file, a line feed and a zero: a file sent through
// a text filter or a truncating copy shows at its first bytes.
constexpr char kMagic[8] = {'P', 'S', 'H', 'O', 'W', '\x1a', '\n', '\0'};
constexpr std::size_t kMagicSize = sizeof kMagic;
// Version 2 keeps each frame's time; version 1 files (no times) still play.
constexpr std::uint16_t kFormatVersion = 2;
constexpr std::uint16_t kFirstVersionWithTimes = 2;

// Blocks after the header: a kind byte, the payload's length (u32), the
// payload, and the CRC-32 of the payload (u32).
enum class BlockKind : std::uint8_t {
    Frame = 'F',  // one frame's records
    End = 'E'     // the recording ended as it should; nothing follows
};
constexpr std::size_t kBlockHeadSize = 1 + 4;
constexpr std::size_t kBlockTailSize = 4;
// From version 2 a frame's payload starts with its time, and the end
// block's payload is the time the recording ended: u64 microseconds since
// the recording began.
constexpr std::size_t kTimeSize = 8;
// A frame comes at most this long after the one before (and the end after
// the last frame): a longer pause (a suspended machine) is kept as this
// long, so that no file can ask a render for more video than it has frames
// to justify.
constexpr std::uint64_t kMaxFrameGapMicros = 10'000'000;

// What one frame can hold, as a live update can take it: the OSC messages
// one update takes at most (the sketch's own bound), and the window's input
// events (mouse, keys, resizes) a recording delivers with one frame; more
// wait for the next frame, as the rest of a full OSC queue does. A file
// with more in one frame was not made by this program.
constexpr std::size_t kMaxOscMessagesPerFrame = 256;
constexpr std::size_t kMaxWindowEventsPerFrame = 1024;
// OSC arguments a replay keeps of each message: the sketch reads no more
// than the first four, and tests only whether there are more than three.
constexpr std::size_t kOscArgumentsKept = 8;

// The records of a frame's payload, each a kind byte then its fields.
enum class RecordKind : std::uint8_t {
    MousePressed = 1,   // i32 x, i32 y, i32 button
    MouseReleased = 2,  // i32 x, i32 y, i32 button
    MouseDragged = 3,   // i32 x, i32 y, i32 button
    MouseMoved = 4,     // i32 x, i32 y
    KeyPressed = 5,     // i32 key
    KeyReleased = 6,    // i32 key
    Resized = 7,        // i32 width, i32 height
    OscMessage = 8,     // str address, u16 count, count x (u8 tag 'i' i32 | 'f' f32 | 's' str)
    Update = 9,         // the sketch's update ran here; no fields
    IdleClear = 10,     // the scene was cleared with no input behind it; no fields
    Parameter = 11      // a parameter changed: as OscMessage, the message that sets it to its new value
};

// Strings are a u16 length and that many bytes (no terminator).
constexpr std::size_t kMaxStringSize = 0xffff;

// The scene's settings in the header: name and value as text, so that a new
// setting needs no new version.
using Settings = std::vector<std::pair<std::string, std::string>>;

struct Header {
    std::uint32_t seed = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Settings settings;
};

// One recorded input.
struct Event {
    RecordKind kind = RecordKind::Update;
    int x = 0;  // mouse events; the width for Resized; the key for key events
    int y = 0;  // mouse events; the height for Resized
    int button = 0;
    ofxOscMessage message;  // OscMessage and Parameter only

    static Event of(RecordKind kind, int x = 0, int y = 0, int button = 0) {
        Event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
};

// CRC-32 (IEEE, as zip and PNG use it) of a byte range.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

// Appends a recording's parts to a byte buffer, little-endian throughout.
class Encoder {
public:
    // The magic, the version and the header. version: this program's;
    // older ones for files an older program would have written.
    static std::vector<std::uint8_t> fileStart(const Header& header, std::uint16_t version = kFormatVersion);
    // A whole block from a frame's records and its time (microseconds since
    // the recording began).
    static std::vector<std::uint8_t> frameBlock(std::uint64_t micros, const std::vector<std::uint8_t>& records);
    // The end block, with the time the recording ended.
    static std::vector<std::uint8_t> endBlock(std::uint64_t micros);
    // The blocks of a version 1 file: no times.
    static std::vector<std::uint8_t> untimedFrameBlock(const std::vector<std::uint8_t>& records);
    static std::vector<std::uint8_t> untimedEndBlock();

    // One record each, appended to a frame's records.
    static void mouse(std::vector<std::uint8_t>& out, RecordKind kind, int x, int y, int button);
    static void key(std::vector<std::uint8_t>& out, RecordKind kind, int key);
    static void resized(std::vector<std::uint8_t>& out, int width, int height);
    // Strings longer than kMaxStringSize are cut there (a datagram could
    // carry one; the sketch reads only short ones).
    static void osc(std::vector<std::uint8_t>& out, const ofxOscMessage& message);
    // A parameter's change, as the message at its path that sets its new value.
    static void parameter(std::vector<std::uint8_t>& out, const ofxOscMessage& message);
    static void marker(std::vector<std::uint8_t>& out, RecordKind kind);
    // Any record, by its kind.
    static void event(std::vector<std::uint8_t>& out, const Event& event);

private:
    static void oscRecord(std::vector<std::uint8_t>& out, RecordKind kind, const ofxOscMessage& message);
};

}  // namespace show
