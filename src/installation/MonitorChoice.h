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

// The active monitors of the display in $DISPLAY, in RandR's order. Empty,
// with `error` set, when the display cannot be opened or has no RandR.
std::vector<MonitorArea> listMonitors(std::string& error);

// `wanted` is an index from 0 (all digits) or a monitor's name. Returns
// false, with `error` naming the monitors there are, when none matches.
bool chooseMonitor(const std::vector<MonitorArea>& monitors, const std::string& wanted, MonitorArea& chosen,
                   std::string& error);
