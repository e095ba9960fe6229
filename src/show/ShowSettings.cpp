// The recorded scene settings: written as text, read back with the same
// checks a command line gets.
#include "ShowSettings.h"

#include "SketchOptions.h"

namespace show {
namespace {

constexpr const char* kTrailLimit = "trail-limit";
constexpr const char* kOscPort = "osc-port";
constexpr const char* kOscListening = "osc-listening";

struct SceneSettings {
    size_t trailLimit = 0;
    int oscPort = SketchOptions::kDefaultPort;
    bool listening = true;
};

// Reads every setting, or says which one cannot be played.
std::string parse(const Settings& settings, SceneSettings& scene) {
    for (const auto& [name, value] : settings) {
        if (name == kTrailLimit || name == kOscPort) {
            const std::string option = "--" + std::string(name == kTrailLimit ? "trail-limit" : "port");
            const char* argv[] = {"particles", option.c_str(), value.c_str()};
            const ParsedCommandLine parsed = parseSketchCommandLine(3, argv);
            if (parsed.command != SketchCommand::Run) {
                return "the setting \"" + name + "\" has a value this particles cannot play (\"" + value + "\")";
            }
            scene.trailLimit = name == kTrailLimit ? parsed.options.trailLimit : scene.trailLimit;
            scene.oscPort = name == kOscPort ? parsed.options.port : scene.oscPort;
        } else if (name == kOscListening && (value == "yes" || value == "no")) {
            scene.listening = value == "yes";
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
    if (sketch.trailLimit > 0) {
        settings.emplace_back(kTrailLimit, std::to_string(sketch.trailLimit));
    }
    settings.emplace_back(kOscPort, std::to_string(sketch.oscPort));
    settings.emplace_back(kOscListening, sketch.isListening() ? "yes" : "no");
    return settings;
}

std::string checkSceneSettings(const Settings& settings) {
    SceneSettings scene;
    return parse(settings, scene);
}

void applySceneSettings(const Settings& settings, testApp& sketch) {
    SceneSettings scene;
    parse(settings, scene);
    sketch.trailLimit = scene.trailLimit;
    sketch.oscPort = scene.oscPort;
    // The recorded idle clears play where they happened; the clock must not
    // add its own.
    sketch.clearAfterIdleSeconds = 0;
    sketch.takeOscFromFeed(scene.listening);
}

}  // namespace show
