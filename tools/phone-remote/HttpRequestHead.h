// The head of one HTTP/1.1 request as the page server reads it: the request
// line first (so the pairing token can be checked before anything else is
// read), then the few headers a WebSocket handshake needs. Everything else
// in the head is skipped; nothing from it is kept beyond these fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct RequestLine {
    std::string method;
    std::string path;   // the target up to '?'
    std::string token;  // the value of the query's "t", as sent
};

// The request line if `head` already holds one whole line ("\r\n" or "\n"
// ended); empty while it does not. A line that is there but malformed gives
// a RequestLine with an empty method.
std::optional<RequestLine> readRequestLine(std::string_view head);

// The end of the head (just past the blank line), or npos while incomplete.
// Line ends before `from` are not looked at again: a reader that gets the
// head in pieces passes where its last search stopped, less the two bytes a
// blank line's start may share with the next piece, so a head trickled in a
// byte at a time costs one pass, not one per byte.
std::size_t headEnd(std::string_view head, std::size_t from = 0);

// Bytes of an unfinished search that the next one must look at again: the
// "\n\r" that may begin a blank line whose last byte has not come yet.
constexpr std::size_t kHeadEndOverlap = 2;

struct UpgradeHeaders {
    bool upgradeToWebSocket = false;  // "Upgrade: websocket"
    bool connectionUpgrade = false;   // "Connection: ... upgrade ..."
    std::string key;                  // Sec-WebSocket-Key
    std::string version;              // Sec-WebSocket-Version
};

// The WebSocket handshake's headers of a complete head (names and the
// "websocket"/"upgrade" tokens compared case-insensitively).
UpgradeHeaders readUpgradeHeaders(std::string_view head);
