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

// The file start, three frames and the end block.
Bytes sample();

// Where the sample's first frame block starts (the header's size).
std::size_t sampleHeaderSize();

// A file start followed by one frame block around the given records.
Bytes oneFrame(const Bytes& records);

void putU32(Bytes& out, std::uint32_t v);

}  // namespace show_fixture
