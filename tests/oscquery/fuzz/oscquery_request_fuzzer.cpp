// Feeds arbitrary bytes to the parameter server's request path as a
// connection's thread meets them, with no socket. The first byte chooses:
// even, the rest is an HTTP head, parsed by Poco's own request parser as the
// server's connection does and then decided (ofxOscQueryDecide) against a
// small tree of every type; odd, the rest is a WebSocket client's frames,
// each a flags byte, a length byte and that many bytes, taken as the
// session takes them (ofxOscQueryFrames), with every value set published
// back so that what the client LISTENs to is encoded and taken as the
// session sends it. Traps on an answer the server should never give.
// Build and run: see CMakeLists.txt beside this file.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/WebSocket.h>

#include "ofLimitedLines.h"
#include "ofxOscQueryFrames.h"
#include "ofxOscQueryListener.h"
#include "ofxOscQueryPackets.h"
#include "ofxOscQueryRequest.h"

namespace {

using nlohmann::json;

const ofxOscQueryNamespace& tree() {
    static const ofxOscQueryNamespace served(
        {
            {"/param/trail/jitter", "f", json::array({{{"MIN", 0.0}, {"MAX", 20.0}}}), "wander", json::array({3.0})},
            {"/param/trail/perDrag", "i", json::array({{{"MIN", 1}, {"MAX", 50}}}), "", json::array({5})},
            {"/param/colour/background", "r", nullptr, "", json::array({"#ff6400ff"})},
            {"/param/shake", "T", nullptr, "", json::array({true})},
            {"/param/title", "s", nullptr, "", json::array({"tonight"})},
        },
        ofxOscQueryHost{});
    return served;
}

void mustHold(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void decideHead(const std::string& bytes) {
    static const ofxOscQueryLimits limits;
    std::istringstream stream(bytes);
    Poco::Net::HTTPRequest head;
    try {
        head.read(stream);
    } catch (const Poco::Exception&) {
        return;  // Poco's server answers 400 itself
    }
    const ofxOscQueryDecision decision = ofxOscQueryDecide(ofxOscQueryRequestOf(head), tree(), limits);
    const int status = decision.answer.status;
    mustHold(decision.webSocket || status == 200 || status == 204 || status == 400 || status == 404 || status == 405 ||
             status == 414 || status == 431);
    mustHold((status == 200) != decision.answer.body.empty() || decision.webSocket);
    if (status == 200 && !decision.webSocket) {
        mustHold(json::accept(decision.answer.body));
    }
}

void takeFrames(const std::uint8_t* data, std::size_t size) {
    static ofxOscQueryLimits limits = [] {
        ofxOscQueryLimits shortBudget;
        shortBudget.frameBurst = 8;
        return shortBudget;
    }();
    static ofLimitedLines refusals("fuzz: %ld more refusals\n", std::chrono::hours(1), 1, 2);
    ofxOscQueryListener listener(tree(), limits);
    std::vector<std::pair<std::string, std::string>> published;
    ofxOscQueryFrames frames(
        tree(), listener,
        [&](const std::string& path, const json& value) {
            const ofxOscQueryMethod* method = tree().find(path);
            mustHold(method != nullptr);
            published.emplace_back(path, ofxOscQueryEncode(path, method->typeTags, value));
            mustHold(!published.back().second.empty());
        },
        refusals);
    auto now = std::chrono::steady_clock::time_point{};
    std::size_t at = 0;
    while (at + 2 <= size) {
        const int flags = data[at] & (Poco::Net::WebSocket::FRAME_OP_BITMASK | Poco::Net::WebSocket::FRAME_FLAG_FIN);
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        now += std::chrono::milliseconds(data[at + 1] & 0x0f);
        const ofxOscQueryFrames::Reply reply =
            frames.take(flags, reinterpret_cast<const char*>(data + at + 2), length, now);
        at += 2 + length;
        if (reply == ofxOscQueryFrames::Reply::kClose) {
            break;
        }
    }
    for (const auto& [path, packet] : published) {
        listener.offer(path, packet);
    }
    for (const std::string& packet : listener.take()) {
        mustHold(ofxOscQueryDecode(packet.data(), packet.size()).fault == nullptr);
    }
    mustHold(listener.listening() <= tree().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        decideHead(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        takeFrames(data + 1, size - 1);
    }
    return 0;
}
