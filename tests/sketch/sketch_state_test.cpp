// Mouse input and the frame update: what each call adds, moves and removes,
// and exactly which random draws it makes.
#include <deque>
#include <iterator>
#include <numeric>
#include <string>
#include <utility>

#include "SketchFixture.h"

TEST(SketchMouseTest, ADragAddsOneTrailPointAndFiveParticlesFromTenDraws) {
    const std::vector<float> draws = seededDraws(kSeed, 11, -1.0f, 1.0f);
    testApp app;
    srand(kSeed);
    app.mouseDragged(100, 200, 2);

    ASSERT_EQ(app.trailPoints.size(), 1u);
    EXPECT_EQ(app.trailPoints[0].x, 100.0f);
    EXPECT_EQ(app.trailPoints[0].y, 200.0f);
    EXPECT_EQ(app.trailPoints[0].z, 0.0f);
    ASSERT_EQ(app.particles.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const particle& p = app.particles[i];
        EXPECT_EQ(p.pos.x, 100.0f);
        EXPECT_EQ(p.pos.y, 200.0f);
        // Draws alternate y velocity, x velocity for each particle in turn.
        EXPECT_EQ(p.vel.y, draws[2 * i]) << "particle " << i;
        EXPECT_EQ(p.vel.x, draws[2 * i + 1]) << "particle " << i;
        EXPECT_EQ(p.vel.z, 0.0f);
    }
    // Exactly ten draws: the eleventh value is still the generator's next.
    EXPECT_EQ(ofRandom(-1.0f, 1.0f), draws[10]);
}

TEST(SketchMouseTest, DragPositionsOutsideTheWindowAreKeptAndAPressClearsEverything) {
    testApp app;
    app.mouseDragged(-40, 5000, 0);
    EXPECT_EQ(app.trailPoints.back().x, -40.0f);
    EXPECT_EQ(app.trailPoints.back().y, 5000.0f);

    app.mousePressed(1, 1, 0);
    EXPECT_TRUE(app.trailPoints.empty());
    EXPECT_TRUE(app.particles.empty());
    app.mousePressed(1, 1, 0);  // nothing left to clear
    EXPECT_TRUE(app.particles.empty());
    EXPECT_EQ(app.accel[0], 0.0f);
    EXPECT_EQ(app.accel[1], 0.0f);
    EXPECT_EQ(app.accel[2], 0.0f);
}

