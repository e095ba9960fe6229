// Feeds arbitrary bytes to the recording reader as a whole file, then
// decodes every frame it accepted, as a replay would. The reader works on
// its own heap copy of the bytes, which AddressSanitizer guards.
// Build and run: see CMakeLists.txt beside this file.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ShowReader.h"

namespace {

// The input with each block's checksum made right, so that mutations reach
// the records behind it (a fuzzer does not find CRCs by chance). Blocks are
// walked from the first one after a header without settings.
std::vector<std::uint8_t> withChecksumsMended(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::size_t at = 24;
    while (at + show::kBlockHeadSize <= bytes.size()) {
        const std::uint32_t length = std::uint32_t{bytes[at + 1]} | std::uint32_t{bytes[at + 2]} << 8 |
                                     std::uint32_t{bytes[at + 3]} << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 4]) << 24;
        const std::size_t payload = at + show::kBlockHeadSize;
        if (length > bytes.size() - payload || bytes.size() - payload - length < show::kBlockTailSize) {
            break;
        }
        const std::uint32_t crc = show::crc32(bytes.data() + payload, length);
        for (int i = 0; i < 4; ++i) {
            bytes[payload + length + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        at = payload + length + show::kBlockTailSize;
    }
    return bytes;
}

void readAndPlay(std::vector<std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    show::Recording recording;
    show::ReadFault fault;
    if (!recording.parse(std::move(bytes), &fault)) {
        if (fault.what.empty() || fault.offset > size) {
            __builtin_trap();
        }
        return;
    }
    if (recording.frameCount() == 0 || recording.cutOffset() > size) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < recording.frameCount(); ++i) {
        int updates = 0;
        for (const show::Event& e : recording.frame(i)) {
            updates += e.kind == show::RecordKind::Update ? 1 : 0;
        }
        if (updates != 1) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAndPlay(std::vector<std::uint8_t>(data, data + size));
    readAndPlay(withChecksumsMended(data, size));
    return 0;
}
