// ServiceNotifier: tells systemd the sketch is up and, while frames are
// drawn, that it is still alive. Called from the frame loop only, so a frame
// loop that hangs stops the keep-alives and systemd's watchdog ends it.
// Outside systemd (no NOTIFY_SOCKET) every call does nothing.
#pragma once

#include <cstdint>

struct SystemdCalls;

class ServiceNotifier {
public:
    // Reads the watchdog's interval from the environment systemd set.
    ServiceNotifier();

    // After each drawn frame: READY=1 after the first, then WATCHDOG=1 at
    // most once every half interval. `nowMicros` on a clock that only goes
    // forward.
    void frameDrawn(uint64_t nowMicros);

    // STOPPING=1, so systemd knows the exit that follows is asked for.
    void stopping();

    uint64_t watchdogMicros() const { return interval; }

private:
    void notify(const char* state) const;

    const SystemdCalls* systemd = nullptr;  // nullptr: outside systemd
    bool ready = false;
    uint64_t interval = 0;  // 0: no watchdog
    uint64_t lastKeepAlive = 0;
};