bool samePoint(const ofPoint& a, const ofPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(SketchMouseTest, OtherInputChangesNothing) {
    testApp app;
    srand(kSeed);
    app.mouseDragged(10, 10, 0);
    app.accel[0] = 0.5f;
    app.accel[1] = -0.25f;
    app.accel[2] = 1.0f;
    const std::vector<ofPoint> trailBefore = app.trailPoints;
    const std::vector<particle> particlesBefore = app.particles;
    const std::vector<float> tiltBefore(std::begin(app.accel), std::end(app.accel));
    app.mouseMoved(50, 50);
    app.mouseReleased(50, 50, 0);
    app.mouseReleased();
    app.keyPressed('a');
    app.keyReleased('a');
    app.windowResized(800, 600);
    ASSERT_EQ(app.trailPoints.size(), trailBefore.size());
    EXPECT_TRUE(samePoint(app.trailPoints[0], trailBefore[0]));
    ASSERT_EQ(app.particles.size(), particlesBefore.size());
    for (size_t i = 0; i < app.particles.size(); ++i) {
        EXPECT_TRUE(samePoint(app.particles[i].pos, particlesBefore[i].pos)) << "particle " << i;
        EXPECT_TRUE(samePoint(app.particles[i].vel, particlesBefore[i].vel)) << "particle " << i;
    }
    EXPECT_EQ(std::vector<float>(std::begin(app.accel), std::end(app.accel)), tiltBefore);
}

TEST(SketchUpdateTest, EmptySketchDrawsNothingFromTheGenerator) {
    const std::vector<float> draws = seededDraws(kSeed, 1, 0.0f, 1.0f);
    testApp app;
    srand(kSeed);
    app.update();
    EXPECT_EQ(ofRandom(0.0f, 1.0f), draws[0]);
}

TEST(SketchUpdateTest, AParticleMovesByItsVelocityWhichThenShrinks) {
    testApp app;
    app.particles.push_back(makeParticle(100, 100, 1, -1));
    app.update();
    const particle& p = app.particles[0];
    EXPECT_EQ(p.pos.x, 101.0f);
    EXPECT_EQ(p.pos.y, 99.0f);
    EXPECT_EQ(p.vel.x, static_cast<float>(0.59));
    EXPECT_EQ(p.vel.y, static_cast<float>(-0.59));
}

TEST(SketchUpdateTest, TrailPointsJitterByTwoDrawsXFirstThenTheTiltPushesEverything) {
    const std::vector<float> jitter = seededDraws(kSeed, 4, -3.0f, 3.0f);
    testApp app;
    app.trailPoints = {ofPoint(100, 100), ofPoint(300, 50)};
    app.particles.push_back(makeParticle(400, 400));
    app.accel[0] = 0.5f;    // 10 pixels down per frame
    app.accel[1] = -0.25f;  // 5 pixels left per frame
    srand(kSeed);
    app.update();

    EXPECT_EQ(app.trailPoints[0].x, 100.0f + jitter[0] - 5.0f);
    EXPECT_EQ(app.trailPoints[0].y, 100.0f + jitter[1] + 10.0f);
    EXPECT_EQ(app.trailPoints[1].x, 300.0f + jitter[2] - 5.0f);
    EXPECT_EQ(app.trailPoints[1].y, 50.0f + jitter[3] + 10.0f);
    EXPECT_EQ(app.particles[0].pos.x, 395.0f);
    EXPECT_EQ(app.particles[0].pos.y, 410.0f);
}

// Particles are numbered by their x; each moves 1 to the right when stepped.
TEST(SketchUpdateTest, TheCapRemovesTheOldestOnePerStepWhileTheIndexAdvances) {
    struct Case {
        int start;
        size_t left;
        std::vector<int> notStepped;  // original indices among the survivors
    } cases[] = {
        {600, 600, {}},
        {601, 600, {1}},
        {605, 600, {5, 7, 9}},
        {1500, 750, {}},
    };
    for (const Case& c : cases) {
        testApp app;
        for (int i = 0; i < c.start; ++i) {
            app.particles.push_back(makeParticle(static_cast<float>(i), 0, 1, 0));
        }
        app.update();
        ASSERT_EQ(app.particles.size(), c.left) << c.start << " particles";
        if (c.start > 1200) {
            continue;
        }
        // The oldest are gone; the survivors keep their order.
        std::vector<int> notStepped;
        for (size_t k = 0; k < app.particles.size(); ++k) {
            const int original = static_cast<int>(c.start - c.left + k);
            const float x = app.particles[k].pos.x;
            if (x == static_cast<float>(original)) {
                notStepped.push_back(original);
            } else {
                EXPECT_EQ(x, static_cast<float>(original + 1)) << "particle " << original;
            }
        }
        EXPECT_EQ(notStepped, c.notStepped) << c.start << " particles";
    }
}

// The cap as it was first written: step particle i, then erase the oldest
// while over the cap, with i advancing regardless. Run over particle numbers
// in a deque so that even the largest bursts replay quickly. Returns the
// survivors in order, each with whether this frame stepped it.
std::vector<std::pair<int, bool>> referenceCap(int count) {
    std::deque<int> list(static_cast<size_t>(count));
    std::iota(list.begin(), list.end(), 0);
    std::vector<bool> stepped(static_cast<size_t>(count), false);
    for (size_t i = 0; i < list.size(); i++) {
        stepped[static_cast<size_t>(list[i])] = true;
        if (list.size() > testApp::kMaxParticles) {
            list.pop_front();
        }
    }
    std::vector<std::pair<int, bool>> survivors;
    for (int n : list) {
        survivors.emplace_back(n, stepped[static_cast<size_t>(n)]);
    }
    return survivors;
}

// Particle n sits at (0, n) moving 1 to the right: its y names it, its x
// tells whether this frame stepped it.
TEST(SketchUpdateTest, TheCapLeavesWhatTheClassicLoopLeavesAfterAnyBurst) {
    const int counts[] = {0, 1, 600, 601, 605, 1199, 1200, 1201, 1500, 2000, 5000, 10000, 20000, 30000, 150000};
    for (int count : counts) {
        SCOPED_TRACE(std::to_string(count) + " particles");
        testApp app;
        for (int n = 0; n < count; ++n) {
            app.particles.push_back(makeParticle(0, static_cast<float>(n), 1, 0));
        }
        app.update();
        const auto expected = referenceCap(count);
        ASSERT_EQ(app.particles.size(), expected.size());
        int mismatches = 0;
        for (size_t k = 0; k < expected.size() && mismatches < 5; ++k) {
            const particle& p = app.particles[k];
            const bool stepped = p.pos.x == 1.0f;
            if (p.pos.y != static_cast<float>(expected[k].first) || stepped != expected[k].second) {
                ++mismatches;
                ADD_FAILURE() << "place " << k << ": particle " << p.pos.y << (stepped ? " stepped" : " not stepped")
                              << ", expected " << expected[k].first
                              << (expected[k].second ? " stepped" : " not stepped");
            }
        }
    }
}

TEST(SketchUpdateTest, FramesGoOnTrimmingUntilNoMoreThan600Remain) {
    testApp app;
    app.particles.assign(1500, makeParticle(0, 0));
    app.update();
    EXPECT_EQ(app.particles.size(), 750u);
    app.update();
    EXPECT_EQ(app.particles.size(), 600u);
}
