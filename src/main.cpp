// The particle sketch: one full-screen 1024x768 window. The command line
// only adds to that (see particles --help); with no options it is the
// classic sketch.
#include <cstdio>

#include "ShowCommands.h"
#include "SketchOptions.h"

int main(int argc, char* argv[]) {
    const ParsedCommandLine commandLine = parseSketchCommandLine(argc, argv);
    switch (commandLine.command) {
        case SketchCommand::Help:
            std::fputs(sketchUsage().c_str(), stdout);
            return 0;
        case SketchCommand::Version:
            std::printf("%s\n", sketchVersionLine().c_str());
            return 0;
        case SketchCommand::Refuse:
            std::fprintf(stderr, "particles: %s\n%s", commandLine.error.c_str(), sketchUsage().c_str());
            return 2;
        case SketchCommand::Run:
            break;
    }
    return runSketch(commandLine.options);
}
