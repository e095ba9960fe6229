// SceneSettings: what the sketch is given before it is set up, from the
// command line, the installation's settings file or a recording's header.
// The defaults are the classic sketch, serving no controllers (so a sketch
// made in a test or a benchmark opens no port of its own).
#pragma once

#include <cstddef>
#include <string>

#include "SketchContract.h"

struct SceneSettings {
    // Where OSCQuery controllers look when nobody says otherwise.
    static constexpr int kDefaultOscQueryPort = 12346;
    static constexpr const char* kDefaultPresetSavePath = "particles-preset.json";

    int oscPort = kSketchOscPort;  // UDP port the OSC receiver listens on
    // TCP port setup serves the parameters on to controllers that speak
    // OSCQuery; 0: not served.
    int oscQueryPort = 0;
    size_t trailLimit = 0;               // trail points kept at most, oldest go first; 0: no limit
    double clearAfterIdleSeconds = 0.0;  // clear the scene after this long with no input; 0: never
    // Parameter values to start with, and where the save key writes; empty:
    // none, and the save key writes kDefaultPresetSavePath.
    std::string presetPath;
};

// Stores one setting's value, the setting named as its command-line option
// ("--trail-limit"): the one check that the command line, the settings file
// and a recording's header all go through. Returns "" when the value was
// taken, otherwise what is wrong with it, without the name ("takes a UDP
// port from 1 to 65535"), and leaves `scene` as it was.
std::string takeSceneSetting(const std::string& option, const std::string& value, SceneSettings& scene);
