// The particles command line: what each option stores, and every way a
// command line is refused (the program then exits 2 with the usage).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SketchOptions.h"

namespace {

ParsedCommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "particles");
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    return parseSketchCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(SketchOptionsTest, NoOptionsIsTheClassicSketch) {
    const ParsedCommandLine parsed = parse({});
    ASSERT_EQ(parsed.command, SketchCommand::Run);
    const SketchOptions& o = parsed.options;
    EXPECT_EQ(o.scene.oscPort, 12345);
    EXPECT_EQ(o.scene.oscQueryPort, 12346);  // where controllers look for the parameters
    EXPECT_EQ(o.scene.trailLimit, 0u);
    EXPECT_EQ(o.scene.clearAfterIdleSeconds, 0.0);
    EXPECT_FALSE(o.installation);
    EXPECT_TRUE(o.recordPath.empty() && o.replayPath.empty() && o.renderPath.empty());
    EXPECT_TRUE(o.saveFramesDir.empty());
}

TEST(SketchOptionsTest, ValuesAreStoredWithOrWithoutAnEqualsSign) {
    const ParsedCommandLine parsed =
        parse({"--port=9000", "--trail-limit", "5000", "--clear-after-idle=90.5", "--installation", "--monitor",
               "HDMI-1", "--record", "show.rec", "--save-frames", "out dir", "--every=30"});
    ASSERT_EQ(parsed.command, SketchCommand::Run) << parsed.error;
    const SketchOptions& o = parsed.options;
    EXPECT_EQ(o.scene.oscPort, 9000);
    EXPECT_EQ(o.scene.trailLimit, 5000u);
    EXPECT_EQ(o.scene.clearAfterIdleSeconds, 90.5);
    EXPECT_TRUE(o.installation);
    EXPECT_EQ(o.monitor, "HDMI-1");
    EXPECT_EQ(o.recordPath, "show.rec");
    EXPECT_EQ(o.saveFramesDir, "out dir");
    EXPECT_EQ(o.saveEvery, 30);
    // 0 turns the controllers' port off, unlike --port's.
    EXPECT_EQ(parse({"--oscquery-port=0"}).options.scene.oscQueryPort, 0);
    EXPECT_EQ(parse({"--oscquery-port", "65535", "--record", "a.rec"}).options.scene.oscQueryPort, 65535);

    const ParsedCommandLine render = parse({"--render", "a.rec", "--out", "v.mp4", "--fps", "30", "--scale", "2"});
    ASSERT_EQ(render.command, SketchCommand::Run) << render.error;
    EXPECT_EQ(render.options.fps, 30.0);
    EXPECT_EQ(render.options.renderScale, 2);
    EXPECT_EQ(render.options.outPath, "v.mp4");
    EXPECT_FALSE(render.options.everyFrame);
    EXPECT_TRUE(parse({"--render", "a.rec", "--out", "v.mp4", "--every-frame"}).options.everyFrame);

    // Live, --fps is a cap; 0 lifts it; without it the loop is the classic one.
    EXPECT_EQ(parse({}).options.fps, SketchOptions::kFpsNotGiven);
    EXPECT_EQ(parse({"--fps", "30"}).options.fps, 30.0);
    const ParsedCommandLine uncapped = parse({"--record", "a.rec", "--fps", "0"});
    ASSERT_EQ(uncapped.command, SketchCommand::Run) << uncapped.error;
    EXPECT_EQ(uncapped.options.fps, 0.0);
}

TEST(SketchOptionsTest, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(parse({"--help"}).command, SketchCommand::Help);
    EXPECT_EQ(parse({"-h"}).command, SketchCommand::Help);
    EXPECT_EQ(parse({"--port", "1", "--version"}).command, SketchCommand::Version);
    EXPECT_EQ(sketchVersionLine().rfind("particles ", 0), 0u);
    EXPECT_NE(sketchUsage().find("--trail-limit"), std::string::npos);
}

