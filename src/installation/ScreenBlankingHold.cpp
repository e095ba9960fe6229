// Three holds, since each covers what the others miss: the saver's
// suspension ends by itself if this process dies (the server undoes it when
// the connection closes), while the saver's timeout and DPMS are the
// server's visible settings that other programs (xset) read and change.
#include "ScreenBlankingHold.h"

#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

ScreenBlankingHold::ScreenBlankingHold() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        XScreenSaverSuspend(display, True);
    }
    XGetScreenSaver(display, &saverTimeout, &saverInterval, &preferBlanking, &allowExposures);
    XSetScreenSaver(display, 0, saverInterval, preferBlanking, allowExposures);
    if (DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display)) {
        CARD16 level = 0;
        BOOL enabled = False;
        DPMSInfo(display, &level, &enabled);
        dpmsWasEnabled = enabled;
        DPMSDisable(display);
    }
    XSync(display, False);
}

ScreenBlankingHold::~ScreenBlankingHold() { release(); }

void ScreenBlankingHold::release() {
    if (display == nullptr) {
        return;
    }
    XSetScreenSaver(display, saverTimeout, saverInterval, preferBlanking, allowExposures);
    if (dpmsWasEnabled) {
        DPMSEnable(display);
    }
    XSync(display, False);
    XCloseDisplay(display);  // ends the suspension too
    display = nullptr;
}
