// Packet decoding over oscpack's received-element views. The structure
// check runs first because oscpack trusts some declared sizes; after it,
// oscpack may still refuse a packet (its own checks throw), and building the
// messages may run out of memory. Either way the packet is dropped whole.
#include "ofxOscDecoder.h"

#include <new>

#include <osc/OscException.h>
#include <osc/OscReceivedElements.h>

#include "ofxOscPacketCheck.h"

namespace {

// True when every argument is of a type the message model stores.
bool hasOnlyStorableArguments(const osc::ReceivedMessage& m) {
    for (auto arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd(); ++arg) {
        if (!arg->IsInt32() && !arg->IsFloat() && !arg->IsString()) {
            return false;
        }
    }
    return true;
}

class PacketDecoder {
public:
    PacketDecoder(const std::string& host, int port, std::vector<std::unique_ptr<ofxOscMessage>>* messages)
        : senderHost(host), senderPort(port), out(messages) {}

    // The structure check bounds the nesting, so this recursion is bounded.
    void element(const osc::ReceivedPacket& packet) {
        if (packet.IsBundle()) {
            bundle(osc::ReceivedBundle(packet));
        } else {
            message(osc::ReceivedMessage(packet));
        }
    }

private:
    void bundle(const osc::ReceivedBundle& b) {
        for (auto e = b.ElementsBegin(); e != b.ElementsEnd(); ++e) {
            if (e->IsBundle()) {
                bundle(osc::ReceivedBundle(*e));
            } else {
                message(osc::ReceivedMessage(*e));
            }
        }
    }

    void message(const osc::ReceivedMessage& m) {
        if (!hasOnlyStorableArguments(m)) {
            return;
        }
        out->push_back(std::make_unique<ofxOscMessage>());
        ofxOscMessage& decoded = *out->back();
        decoded.setAddress(m.AddressPattern());
        decoded.setRemoteEndpoint(senderHost, senderPort);
        for (auto arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd(); ++arg) {
            if (arg->IsInt32()) {
                decoded.addIntArg(arg->AsInt32Unchecked());
            } else if (arg->IsFloat()) {
                decoded.addFloatArg(arg->AsFloatUnchecked());
            } else {
                decoded.addStringArg(arg->AsStringUnchecked());
            }
        }
    }

    const std::string& senderHost;
    int senderPort;
    std::vector<std::unique_ptr<ofxOscMessage>>* out;
};

ofxOscDecodedPacket failed(ofxOscDecodeStatus status, const char* fault) {
    ofxOscDecodedPacket result;
    result.status = status;
    result.fault = fault;
    return result;
}

}  // namespace

ofxOscDecodedPacket ofxOscDecodePacket(const char* data, std::size_t size, const std::string& senderHost,
                                       int senderPort) noexcept {
    if (const char* fault = ofxOscFindPacketFault(data, size)) {
        return failed(ofxOscDecodeStatus::Malformed, fault);
    }
    ofxOscDecodedPacket result;
    try {
        PacketDecoder(senderHost, senderPort, &result.messages).element(osc::ReceivedPacket(data, size));
    } catch (const osc::Exception& e) {
        return failed(ofxOscDecodeStatus::Malformed, e.what());
    } catch (const std::bad_alloc&) {
        return failed(ofxOscDecodeStatus::OutOfMemory, "out of memory");
    } catch (...) {
        return failed(ofxOscDecodeStatus::Malformed, "refused by the parser");
    }
    return result;
}
