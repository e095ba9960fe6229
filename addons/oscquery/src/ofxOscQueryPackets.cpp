// oscpack does the OSC work; the add-on's structure check runs first, since
// oscpack trusts declared sizes in places.
#include "ofxOscQueryPackets.h"

#include <cstdio>  // Required for: std::snprintf
#include <new>     // Required for: std::bad_alloc

#include <oscpack/osc/OscOutboundPacketStream.h>
#include <oscpack/osc/OscReceivedElements.h>

#include "ofxOscPacketCheck.h"

namespace {

nlohmann::json argumentValue(const osc::ReceivedMessageArgument& arg) {
    switch (arg.TypeTag()) {
        case osc::INT32_TYPE_TAG: return arg.AsInt32Unchecked();
        case osc::FLOAT_TYPE_TAG: return arg.AsFloatUnchecked();
        case osc::DOUBLE_TYPE_TAG: return arg.AsDoubleUnchecked();
        case osc::INT64_TYPE_TAG: return arg.AsInt64Unchecked();
        case osc::TRUE_TYPE_TAG: return true;
        case osc::FALSE_TYPE_TAG: return false;
        case osc::STRING_TYPE_TAG: return std::string(arg.AsStringUnchecked());
        case osc::RGBA_COLOR_TYPE_TAG: {
            const osc::uint32 rgba = arg.AsRgbaColorUnchecked();
            return ofxOscQueryColourText((rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
        }
        default: return nullptr;
    }
}

void collect(const osc::ReceivedPacket& packet, ofxOscQueryDecoded& out) {
    if (packet.IsMessage()) {
        const osc::ReceivedMessage message(packet);
        ofxOscQueryIncoming incoming;
        incoming.path = message.AddressPattern();
        for (auto arg = message.ArgumentsBegin(); arg != message.ArgumentsEnd(); ++arg) {
            incoming.typeTags.push_back(arg->TypeTag());
            incoming.args.push_back(argumentValue(*arg));
        }
        out.messages.push_back(std::move(incoming));
        return;
    }
    // The structure check bounded the depth of nested bundles.
    const osc::ReceivedBundle bundle(packet);
    for (auto element = bundle.ElementsBegin(); element != bundle.ElementsEnd(); ++element) {
        collect(osc::ReceivedPacket(element->Contents(), element->Size()), out);
    }
}

}  // namespace

ofxOscQueryDecoded ofxOscQueryDecode(const char* data, std::size_t size) {
    ofxOscQueryDecoded out;
    if (const char* fault = ofxOscFindPacketFault(data, size)) {
        out.fault = fault;
        return out;
    }
    try {
        collect(osc::ReceivedPacket(data, static_cast<osc::osc_bundle_element_size_t>(size)), out);
    } catch (const osc::Exception&) {
        out = ofxOscQueryDecoded{};
        out.fault = "refused by the OSC parser";
    } catch (const std::bad_alloc&) {
        out = ofxOscQueryDecoded{};
        out.fault = "out of memory";
    }
    return out;
}

bool ofxOscQueryTagsMatch(const std::string& methodTags, const std::string& sentTags) {
    if (methodTags.size() != sentTags.size()) {
        return false;
    }
    for (std::size_t i = 0; i < methodTags.size(); ++i) {
        const bool methodBool = methodTags[i] == 'T' || methodTags[i] == 'F';
        const bool sentBool = sentTags[i] == 'T' || sentTags[i] == 'F';
        if (methodBool ? !sentBool : methodTags[i] != sentTags[i]) {
            return false;
        }
    }
    return true;
}

std::string ofxOscQueryColourText(unsigned r, unsigned g, unsigned b, unsigned a) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", r & 0xffu, g & 0xffu, b & 0xffu, a & 0xffu);
    return text;
}

bool ofxOscQueryParseColour(const std::string& text, unsigned& r, unsigned& g, unsigned& b, unsigned& a) {
    if (text.size() != 9 || text[0] != '#') {
        return false;
    }
    unsigned channels[4] = {};
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        channels[(i - 1) / 2] = channels[(i - 1) / 2] * 16 + digit;
    }
    r = channels[0];
    g = channels[1];
    b = channels[2];
    a = channels[3];
    return true;
}

std::string ofxOscQueryEncode(const std::string& path, const std::string& typeTags, const nlohmann::json& value) {
    if (!value.is_array() || value.size() != typeTags.size()) {
        return "";
    }
    // The address, the tags and each argument padded to 4 bytes; strings
    // are the only part of unknown length.
    std::size_t capacity = 64 + path.size() + 8 * typeTags.size();
    for (const auto& item : value) {
        if (item.is_string()) {
            capacity += item.get_ref<const std::string&>().size() + 4;
        }
    }
    std::vector<char> buffer(capacity);
    try {
        osc::OutboundPacketStream stream(buffer.data(), buffer.size());
        stream << osc::BeginMessage(path.c_str());
        for (std::size_t i = 0; i < typeTags.size(); ++i) {
            const nlohmann::json& item = value[i];
            switch (typeTags[i]) {
                case 'f':
                    if (!item.is_number()) {
                        return "";
                    }
                    stream << item.get<float>();
                    break;
                case 'i':
                    if (!item.is_number_integer()) {
                        return "";
                    }
                    stream << item.get<osc::int32>();
                    break;
                case 'T':
                case 'F':
                    if (!item.is_boolean()) {
                        return "";
                    }
                    stream << item.get<bool>();
                    break;
                case 's':
                    if (!item.is_string()) {
                        return "";
                    }
                    stream << item.get_ref<const std::string&>().c_str();
                    break;
                case 'r': {
                    unsigned r = 0, g = 0, b = 0, a = 0;
                    if (!item.is_string() || !ofxOscQueryParseColour(item.get<std::string>(), r, g, b, a)) {
                        return "";
                    }
                    stream << osc::RgbaColor((r << 24) | (g << 16) | (b << 8) | a);
                    break;
                }
                default: return "";
            }
        }
        stream << osc::EndMessage;
        return std::string(stream.Data(), stream.Size());
    } catch (const osc::Exception&) {
        return "";
    }
}
