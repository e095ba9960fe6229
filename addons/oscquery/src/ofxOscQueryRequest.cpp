#include "ofxOscQueryRequest.h"

#include <Poco/Exception.h>
#include <Poco/String.h>
#include <Poco/URI.h>

ofxOscQueryRequest ofxOscQueryRequestOf(const Poco::Net::HTTPRequest& head) {
    ofxOscQueryRequest request{head.getMethod(), head.getURI(), 0, head.get("Upgrade", "")};
    request.headBytes = head.getMethod().size() + head.getURI().size() + head.getVersion().size();
    for (const auto& [name, value] : head) {
        request.headBytes += name.size() + value.size() + 2;
    }
    return request;
}

ofxOscQueryDecision ofxOscQueryDecide(const ofxOscQueryRequest& request, const ofxOscQueryNamespace& tree,
                                      const ofxOscQueryLimits& limits) {
    ofxOscQueryDecision decision;
    if (request.headBytes > limits.maxHeadBytes) {
        decision.answer.status = 431;
        return decision;
    }
    if (request.uri.size() > limits.maxPathBytes) {
        decision.answer.status = 414;
        return decision;
    }
    if (request.method != "GET") {
        decision.answer.status = 405;
        return decision;
    }
    if (Poco::icompare(request.upgrade, "websocket") == 0) {
        decision.webSocket = true;
        return decision;
    }
    std::string path;
    std::string query;
    try {
        const Poco::URI uri(request.uri);
        path = uri.getPath();
        query = uri.getRawQuery();
    } catch (const Poco::Exception&) {
        decision.answer.status = 400;
        return decision;
    }
    decision.answer = tree.answer(path.empty() ? "/" : path, query);
    return decision;
}
