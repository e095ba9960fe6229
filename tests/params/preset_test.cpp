// Presets: a file that is read only when it is a small regular file, JSON
// that is parsed only so deep, and values that each go through their
// parameter's check; what does not fit is reported by path and the rest
// applied. Saving writes what loading reads back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ofParameter.h"
#include "ofParameterGroup.h"
#include "ofParameterPreset.h"
#include "ParameterTree.h"

namespace {

using Tree = ParameterTree;

std::string scratchPath(const char* name) {
    return (testing::TempDir() + "/preset_test_" + std::to_string(getpid()) + "_") + name;
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(PresetTest, GoodValuesAreAppliedAndTheRestReportedByPath) {
    Tree t;
    ofParameterPreset preset;
    ASSERT_EQ(preset.parse(R"({
        "trail": {"jitter": 7.5, "wobble": 1},
        "cap": 99999,
        "on": false,
        "ink": [0, 0, 255],
        "title": 12,
        "nothing": {"here": true},
        "list": [1, 2],
        "empty": null
    })"),
              "");
    const std::vector<std::string> problems = preset.applyTo(t.root);
    EXPECT_EQ(t.jitter.get(), 7.5f);
    EXPECT_EQ(t.cap.get(), 10000);  // clamped and applied
    EXPECT_FALSE(t.on.get());
    EXPECT_EQ(t.ink.get().b, 255.0f);
    EXPECT_EQ(t.ink.get().a, 255.0f);   // three channels: opaque
    EXPECT_EQ(t.title.get(), "hello");  // a number is no string
    const auto mentions = [&problems](const std::string& path) {
        int found = 0;
        for (const std::string& p : problems) {
            found += p.rfind(path + ":", 0) == 0;
        }
        return found;
    };
    EXPECT_EQ(problems.size(), 6u);
    for (const char* path :
         {"/param/trail/wobble", "/param/cap", "/param/title", "/param/nothing/here", "/param/list", "/param/empty"}) {
        EXPECT_EQ(mentions(path), 1) << path;
    }
}

TEST(PresetTest, TextThatIsNoPresetIsRefusedWhole) {
    const std::string deep = std::string(ofParameterPreset::kMaxDepth + 1, '[') + std::string(17, ']');
    const std::string veryDeep = "{\"a\":" + std::string(100000, '[');
    const struct {
        std::string text;
        const char* error;  // the start of the line
    } cases[] = {
        {"", "not JSON"},
        {"{", "not JSON"},
        {"{\"a\": 1,}", "not JSON"},
        {"{\"a\": 1} trailing", "not JSON"},
        {"{\"a\": NaN}", "not JSON"},
        {"{\"a\": 1e400}", "not JSON"},  // beyond a double
        {"[1, 2, 3]", "not a preset"},
        {"42", "not a preset"},
        {"\"text\"", "not a preset"},
        {std::string("{\"a\": \"\xff\xfe\"}"), "not JSON"},  // not UTF-8
        {"{\"a\":" + deep + "}", "nested deeper"},
        {veryDeep, "nested deeper"},
    };
    for (const auto& c : cases) {
        ofParameterPreset preset;
        const std::string error = preset.parse(c.text);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text.substr(0, 40) << ": " << error;
        EXPECT_TRUE(preset.empty());
    }
}

TEST(PresetTest, NumbersBeyondTheTypesAreClampedOrRefusedNeverWrapped) {
    Tree t;
    ofParameterPreset preset;
    ASSERT_EQ(preset.parse(R"({"trail": {"jitter": 1e300}, "cap": 4294967297, "ink": [1e39, -5, 20.5, 1e-300]})"), "");
    const std::vector<std::string> problems = preset.applyTo(t.root);
    EXPECT_EQ(t.jitter.get(), 50.0f);  // clamped, reported
    EXPECT_EQ(t.cap.get(), 600);       // 2^32 + 1 is no int: refused, not wrapped to 1
    EXPECT_EQ(problems.size(), 3u);
    for (const std::string& p : problems) {
        EXPECT_EQ(p.rfind("/param/", 0), 0u) << p;
    }
}

TEST(PresetTest, ProblemsAreReportedBoundedly) {
    Tree t;
    std::string text = "{";
    for (int i = 0; i < 5000; ++i) {
        text += "\"unknown" + std::to_string(i) + "\": 1,";
    }
    text += "\"cap\": 7}";
    ofParameterPreset preset;
    ASSERT_EQ(preset.parse(text), "");
    const std::vector<std::string> problems = preset.applyTo(t.root);
    EXPECT_EQ(t.cap.get(), 7);
    ASSERT_EQ(problems.size(), ofParameterPreset::kMaxReportedProblems + 1);
    EXPECT_EQ(problems.back(), "and 4984 more problems in the preset");
}

TEST(PresetTest, FilesAreReadOnlyWhenSmallAndRegular) {
    const std::string good = scratchPath("good.json");
    writeFile(good, R"({"cap": 5})");
    const std::string huge = scratchPath("huge.json");
    writeFile(huge, "{\"a\": \"" + std::string(ofParameterPreset::kMaxFileBytes, 'x') + "\"}");
    const std::string atLimit = scratchPath("limit.json");
    std::string padded = R"({"cap": 6})";
    padded += std::string(ofParameterPreset::kMaxFileBytes - padded.size(), ' ');
    writeFile(atLimit, padded);
    const std::string fifo = scratchPath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody will ever write to it
    const struct {
        std::string path;
        bool read;
        const char* error;  // after "PATH: "
    } cases[] = {
        {good, true, ""},
        {atLimit, true, ""},
        {huge, false, "larger than"},
        {fifo, false, "not a regular file"},
        {testing::TempDir(), false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {scratchPath("missing.json"), false, "cannot open it"},
    };
    for (const auto& c : cases) {
        ofParameterPreset preset;
        const auto start = std::chrono::steady_clock::now();
        const std::string error = preset.readFile(c.path);
        EXPECT_EQ(error.empty(), c.read) << c.path << ": " << error;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "waited on " << c.path;
        if (!c.read) {
            EXPECT_EQ(error.rfind(c.path + ": " + c.error, 0), 0u) << error;
        }
    }
    for (const std::string& p : {good, huge, atLimit, fifo}) {
        std::remove(p.c_str());
    }
}

TEST(PresetTest, WhatIsSavedLoadsBackAsTheSameValues) {
    Tree tuned;
    tuned.jitter.set(12.25f);
    tuned.cap.set(42);
    tuned.on.set(false);
    tuned.ink.set(ofColor(1, 2.5f, 3, 4));
    tuned.title.set("a \"quoted\"\nline");
    const std::string path = scratchPath("saved.json");
    ASSERT_EQ(ofSavePreset(tuned.root, path), "");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    Tree fresh;
    ofParameterPreset preset;
    ASSERT_EQ(preset.readFile(path), "");
    EXPECT_TRUE(preset.applyTo(fresh.root).empty());
    fresh.root.forEachParameter([&tuned](ofValueParameter& p) {
        EXPECT_TRUE(ofParameterValuesEqual(p.getValue(), tuned.root.findParameter(p.getPath())->getValue()))
            << p.getPath();
    });
    std::remove(path.c_str());

    const std::string error = ofSavePreset(tuned.root, "/nonexistent-folder/preset.json");
    EXPECT_EQ(error.rfind("/nonexistent-folder/preset.json: ", 0), 0u) << error;
}

}  // namespace
