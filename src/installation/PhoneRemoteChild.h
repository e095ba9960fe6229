// PhoneRemoteChild: phone-remote run beside the sketch, forwarding to the
// sketch's port, with the pairing token kept across restarts so a printed
// QR code stays valid. It ends with the sketch.
#pragma once

#include <sys/types.h>  // Required for: pid_t

#include <string>

class PhoneRemoteChild {
public:
    PhoneRemoteChild() = default;
    ~PhoneRemoteChild();
    PhoneRemoteChild(const PhoneRemoteChild&) = delete;
    PhoneRemoteChild& operator=(const PhoneRemoteChild&) = delete;

    // Starts phone-remote from the sketch's own folder, or from PATH when
    // there is none there, its controls view reading the sketch's OSCQuery
    // port (0: the sketch serves none, and the view says so). Returns "" or
    // why it cannot.
    std::string start(int sketchPort, int oscQueryPort);

    // SIGTERM, then SIGKILL if it has not ended within two seconds.
    void stop();

private:
    pid_t pid = -1;
};
