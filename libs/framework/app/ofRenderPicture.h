/// @file ofRenderPicture.h
/// ofRenderPicture: runs a sketch with no screen for a number of frames and
/// saves the last one as a PNG file. For pictures of a sketch (a gallery, a
/// README), for checking what a sketch draws on a machine without a display,
/// and for a `--picture` option in a sketch's main().
#pragma once

#include <string>

class ofBaseApp;

/// Runs app in a headless window of width x height pixels for frames frames
/// (at least 1) at a fixed step of 60 frames a second, and saves the last
/// frame to pngPath. Takes ownership of app, as ofRunApp does, so call it
/// once per process, instead of ofSetupOpenGL and ofRunApp. False, with the
/// reason logged as an error, when no off-screen surface can be had or the
/// file cannot be written.
bool ofRenderPicture(ofBaseApp* app, int width, int height, int frames, const std::string& pngPath);
