// MonitorChoice: which part of the X screen a monitor shows, found through
// RandR's monitor list, so an installation can fill one monitor of several.
#pragma once

#include <string>
#include <vector>

struct MonitorArea {
    std::string name;  // RandR's name for it, e.g. "HDMI-1"
    int x = 0;         // pixels on the X screen
    int y = 0;
    int width = 0;
    int height = 0;
};

// The active monitors of the display in $DISPLAY, in RandR's order, into
// `monitors`. Returns "", or what is wrong (the display cannot be opened or
// has no RandR; it lists none), with `monitors` empty.
std::string listMonitors(std::vector<MonitorArea>& monitors);

// `wanted` is an index from 0 (all digits) or a monitor's name. Returns ""
// with `chosen` set, or, when none matches, a line naming the monitors there
// are.
std::string chooseMonitor(const std::vector<MonitorArea>& monitors, const std::string& wanted, MonitorArea& chosen);
