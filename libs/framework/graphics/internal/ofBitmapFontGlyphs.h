// The built-in 8x13 bitmap font's glyph table (generated into
// ofBitmapFontGlyphs.cpp by tools/glyphs/make_bitmap_font.py). Private to the
// graphics module; the drawing code lives in ofBitmapFont.
#pragma once

// Every code 0-255 has an entry; 127-159 have no glyph of their own and
// point at the blank record of the space (32).
constexpr int kBitmapFontCodes = 256;

// A record: byte 0 is the advance and bitmap width in pixels (8), then the
// glyph's rows, bottom row first, one byte each, most significant bit leftmost.
constexpr int kBitmapGlyphHeight = 14;
constexpr int kBitmapGlyphRecordBytes = 1 + kBitmapGlyphHeight;

// Row 3 of a record is the baseline; rows 0-2 lie below it (row 0 is blank).
constexpr int kBitmapGlyphBaselineRow = 3;

extern const unsigned char* const bmpChar_8x13_Map[kBitmapFontCodes];
