// What the burst benchmarks share beyond test_support's port, sender and
// window: TUIO set bundles, silencing the sketch's echoes, and peak memory.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <osc/OscOutboundPacketStream.h>

#include "FreeUdpPort.h"
#include "LoopbackSender.h"
#include "SizeOnlyWindow.h"
#include "TuioFlood.h"

// A bundle of `count` TUIO set messages starting at session id `first`,
// spread over the window.
inline std::size_t setBundle(char* buffer, std::size_t size, int first, int count) {
    osc::OutboundPacketStream p(buffer, size);
    p << osc::BeginBundleImmediate;
    for (int i = first; i < first + count; ++i) {
        const TuioCursorState c = floodCursor(i);
        p << osc::BeginMessage(kTuioCursorAddress) << kTuioSetCommand << c.sessionId << c.x << c.y << c.velocityX
          << c.velocityY << c.acceleration << osc::EndMessage;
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
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
        }
    }
    if (f) {
        std::fclose(f);
    }
    return kib;
}
