// ShowReader: reads a show recording (docs/recording-format.md) and checks
// all of it before anything is played, so that a bad file is refused with
// what is wrong and the byte offset where it shows, never halfway through a
// show. The bytes are checked as they arrive (a file that is not a
// recording is refused at its first bytes, whatever follows), at most
// kMaxRecordingBytes are read, and memory is the file's bytes and nothing
// in proportion to what the file claims: frames are decoded one at a time,
// in order, as they play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ShowFormat.h"

namespace show {

// What is wrong with a file and where: a byte offset from its start.
struct ReadFault {
    std::size_t offset = 0;
    std::string what;
};

// The widest and highest window a recording may describe, in pixels.
constexpr std::int32_t kMaxWindowSide = 16384;
// A frame's records take at most this many bytes: far above a frame's real
// inputs (256 OSC messages of a full datagram each would need more, but
// the sketch reads short ones), and below it a cut frame and a corrupted
// length cannot be told apart, so above it the length is corruption.
constexpr std::uint32_t kMaxFramePayload = 64u << 20;
// The longest file a replay or a render reads (it is held in memory): more
// than twelve hours of eight phones playing at once.
constexpr std::uint64_t kMaxRecordingBytes = std::uint64_t{4} << 30;

// One frame as it plays.
struct Frame {
    std::uint64_t micros = 0;  // since the recording began; 0 in a file without times
    std::vector<Event> events;
};

class Recording {
public:
    // Checks a whole file's bytes. False with the fault set when they are
    // not a recording this program can play.
    bool parse(std::vector<std::uint8_t> fileBytes, ReadFault* fault);
    // Reads a file (or a pipe, or a device), checking the bytes as they
    // arrive; the fault's offset is 0 when the file cannot be read at all.
    bool readFile(const std::string& path, ReadFault* fault);

    const Header& header() const { return header_; }
    std::uint16_t version() const { return version_; }
    // False for version 1 files: their frames carry no time.
    bool hasTimes() const { return version_ >= kFirstVersionWithTimes; }
    std::size_t frameCount() const { return frames_; }
    std::size_t byteSize() const { return bytes_.size(); }

    // Microseconds since the recording began: the last frame's time, and
    // the time the show ended (the end block's; for a file cut short, the
    // last frame's). 0 in a file without times.
    std::uint64_t lastFrameMicros() const { return lastMicros_; }
    std::uint64_t endMicros() const { return ended_ ? endMicros_ : lastMicros_; }

    // The widest and the highest the window was at any time of the show.
    std::int32_t widestWindow() const { return widest_; }
    std::int32_t highestWindow() const { return highest_; }

    // False when the file stops before its end block (the recording was cut
    // by a crash, a kill or a full disk): the whole frames before the cut
    // still play. cutOffset() is where the last whole frame ends.
    bool endedCleanly() const { return ended_; }
    std::size_t cutOffset() const { return cutOffset_; }

private:
    friend class FrameReader;
    enum class Stage { FixedFields, SettingsList, Blocks, Done };
    void reset();
    // Checks what has arrived since the last call; atEof: no more will.
    // False with the fault set on a fault; true otherwise (done or waiting).
    bool checkMore(bool atEof, ReadFault* fault);
    bool checkFixedFields(bool atEof, ReadFault* fault);
    bool checkSettings(bool atEof, ReadFault* fault);
    bool checkBlocks(bool atEof, ReadFault* fault);
    bool checkFrame(std::size_t payload, std::uint32_t length, ReadFault* fault);
    bool checkEnd(std::size_t payload, std::uint32_t length, ReadFault* fault);

    std::vector<std::uint8_t> bytes_;
    Stage stage_ = Stage::FixedFields;
    std::size_t pos_ = 0;  // the checked bytes end here
    std::uint16_t settingsLeft_ = 0;
    std::uint16_t version_ = 0;
    Header header_;
    std::size_t firstBlock_ = 0;
    std::size_t frames_ = 0;
    std::uint64_t lastMicros_ = 0;
    std::uint64_t endMicros_ = 0;
    std::int32_t widest_ = 0;
    std::int32_t highest_ = 0;
    bool ended_ = false;
    std::size_t cutOffset_ = 0;
};

// Plays a checked recording's frames in order, decoding one at a time.
class FrameReader {
public:
    explicit FrameReader(const Recording& recording);

    bool atEnd() const { return index_ == recording_->frameCount(); }
    // The number of the frame next() gives.
    std::size_t index() const { return index_; }
    // The time of the frame next() gives; after the last frame, the time
    // the show ended.
    std::uint64_t nextMicros() const;
    // The next frame, in recorded order; call only before atEnd().
    void next(Frame* frame);

private:
    const Recording* recording_;
    std::size_t offset_;  // the next frame's block
    std::size_t index_ = 0;
};

// Reads a file whole and parses it (Recording::readFile).
bool readRecordingFile(const std::string& path, Recording* recording, ReadFault* fault);

}  // namespace show
