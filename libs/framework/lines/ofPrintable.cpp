// Control characters escaped, as the header says. UTF-8 is checked strictly
// (no overlong forms, no surrogates, nothing past U+10FFFF) so that a byte
// sequence a terminal would take as something else is shown byte by byte.
#include "ofPrintable.h"

#include <cstdio>  // Required for: std::snprintf()

namespace {

void appendEscaped(std::string& out, const char* form, unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, form, value);
    out += escaped;
}

// The length of the valid UTF-8 sequence of two to four bytes that starts at
// text[at], or 0 when there is none.
size_t validSequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string ofPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\\': out += "\\\\"; break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        appendEscaped(out, "\\x%02x", c);
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const size_t length = validSequenceLength(text, i);
        if (length == 0) {
            appendEscaped(out, "\\x%02x", c);
            ++i;
            continue;
        }
        const unsigned second = static_cast<unsigned char>(text[i + 1]);
        if (c == 0xC2 && second <= 0x9F) {
            appendEscaped(out, "\\u%04x", second);  // a C1 control
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}
