// The scene settings a recording keeps: what a replay gives the sketch, and
// which recorded settings it refuses to play.
#include <gtest/gtest.h>

#include "ShowSettings.h"
#include "testApp.h"

namespace {

TEST(ShowSettings, ARecordedSketchIsReplayedWithItsBoundsAndItsPortShownAsItWas) {
    testApp live;
    live.settings.trailLimit = 250;
    live.settings.oscPort = 9000;
    const show::Settings settings = show::sceneSettingsOf(live);  // never set up: not listening
    ASSERT_EQ(show::checkSceneSettings(settings), "");

    testApp replay;
    replay.settings.clearAfterIdleSeconds = 60;
    show::applySceneSettings(settings, replay);
    EXPECT_EQ(replay.settings.trailLimit, 250u);
    EXPECT_EQ(replay.settings.oscPort, 9000);
    EXPECT_FALSE(replay.isListening());
    // The recorded idle clears play where they happened; the clock adds none.
    EXPECT_EQ(replay.settings.clearAfterIdleSeconds, 0.0);

    show::applySceneSettings({{"osc-listening", "yes"}}, replay);
    EXPECT_TRUE(replay.isListening());
}

TEST(ShowSettings, SettingsThisSketchCannotPlayAreRefusedByName) {
    const struct {
        show::Settings settings;
        std::string says;
    } cases[] = {
        {{{"trail-limit", "0"}}, "\"trail-limit\""}, {{{"trail-limit", "many"}}, "\"trail-limit\""},
        {{{"osc-port", "70000"}}, "\"osc-port\""},   {{{"osc-listening", "maybe"}}, "\"osc-listening\""},
        {{{"gravity", "9.8"}}, "\"gravity\""},       {{{"osc-port", "12345"}, {"mirror", "on"}}, "\"mirror\""},
    };
    for (const auto& c : cases) {
        const std::string problem = show::checkSceneSettings(c.settings);
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.says << " -> " << problem;
    }
}

}  // namespace
