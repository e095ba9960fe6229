// SketchRuns: what the particles program does with its options, once they
// are parsed: the classic sketch, a recorded one, a replay in a window, or a
// render with no window. Each checks what it can before a window opens and
// refuses with one line and status 2; the windowed ones do not return.
#pragma once

#include <string>

#include "MonitorChoice.h"
#include "SketchOptions.h"

// The program's status for a command it refused.
constexpr int kExitRefused = 2;

// Says why on standard error ("particles: <line>") and gives kExitRefused.
int refuse(const std::string& line);

// monitor: with a width, the live window covers exactly that monitor.
int runSketch(const SketchOptions& options, const MonitorArea& monitor);
