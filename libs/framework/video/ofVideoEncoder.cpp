// The encoder's facade: picks the output by the out path and keeps the
// frame count; the outputs are ofMp4Sink.cpp and ofPngSequenceSink.cpp.
#include "ofVideoEncoder.h"

#include <unistd.h>  // Required for: getpid()

#include "ofVideoSink.h"

// Defined here and not in the header, where ofVideoSink is incomplete and the unique_ptr could not
// delete it.
ofVideoEncoder::ofVideoEncoder() = default;

ofVideoEncoder::~ofVideoEncoder() { abandon(); }

// Any '%' counts, so "100%.mp4" goes to the PNG sink, which refuses it as a pattern.
bool ofVideoEncoder::isImageSequence(const std::string& outPath) { return outPath.find('%') != std::string::npos; }

std::string ofVideoEncoder::open(const std::string& outPath, int width, int height, int fps) {
    // Opening again drops an unfinished file and restarts the count at 0.
    abandon();
    if (width <= 0 || height <= 0) {
        return "a video of " + std::to_string(width) + "x" + std::to_string(height) + " pixels cannot be made";
    }
    if (fps <= 0) {
        return "the frame rate must be at least 1 (got " + std::to_string(fps) + ")";
    }
    sink = isImageSequence(outPath) ? ofMakePngSequenceSink() : ofMakeMp4Sink();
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
    // The count before the call is the frame's number: the first is 0, and after three successes
    // frames is 3. A failed frame uses up no number.
    const std::string failed = sink->addFrame(rgba, frames);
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

// For "out/a.mp4" in process 4242 this gives "out/.a.mp4.4242.partial". Without a slash the folder
// is empty and the name stays relative.
std::string ofTemporaryPathBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + ".partial";
}
