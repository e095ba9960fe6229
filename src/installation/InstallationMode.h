// InstallationMode: what `particles --installation` adds around the sketch
// for a screen left alone for days: the screen kept awake, systemd told the
// sketch is ready and alive from the frame loop, phone-remote beside it if
// asked, and all of it given back at exit, SIGTERM's included.
#pragma once

#include <memory>

#include "PhoneRemoteChild.h"
#include "ScreenBlankingHold.h"
#include "ServiceNotifier.h"
#include "SketchOptions.h"

class ofEventArgs;

// A monitor shows no more than this; frames beyond it would only cost the
// CPU and heat of a machine that runs for days.
constexpr float kInstallationFrameRate = 60.0f;

class InstallationMode {
public:
    // Call after the window is open and before the frame loop starts.
    // Returns false with `error` set when phone-remote was asked for and
    // cannot start.
    bool start(const SketchOptions& options, std::string& error);

private:
    void onDraw(const void* sender, ofEventArgs& args);
    void onExit(const void* sender, ofEventArgs& args);

    std::unique_ptr<ScreenBlankingHold> blankingHold;
    ServiceNotifier notifier;
    PhoneRemoteChild phoneRemote;
};
