// The server's whole HTTP answers: a status, the headers every answer
// carries (no caching, no referrer, no sniffing, the connection closes),
// and a body. An answer without a body says its status in plain text.
#pragma once

#include <string>
#include <string_view>

// The page's Content-Security-Policy: its own inline script and style, a
// WebSocket to where it came from, and nothing else.
extern const char* const kPageContentSecurityPolicy;

// `extraHeaders` are whole lines ("Name: value\r\n"); `contentType` null
// means plain text.
std::string httpAnswer(int code, const std::string& extraHeaders = "", std::string_view body = {},
                       const char* contentType = nullptr);
