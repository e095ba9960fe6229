// PNG files: the file writing here, the encoding in the video library
// (ffmpeg/ofFFmpegPngCodec.cpp), opened by the first picture.
#include "ofPngWriter.h"

#include <cerrno>   // Required for: errno
#include <cstdio>   // Required for: fopen(), fwrite(), fclose()
#include <cstring>  // Required for: strerror()

#include "ofVideoModule.h"

ofPngEncoder::ofPngEncoder() = default;

ofPngEncoder::~ofPngEncoder() = default;

std::string ofPngEncoder::open(int pictureWidth, int pictureHeight) {
    codec.reset();
    std::string why;
    const ofVideoModule* module = ofLoadVideoModule(why);
    if (module == nullptr) {
        return why;
    }
    std::unique_ptr<ofPngCodec> opened = module->makePngCodec();
    const std::string failed = opened->open(pictureWidth, pictureHeight);
    if (!failed.empty()) {
        return failed;
    }
    codec = std::move(opened);
    width = pictureWidth;
    height = pictureHeight;
    return "";
}

std::string ofPngEncoder::prepare(int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return "a picture of " + std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight) +
               " pixels has nothing to save";
    }
    return open(pictureWidth, pictureHeight);
}

std::string ofPngEncoder::encode(const unsigned char* rgba, int pictureWidth, int pictureHeight,
                                 std::vector<unsigned char>& png) {
    png.clear();
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return "a picture of " + std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight) +
               " pixels has nothing to save";
    }
    if (codec == nullptr || width != pictureWidth || height != pictureHeight) {
        const std::string failed = open(pictureWidth, pictureHeight);
        if (!failed.empty()) {
            return failed;
        }
    }
    return codec->encode(rgba, png);
}

std::string ofWriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Opening truncates an existing file at once, so a later failure leaves it incomplete;
    // ofPngSequenceSink therefore passes a temporary name and renames. Empty bytes still create a
    // file, which its folder probe relies on.
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return std::string("cannot open for writing: ") + strerror(errno);
    }
    const size_t written = bytes.empty() ? 0 : fwrite(bytes.data(), 1, bytes.size(), file);
    // Saved now because fclose() may overwrite errno.
    const int writeErrno = errno;
    // Small writes can sit in the buffer until this point, so a full disk may show only here.
    const bool closed = fclose(file) == 0;
    if (written != bytes.size()) {
        return std::string("write failed: ") + strerror(writeErrno);
    }
    if (!closed) {
        return std::string("write failed on close: ") + strerror(errno);
    }
    return "";
}

std::string ofWritePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    ofPngEncoder encoder;
    std::vector<unsigned char> png;
    // Encoding comes first, so a picture that can't be encoded leaves the file at path untouched.
    const std::string failed = encoder.encode(rgba, width, height, png);
    if (!failed.empty()) {
        return failed;
    }
    return ofWriteFileBytes(path, png);
}
