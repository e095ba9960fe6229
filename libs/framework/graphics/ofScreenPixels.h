/// @file ofScreenPixels.h
/// ofScreenPixels: the picture being drawn, read back from the GL, and saved
/// as a PNG file. Call from draw (or the draw event), before the window ends
/// the frame: what is read is the buffer the frame draws into, at the
/// surface's size (the window size times ofGetPixelScale()).
#pragma once

#include <string>
#include <vector>

/// Fills rgba with width x height pixels, 4 bytes each (red, green, blue,
/// alpha), rows from the top of the picture down. False (and the vector
/// emptied) if there is no window or its size is not positive.
bool ofReadScreenPixels(std::vector<unsigned char>& rgba, int& width, int& height);

/// Fills rgba with the width x height pixels from the bottom-left corner of
/// the surface being drawn (which may be larger than the window), rows from
/// the top of that picture down. False (and the vector emptied) if the size
/// is not positive.
bool ofReadSurfacePixels(std::vector<unsigned char>& rgba, int width, int height);

/// Saves the picture being drawn as an RGBA PNG at path, replacing the file.
/// False when it cannot: the reason is logged as an error and kept for
/// ofSaveScreenError().
bool ofSaveScreen(const std::string& path);
/// Why the last ofSaveScreen that failed could not save.
const std::string& ofSaveScreenError();
