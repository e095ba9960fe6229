// Recording, decoding and scratch folders for the phone-remote tests.
#include "PhoneRemoteTestHelpers.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "ofxOscDecoder.h"

// The bytes are copied under the lock, so the caller may reuse its buffer once this returns.
void RecordingSink::send(const char* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    packets_.emplace_back(data, data + size);
    arrived_.notify_all();
}

// On a timeout this returns the packets there are, possibly fewer than count, so callers must
// check the size before indexing. The result is a copy, and later sends do not change it.
std::vector<std::vector<char>> RecordingSink::waitFor(std::size_t count, std::chrono::steady_clock::duration deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, deadline, [&] { return packets_.size() >= count; });
    return packets_;
}

std::size_t RecordingSink::count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_.size();
}

std::vector<ofxOscMessage> decodePacket(const std::vector<char>& packet) {
    ofxOscDecodedPacket decoded = ofxOscDecodePacket(packet.data(), packet.size(), "127.0.0.1", 1);
    EXPECT_EQ(decoded.status, ofxOscDecodeStatus::Decoded) << (decoded.fault ? decoded.fault : "");
    std::vector<ofxOscMessage> messages;
    for (const auto& m : decoded.messages) {
        messages.push_back(*m);
    }
    return messages;
}

// Floats use the stream's default format, so 0.50 reads "0.5" and 1.0 reads "1". Types other than
// int32, float and string become "?".
std::string argumentsText(const ofxOscMessage& m) {
    std::ostringstream out;
    for (int i = 0; i < m.getNumArgs(); ++i) {
        if (i > 0) {
            out << ' ';
        }
        switch (m.getArgType(i)) {
            case ofxOscTypeInt32: out << m.getArgAsInt32(i); break;
            case ofxOscTypeFloat: out << m.getArgAsFloat(i); break;
            case ofxOscTypeString: out << m.getArgAsString(i); break;
            default: out << '?'; break;
        }
    }
    return out.str();
}

std::string everythingWritten(std::FILE* file) {
    std::fflush(file);
    // Reading leaves the position at the end of the file, so later writes through the same stream
    // follow what is there.
    std::rewind(file);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        text += buffer;
    }
    return text;
}

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char name[] = "/tmp/phone-remote-test-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        throw std::runtime_error("mkdtemp");
    }
    path_ = name;
}

ScratchFolder::~ScratchFolder() {
    // FTW_DEPTH visits a folder's contents before the folder, which remove() needs to be empty.
    // FTW_PHYS removes symbolic links themselves instead of following them.
    nftw(
        path_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return std::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

std::string clientFrame(std::uint8_t first, std::string_view payload, bool masked) {
    std::string f(1, static_cast<char>(first));
    const char maskBit = masked ? '\x80' : '\0';
    if (payload.size() < 126) {
        f += static_cast<char>(maskBit | static_cast<char>(payload.size()));
    } else {
        // 126 announces a 16-bit length, high byte first: 300 bytes are written as 1 then 44.
        // Payloads must stay within 65535 bytes, as no longer form is written.
        f += static_cast<char>(maskBit | 126);
        f += static_cast<char>(payload.size() >> 8);
        f += static_cast<char>(payload.size() & 0xFF);
    }
    const char mask[4] = {1, 2, 3, 4};
    if (masked) {
        f.append(mask, 4);
    }
    for (std::size_t i = 0; i < payload.size(); ++i) {
        f += masked ? static_cast<char>(payload[i] ^ mask[i % 4]) : payload[i];
    }
    return f;
}
