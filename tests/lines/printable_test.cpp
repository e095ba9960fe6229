// Text from files and peers shown on a terminal: every control character
// comes out as visible text, and nothing else is changed.
#include <gtest/gtest.h>

#include <string>

#include "ofPrintable.h"

namespace {

struct Case {
    const char* what;
    std::string raw;
    std::string shown;
};

TEST(Printable, EscapesControlsAndKeepsText) {
    const Case cases[] = {
        {"plain ASCII", "HDMI-1 port = 12345", "HDMI-1 port = 12345"},
        {"an escape sequence that would retitle the window", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a line end that would forge the next log line", "a\nparticles: ok", "a\\nparticles: ok"},
        {"tab and carriage return", "a\tb\rc", "a\\tb\\rc"},
        {"NUL inside", std::string("ab\0cd", 5), "ab\\x00cd"},
        {"DEL", "x\x7fy", "x\\x7fy"},
        {"a backslash, so that an escape cannot be forged", "C:\\x1b", "C:\\\\x1b"},
        {"UTF-8 text", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x86", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x86"},
        {"a C1 control in UTF-8 (CSI)",
         "\xc2\x9b"
         "2J",
         "\\u009b2J"},
        {"a raw C1 byte",
         "\x9b"
         "2J",
         "\\x9b2J"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a UTF-16 surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a sequence cut at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ofPrintable(c.raw), c.shown) << c.what;
    }
}

TEST(Printable, NoControlByteSurvives) {
    std::string every;
    for (int c = 0; c < 256; ++c) {
        every += static_cast<char>(c);
    }
    for (const unsigned char c : ofPrintable(every)) {
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << int(c) << " came through";
    }
}

}  // namespace
