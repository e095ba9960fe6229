// Small recordings built in memory, field by field, for the reader's and the
// writer's tests and the fuzzer's seed corpus.
#pragma once

#include <cstdint>
#include <vector>

#include "ShowFormat.h"

namespace show_fixture {

using Bytes = std::vector<std::uint8_t>;

// A header of seed 7 and size 640x480 with one setting when asked.
show::Header header(bool withSetting = false);

// Frame i of sample(): a drag, an OSC cursor taken by the update, a key
// between update and draw; the second frame also a press, a resize and an
// idle clear.
Bytes sampleFrameRecords(int i);

// The file start, three frames (at 0, 16,667 and 33,333 microseconds) and
// the end block (at 50,000).
Bytes sample();
constexpr std::uint64_t kSampleFrameMicros[3] = {0, 16667, 33333};
constexpr std::uint64_t kSampleEndMicros = 50000;

// The same frames as a version 1 file, without times.
Bytes untimedSample();

// Where the sample's first frame block starts (the header's size).
std::size_t sampleHeaderSize();

// A file start followed by one frame block (at time 0) around the given records.
Bytes oneFrame(const Bytes& records);

// A file start and frames at the given times, each with an update mark
// only, and the end block at endMicros.
Bytes framesAt(const std::vector<std::uint64_t>& micros, std::uint64_t endMicros);

// Appends a block to a file.
void append(Bytes& file, const Bytes& block);

void putU32(Bytes& out, std::uint32_t v);

}  // namespace show_fixture
