// The namespace of a large tree: `parameters` floats (in groups of 100,
// each with a range and a description, as the sketch's own are) served by
// the parameter server on loopback; GET / asked `requests` times, one
// connection each as a controller does, and one node's VALUE as many times
// for comparison. Prints the answer's size and the times to be served.
// usage: bench_params_namespace [parameters] [requests]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include <Poco/StreamCopier.h>

#include "ParamsBench.h"
#include "ofParameter.h"
#include "ofParameterGroup.h"
#include "ofxOscQueryParameters.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds to have the whole answer to GET target, each on a new connection.
std::vector<double> timeGets(int port, const std::string& target, int requests, std::size_t* bytes) {
    std::vector<double> millis;
    for (int i = 0; i < requests; ++i) {
        const auto began = Clock::now();
        Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, target, Poco::Net::HTTPMessage::HTTP_1_1);
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::string body;
        Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        *bytes = body.size();
    }
    return millis;
}

void report(const char* what, const std::vector<double>& millis, std::size_t bytes) {
    std::printf("%s bytes %zu ms median %.3f p90 %.3f p99 %.3f max %.3f\n", what, bytes,
                paramsbench::percentile(millis, 0.5), paramsbench::percentile(millis, 0.9),
                paramsbench::percentile(millis, 0.99), paramsbench::percentile(millis, 1));
}

}  // namespace

int main(int argc, char** argv) {
    const int parameters = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int requests = argc > 2 ? std::atoi(argv[2]) : 200;
    ofParameterGroup root{"param", "a large tree"};
    std::deque<ofParameterGroup> groups;
    std::deque<ofParameter<float>> floats;
    for (int i = 0; i < parameters; ++i) {
        if (i % 100 == 0) {
            groups.emplace_back("group" + std::to_string(i / 100), "one hundred of them");
            root.add(groups.back());
        }
        floats.emplace_back("value" + std::to_string(i), 0.5f, 0.0f, 1.0f,
                            "how much of this one, from nothing to all of it");
        groups.back().add(floats.back());
    }
    const auto builtAt = Clock::now();
    ofxOscQueryParameterServer server{root, "bench", 0};
    if (!server.start("127.0.0.1", 0)) {
        std::fprintf(stderr, "cannot serve: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("parameters %d start_ms %.3f\n", parameters,
                std::chrono::duration<double, std::milli>(Clock::now() - builtAt).count());
    std::size_t bytes = 0;
    timeGets(server.port(), "/", 10, &bytes);  // warm-up
    const std::vector<double> whole = timeGets(server.port(), "/", requests, &bytes);
    report("GET /", whole, bytes);
    const std::vector<double> one = timeGets(server.port(), "/param/group0/value0?VALUE", requests, &bytes);
    report("GET one VALUE", one, bytes);
    return 0;
}
