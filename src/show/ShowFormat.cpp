// The recording's encoder: every number little-endian, every block closed by
// the CRC-32 of its payload so that a flipped byte is found where it lies.
#include "ShowFormat.h"

#include <algorithm>  // Required for: std::min()
#include <array>
#include <cstring>  // Required for: std::memcpy()

#include "ofxOscMessage.h"

namespace show {

namespace {

std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

void putU8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int shift = 0; shift < 64; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void putI32(std::vector<std::uint8_t>& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }

void putString(std::vector<std::uint8_t>& out, const std::string& s) {
    const std::size_t size = std::min(s.size(), kMaxStringSize);
    putU16(out, static_cast<std::uint16_t>(size));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(size));
}

std::vector<std::uint8_t> block(BlockKind kind, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> out;
    out.reserve(kBlockHeadSize + payload.size() + kBlockTailSize);
    putU8(out, static_cast<std::uint8_t>(kind));
    putU32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    putU32(out, crc32(payload.data(), payload.size()));
    return out;
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        c = table[(c ^ data[i]) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

std::vector<std::uint8_t> Encoder::fileStart(const Header& header, std::uint16_t version) {
    std::vector<std::uint8_t> out(kMagic, kMagic + kMagicSize);
    putU16(out, version);
    putU32(out, header.seed);
    putI32(out, header.width);
    putI32(out, header.height);
    putU16(out, static_cast<std::uint16_t>(std::min<std::size_t>(header.settings.size(), 0xffff)));
    for (std::size_t i = 0; i < header.settings.size() && i < 0xffff; ++i) {
        putString(out, header.settings[i].first);
        putString(out, header.settings[i].second);
    }
    return out;
}

std::vector<std::uint8_t> Encoder::frameBlock(std::uint64_t micros, const std::vector<std::uint8_t>& records) {
    std::vector<std::uint8_t> payload;
    payload.reserve(kTimeSize + records.size());
    putU64(payload, micros);
    payload.insert(payload.end(), records.begin(), records.end());
    return block(BlockKind::Frame, payload);
}

std::vector<std::uint8_t> Encoder::endBlock(std::uint64_t micros) {
    std::vector<std::uint8_t> payload;
    putU64(payload, micros);
    return block(BlockKind::End, payload);
}

std::vector<std::uint8_t> Encoder::untimedFrameBlock(const std::vector<std::uint8_t>& records) {
    return block(BlockKind::Frame, records);
}

std::vector<std::uint8_t> Encoder::untimedEndBlock() { return block(BlockKind::End, {}); }

void Encoder::mouse(std::vector<std::uint8_t>& out, RecordKind kind, int x, int y, int button) {
    putU8(out, static_cast<std::uint8_t>(kind));
    putI32(out, x);
    putI32(out, y);
    if (kind != RecordKind::MouseMoved) {
        putI32(out, button);
    }
}

void Encoder::key(std::vector<std::uint8_t>& out, RecordKind kind, int key) {
    putU8(out, static_cast<std::uint8_t>(kind));
    putI32(out, key);
}

void Encoder::resized(std::vector<std::uint8_t>& out, int width, int height) {
    putU8(out, static_cast<std::uint8_t>(RecordKind::Resized));
    putI32(out, width);
    putI32(out, height);
}

void Encoder::osc(std::vector<std::uint8_t>& out, const ofxOscMessage& message) {
    oscRecord(out, RecordKind::OscMessage, message);
}

void Encoder::parameter(std::vector<std::uint8_t>& out, const ofxOscMessage& message) {
    oscRecord(out, RecordKind::Parameter, message);
}

void Encoder::oscRecord(std::vector<std::uint8_t>& out, RecordKind kind, const ofxOscMessage& message) {
    putU8(out, static_cast<std::uint8_t>(kind));
    putString(out, message.getAddress());
    const int count = std::min(message.getNumArgs(), 0xffff);
    putU16(out, static_cast<std::uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        switch (message.getArgType(i)) {
            case ofxOscTypeInt32:
                putU8(out, 'i');
                putI32(out, message.getArgAsInt32(i));
                break;
            case ofxOscTypeFloat: {
                const float value = message.getArgAsFloat(i);
                std::uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                putU8(out, 'f');
                putU32(out, bits);
                break;
            }
            default:
                putU8(out, 's');
                putString(out, message.getArgAsString(i));
                break;
        }
    }
}

void Encoder::marker(std::vector<std::uint8_t>& out, RecordKind kind) { putU8(out, static_cast<std::uint8_t>(kind)); }

void Encoder::event(std::vector<std::uint8_t>& out, const Event& e) {
    switch (e.kind) {
        case RecordKind::MousePressed:
        case RecordKind::MouseReleased:
        case RecordKind::MouseDragged:
        case RecordKind::MouseMoved: mouse(out, e.kind, e.x, e.y, e.button); break;
        case RecordKind::KeyPressed:
        case RecordKind::KeyReleased: key(out, e.kind, e.x); break;
        case RecordKind::Resized: resized(out, e.x, e.y); break;
        case RecordKind::OscMessage: osc(out, e.message); break;
        case RecordKind::Parameter: parameter(out, e.message); break;
        case RecordKind::Update:
        case RecordKind::IdleClear: marker(out, e.kind); break;
    }
}

}  // namespace show
