// InstallationMode: what `particles --installation` adds around the sketch
// for a screen left alone for days: the screen kept awake, systemd told the
// sketch is ready and alive from the frame loop, phone-remote beside it if
// asked, and all of it given back at exit, SIGTERM's included.
#pragma once

#include <memory>
#include <string>

#include "PhoneRemoteChild.h"
#include "ScreenBlankingHold.h"
#include "ServiceNotifier.h"

class ofEventArgs;

// A monitor shows no more than this; frames beyond it would only cost the
// CPU and heat of a machine that runs for days.
constexpr float kInstallationFrameRate = 60.0f;

class InstallationMode {
public:
    // Call after the window is open and before the frame loop starts, with
    // the port the sketch listens on and the one it serves its parameters on
    // (0: none). Returns "", or why phone-remote was asked for and cannot
    // start.
    std::string start(int sketchPort, int oscQueryPort, bool withPhoneRemote);

private:
    void onDraw(const void* sender, ofEventArgs& args);
    void onExit(const void* sender, ofEventArgs& args);

    std::unique_ptr<ScreenBlankingHold> blankingHold;
    ServiceNotifier notifier;
    PhoneRemoteChild phoneRemote;
};
