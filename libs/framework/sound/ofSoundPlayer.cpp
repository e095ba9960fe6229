// The sound library's shutdown hook; nothing starts the library on this platform.
#include "ofSoundPlayer.h"

// The sound library has been started. Module state of this file alone.
bool bFmodInitialized = false;

namespace {
// The sound system handle. No sound backend is linked on this platform, so
// nothing ever opens one and the hook below has nothing to close.
void* sys = nullptr;
}  // namespace

void ofSoundPlayer::closeFmod() {
    if (bFmodInitialized) {
        sys = nullptr;
        bFmodInitialized = false;
    }
}
