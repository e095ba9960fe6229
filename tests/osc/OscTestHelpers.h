// Loopback UDP helpers for the receiver tests: free ports, the shared
// loopback sender, and taking messages with a deadline.
#pragma once

#include <string>
#include <vector>

#include "FreeUdpPort.h"
#include "LoopbackSender.h"
#include "OscPackets.h"
#include "Poll.h"
#include "ofxOscMessage.h"

class ofxOscReceiver;

// Takes messages until count have arrived or the deadline passes.
std::vector<ofxOscMessage> takeMessages(ofxOscReceiver& receiver, std::size_t count);

// Number of threads in this process, from /proc.
int threadCount();
