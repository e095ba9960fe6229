// The two kinds of output of ofVideoEncoder behind one interface: an MP4
// file (ofMp4Sink) and a PNG sequence (ofPngSequenceSink). Private to the
// video module. Every call returns an empty string or what went wrong.
#pragma once

#include <memory>
#include <string>

class ofVideoSink {
public:
    virtual ~ofVideoSink() = default;
    virtual std::string open(const std::string& outPath, int width, int height, int fps) = 0;
    virtual std::string addFrame(const unsigned char* rgba, int frameNum) = 0;
    virtual std::string finish() = 0;
    virtual void abandon() = 0;
};

std::unique_ptr<ofVideoSink> ofMakeMp4Sink();
std::unique_ptr<ofVideoSink> ofMakePngSequenceSink();

// The temporary name beside path that a file is written under until it is
// complete: hidden, in the same folder (so the rename stays on one file
// system), and unique to this process.
std::string ofTemporaryPathBeside(const std::string& path);
