// The particle sketch: one full-screen 1024x768 window. The command line
// only adds to that (see particles --help); with no options it is the
// classic sketch. --installation reads the installation's settings file and
// may fill one chosen monitor instead of the whole screen.
#include <cstdio>
#include <string>
#include <vector>

#include "InstallationConfig.h"
#include "MonitorChoice.h"
#include "SketchRuns.h"
#include "SketchOptions.h"
#include "ofPrintable.h"

namespace {

// The settings file under the command line, then the installation's bounds
// where neither chose one. Returns "" or what is wrong.
std::string settleInstallationOptions(const std::vector<std::string>& given, SketchOptions& options) {
    const bool named = !options.configPath.empty();
    const std::string path = named ? options.configPath : installationConfigPath();
    if (named && !installationConfigExists(path)) {
        return path + ": no such file";
    }
    const std::string problem = applyInstallationConfigFile(path, given, installationSettingRule(options));
    if (!problem.empty()) {
        return problem;
    }
    applyInstallationDefaults(options.scene);
    return "";
}

}  // namespace

int main(int argc, char* argv[]) {
    ParsedCommandLine commandLine = parseSketchCommandLine(argc, argv);
    switch (commandLine.command) {
        case SketchCommand::Help: std::fputs(sketchUsage().c_str(), stdout); return 0;
        case SketchCommand::Version: std::printf("%s\n", sketchVersionLine().c_str()); return 0;
        case SketchCommand::Refuse:
            std::fprintf(stderr, "particles: %s\n%s", ofPrintable(commandLine.error).c_str(), sketchUsage().c_str());
            return kExitRefused;
        case SketchCommand::Run: break;
    }
    SketchOptions& options = commandLine.options;
    MonitorArea monitor;
    if (options.installation) {
        const std::string problem = settleInstallationOptions(commandLine.given, options);
        if (!problem.empty()) {
            return refuse(problem);
        }
        if (!options.monitor.empty()) {
            // Where the display lists none, the line that names the
            // monitors there are says so.
            std::vector<MonitorArea> monitors;
            listMonitors(monitors);
            const std::string unmatched = chooseMonitor(monitors, options.monitor, monitor);
            if (!unmatched.empty()) {
                return refuse("--monitor: " + unmatched);
            }
        }
    }
    return runSketch(options, monitor);
}
