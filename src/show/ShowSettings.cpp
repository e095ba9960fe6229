// The recorded scene settings: written as text, read back through the
// scene's own rule for each, the one a command line and a settings file get.
#include "ShowSettings.h"

#include "SceneSettings.h"

namespace show {
namespace {

constexpr const char* kTrailLimit = "trail-limit";
constexpr const char* kOscPort = "osc-port";
constexpr const char* kOscListening = "osc-listening";

struct RecordedScene {
    SceneSettings scene;
    bool listening = true;
};

// Reads every setting, or says which one cannot be played.
std::string parse(const Settings& settings, RecordedScene& recorded) {
    for (const auto& [name, value] : settings) {
        if (name == kTrailLimit || name == kOscPort) {
            const std::string option = name == kTrailLimit ? "--trail-limit" : "--port";
            if (!takeSceneSetting(option, value, recorded.scene).empty()) {
                return "the setting \"" + name + "\" has a value this particles cannot play (\"" + value + "\")";
            }
        } else if (name == kOscListening && (value == "yes" || value == "no")) {
            recorded.listening = value == "yes";
        } else {
            return "recorded with the setting \"" + name + "\" = \"" + value +
                   "\", which this particles does not know: it cannot play the show as it was";
        }
    }
    return "";
}

}  // namespace

Settings sceneSettingsOf(const testApp& sketch) {
    Settings settings;
    if (sketch.settings.trailLimit > 0) {
        settings.emplace_back(kTrailLimit, std::to_string(sketch.settings.trailLimit));
    }
    settings.emplace_back(kOscPort, std::to_string(sketch.settings.oscPort));
    settings.emplace_back(kOscListening, sketch.isListening() ? "yes" : "no");
    return settings;
}

std::string checkSceneSettings(const Settings& settings) {
    RecordedScene recorded;
    return parse(settings, recorded);
}

void applySceneSettings(const Settings& settings, testApp& sketch) {
    RecordedScene recorded;
    parse(settings, recorded);
    // Only what was recorded: the recorded idle clears play where they
    // happened, so the clock must not add its own, and a replay's parameter
    // changes are the recording's alone, so no controller is served.
    sketch.settings = recorded.scene;
    sketch.takeOscFromFeed(recorded.listening);
}

}  // namespace show
