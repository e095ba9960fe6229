// SketchOptions: the particles program's command line. Parsing only: it
// reads no file, opens no window and prints nothing, so every refusal can be
// tested and main() alone decides what to print and how to exit.
//
// With no options the sketch is exactly the classic one: port 12345, a trail
// that grows until cleared, no idle clear, a full-screen window on the
// default screen, nothing recorded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "InstallationConfig.h"
#include "SceneSettings.h"

struct SketchOptions {
    static constexpr double kDefaultRenderFps = 60.0;

    // --port, --oscquery-port, --trail-limit, --clear-after-idle, --preset.
    // The program serves its parameters where OSCQuery controllers look.
    SceneSettings scene = [] {
        SceneSettings served;
        served.oscQueryPort = SceneSettings::kDefaultOscQueryPort;
        return served;
    }();
    bool installation = false;  // run as an unattended installation
    std::string monitor;        // a monitor's index from 0 or its RandR name; empty: the default
    bool phoneRemote = false;   // with installation: run phone-remote beside the sketch
    std::string configPath;     // with installation: the settings file; empty: the usual places

    std::string recordPath;  // write what shapes the scene to this file while playing
    std::string replayPath;  // show a recording in the window instead of live input
    std::string renderPath;  // render a recording with no window to outPath
    std::string outPath;     // a video file, or DIR/%06d.png for a PNG sequence
    // --fps: live, a cap on the frame rate (0: as fast as it can), with
    // vertical sync asked of the driver; for --render, the video's frames
    // per second (kDefaultRenderFps). kFpsNotGiven: live, the classic loop.
    static constexpr double kFpsNotGiven = -1.0;
    double fps = kFpsNotGiven;
    int renderScale = 1;      // the rendered picture is this many times the window's size
    bool everyFrame = false;  // render one video frame per recorded frame, not by the show's clock
    int partIndex = 1;        // --part K/N: render only the K-th of N equal spans of the video (1/1: all)
    int partCount = 1;

    std::string saveFramesDir;  // write every saveEvery-th frame as DIR/frame-NNNNNN.png
    int saveEvery = 1;
    bool exitAtEnd = false;  // a replay exits with status 0 after its last frame instead of holding it
};

enum class SketchCommand {
    Run,      // open the window and play with the options
    Help,     // print sketchUsage() on standard output, exit 0
    Version,  // print sketchVersionLine() on standard output, exit 0
    Refuse    // print the error and the usage on standard error, exit 2
};

struct ParsedCommandLine {
    SketchCommand command = SketchCommand::Run;
    SketchOptions options;
    std::string error;               // for Refuse: one line, without the program's name or a line end
    std::vector<std::string> given;  // for Run: the options on the command line, "--port" etc.
};

// argv[0] is the program's name and is not read. Options are "--name VALUE"
// or "--name=VALUE"; there are no positional arguments.
ParsedCommandLine parseSketchCommandLine(int argc, const char* const argv[]);

// Stores one option's value with the command line's own check, as if
// "--NAME VALUE" had been given ("on" or "off" for an option without a
// value). Returns "" when the value was taken, or the line that refuses it
// ("--port takes a UDP port from 1 to 65535 (not "x")"). The rules between
// options are not checked.
std::string takeSketchOption(const std::string& name, const std::string& value, SketchOptions& options);

// The rule the installation's settings file hands each of its lines to:
// the value checked as takeSketchOption checks it, and stored in `options`
// when it is kept.
InstallationSettingRule installationSettingRule(SketchOptions& options);

// The usage text, ending in a line end.
std::string sketchUsage();

// "particles VERSION", without a line end.
std::string sketchVersionLine();
