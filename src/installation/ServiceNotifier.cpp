// Through libsystemd's sd_notify, which writes one datagram to the socket
// in NOTIFY_SOCKET and never waits for a reader. libsystemd (and the
// compression and crypto libraries it pulls in) is opened only under systemd,
// when NOTIFY_SOCKET is set: the live sketch and an installation started by
// hand never map it. Its header gives the calls their types only.
#include "ServiceNotifier.h"

#include <systemd/sd-daemon.h>

#include <cstdio>   // Required for: std::fprintf()
#include <cstdlib>  // Required for: std::getenv()

#include "ofSystemLibrary.h"

struct SystemdCalls {
    decltype(&sd_notify) notify = nullptr;
    decltype(&sd_watchdog_enabled) watchdogEnabled = nullptr;
};

namespace {

// nullptr outside systemd, or, said once on stderr, when libsystemd is
// missing: systemd then sees no READY=1 and its own time-out reports it.
const SystemdCalls* loadSystemd() {
    if (std::getenv("NOTIFY_SOCKET") == nullptr) {
        return nullptr;
    }
    static ofSystemLibrary library("libsystemd.so.0");
    static const SystemdCalls calls = [] {
        SystemdCalls resolved;
        library.resolve(resolved.notify, "sd_notify");
        library.resolve(resolved.watchdogEnabled, "sd_watchdog_enabled");
        if (!library.usable()) {
            std::fprintf(stderr, "particles: cannot tell systemd the sketch is up: %s\n", library.why().c_str());
        }
        return resolved;
    }();
    return library.usable() ? &calls : nullptr;
}

}  // namespace

ServiceNotifier::ServiceNotifier() : systemd(loadSystemd()) {
    uint64_t micros = 0;
    if (systemd != nullptr && systemd->watchdogEnabled(0, &micros) > 0) {
        interval = micros;
    }
}

void ServiceNotifier::notify(const char* state) const {
    if (systemd != nullptr) {
        systemd->notify(0, state);
    }
}

void ServiceNotifier::frameDrawn(uint64_t nowMicros) {
    if (!ready) {
        notify("READY=1");
        ready = true;
        lastKeepAlive = nowMicros;
        return;
    }
    if (interval > 0 && nowMicros - lastKeepAlive >= interval / 2) {
        notify("WATCHDOG=1");
        lastKeepAlive = nowMicros;
    }
}

void ServiceNotifier::stopping() { notify("STOPPING=1"); }