TEST(SketchOptionsTest, BadCommandLinesAreRefusedSayingWhy) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"port"}, "unknown option port"},
        {{"-port=1"}, "unknown option -port=1"},
        {{"--port"}, "--port needs a value"},
        {{"--port", "0"}, "--port takes a UDP port from 1 to 65535"},
        {{"--port", "65536"}, "--port takes a UDP port"},
        {{"--port", "12a"}, "--port takes a UDP port"},
        {{"--port", " 1"}, "--port takes a UDP port"},
        {{"--port", "99999999999999999999"}, "--port takes a UDP port"},
        {{"--port", "1", "--port", "2"}, "--port is given twice"},
        {{"--trail-limit", "0"}, "--trail-limit takes a number of trail points"},
        {{"--trail-limit", "-5"}, "--trail-limit takes"},
        {{"--clear-after-idle", "0"}, "--clear-after-idle takes a number of seconds"},
        {{"--clear-after-idle", "nan"}, "--clear-after-idle takes"},
        {{"--clear-after-idle", "inf"}, "--clear-after-idle takes"},
        {{"--clear-after-idle", "1e9"}, "--clear-after-idle takes"},
        {{"--installation=yes"}, "--installation takes no value"},
        {{"--record", ""}, "--record needs a path"},
        {{"--record", "a", "--replay", "b"}, "exclude one another"},
        {{"--render", "a"}, "--render needs --out"},
        {{"--out", "v.mp4"}, "--out goes with --render"},
        {{"--scale", "2"}, "--scale, --every-frame and --part go with --render"},
        {{"--every-frame"}, "--scale, --every-frame and --part go with --render"},
        {{"--part", "1/2"}, "--scale, --every-frame and --part go with --render"},
        {{"--render", "a.rec", "--out", "a.mp4", "--part", "3/2"}, "--part takes K/N, part K of N"},
        {{"--render", "a.rec", "--out", "a.mp4", "--part", "0/2"}, "--part takes K/N, part K of N"},
        {{"--render", "a.rec", "--out", "a.mp4", "--part", "1/0"}, "--part takes K/N, part K of N"},
        {{"--render", "a.rec", "--out", "a.mp4", "--part", "1/10001"}, "--part takes K/N, part K of N"},
        {{"--render", "a.rec", "--out", "a.mp4", "--part", "1/-2"}, "--part takes K/N, part K of N"},
        {{"--render", "a.rec", "--out", "a.mp4", "--part", "12"}, "--part takes K/N, part K of N"},
        {{"--fps", "-1"}, "--fps takes frames per second from 0 to 1000"},
        {{"--fps", "1001"}, "--fps takes"},
        {{"--fps", "00"}, "--fps takes"},
        {{"--render", "a", "--out", "b", "--fps", "0"}, "--fps for --render takes frames per second greater than 0"},
        {{"--render", "a", "--out", "b", "--scale", "0"}, "--scale takes"},
        {{"--every", "2"}, "--every goes with --save-frames"},
        {{"--save-frames", "d", "--every", "0"}, "--every takes"},
        {{"--exit-at-end"}, "--exit-at-end goes with --replay"},
        {{"--monitor", "1"}, "--monitor goes with --installation"},
        {{"--phone-remote"}, "--phone-remote goes with --installation"},
        {{"--config", "a.conf"}, "--config goes with --installation"},
        {{"--installation", "--phone-remote=on"}, "--phone-remote takes no value"},
        {{"--installation", "--replay", "a"}, "--installation plays live"},
        {{"--preset", "p.json", "--replay", "a"}, "--preset goes with live play"},
        {{"--preset", "p.json", "--render", "a", "--out", "o.mp4"}, "--preset goes with live play"},
        {{"--preset", ""}, "--preset needs a path"},
        {{"--oscquery-port", "-1"}, "--oscquery-port takes a TCP port from 0 to 65535 (not \"-1\")"},
        {{"--oscquery-port", "65536"}, "--oscquery-port takes a TCP port from 0 to 65535"},
        {{"--oscquery-port", "12a"}, "--oscquery-port takes a TCP port"},
        {{"--oscquery-port", "1", "--oscquery-port", "2"}, "--oscquery-port is given twice"},
        {{"--oscquery-port", "0", "--replay", "a"}, "--oscquery-port goes with live play"},
        {{"--oscquery-port", "9000", "--render", "a", "--out", "o.mp4"}, "--oscquery-port goes with live play"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) {
            line += a + " ";
        }
        const ParsedCommandLine parsed = parse(c.args);
        EXPECT_EQ(parsed.command, SketchCommand::Refuse) << line;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << line << "-> " << parsed.error;
    }
}

}  // namespace
