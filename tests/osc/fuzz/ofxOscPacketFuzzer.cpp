// Feeds arbitrary bytes through the receiver's packet path, exactly as its
// listener thread hands over a datagram, then reads back every queued
// message. Build and run: see CMakeLists.txt beside this file.
#include <cstddef>
#include <cstdint>
#include <climits>

#include "ofxOscReceiver.h"

namespace {
// oscpack's run loop never hands over more than its receive buffer; larger
// inputs are still fed, the int size is the only limit.
const IpEndpointName kSender(0x7F000001, 5000);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX) return 0;
    static ofxOscReceiver receiver;
    receiver.ProcessPacket(reinterpret_cast<const char*>(data), static_cast<int>(size), kSender);

    ofxOscMessage m;
    while (receiver.getNextMessage(&m)) {
        std::size_t touched = m.getAddress().size();
        for (int i = 0; i < m.getNumArgs(); ++i) {
            switch (m.getArgType(i)) {
                case ofxOscTypeInt32: touched += static_cast<std::size_t>(m.getArgAsInt32(i)); break;
                case ofxOscTypeFloat: touched += m.getArgAsFloat(i) > 0.0f; break;
                case ofxOscTypeString: touched += m.getArgAsString(i).size(); break;
                default: __builtin_trap();  // the model holds nothing else
            }
        }
        if (m.getRemoteHost() != "127.0.0.1" || m.getRemotePort() != 5000) __builtin_trap();
        m.clear();
        (void)touched;
    }
    return 0;
}
