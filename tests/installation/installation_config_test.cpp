// The installation's settings file: what each key sets, the command line's
// precedence, and every bad file refused with a line naming the key.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "InstallationConfig.h"

namespace {

std::string apply(const std::string& text, SketchOptions& options, const std::vector<std::string>& given = {}) {
    std::istringstream in(text);
    return applyInstallationConfig(in, "installation.conf", given, options);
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
    EXPECT_EQ(o.presetPath, "/etc/particles/hall.json");
    EXPECT_EQ(o.port, 9000);
    EXPECT_EQ(o.trailLimit, 2500u);
    EXPECT_EQ(o.clearAfterIdleSeconds, 45.5);
    EXPECT_EQ(o.monitor, "HDMI-1");
    EXPECT_TRUE(o.phoneRemote);

    SketchOptions off;
    off.phoneRemote = true;
    ASSERT_EQ(apply("phone-remote = off\n", off), "");
    EXPECT_FALSE(off.phoneRemote);
}

TEST(InstallationConfigTest, TheCommandLineWinsButTheFileIsStillChecked) {
    SketchOptions o;
    o.port = 7000;
    EXPECT_EQ(apply("port = 9000\ntrail-limit = 10\n", o, {"--port"}), "");
    EXPECT_EQ(o.port, 7000);
    EXPECT_EQ(o.trailLimit, 10u);
    EXPECT_EQ(apply("port = 0\n", o, {"--port"}),
              "installation.conf line 1: port takes a UDP port from 1 to 65535 (not \"0\")");
    EXPECT_EQ(o.port, 7000);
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
    };
    for (const Case& c : cases) {
        SketchOptions o;
        const std::string error = apply(c.text, o);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "file \"" << c.text.substr(0, 40) << "\" gave: " << error;
    }
}

TEST(InstallationConfigTest, TheInstallationsBoundsFillOnlyWhatNobodyChose) {
    SketchOptions none;
    applyInstallationDefaults(none);
    EXPECT_EQ(none.trailLimit, kInstallationTrailLimit);
    EXPECT_EQ(none.clearAfterIdleSeconds, kInstallationClearAfterIdleSeconds);

    SketchOptions chosen;
    chosen.trailLimit = 5;
    chosen.clearAfterIdleSeconds = 1.5;
    applyInstallationDefaults(chosen);
    EXPECT_EQ(chosen.trailLimit, 5u);
    EXPECT_EQ(chosen.clearAfterIdleSeconds, 1.5);
}
