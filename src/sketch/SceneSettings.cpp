// One rule per setting, each storing into its own field.
#include "SceneSettings.h"

#include <functional>
#include <string_view>

#include "OptionValues.h"

namespace {

constexpr long long kMaxTrailLimit = 100000000;       // far beyond what any frame can draw
constexpr double kMaxIdleSeconds = 31.0 * 24 * 3600;  // a month

struct SettingRule {
    std::string_view option;
    std::function<std::string(const std::string& value, SceneSettings& scene)> take;
};

const SettingRule* findRule(std::string_view option) {
    static const SettingRule rules[] = {
        {"--port",
         [](const std::string& value, SceneSettings& scene) { return readPort(value, "UDP", 1, scene.oscPort); }},
        {"--oscquery-port",
         [](const std::string& value, SceneSettings& scene) { return readPort(value, "TCP", 0, scene.oscQueryPort); }},
        {"--trail-limit",
         [](const std::string& value, SceneSettings& scene) -> std::string {
             long long parsed = 0;
             if (!parseWholeNumber(value, 1, kMaxTrailLimit, parsed)) {
                 return "takes a number of trail points from 1 to " + std::to_string(kMaxTrailLimit);
             }
             scene.trailLimit = static_cast<size_t>(parsed);
             return "";
         }},
        {"--clear-after-idle",
         [](const std::string& value, SceneSettings& scene) -> std::string {
             if (!parsePositiveNumber(value, kMaxIdleSeconds, scene.clearAfterIdleSeconds)) {
                 return "takes a number of seconds greater than 0, at most a month";
             }
             return "";
         }},
        {"--preset",
         [](const std::string& value, SceneSettings& scene) -> std::string {
             if (value.empty()) {
                 return "needs a path";
             }
             scene.presetPath = value;
             return "";
         }},
    };
    for (const SettingRule& rule : rules) {
        if (rule.option == option) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

std::string takeSceneSetting(const std::string& option, const std::string& value, SceneSettings& scene) {
    const SettingRule* rule = findRule(option);
    if (rule == nullptr) {
        return "is not a setting of the scene";
    }
    return rule->take(value, scene);
}
