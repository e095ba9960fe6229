/// @file ofxOscQueryPackets.h
/// OSC packets to and from the JSON values the tree holds: a changed value
/// goes out to listening WebSockets as one OSC message, and a client's
/// binary frame comes in as messages whose arguments are JSON, typed as
/// OSCQuery writes values ("#RRGGBBAA" for a colour).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// One message of a packet from a client.
struct ofxOscQueryIncoming {
    std::string path;
    /// The type tags as sent, T and F included ("T", "ff", "r", ...).
    std::string typeTags;
    /// One item per argument; null for arguments a value cannot take (blobs,
    /// nil, impulse, MIDI).
    nlohmann::json args = nlohmann::json::array();
};

/// The messages of one packet (bundles flattened in order), or a fault.
struct ofxOscQueryDecoded {
    /// nullptr when decoded; else a short static text naming the fault.
    const char* fault = nullptr;
    std::vector<ofxOscQueryIncoming> messages;
};

/// Decodes one packet of `size` bytes. Never throws; time and memory linear
/// in `size`.
ofxOscQueryDecoded ofxOscQueryDecode(const char* data, std::size_t size);

/// One OSC message to `path` carrying `value` (a VALUE array) typed by
/// `typeTags` ("T" becomes T or F by the value). "" when the value does not
/// fit the tags.
std::string ofxOscQueryEncode(const std::string& path, const std::string& typeTags, const nlohmann::json& value);

/// True when an argument list as sent (`sentTags`, T and F alike) fits the
/// method's tags.
bool ofxOscQueryTagsMatch(const std::string& methodTags, const std::string& sentTags);

/// "#RRGGBBAA" for r, g, b, a, and back; false for text of any other shape.
std::string ofxOscQueryColourText(unsigned r, unsigned g, unsigned b, unsigned a);
bool ofxOscQueryParseColour(const std::string& text, unsigned& r, unsigned& g, unsigned& b, unsigned& a);
