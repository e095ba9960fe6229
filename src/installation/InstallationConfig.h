// InstallationConfig: the installation's settings file. "key = value" lines
// for the settings the command line also takes (port, trail-limit,
// clear-after-idle, monitor, phone-remote, preset), each checked by the
// command line's own rule, which the caller hands in; "#" starts a comment,
// on a line of its own or after a value. An option given on the command
// line wins over the file.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "SceneSettings.h"

// What the installation plays with when neither the command line nor the
// file says otherwise (bench/installation/README.md: under eight phones the
// frame rate stays above two thirds of the idle one, and memory flat).
constexpr size_t kInstallationTrailLimit = 100;
constexpr double kInstallationClearAfterIdleSeconds = 120.0;

// A settings file is a handful of short lines: anything larger is not one,
// and is refused before more than this is read.
constexpr size_t kMaxInstallationConfigBytes = 64 * 1024;

// The file that applies: $XDG_CONFIG_HOME/particles/installation.conf (or
// ~/.config/particles/installation.conf) when it exists, otherwise
// /etc/particles/installation.conf. The first that exists is read alone.
std::string installationConfigPath();

// The command line's rule for one option ("--port", "8000"): returns "" or
// the line that refuses the value ("--port takes ... (not "x")"). `keep`
// is false for an option the command line gave, whose value in the file is
// checked and dropped.
using InstallationSettingRule =
    std::function<std::string(const std::string& option, const std::string& value, bool keep)>;

// Hands each line of `text` to `take`, keeping none of the settings whose
// option is in `givenOnCommandLine`. Returns "" or one line naming the file,
// the line number and the key ("FILE line 3: trail-limit takes ...").
std::string applyInstallationConfig(std::istream& text, const std::string& fileName,
                                    const std::vector<std::string>& givenOnCommandLine,
                                    const InstallationSettingRule& take);

bool installationConfigExists(const std::string& path);

// Reads the file at `path` as above; a missing file leaves the options as
// they are. Returns "" or what is wrong: a folder, a device or pipe, a file
// larger than kMaxInstallationConfigBytes, or a bad line.
std::string applyInstallationConfigFile(const std::string& path, const std::vector<std::string>& givenOnCommandLine,
                                        const InstallationSettingRule& take);

// The whole text of the settings file at `path` into `text`, reading no more
// than kMaxInstallationConfigBytes (and no byte of a device or pipe).
// Returns "" or what is wrong, without the path.
std::string readInstallationConfigText(const std::string& path, std::string& text);

// Fills the bounds nobody chose with the installation's defaults.
void applyInstallationDefaults(SceneSettings& scene);
