// The door's places against the process's file descriptors: each
// connection is one descriptor, and a process out of them cannot take a
// phone's connection at all. Raises the soft limit to the hard one and,
// when even that is short, shrinks the places without the token to fit.
#pragma once

#include <string>

#include "PageServerLimits.h"

// Descriptors kept for everything but connections (the listener, the
// certificate files, the wake pipe, the OSC socket, standard streams,
// libraries).
constexpr long kDescriptorsForTheRest = 64;

// Fits `limits` to `available` descriptors: the places without the token
// take what the token holders' leave. Returns "" when nothing changed, else
// a line (without its end) saying what was shrunk.
std::string fitToDescriptors(PageServerLimits& limits, long available);

// Raises this process's soft descriptor limit to its hard limit and returns
// the soft limit now in force.
long raiseDescriptorLimit();
