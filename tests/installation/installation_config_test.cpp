// The installation's settings file: what each key sets, the command line's
// precedence, and every bad file refused with a line naming the key.
#include <gtest/gtest.h>

#include <sys/stat.h>  // Required for: mkfifo()
#include <unistd.h>    // Required for: truncate(), unlink(), rmdir()

#include <algorithm>  // Required for: std::min()
#include <cstdlib>    // Required for: mkdtemp()
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InstallationConfig.h"
#include "SketchOptions.h"

namespace {

std::string apply(const std::string& text, SketchOptions& options, const std::vector<std::string>& given = {}) {
    std::istringstream in(text);
    return applyInstallationConfig(in, "installation.conf", given, installationSettingRule(options));
}

}  // namespace

TEST(InstallationConfigTest, EachKeySetsItsOptionAndCommentsAndBlankLinesAreSkipped) {
    SketchOptions o;
    const std::string error = apply(
        "# the hall\n"
        "\n"
        "port = 9000\n"
        "  trail-limit=2500  \n"
        "clear-after-idle = 45.5\r\n"
        "monitor = HDMI-1\n"
        "phone-remote = on\n"
        "preset = /etc/particles/hall.json\n",
        o);
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.scene.presetPath, "/etc/particles/hall.json");
    EXPECT_EQ(o.scene.oscPort, 9000);
    EXPECT_EQ(o.scene.trailLimit, 2500u);
    EXPECT_EQ(o.scene.clearAfterIdleSeconds, 45.5);
    EXPECT_EQ(o.monitor, "HDMI-1");
    EXPECT_TRUE(o.phoneRemote);

    SketchOptions off;
    off.phoneRemote = true;
    ASSERT_EQ(apply("phone-remote = off\n", off), "");
    EXPECT_FALSE(off.phoneRemote);
}

TEST(InstallationConfigTest, TheCommandLineWinsButTheFileIsStillChecked) {
    SketchOptions o;
    o.scene.oscPort = 7000;
    EXPECT_EQ(apply("port = 9000\ntrail-limit = 10\n", o, {"--port"}), "");
    EXPECT_EQ(o.scene.oscPort, 7000);
    EXPECT_EQ(o.scene.trailLimit, 10u);
    EXPECT_EQ(apply("port = 0\n", o, {"--port"}),
              "installation.conf line 1: port takes a UDP port from 1 to 65535 (not \"0\")");
    EXPECT_EQ(o.scene.oscPort, 7000);
}

TEST(InstallationConfigTest, BadFilesAreRefusedNamingTheLineAndTheKey) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"port = 70000\n", "installation.conf line 1: port takes a UDP port from 1 to 65535 (not \"70000\")"},
        {"# ok\nport = twelve\n", "installation.conf line 2: port takes a UDP port"},
        {"port =\n", "installation.conf line 1: port takes a UDP port"},
        {"trail-limit = 0\n", "installation.conf line 1: trail-limit takes a number of trail points"},
        {"trail-limit = 1.5\n", "installation.conf line 1: trail-limit takes"},
        {"clear-after-idle = -3\n", "installation.conf line 1: clear-after-idle takes a number of seconds"},
        {"clear-after-idle = nan\n", "installation.conf line 1: clear-after-idle takes"},
        {"monitor =\n", "installation.conf line 1: monitor takes a monitor's number from 0 or its name"},
        {"phone-remote = yes\n", "installation.conf line 1: phone-remote takes on or off (not \"yes\")"},
        {"phone-remote =\n", "installation.conf line 1: phone-remote needs a value"},
        {"port = 1\nport = 2\n", "installation.conf line 2: port is given twice"},
        {"record = x.rec\n", "installation.conf line 1: unknown key \"record\""},
        {"Port = 1\n", "installation.conf line 1: unknown key \"Port\""},
        {"port 9000\n", "installation.conf line 1: expected key = value, not \"port 9000\""},
        {std::string(5000, '#') + "\n", "installation.conf line 1: longer than 4096 characters"},
        // A value cut at a NUL would be another value than the file's.
        {std::string("monitor = HDMI-1\0evil\n", 22), "installation.conf line 1: holds a control character"},
        {"# \x1b]0;title\x07\n", "installation.conf line 1: holds a control character"},
        {"port = 9000\x1b[2J\n", "installation.conf line 1: holds a control character"},
    };
    for (const Case& c : cases) {
        SketchOptions o;
        const std::string error = apply(c.text, o);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "file \"" << c.text.substr(0, 40) << "\" gave: " << error;
    }
}

