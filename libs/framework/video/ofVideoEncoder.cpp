// The encoder's facade: picks the output by the out path and keeps the
// frame count; the outputs are ofPngSequenceSink.cpp and, in the video
// library loaded on demand, ffmpeg/ofMp4Sink.cpp.
#include "ofVideoEncoder.h"

#include "ofVideoModule.h"
#include "ofVideoSink.h"

// Defined here and not in the header, where ofVideoSink is incomplete and the unique_ptr could not
// delete it.
ofVideoEncoder::ofVideoEncoder() = default;

ofVideoEncoder::~ofVideoEncoder() { abandon(); }

// Any '%' counts, so "100%.mp4" goes to the PNG sink, which refuses it as a pattern.
bool ofVideoEncoder::isImageSequence(const std::string& outPath) { return outPath.find('%') != std::string::npos; }

std::string ofVideoEncoder::open(const std::string& outPath, int width, int height, int fps, int firstFileNumber) {
    abandon();
    firstNumber = isImageSequence(outPath) ? firstFileNumber : 0;
    if (width <= 0 || height <= 0) {
        return "a video of " + std::to_string(width) + "x" + std::to_string(height) + " pixels cannot be made";
    }
    if (fps <= 0) {
        return "the frame rate must be at least 1 (got " + std::to_string(fps) + ")";
    }
    if (isImageSequence(outPath)) {
        sink = ofMakePngSequenceSink();
    } else {
        std::string why;
        const ofVideoModule* module = ofLoadVideoModule(why);
        if (module == nullptr) {
            return why;
        }
        sink = module->makeMp4Sink();
    }
    const std::string failed = sink->open(outPath, width, height, fps);
    if (!failed.empty()) {
        abandon();
    }
    return failed;
}

std::string ofVideoEncoder::addFrame(const unsigned char* rgba) {
    if (!sink) {
        return "the video encoder is not open";
    }
    const std::string failed = sink->addFrame(rgba, firstNumber + frames);
    if (failed.empty()) {
        ++frames;
    }
    return failed;
}

std::string ofVideoEncoder::finish() {
    if (!sink) {
        return "the video encoder is not open";
    }
    const std::string failed = sink->finish();
    if (!failed.empty()) {
        abandon();
        return failed;
    }
    // The count survives a successful finish, so framesWritten() still answers; abandon() resets
    // it.
    sink.reset();
    return "";
}

void ofVideoEncoder::abandon() {
    if (sink) {
        sink->abandon();
        sink.reset();
    }
    frames = 0;
}
