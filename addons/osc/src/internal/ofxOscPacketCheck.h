// Structural check of a raw OSC packet before anything decodes it.
// oscpack's own parser trusts the sizes a packet declares in places (a
// bundle element or blob size near 2^32 wraps its pointer arithmetic), so
// every datagram is walked here first, over the bytes alone, without a socket.
#pragma once

#include <cstddef>

// Bundles nested deeper than this are refused, which bounds the recursion
// of both this check and oscpack's dispatch.
constexpr int kOfxOscMaxBundleDepth = 32;

// Returns nullptr when the packet is well formed: every string terminated
// and zero-padded within its element, type tags known and balanced, every
// argument, blob and bundle element inside the bytes it was declared in.
// Otherwise returns a short static text naming the first fault found.
const char* ofxOscFindPacketFault(const char* data, std::size_t size);
