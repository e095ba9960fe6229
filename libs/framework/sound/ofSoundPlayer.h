/// @file ofSoundPlayer.h
/// ofSoundPlayer: only the sound library's shutdown hook, which the runner
/// calls at exit. The framework plays no sound, so the library is never started.
#pragma once

/// The sound library's shutdown hook alone: the framework plays no sound.
class ofSoundPlayer {
public:
    /// Closes the sound system if it was started; otherwise nothing.
    static void closeFmod();
};
