// The particle sketch: one full-screen 1024x768 window. The command line
// only adds to that (see particles --help); with no options it is the
// classic sketch. --installation reads the installation's settings file and
// may fill one chosen monitor instead of the whole screen.
#include <cstdio>
#include <string>
#include <vector>

#include "InstallationConfig.h"
#include "InstallationMode.h"
#include "MonitorChoice.h"
#include "SketchOptions.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "testApp.h"

namespace {

constexpr int kExitRefused = 2;

int refuse(const std::string& error) {
    std::fprintf(stderr, "particles: %s\n", error.c_str());
    return kExitRefused;
}

// The settings file under the command line, then the installation's bounds
// where neither chose one. Returns "" or what is wrong.
std::string settleInstallationOptions(const std::vector<std::string>& given, SketchOptions& options) {
    const bool named = !options.configPath.empty();
    const std::string path = named ? options.configPath : installationConfigPath();
    if (named && !installationConfigExists(path)) {
        return path + ": no such file";
    }
    const std::string problem = applyInstallationConfigFile(path, given, options);
    if (!problem.empty()) {
        return problem;
    }
    applyInstallationDefaults(options);
    return "";
}

}  // namespace

int main(int argc, char* argv[]) {
    ParsedCommandLine commandLine = parseSketchCommandLine(argc, argv);
    switch (commandLine.command) {
        case SketchCommand::Help:
            std::fputs(sketchUsage().c_str(), stdout);
            return 0;
        case SketchCommand::Version:
            std::printf("%s\n", sketchVersionLine().c_str());
            return 0;
        case SketchCommand::Refuse:
            std::fprintf(stderr, "particles: %s\n%s", commandLine.error.c_str(), sketchUsage().c_str());
            return kExitRefused;
        case SketchCommand::Run:
            break;
    }
    SketchOptions& options = commandLine.options;
    MonitorArea monitor;
    if (options.installation) {
        const std::string problem = settleInstallationOptions(commandLine.given, options);
        if (!problem.empty()) {
            return refuse(problem);
        }
        if (!options.monitor.empty()) {
            std::string error;
            const std::vector<MonitorArea> monitors = listMonitors(error);
            if (!chooseMonitor(monitors, options.monitor, monitor, error)) {
                return refuse("--monitor: " + error);
            }
        }
    }

    // Each frame's long trail curve and the driver's binning of it allocate
    // and free the same large blocks; keeping them in the process saves the
    // page faults of taking them from the system again in every frame
    // (bench/README.md, "Sketch frame").
    ofKeepFreedHeapMemory();
    ofAppGlutWindow window;
    if (monitor.width > 0) {
        // GLUT's full screen is the whole X screen, every monitor of it: a
        // window of the monitor's size at its place covers that one alone.
        ofSetupOpenGL(&window, monitor.width, monitor.height, OF_WINDOW);
        window.setWindowPosition(monitor.x, monitor.y);
    } else {
        ofSetupOpenGL(&window, 1024, 768, OF_FULLSCREEN);
    }
    auto* app = new testApp;
    app->oscPort = options.port;
    app->trailLimit = options.trailLimit;
    app->clearAfterIdleSeconds = options.clearAfterIdleSeconds;
    if (options.installation) {
        static InstallationMode installation;  // lives until after the exit callback
        std::string error;
        if (!installation.start(options, error)) {
            delete app;
            return refuse(error);
        }
    }
    ofRunApp(app);
    return 0;
}
