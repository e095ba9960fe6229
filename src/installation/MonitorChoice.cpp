// Monitors from RandR 1.5's monitor list, which also holds monitors an
// administrator defined by hand (xrandr --setmonitor), not only outputs.
#include "MonitorChoice.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>  // Required for: std::strtoul()

namespace {

bool allDigits(const std::string& text) {
    if (text.empty() || text.size() > 4) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string listMonitors(std::vector<MonitorArea>& monitors) {
    monitors.clear();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return "cannot open the X display";
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105) {
        XCloseDisplay(display);
        return "the X server has no RandR 1.5 monitor list";
    }
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; i < count; i++) {
        MonitorArea area;
        char* name = XGetAtomName(display, info[i].name);
        if (name != nullptr) {
            area.name = name;
            XFree(name);
        }
        area.x = info[i].x;
        area.y = info[i].y;
        area.width = info[i].width;
        area.height = info[i].height;
        monitors.push_back(area);
    }
    if (info != nullptr) {
        XRRFreeMonitors(info);
    }
    XCloseDisplay(display);
    return monitors.empty() ? "the X server lists no active monitor" : "";
}

std::string chooseMonitor(const std::vector<MonitorArea>& monitors, const std::string& wanted, MonitorArea& chosen) {
    if (allDigits(wanted)) {
        const unsigned long index = std::strtoul(wanted.c_str(), nullptr, 10);
        if (index < monitors.size()) {
            chosen = monitors[index];
            return "";
        }
    } else {
        for (const MonitorArea& m : monitors) {
            if (m.name == wanted) {
                chosen = m;
                return "";
            }
        }
    }
    std::string error = "no monitor " + wanted + "; there are:";
    for (size_t i = 0; i < monitors.size(); i++) {
        const MonitorArea& m = monitors[i];
        error += " " + std::to_string(i) + " " + m.name + " (" + std::to_string(m.width) + "x" +
                 std::to_string(m.height) + "+" + std::to_string(m.x) + "+" + std::to_string(m.y) + ")";
        if (i + 1 < monitors.size()) {
            error += ",";
        }
    }
    return error;
}
