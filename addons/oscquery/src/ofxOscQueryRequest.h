/// @file ofxOscQueryRequest.h
/// What the parameter server does with one HTTP request, with no socket:
/// the request's head as Poco parsed it in, the answer or the WebSocket
/// out. The server's connection threads and the request fuzzer call the
/// same code, so what a stranger's head can reach is what the fuzzer
/// reaches.
#pragma once

#include <cstddef>
#include <string>

#include <Poco/Net/HTTPRequest.h>

#include "ofxOscQueryLimits.h"
#include "ofxOscQueryNamespace.h"

/// The parts of a request's head the server decides by.
struct ofxOscQueryRequest {
    std::string method;
    /// The request target as sent: path, query and fragment, still encoded.
    std::string uri;
    /// Request line and headers as they came, less the line ends.
    std::size_t headBytes = 0;
    /// The value of its Upgrade header, "" for none.
    std::string upgrade;
};

/// The parts of `head`, as Poco's parser read it, that the server decides by.
ofxOscQueryRequest ofxOscQueryRequestOf(const Poco::Net::HTTPRequest& head);

/// What to do with a request.
struct ofxOscQueryDecision {
    /// True: the request asks for a WebSocket, and `answer` is unused.
    bool webSocket = false;
    /// The status and, for 200, the JSON body to send.
    ofxOscQueryAnswer answer;
};

/// Decides `request` against `tree` under `limits`: 431 for too big a head,
/// 414 for too long a target, 405 for anything but GET, 400 for a target
/// that is no URI, else the tree's answer. Never throws; time linear in the
/// head and the answer.
ofxOscQueryDecision ofxOscQueryDecide(const ofxOscQueryRequest& request, const ofxOscQueryNamespace& tree,
                                      const ofxOscQueryLimits& limits);
