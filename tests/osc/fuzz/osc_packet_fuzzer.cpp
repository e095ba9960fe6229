// Feeds arbitrary bytes to the packet decoder, exactly as the receiver's
// listener thread hands over a datagram, then reads back every message.
// Each input is placed flush against a page with no access, so that a read
// past its end faults even inside oscpack, which is not instrumented.
// Build and run: see CMakeLists.txt beside this file.
#include <cstddef>
#include <cstdint>

#include "GuardedBytes.h"
#include "ofxOscDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GuardedBytes guarded(reinterpret_cast<const char*>(data), size);
    ofxOscDecodedPacket packet = ofxOscDecodePacket(guarded.data(), guarded.size(), "127.0.0.1", 5000);
    if ((packet.fault == nullptr) != (packet.status == ofxOscDecodeStatus::Decoded)) {
        __builtin_trap();
    }

    for (const auto& m : packet.messages) {
        std::size_t touched = m->getAddress().size();
        for (int i = 0; i < m->getNumArgs(); ++i) {
            switch (m->getArgType(i)) {
                case ofxOscTypeInt32: touched += static_cast<std::size_t>(m->getArgAsInt32(i)); break;
                case ofxOscTypeFloat: touched += m->getArgAsFloat(i) > 0.0f; break;
                case ofxOscTypeString: touched += m->getArgAsString(i).size(); break;
                default: __builtin_trap();  // the model holds nothing else
            }
        }
        if (m->getRemoteHost() != "127.0.0.1" || m->getRemotePort() != 5000) {
            __builtin_trap();
        }
        (void)touched;
    }
    return 0;
}
