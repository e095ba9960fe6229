/// @file particles.h
/// Everything a sketch needs from the framework in one include: the window
/// and its frame loop, the sketch's base class, drawing, events, the clock,
/// the log, random numbers, text, images and TrueType type. The OSC add-on comes with
/// particles-osc.h instead.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofBitmapFont.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofMath.h"
#include "ofPixels.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"
#include "ofTypes.h"
#include "ofUtils.h"
