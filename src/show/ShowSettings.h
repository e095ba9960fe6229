// ShowSettings: the sketch's settings that shape a recorded scene, kept in a
// recording's header so that a replay draws what the show drew: of its
// SceneSettings the trail limit and the port, and whether the port was
// listening (the status line shows both). An idle clear is not a setting:
// it is recorded where it happened.
#pragma once

#include <string>

#include "ShowFormat.h"
#include "testApp.h"

namespace show {

// The settings of a sketch that has been set up.
Settings sceneSettingsOf(const testApp& sketch);

// Checks recorded settings: "" when this sketch can play them, otherwise
// what is wrong, naming the setting.
std::string checkSceneSettings(const Settings& settings);

// Gives a sketch that is not yet set up the recorded settings (checked
// first); it then takes its OSC from the recording, not from a port.
void applySceneSettings(const Settings& settings, testApp& sketch);

}  // namespace show
