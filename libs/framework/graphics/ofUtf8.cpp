// Strict UTF-8 after Unicode's table of well-formed byte sequences (chapter
// 3, table 3-7): the allowed range of the second byte depends on the first,
// which rules out overlong forms, surrogates and values above U+10FFFF
// without decoding them first.
#include "ofUtf8.h"

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

}  // namespace

char32_t ofNextCodePoint(const std::string& text, std::size_t* at) {
    const std::size_t size = text.size();
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(*at);
    *at += 1;
    if (lead < 0x80) {
        return lead;
    }
    int continuations = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    char32_t value = 0;
    if (inRange(lead, 0xC2, 0xDF)) {
        continuations = 1;
        value = lead & 0x1Fu;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        continuations = 2;
        value = lead & 0x0Fu;
        if (lead == 0xE0) {
            secondLow = 0xA0;  // below: overlong
        } else if (lead == 0xED) {
            secondHigh = 0x9F;  // above: surrogates
        }
    } else if (inRange(lead, 0xF0, 0xF4)) {
        continuations = 3;
        value = lead & 0x07u;
        if (lead == 0xF0) {
            secondLow = 0x90;  // below: overlong
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;  // above: beyond U+10FFFF
        }
    } else {
        return kReplacementCharacter;  // a continuation byte, C0, C1 or F5-FF
    }
    for (int i = 0; i < continuations; ++i) {
        if (*at >= size) {
            return kReplacementCharacter;
        }
        const unsigned char next = byteAt(*at);
        const bool allowed = i == 0 ? inRange(next, secondLow, secondHigh) : inRange(next, 0x80, 0xBF);
        if (!allowed) {
            return kReplacementCharacter;  // the offending byte starts the next decode
        }
        value = (value << 6) | (next & 0x3Fu);
        *at += 1;
    }
    return value;
}
