// A plain reader over the bytes of the head: no allocation beyond the fields
// it returns, one pass over what arrived.
#include "HttpRequestHead.h"

#include <algorithm>
#include <cctype>

namespace {

// Parses a request head held in memory, in the order a connection needs it: the request line, then
// the search for the blank line, then the handshake headers. The three readers share no state and
// can be called again on a longer buffer. They work on views into the caller's bytes and copy out
// just the fields they return. The helpers here do the caseless comparing, trimming and list
// searching.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char, which a byte above
               // 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    // Lines are cut at '\n', so the '\r' of a "\r\n" ending is still at the back here.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// True when the comma-separated list holds `token`.
bool listHolds(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (equalsIgnoringCase(trimmed(list.substr(0, comma)), token)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::optional<RequestLine> readRequestLine(std::string_view head) {
    const std::size_t end = head.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view line = trimmed(head.substr(0, end));
    RequestLine request;
    const std::size_t firstSpace = line.find(' ');
    const std::size_t lastSpace = line.rfind(' ');
    // Equal positions mean a single space, so no target between method and version. The rfind from
    // 0 is a prefix test.
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace ||
        line.substr(lastSpace + 1).rfind("HTTP/1.", 0) != 0) {
        return request;
    }
    // For "GET /?t=abc HTTP/1.1" the spaces are at 3 and 11, which gives the 7 bytes "/?t=abc".
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::size_t question = target.find('?');
    request.method = std::string(line.substr(0, firstSpace));
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        while (!query.empty()) {
            const std::size_t amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            if (pair.rfind("t=", 0) == 0) {
                // No percent-decoding is done, and a later "t=" replaces an earlier one.
                request.token = std::string(pair.substr(2));
            }
            if (amp == std::string_view::npos) {
                break;
            }
            query.remove_prefix(amp + 1);
        }
    }
    return request;
}

std::size_t headEnd(std::string_view head, std::size_t from) {
    for (std::size_t nl = head.find('\n', from); nl != std::string_view::npos; nl = head.find('\n', nl + 1)) {
        const std::size_t next = nl + 1;
        if (next < head.size() && head[next] == '\n') {
            return next + 1;
        }
        // Both bytes must have arrived before they are read. In "GET / HTTP/1.1\r\n\r\n" the first
        // '\n' is at 15, so the result is 18, the full size.
        if (next + 1 < head.size() && head[next] == '\r' && head[next + 1] == '\n') {
            return next + 2;
        }
    }
    return std::string_view::npos;
}

UpgradeHeaders readUpgradeHeaders(std::string_view head) {
    UpgradeHeaders h;
    // Starting at the first '\n' skips the request line.
    std::size_t start = head.find('\n');
    while (start != std::string_view::npos && start + 1 < head.size()) {
        const std::size_t end = head.find('\n', start + 1);
        const std::string_view line = head.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        // Moves on before the colon check, so that the continue cannot loop on the same line.
        start = end;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Upgrade")) {
            h.upgradeToWebSocket = listHolds(value, "websocket");
        }
        if (equalsIgnoringCase(name, "Connection")) {
            h.connectionUpgrade = listHolds(value, "upgrade");
        }
        if (equalsIgnoringCase(name, "Sec-WebSocket-Key")) {
            h.key = std::string(value);
        }
        if (equalsIgnoringCase(name, "Sec-WebSocket-Version")) {
            h.version = std::string(value);
        }
    }
    return h;
}
