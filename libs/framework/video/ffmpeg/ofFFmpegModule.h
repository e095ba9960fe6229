// The makers the video library's entry hands to the framework, one per
// source file of the library.
#pragma once

#include <memory>

class ofPngCodec;
class ofVideoSink;

std::unique_ptr<ofVideoSink> ofMakeMp4Sink();
std::unique_ptr<ofPngCodec> ofMakeFFmpegPngCodec();
