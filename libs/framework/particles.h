/// @file particles.h
/// Everything a sketch needs from the framework in one include: the window
/// and its frame loop, keyboard and mouse, the sketch's base class, drawing
/// and colour, images and TrueType type, saving the screen or a picture
/// rendered off-screen, events, the clock, the log, random numbers, noise,
/// vectors and text. The OSC add-on comes with particles-osc.h instead.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofBitmapFont.h"
#include "ofColor.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofInput.h"
#include "ofMath.h"
#include "ofNoise.h"
#include "ofPixels.h"
#include "ofRenderPicture.h"
#include "ofScreenPixels.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"
#include "ofTypes.h"
#include "ofUtils.h"
#include "ofVec2f.h"
#include "ofVec3f.h"
