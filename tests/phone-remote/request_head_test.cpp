// The request head and WebSocket frames as the page server reads them from
// whatever a peer sends: where the token is taken from, when a head is
// whole, and frames that must be refused before their payload arrives.
#include <gtest/gtest.h>

#include "HttpRequestHead.h"
#include "PhoneRemoteTestHelpers.h"
#include "WebSocketFrames.h"

// Checks the parsing done on bytes from a peer before and after the upgrade: request line, end of
// head, upgrade headers, then WebSocket frames. The parsers are called directly on strings, with
// no connection, so incomplete input is simply a shorter string. In each part, input that is not
// whole yet must give a different answer from input that is wrong. For a request line, an unusable
// one still yields a result, with empty fields, while an unfinished one yields none.
TEST(RequestHead, TheTokenComesOnlyFromTheQuerysT) {
    const struct {
        std::string head;
        std::string method, path, token;
    } cases[] = {
        {"GET /?t=abc HTTP/1.1\r\n", "GET", "/", "abc"},
        {"GET /ws?x=1&t=abc&y=2 HTTP/1.1\n", "GET", "/ws", "abc"},
        {"GET /?t=a&t=b HTTP/1.1\r\n", "GET", "/", "b"},
        {"GET /t=abc HTTP/1.1\r\n", "GET", "/t=abc", ""},
        {"GET /?tt=abc HTTP/1.1\r\n", "GET", "/", ""},
        {"POST /?t=abc HTTP/1.1\r\n", "POST", "/", "abc"},
        {"GET /?t=abc\r\n", "", "", ""},         // no version
        {"GET /?t=abc HTTP/2\r\n", "", "", ""},  // not HTTP/1
        {"GARBAGE\r\n", "", "", ""},
    };
    for (const auto& c : cases) {
        // The Host line puts more bytes after the request line, which must not leak into the path
        // or token.
        const auto line = readRequestLine(c.head + "Host: x\r\n");
        ASSERT_TRUE(line) << c.head;
        EXPECT_EQ(line->method, c.method) << c.head;
        EXPECT_EQ(line->path, c.path) << c.head;
        EXPECT_EQ(line->token, c.token) << c.head;
    }
    EXPECT_FALSE(readRequestLine("GET /?t=abc HTTP/1.1")) << "the line is not in yet";
}

TEST(RequestHead, EndsAtTheBlankLineAndReadsTheUpgrade) {
    EXPECT_EQ(headEnd("GET / HTTP/1.1\r\nHost: x\r\n"), std::string::npos);
    // The result is the offset just past the blank line, where "rest" starts: 16 + 9 + 2 = 27
    // bytes with CRLF, and 15 + 8 + 1 = 24 with bare LF.
    EXPECT_EQ(headEnd("GET / HTTP/1.1\r\nHost: x\r\n\r\nrest"), 27u);
    EXPECT_EQ(headEnd("GET / HTTP/1.1\nHost: x\n\nrest"), 24u);
    // Header names match in any case, Upgrade may be one item of a comma-separated list, and
    // spaces around the key are trimmed.
    const UpgradeHeaders h = readUpgradeHeaders(
        "GET /ws HTTP/1.1\r\nupgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
        "Sec-WebSocket-Key:  abc== \r\nSec-WebSocket-Version: 13\r\n\r\n");
    EXPECT_TRUE(h.upgradeToWebSocket);
    EXPECT_TRUE(h.connectionUpgrade);
    EXPECT_EQ(h.key, "abc==");
    EXPECT_EQ(h.version, "13");
    const UpgradeHeaders none = readUpgradeHeaders("GET /ws HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_FALSE(none.upgradeToWebSocket || none.connectionUpgrade);
}

TEST(WebSocketFrames, ReadsMaskedFramesAndRefusesTheRestEarly) {
    ws::Frame frame;
    std::size_t used = 0;
    const std::string text = clientFrame(0x81, "t 1 0.5 0.5");
    ASSERT_EQ(ws::readClientFrame(text + "next", 512, frame, used), ws::ReadStatus::kFrame);
    EXPECT_EQ(frame.payload, "t 1 0.5 0.5");
    EXPECT_EQ(frame.opcode, ws::kText);
    EXPECT_TRUE(frame.final);
    // The trailing "next" is not counted, so a caller can drop `used` bytes and go on with the
    // following frame.
    EXPECT_EQ(used, text.size());
    EXPECT_EQ(ws::readClientFrame(text.substr(0, text.size() - 1), 512, frame, used), ws::ReadStatus::kIncomplete);

    const struct {
        std::string bytes;
        // The length rows stop before any payload: 0x0201 is 513, one over the limit of 512 passed
        // below, and 0x007E is 126, one over what a control frame may carry.
        ws::ReadStatus status;
        const char* what;
    } cases[] = {
        {std::string("\x81\x05hello", 7), ws::ReadStatus::kProtocolError, "unmasked"},
        {std::string("\xC1\x80\0\0\0\0", 6), ws::ReadStatus::kProtocolError, "reserved bit"},
        {clientFrame(0x09, ""), ws::ReadStatus::kProtocolError, "ping not final"},
        {std::string("\x89\xFE\x00\x7E", 4), ws::ReadStatus::kProtocolError, "ping of 126 bytes"},
        {std::string("\x81\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10), ws::ReadStatus::kTooBig, "2^63 bytes announced"},
        {std::string("\x81\xFE\x02\x01", 4), ws::ReadStatus::kTooBig, "513 bytes announced"},
        {std::string("\x81\xFE\x02", 3), ws::ReadStatus::kIncomplete, "length cut"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ws::readClientFrame(c.bytes, 512, frame, used), c.status) << c.what;
    }
}

TEST(WebSocketFrames, AcceptKeyAndCloseFrameAsTheProtocolSays) {
    EXPECT_EQ(ws::acceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");  // the RFC's example
    // 1001 is 0x03E9, sent high byte first.
    EXPECT_EQ(ws::closeFrame(1001), std::string("\x88\x02\x03\xE9", 4));
    // 200 does not fit the 7-bit length, so 0x7E announces a 16-bit one: 0x00C8.
    EXPECT_EQ(ws::serverFrame(ws::kPong, std::string(200, 'p')).substr(0, 4), std::string("\x8A\x7E\x00\xC8", 4));
}
