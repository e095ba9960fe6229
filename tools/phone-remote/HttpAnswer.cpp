// HTTP/1.1 answers as bytes.
#include "HttpAnswer.h"

// Builds a whole answer as one string: the status text is looked up, a body is chosen, then the
// fixed headers, the caller's headers and the body are joined. No state is kept between calls. The
// policy text goes out only when a caller passes it as an extra header.
const char* const kPageContentSecurityPolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'; "
    "img-src data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

namespace {

std::string statusLine(int code) {
    switch (code) {
        case 200: return "200 OK";
        case 400: return "400 Bad Request";
        case 403: return "403 Forbidden";
        case 404: return "404 Not Found";
        case 405: return "405 Method Not Allowed";
        case 426: return "426 Upgrade Required";
        case 431: return "431 Request Header Fields Too Large";
        // A code without its own case goes out as 503, number included.
        default: return "503 Service Unavailable";
    }
}

}  // namespace

std::string httpAnswer(int code, const std::string& extraHeaders, std::string_view body, const char* contentType) {
    const std::string status = statusLine(code);
    // Skips the three digits and the space, so an empty 404 carries "Not Found\n", 10 bytes.
    const std::string text = body.empty() ? status.substr(4) + "\n" : std::string();
    // A view into text or body, so text must live until the append below.
    const std::string_view content = body.empty() ? std::string_view(text) : body;
    std::string response = "HTTP/1.1 " + status +
                           "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\n"
                           "X-Content-Type-Options: nosniff\r\nConnection: close\r\nContent-Type: " +
                           (contentType != nullptr ? contentType : "text/plain; charset=utf-8") +
                           "\r\nContent-Length: " + std::to_string(content.size()) + "\r\n" + extraHeaders + "\r\n";
    response.append(content.data(), content.size());
    return response;
}
