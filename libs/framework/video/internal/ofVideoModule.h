// What of the framework needs FFmpeg lives in a shared library of its own,
// libparticles-video.so, opened the first time a PNG or a video is written:
// a run that writes neither never maps FFmpeg's hundred-odd libraries, whose
// loading and relocation would otherwise double the time to the first frame
// (bench/frameloop/README.md). Private to the video module.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ofVideoSink;

// libavcodec's PNG encoder behind the framework's ofPngEncoder.
class ofPngCodec {
public:
    virtual ~ofPngCodec() = default;
    // Opens the encoder for width x height pictures (both above 0).
    virtual std::string open(int width, int height) = 0;
    // The PNG file's bytes for a picture of the size open() was given.
    virtual std::string encode(const unsigned char* rgba, std::vector<unsigned char>& png) = 0;
};

// The library's whole interface: one table, found by the name
// kOfVideoModuleEntry, that says which build it belongs to. Both sides are
// compiled from this header by the same build, so C++ types may cross.
struct ofVideoModule {
    const char* version;  // OF_VIDEO_MODULE_VERSION of the build that made it
    std::unique_ptr<ofVideoSink> (*makeMp4Sink)();
    std::unique_ptr<ofPngCodec> (*makePngCodec)();
};

constexpr const char* kOfVideoModuleEntry = "ofVideoModuleEntry";
constexpr const char* kOfVideoModuleFile = "libparticles-video.so";

// The library, opened once per process from any thread; nullptr when it is
// missing or unusable, with why set to one line that says which and how to
// point at it.
const ofVideoModule* ofLoadVideoModule(std::string& why);