// The example the documentation gives, comments after the values and all,
// is a file the program takes.
TEST(InstallationConfigTest, TheDocumentedExampleIsAccepted) {
    std::ifstream page(PARTICLES_SOURCE_DIR "/docs/installation.md");
    ASSERT_TRUE(page) << "docs/installation.md not found";
    std::string line;
    while (std::getline(page, line) && line.find("An example with every key") == std::string::npos) {
    }
    std::string example;
    bool inBlock = false;
    while (std::getline(page, line)) {
        if (line.rfind("    ", 0) == 0) {
            example += line.substr(4) + "\n";
            inBlock = true;
        } else if (inBlock) {
            break;
        }
    }
    ASSERT_NE(example.find("port = 12345"), std::string::npos) << example;
    SketchOptions o;
    EXPECT_EQ(apply(example.c_str(), o), "");  // (a std::string would find std::apply)
    EXPECT_EQ(o.scene.oscPort, 12345);
    EXPECT_EQ(o.scene.trailLimit, 100u);
    EXPECT_EQ(o.scene.clearAfterIdleSeconds, 120.0);
    EXPECT_EQ(o.monitor, "HDMI-1");
    EXPECT_TRUE(o.phoneRemote);
}

// What is not a small settings file is refused before more than the cap is
// read: a folder, a device that never ends, a pipe, a file over the cap.
TEST(InstallationConfigTest, WhatIsNotASmallFileIsRefusedWithoutReadingIt) {
    char folderTemplate[] = "/tmp/installation-config-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder + "/huge.conf";  // sparse, with no line end
    std::ofstream{huge};
    ASSERT_EQ(truncate(huge.c_str(), 300L * 1024 * 1024), 0);
    const std::string justOver = folder + "/over.conf";
    std::ofstream(justOver) << std::string(kMaxInstallationConfigBytes + 1, '#');
    const std::string atCap = folder + "/at-cap.conf";
    {
        std::string text = "port = 9000\n";  // then comment lines up to the cap exactly
        while (text.size() < kMaxInstallationConfigBytes) {
            text += std::string(std::min<size_t>(99, kMaxInstallationConfigBytes - text.size() - 1), '#') + "\n";
        }
        std::ofstream(atCap) << text;
    }

    struct Case {
        std::string path;
        std::string error;  // "" for a file that is taken
    } cases[] = {
        {folder, "is a folder, not a settings file"},
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {huge, "is 314572800 bytes: a settings file holds at most 65536"},
        {justOver, "is 65537 bytes: a settings file holds at most 65536"},
        {atCap, ""},
    };
    for (const Case& c : cases) {
        SketchOptions o;
        const std::string error = applyInstallationConfigFile(c.path, {}, installationSettingRule(o));
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.path;
            EXPECT_EQ(o.scene.oscPort, 9000) << c.path;
        } else {
            EXPECT_EQ(error.rfind(c.path + ": " + c.error, 0), 0u) << error;
        }
    }
    for (const std::string& path : {fifo, huge, justOver, atCap}) {
        unlink(path.c_str());
    }
    rmdir(folder.c_str());
}

TEST(InstallationConfigTest, TheInstallationsBoundsFillOnlyWhatNobodyChose) {
    SceneSettings none;
    applyInstallationDefaults(none);
    EXPECT_EQ(none.trailLimit, kInstallationTrailLimit);
    EXPECT_EQ(none.clearAfterIdleSeconds, kInstallationClearAfterIdleSeconds);

    SceneSettings chosen;
    chosen.trailLimit = 5;
    chosen.clearAfterIdleSeconds = 1.5;
    applyInstallationDefaults(chosen);
    EXPECT_EQ(chosen.trailLimit, 5u);
    EXPECT_EQ(chosen.clearAfterIdleSeconds, 1.5);
}
