// The installation's settings file, read line by line; values go through the
// command line's table, so a value is accepted or refused the same way in
// both places.
#include "InstallationConfig.h"

#include <algorithm>  // Required for: std::find()
#include <iterator>   // Required for: std::begin(), std::end()
#include <cstdlib>    // Required for: std::getenv()
#include <fstream>
#include <sys/stat.h>  // Required for: stat()

namespace {

// The settings a file may hold; the recording options are the command
// line's alone.
const char* const kFileKeys[] = {"port", "trail-limit", "clear-after-idle", "monitor", "phone-remote", "preset"};

// A bounded line keeps a stray binary file from costing more than its size.
constexpr size_t kMaxLineLength = 4096;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isKnownKey(const std::string& key) {
    return std::find(std::begin(kFileKeys), std::end(kFileKeys), key) != std::end(kFileKeys);
}

}  // namespace

bool installationConfigExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string installationConfigPath() {
    std::string userDir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        userDir = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        userDir = std::string(home) + "/.config";
    }
    if (!userDir.empty()) {
        const std::string userFile = userDir + "/particles/installation.conf";
        if (installationConfigExists(userFile)) {
            return userFile;
        }
    }
    return "/etc/particles/installation.conf";
}

std::string applyInstallationConfig(std::istream& text, const std::string& fileName,
                                    const std::vector<std::string>& givenOnCommandLine, SketchOptions& options) {
    std::vector<std::string> seen;
    std::string line;
    for (int number = 1; std::getline(text, line); number++) {
        const std::string where = fileName + " line " + std::to_string(number) + ": ";
        if (line.size() > kMaxLineLength) {
            return where + "longer than " + std::to_string(kMaxLineLength) + " characters";
        }
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            return where + "expected key = value, not \"" + content + "\"";
        }
        const std::string key = trimmed(content.substr(0, equals));
        const std::string value = trimmed(content.substr(equals + 1));
        if (!isKnownKey(key)) {
            return where + "unknown key \"" + key + "\"";
        }
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            return where + key + " is given twice";
        }
        seen.push_back(key);
        const std::string option = "--" + key;
        const bool onCommandLine =
            std::find(givenOnCommandLine.begin(), givenOnCommandLine.end(), option) != givenOnCommandLine.end();
        // Checked even when the command line wins, so a bad file never waits
        // for the day the command line changes to be found out.
        SketchOptions scratch;
        std::string problem = takeSketchOption(option, value, onCommandLine ? scratch : options);
        if (value.empty() && problem.empty()) {
            problem = option + " needs a value";  // "" means "on" only where the command line has no value
        }
        if (!problem.empty()) {
            return where + problem.substr(2);  // the key as the file spells it
        }
    }
    return "";
}

std::string applyInstallationConfigFile(const std::string& path, const std::vector<std::string>& givenOnCommandLine,
                                        SketchOptions& options) {
    if (!installationConfigExists(path)) {
        return "";
    }
    std::ifstream file(path);
    if (!file) {
        return path + ": cannot be read";
    }
    return applyInstallationConfig(file, path, givenOnCommandLine, options);
}

void applyInstallationDefaults(SketchOptions& options) {
    if (options.trailLimit == 0) {
        options.trailLimit = kInstallationTrailLimit;
    }
    if (options.clearAfterIdleSeconds <= 0) {
        options.clearAfterIdleSeconds = kInstallationClearAfterIdleSeconds;
    }
}
