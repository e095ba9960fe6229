// ofSoundPlayer: only the sound library's shutdown hook. Nothing in this
// program plays sound, so the library is never started.
#pragma once

extern bool bFmodInitialized;  // the sound library has been started

class ofSoundPlayer {
public:
    // Closes the sound system if it was started; otherwise nothing.
    static void closeFmod();
};
