// What the burst benchmarks share: a free UDP port, sending to 127.0.0.1,
// TUIO set bundles, silencing the sketch's echoes, and peak memory.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <osc/OscOutboundPacketStream.h>

#include "FreeUdpPort.h"     // the tests' own, shared
#include "SizeOnlyWindow.h"  // the tests' own, shared

class LoopbackUdp {
public:
    explicit LoopbackUdp(int port) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        to_.sin_family = AF_INET;
        to_.sin_port = htons(static_cast<uint16_t>(port));
        to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~LoopbackUdp() { close(fd_); }
    void send(const char* data, std::size_t size) {
        sendto(fd_, data, size, 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
    }

private:
    int fd_;
    sockaddr_in to_{};
};

// A bundle of `count` TUIO set messages starting at session id `first`,
// spread over the window.
inline std::size_t setBundle(char* buffer, std::size_t size, int first, int count) {
    osc::OutboundPacketStream p(buffer, size);
    p << osc::BeginBundleImmediate;
    for (int i = first; i < first + count; ++i) {
        p << osc::BeginMessage("/tuio/2Dcur") << "set" << i << 0.1f + 0.8f * static_cast<float>(i % 97) / 97.0f
          << 0.1f + 0.8f * static_cast<float>(i % 89) / 89.0f << 0.0f << 0.0f << 0.0f << osc::EndMessage;
    }
    p << osc::EndBundle;
    return p.Size();
}

// The echoes go to /dev/null; returns a descriptor for the results.
inline int silenceStdout() {
    std::fflush(stdout);
    int results = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    return results;
}

// Peak resident memory of this process in KiB (VmHWM).
inline long peakKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (f && std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    }
    if (f) std::fclose(f);
    return kib;
}
