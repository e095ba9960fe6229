// Strict UTF-8 decoding: each byte string against the code points it must
// give, ill-formed input as U+FFFD for each maximal well-formed start, and
// the position never past the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofUtf8.h"

namespace {

std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t before = at;
        out.push_back(ofNextCodePoint(text, &at));
        EXPECT_GT(at, before);
        EXPECT_LE(at, text.size());
    }
    return out;
}

TEST(Utf8Test, DecodesWellFormedAndReplacesIllFormed) {
    constexpr char32_t R = kReplacementCharacter;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> want;
    };
    const Case cases[] = {
        {"ASCII", "Az\n", {'A', 'z', '\n'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"edges of each length",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
        {"stray continuation",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"C0 and C1 leads (overlong two-byte)", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four-byte", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 to FF leads", "\xF5\xFF", {R, R}},
        {"cut short at the end", "a\xE2\x82", {'a', R}},
        {"lead byte last", "a\xF0", {'a', R}},
        {"cut short before ASCII",
         "\xE2\x82"
         "a",
         {R, 'a'}},
        {"cut short before another lead", "\xF0\x9F\xC3\xA9", {R, 0xE9}},
        {"NUL inside", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.bytes), c.want);
    }
}

TEST(Utf8Test, NeverReadsPastTheEnd) {
    // Each prefix of a four-byte character sits flush against the end of its
    // own heap buffer, so AddressSanitizer sees any read beyond it.
    const std::string full = "\xF0\x9F\x98\x80";
    for (std::size_t length = 1; length <= full.size(); ++length) {
        const std::string prefix = full.substr(0, length);
        const std::vector<char32_t> got = decode(prefix);
        ASSERT_EQ(got.size(), 1u) << length;
        EXPECT_EQ(got[0], length == 4 ? char32_t{0x1F600} : kReplacementCharacter) << length;
    }
}

}  // namespace
