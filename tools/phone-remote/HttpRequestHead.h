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
std::size_t headEnd(std::string_view head);

struct UpgradeHeaders {
    bool upgradeToWebSocket = false;  // "Upgrade: websocket"
    bool connectionUpgrade = false;   // "Connection: ... upgrade ..."
    std::string key;                  // Sec-WebSocket-Key
    std::string version;              // Sec-WebSocket-Version
};

// The WebSocket handshake's headers of a complete head (names and the
// "websocket"/"upgrade" tokens compared case-insensitively).
UpgradeHeaders readUpgradeHeaders(std::string_view head);
