// The video library's one exported symbol: the table the framework looks up
// after opening it (ofVideoModule.h).
#include "ofFFmpegModule.h"

#include "ofVideoModule.h"
#include "ofVideoSink.h"

extern "C" __attribute__((visibility("default"))) const ofVideoModule* ofVideoModuleEntry() {
    static const ofVideoModule module{OF_VIDEO_MODULE_VERSION, ofMakeMp4Sink, ofMakeFFmpegPngCodec};
    return &module;
}
