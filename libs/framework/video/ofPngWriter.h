/// @file ofPngWriter.h
/// ofPngWriter: RGBA pictures (rows top-down) to PNG files, through FFmpeg's
/// PNG encoder, which lives in the video library (libparticles-video.so)
/// opened on the first picture. Every function returns an empty string on
/// success and a sentence saying what went wrong otherwise (a missing video
/// library too); none of them throws.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ofPngCodec;

/// One encoder kept open across pictures of one size, for a sequence.
class ofPngEncoder {
public:
    ofPngEncoder();
    ~ofPngEncoder();
    ofPngEncoder(const ofPngEncoder&) = delete;
    ofPngEncoder& operator=(const ofPngEncoder&) = delete;

    /// Opens the encoder for width x height pictures, so that a size it
    /// refuses is known before any picture is made. encode() opens it
    /// itself when needed; this only moves the refusal earlier.
    std::string prepare(int width, int height);

    /// The PNG file's bytes for a width x height RGBA picture, in png.
    std::string encode(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& png);

private:
    std::string open(int width, int height);

    std::unique_ptr<ofPngCodec> codec;  // open for width x height, or none
    int width = 0;
    int height = 0;
};

/// Writes bytes to path, replacing the file.
std::string ofWriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

/// Encodes the picture and writes it to path, replacing the file.
std::string ofWritePng(const std::string& path, const unsigned char* rgba, int width, int height);
