// The sound library's shutdown hook, which the runner calls at exit. Private
// to the framework: it plays no sound, so the library is never started and
// sketches are not offered a sound player.
#pragma once

// The sound library's shutdown hook alone: the framework plays no sound.
class ofSoundPlayer {
public:
    // Closes the sound system if it was started; otherwise nothing.
    static void closeFmod();
};
