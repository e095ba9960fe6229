// Shared by the phone-remote tests: a sink that records the bridge's OSC
// packets, and decoding of those packets with the sketch's own OSC reader.
#pragma once

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Poll.h"
#include "RemoteBridge.h"
#include "ofxOscMessage.h"

class RecordingSink : public PacketSink {
public:
    void send(const char* data, std::size_t size) override;
    // Waits until at least count packets came or the deadline passed; returns
    // every packet so far.
    std::vector<std::vector<char>> waitFor(std::size_t count,
                                           std::chrono::steady_clock::duration deadline = kPollDeadline);
    std::size_t count();

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::vector<char>> packets_;
};

// Every message of one packet (bundles flattened), as the sketch's receiver
// decodes it; a packet it would drop as malformed fails the test.
std::vector<ofxOscMessage> decodePacket(const std::vector<char>& packet);

// "alive 3 4", "set 3 0.5 0.25 0 0 0", "fseq 1": one message's arguments as text.
std::string argumentsText(const ofxOscMessage& m);

// A page's WebSocket frame: `first` is the FIN bit and opcode byte, the
// payload masked with a fixed key (unmasked when `masked` is false).
std::string clientFrame(std::uint8_t first, std::string_view payload, bool masked = true);

// Everything written to a temporary file so far.
std::string everythingWritten(std::FILE* file);

// A scratch folder under /tmp, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
