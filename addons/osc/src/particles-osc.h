/// @file particles-osc.h
/// The framework (particles.h) and the OSC add-on in one include: receive
/// messages with ofxOscReceiver, send them with ofxOscSender, set live
/// parameters from messages with ofxOscSetParameter. Link
/// Particles::osc, which brings Particles::framework with it.
#pragma once

#include "particles.h"
#include "ofxOscBundle.h"
#include "ofxOscMessage.h"
#include "ofxOscParameters.h"
#include "ofxOscReceiver.h"
#include "ofxOscSender.h"
