// ShowReader: reads a show recording (docs/recording-format.md) and checks
// all of it before anything is played, so that a bad file is refused with
// what is wrong and the byte offset where it shows, never halfway through a
// show. Memory is the file's bytes and an index of its frames: no length in
// the file can make the reader allocate more than the bytes that remain.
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

class Recording {
public:
    // Checks and indexes a whole file's bytes. False with the fault set when
    // the bytes are not a recording this program can play.
    bool parse(std::vector<std::uint8_t> fileBytes, ReadFault* fault);

    const Header& header() const { return header_; }
    std::size_t frameCount() const { return frames_.size(); }
    // The records of frame `index` (below frameCount()), in recorded order.
    std::vector<Event> frame(std::size_t index) const;

    // False when the file stops before its end block (the recording was cut
    // by a crash, a kill or a full disk): the whole frames before the cut
    // still play. cutOffset() is where the last whole frame ends.
    bool endedCleanly() const { return ended_; }
    std::size_t cutOffset() const { return cutOffset_; }

private:
    struct FrameSpan {
        std::size_t begin;  // payload's first byte
        std::size_t size;
    };

    std::vector<std::uint8_t> bytes_;
    Header header_;
    std::vector<FrameSpan> frames_;
    bool ended_ = false;
    std::size_t cutOffset_ = 0;
};

// Reads a file whole and parses it; the fault's offset is 0 when the file
// cannot be read at all.
bool readRecordingFile(const std::string& path, Recording* recording, ReadFault* fault);

}  // namespace show
