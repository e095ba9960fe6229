// The particles command line: one table of options, each with the check of
// its value, then the rules that tie options together.
#include "SketchOptions.h"

#include "OptionValues.h"
#include "RenderPart.h"

#include <functional>
#include <string_view>
#include <utility>  // Required for: std::move()
#include <vector>

#ifndef PARTICLES_VERSION
#define PARTICLES_VERSION "unknown"
#endif

namespace {

constexpr double kMaxFps = 1000.0;
constexpr int kMaxRenderScale = 16;
constexpr long long kMaxSaveEvery = 1000000000;

struct OptionRule {
    std::string_view name;
    bool takesValue;
    // Stores the value; returns what is wrong with it, or "" when it is taken.
    std::function<std::string(const std::string& value, SketchOptions& options)> take;
};

template <typename Number>
std::function<std::string(const std::string&, SketchOptions&)> wholeInto(Number SketchOptions::*field, long long low,
                                                                         long long high, std::string what) {
    return [field, low, high, what](const std::string& value, SketchOptions& options) -> std::string {
        long long parsed = 0;
        if (!parseWholeNumber(value, low, high, parsed)) {
            return what + " from " + std::to_string(low) + " to " + std::to_string(high);
        }
        options.*field = static_cast<Number>(parsed);
        return "";
    };
}

std::function<std::string(const std::string&, SketchOptions&)> pathInto(std::string SketchOptions::*field) {
    return [field](const std::string& value, SketchOptions& options) -> std::string {
        if (value.empty()) {
            return "needs a path";
        }
        options.*field = value;
        return "";
    };
}

// The scene's own settings are checked where the scene is, so that a
// recording's header is read by the same rule.
std::function<std::string(const std::string&, SketchOptions&)> sceneSetting(std::string option) {
    return [option](const std::string& value, SketchOptions& options) {
        return takeSceneSetting(option, value, options.scene);
    };
}

// On the command line a flag has no value (""); in a settings file it is
// "on" or "off".
std::function<std::string(const std::string&, SketchOptions&)> flag(bool SketchOptions::*field) {
    return [field](const std::string& value, SketchOptions& options) -> std::string {
        if (value.empty() || value == "on") {
            options.*field = true;
        } else if (value == "off") {
            options.*field = false;
        } else {
            return "takes on or off";
        }
        return "";
    };
}

const std::vector<OptionRule>& optionRules() {
    static const std::vector<OptionRule> rules = {
        {"--port", true, sceneSetting("--port")},
        {"--oscquery-port", true, sceneSetting("--oscquery-port")},
        {"--trail-limit", true, sceneSetting("--trail-limit")},
        {"--clear-after-idle", true, sceneSetting("--clear-after-idle")},
        {"--installation", false, flag(&SketchOptions::installation)},
        {"--monitor", true,
         [](const std::string& value, SketchOptions& options) -> std::string {
             if (value.empty()) {
                 return "takes a monitor's number from 0 or its name";
             }
             options.monitor = value;
             return "";
         }},
        {"--phone-remote", false, flag(&SketchOptions::phoneRemote)},
        {"--config", true, pathInto(&SketchOptions::configPath)},
        {"--preset", true, sceneSetting("--preset")},
        {"--record", true, pathInto(&SketchOptions::recordPath)},
        {"--replay", true, pathInto(&SketchOptions::replayPath)},
        {"--render", true, pathInto(&SketchOptions::renderPath)},
        {"--out", true, pathInto(&SketchOptions::outPath)},
        {"--fps", true,
         [](const std::string& value, SketchOptions& options) -> std::string {
             double parsed = 0.0;
             if (value != "0" && !parsePositiveNumber(value, kMaxFps, parsed)) {
                 return "takes frames per second from 0 to 1000";
             }
             options.fps = parsed;
             return "";
         }},
        {"--every-frame", false, flag(&SketchOptions::everyFrame)},
        {"--part", true,
         [](const std::string& value, SketchOptions& options) -> std::string {
             show::RenderPart part;
             const std::string problem = show::parseRenderPart(value, part);
             if (problem.empty()) {
                 options.partIndex = part.index;
                 options.partCount = part.count;
             }
             return problem;
         }},
        {"--scale", true, wholeInto(&SketchOptions::renderScale, 1, kMaxRenderScale, "takes a whole number")},
        {"--save-frames", true, pathInto(&SketchOptions::saveFramesDir)},
        {"--every", true, wholeInto(&SketchOptions::saveEvery, 1, kMaxSaveEvery, "takes a whole number")},
        {"--exit-at-end", false, flag(&SketchOptions::exitAtEnd)},
    };
    return rules;
}

const OptionRule* findRule(std::string_view name) {
    for (const OptionRule& rule : optionRules()) {
        if (rule.name == name) {
            return &rule;
        }
    }
    return nullptr;
}

// The rules between options; returns what is wrong, or "".
std::string checkCombination(const SketchOptions& o, const std::vector<std::string>& given) {
    const auto was = [&given](std::string_view name) {
        for (const std::string& g : given) {
            if (g == name) {
                return true;
            }
        }
        return false;
    };
    const int sources = int(!o.recordPath.empty()) + int(!o.replayPath.empty()) + int(!o.renderPath.empty());
    if (sources > 1) {
        return "--record, --replay and --render exclude one another";
    }
    if (!o.renderPath.empty() && o.outPath.empty()) {
        return "--render needs --out";
    }
    if (was("--out") && o.renderPath.empty()) {
        return "--out goes with --render";
    }
    if ((was("--scale") || was("--every-frame") || was("--part")) && o.renderPath.empty()) {
        return "--scale, --every-frame and --part go with --render";
    }
    if (was("--fps") && !o.renderPath.empty() && o.fps == 0.0) {
        return "--fps for --render takes frames per second greater than 0";
    }
    if (was("--every") && o.saveFramesDir.empty()) {
        return "--every goes with --save-frames";
    }
    if (o.exitAtEnd && o.replayPath.empty()) {
        return "--exit-at-end goes with --replay";
    }
    for (const char* installationOnly : {"--monitor", "--phone-remote", "--config"}) {
        if (was(installationOnly) && !o.installation) {
            return std::string(installationOnly) + " goes with --installation";
        }
    }
    if (!o.scene.presetPath.empty() && (!o.replayPath.empty() || !o.renderPath.empty())) {
        return "--preset goes with live play: a recording holds its own parameter changes";
    }
    if (was("--oscquery-port") && (!o.replayPath.empty() || !o.renderPath.empty())) {
        return "--oscquery-port goes with live play: a recording holds its own parameter changes";
    }
    if (o.installation && (!o.replayPath.empty() || !o.renderPath.empty())) {
        return "--installation plays live: it cannot replay or render";
    }
    return "";
}

ParsedCommandLine refuse(std::string error) {
    ParsedCommandLine parsed;
    parsed.command = SketchCommand::Refuse;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedCommandLine parseSketchCommandLine(int argc, const char* const argv[]) {
    ParsedCommandLine parsed;
    std::vector<std::string> given;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            parsed.command = SketchCommand::Help;
            return parsed;
        }
        if (arg == "--version") {
            parsed.command = SketchCommand::Version;
            return parsed;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionRule* rule = findRule(name);
        if (rule == nullptr || name.rfind("--", 0) != 0) {
            return refuse("unknown option " + arg);
        }
        for (const std::string& g : given) {
            if (g == name) {
                return refuse(name + " is given twice");
            }
        }
        given.push_back(name);
        std::string value;
        if (!rule->takesValue) {
            if (equals != std::string::npos) {
                return refuse(name + " takes no value");
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return refuse(name + " needs a value");
        }
        const std::string problem = takeSketchOption(name, value, parsed.options);
        if (!problem.empty()) {
            return refuse(problem);
        }
    }
    const std::string problem = checkCombination(parsed.options, given);
    if (!problem.empty()) {
        return refuse(problem);
    }
    parsed.given = std::move(given);
    return parsed;
}

std::string takeSketchOption(const std::string& name, const std::string& value, SketchOptions& options) {
    const OptionRule* rule = findRule(name);
    if (rule == nullptr) {
        return "unknown option " + name;
    }
    const std::string problem = rule->take(value, options);
    if (!problem.empty()) {
        return refusedValueLine(name, problem, value);
    }
    return "";
}

InstallationSettingRule installationSettingRule(SketchOptions& options) {
    return [&options](const std::string& option, const std::string& value, bool keep) {
        SketchOptions dropped;
        return takeSketchOption(option, value, keep ? options : dropped);
    };
}

std::string sketchUsage() {
    return "Usage: particles [OPTIONS]\n"
           "An interactive particle sketch: drag to lay a trail, press to clear, Escape quits.\n"
           "With no options it plays full screen and listens for OSC on UDP port 12345.\n"
           "\n"
           "  --port N                 listen for OSC on UDP port N (default 12345)\n"
           "  --oscquery-port N        serve the parameters to OSCQuery controllers on TCP port N\n"
           "                           (default 12346; 0: off; see docs/parameters.md)\n"
           "  --trail-limit N          keep at most N trail points; the oldest go first (default: no limit)\n"
           "  --clear-after-idle SECS  clear the scene, as a press does, after SECS with no input (default: never)\n"
           "  --installation           run as an unattended installation (see docs/installation.md)\n"
           "  --monitor N|NAME         with --installation: fill monitor N (from 0) or the RandR monitor NAME\n"
           "  --phone-remote           with --installation: run phone-remote beside the sketch\n"
           "  --config FILE            with --installation: read the settings from FILE\n"
           "  --preset FILE            start with the parameter values in FILE (JSON); key p saves them there\n"
           "  --record FILE            play as usual and record what shapes the scene to FILE\n"
           "  --replay FILE            show a recording in the window, frame for frame\n"
           "  --exit-at-end            with --replay: exit 0 after the last frame instead of holding it\n"
           "  --render FILE            render a recording with no window or X server; needs --out\n"
           "  --out PATH               with --render: an .mp4 file (H.264), or DIR/%06d.png for PNGs\n"
           "  --fps N                  at most N frames a second, with vertical sync where the driver offers it;\n"
           "                           0: as fast as it can (default: the classic loop, uncapped)\n"
           "                           with --render: frames per second of the video (default 60)\n"
           "  --scale K                with --render: render at K times the recorded size (default 1)\n"
           "  --every-frame            with --render: one video frame per recorded frame, not the show's clock\n"
           "  --part K/N               with --render: only the K-th of N equal spans of the video, to join later\n"
           "  --save-frames DIR        write frames as DIR/frame-NNNNNN.png, numbered by frame\n"
           "  --every K                with --save-frames: every K-th frame (default 1)\n"
           "  --help                   print this and exit\n"
           "  --version                print the version and exit\n";
}

std::string sketchVersionLine() { return std::string("particles ") + PARTICLES_VERSION; }
