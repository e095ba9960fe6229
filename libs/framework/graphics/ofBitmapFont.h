/// @file ofBitmapFont.h
/// ofBitmapFont: text in the built-in 8x13 bitmap font, one glBitmap per
/// character at the GL raster position. ofDrawBitmapString (declared in
/// ofGraphics.h) lays out a string; this draws single glyphs.
#pragma once

/// Draws the glyph of code 0-255 (not range-checked) at the current raster
/// position and moves the raster position 8 pixels right.
void ofDrawBitmapCharacter(int character);
