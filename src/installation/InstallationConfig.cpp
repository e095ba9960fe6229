// The installation's settings file, read line by line; values go through the
// command line's rule, so a value is accepted or refused the same way in
// both places.
#include "InstallationConfig.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: stat(), fstat()
#include <unistd.h>    // Required for: read(), close()

#include <algorithm>  // Required for: std::find(), std::any_of()
#include <cerrno>     // Required for: errno
#include <cstring>    // Required for: std::strerror()
#include <iterator>   // Required for: std::begin(), std::end()
#include <sstream>

#include "ofDescriptorIo.h"
#include "ofUserFolders.h"

namespace {

// The settings a file may hold; the recording options are the command
// line's alone.
const char* const kFileKeys[] = {"port",    "oscquery-port", "trail-limit", "clear-after-idle",
                                 "monitor", "phone-remote",  "preset"};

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

// A tab (or the CR of a file written on Windows) is layout; any other
// control character, a NUL above all, has no place in a setting, and a value
// cut at it would be a different value than the one in the file.
bool holdsControlCharacter(const std::string& line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t' && u != '\r') || u == 0x7F;
    });
}

// "#" starts a comment anywhere on a line, after a value as well.
std::string withoutComment(const std::string& line) { return line.substr(0, line.find('#')); }

bool isKnownKey(const std::string& key) {
    return std::find(std::begin(kFileKeys), std::end(kFileKeys), key) != std::end(kFileKeys);
}

}  // namespace

bool installationConfigExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string installationConfigPath() {
    const std::string userDir = ofUserConfigFolder();
    if (!userDir.empty()) {
        const std::string userFile = userDir + "/particles/installation.conf";
        if (installationConfigExists(userFile)) {
            return userFile;
        }
    }
    return "/etc/particles/installation.conf";
}

std::string applyInstallationConfig(std::istream& text, const std::string& fileName,
                                    const std::vector<std::string>& givenOnCommandLine,
                                    const InstallationSettingRule& take) {
    std::vector<std::string> seen;
    std::string line;
    for (int number = 1; std::getline(text, line); number++) {
        const std::string where = fileName + " line " + std::to_string(number) + ": ";
        if (line.size() > kMaxLineLength) {
            return where + "longer than " + std::to_string(kMaxLineLength) + " characters";
        }
        if (holdsControlCharacter(line)) {
            return where + "holds a control character: \"" + line + "\"";
        }
        const std::string content = trimmed(withoutComment(line));
        if (content.empty()) {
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
        std::string problem = take(option, value, !onCommandLine);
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
                                        const InstallationSettingRule& take) {
    if (!installationConfigExists(path)) {
        return "";
    }
    std::string text;
    const std::string problem = readInstallationConfigText(path, text);
    if (!problem.empty()) {
        return path + ": " + problem;
    }
    std::istringstream lines(text);
    return applyInstallationConfig(lines, path, givenOnCommandLine, take);
}

std::string readInstallationConfigText(const std::string& path, std::string& text) {
    text.clear();
    // Non-blocking, so that a fifo with no writer is not waited for; a
    // regular file never blocks anyway, and nothing else is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot be read: ") + std::strerror(errno);
    }
    struct stat info {};
    std::string problem;
    if (fstat(fd, &info) != 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a settings file";
    } else if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file (a device, a pipe or a socket never ends as a settings file does)";
    } else if (info.st_size > static_cast<off_t>(kMaxInstallationConfigBytes)) {
        problem = "is " + std::to_string(info.st_size) + " bytes: a settings file holds at most " +
                  std::to_string(kMaxInstallationConfigBytes);
    }
    // Read with the cap as well: the file may grow between fstat and read.
    char chunk[4096];
    while (problem.empty()) {
        const ssize_t got = ofReadSome(fd, chunk, sizeof chunk);
        if (got < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
        } else if (got == 0) {
            break;
        } else if (text.size() + static_cast<size_t>(got) > kMaxInstallationConfigBytes) {
            problem = "grew past " + std::to_string(kMaxInstallationConfigBytes) +
                      " bytes while being read: a settings file holds at most that";
        } else {
            text.append(chunk, static_cast<size_t>(got));
        }
    }
    close(fd);
    if (!problem.empty()) {
        text.clear();
    }
    return problem;
}

void applyInstallationDefaults(SceneSettings& scene) {
    if (scene.trailLimit == 0) {
        scene.trailLimit = kInstallationTrailLimit;
    }
    if (scene.clearAfterIdleSeconds <= 0) {
        scene.clearAfterIdleSeconds = kInstallationClearAfterIdleSeconds;
    }
}
