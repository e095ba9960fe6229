// Through libsystemd's sd_notify, which writes one datagram to the socket
// in NOTIFY_SOCKET and never waits for a reader.
#include "ServiceNotifier.h"

#include <systemd/sd-daemon.h>

ServiceNotifier::ServiceNotifier() {
    uint64_t micros = 0;
    if (sd_watchdog_enabled(0, &micros) > 0) {
        interval = micros;
    }
}

void ServiceNotifier::frameDrawn(uint64_t nowMicros) {
    if (!ready) {
        sd_notify(0, "READY=1");
        ready = true;
        lastKeepAlive = nowMicros;
        return;
    }
    if (interval > 0 && nowMicros - lastKeepAlive >= interval / 2) {
        sd_notify(0, "WATCHDOG=1");
        lastKeepAlive = nowMicros;
    }
}

void ServiceNotifier::stopping() { sd_notify(0, "STOPPING=1"); }
