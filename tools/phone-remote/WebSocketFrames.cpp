// Frame bytes by hand and the accept key through OpenSSL's SHA-1 and base64.
#include "WebSocketFrames.h"

#include <openssl/evp.h>

namespace ws {

namespace {
// Reads masked client frames from the front of a byte buffer and builds the server's unmasked
// frames and handshake answer. readClientFrame works on whatever has arrived and keeps no state:
// on kIncomplete the caller retries from the same start with more bytes, and on kFrame it skips
// consumed bytes. Neither output is written for any other status.
constexpr std::uint8_t kFinalBit = 0x80;
constexpr std::uint8_t kReservedBits = 0x70;
constexpr std::uint8_t kOpcodeBits = 0x0F;
constexpr std::uint8_t kMaskBit = 0x80;
constexpr std::uint8_t kLengthBits = 0x7F;
constexpr std::uint8_t kLength16 = 126;
constexpr std::uint8_t kLength64 = 127;
constexpr std::size_t kMaskBytes = 4;
constexpr const char* kHandshakeGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
}  // namespace

ReadStatus readClientFrame(std::string_view data, std::size_t maxPayload, Frame& frame, std::size_t& consumed) {
    if (data.size() < 2) {
        return ReadStatus::kIncomplete;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
    // Both checks need just the first two bytes, so a bad frame is refused without waiting for its
    // payload.
    if ((byte(0) & kReservedBits) != 0 || (byte(1) & kMaskBit) == 0) {
        return ReadStatus::kProtocolError;
    }
    const std::uint8_t opcode = byte(0) & kOpcodeBits;
    const bool final = (byte(0) & kFinalBit) != 0;
    const bool control = (opcode & 0x8) != 0;
    std::size_t at = 2;
    std::uint64_t length = byte(1) & kLengthBits;
    // This looks at the raw 7-bit length, so the markers 126 and 127 already exceed 125 and a
    // control frame with an extended length is refused here.
    if (control && (!final || length > kMaxControlPayload)) {
        return ReadStatus::kProtocolError;
    }
    if (length == kLength16 || length == kLength64) {
        const std::size_t bytes = length == kLength16 ? 2 : 8;
        if (data.size() < at + bytes) {
            return ReadStatus::kIncomplete;
        }
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            // The length arrives high byte first: 0x01 then 0x2C gives 1 * 256 + 44 = 300.
            length = (length << 8) | byte(at + i);
        }
        at += bytes;
    }
    // This must come before the sum below. A 64-bit length could be large enough to wrap that
    // addition, and a payload over the limit must not make the caller buffer up to it.
    if (length > maxPayload) {
        return ReadStatus::kTooBig;
    }
    if (data.size() < at + kMaskBytes + length) {
        return ReadStatus::kIncomplete;
    }
    const std::size_t maskAt = at;
    at += kMaskBytes;
    frame.opcode = opcode;
    frame.final = final;
    frame.payload.assign(data.data() + at, static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < frame.payload.size(); ++i) {
        // The four mask bytes repeat over the payload, so byte 5 uses mask byte 1.
        frame.payload[i] ^= data[maskAt + i % kMaskBytes];
    }
    consumed = at + static_cast<std::size_t>(length);
    return ReadStatus::kFrame;
}

std::string serverFrame(std::uint8_t opcode, std::string_view payload) {
    std::string out;
    out += static_cast<char>(kFinalBit | opcode);
    if (payload.size() < kLength16) {
        // Lengths up to 125 fit in the second byte, whose top bit stays clear because server
        // frames are not masked. A payload of 300 bytes takes the other branch and is written as
        // 126, 0x01, 0x2C.
        out += static_cast<char>(payload.size());
    } else {
        // The server's frames are small (the page never gets more than a
        // control frame); a 16-bit length covers them.
        out += static_cast<char>(kLength16);
        out += static_cast<char>((payload.size() >> 8) & 0xFF);
        out += static_cast<char>(payload.size() & 0xFF);
    }
    out += payload;
    return out;
}

std::string closeFrame(std::uint16_t code) {
    // The code goes high byte first: 1000 is sent as 0x03, 0xE8.
    const char payload[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return serverFrame(kClose, std::string_view(payload, sizeof payload));
}

std::string acceptKey(std::string_view clientKey) {
    const std::string text = std::string(clientKey) + kHandshakeGuid;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    // The digest is taken over the key's text as the client sent it, without decoding its base64.
    // An empty result means that hashing failed.
    if (EVP_Digest(text.data(), text.size(), digest, &digestLength, EVP_sha1(), nullptr) != 1) {
        return {};
    }
    // Base64 turns 3 bytes into 4 characters, and EVP_EncodeBlock adds a terminating zero, hence
    // the + 1. The 20-byte SHA-1 digest gives 28 characters, and n leaves the zero out.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(digestLength));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
}

}  // namespace ws
