// The parameter server's door read from arrivals and times, with no socket.
#include <gtest/gtest.h>

#include "ofxOscQueryDoor.h"

namespace {

using Clock = ofxOscQueryDoor::Clock;
using std::chrono::milliseconds;

ofxOscQueryLimits smallLimits() {
    ofxOscQueryLimits limits;
    limits.maxRequestsPerAddress = 3;
    limits.maxRequests = 6;
    limits.maxWebSocketsPerAddress = 2;
    limits.maxWebSockets = 3;
    limits.requestDeadline = std::chrono::seconds(5);
    return limits;
}

TEST(OscQueryDoor, AnAddressFullOfYoungRequestsRefusesItsNewcomer) {
    ofxOscQueryDoor door(smallLimits());
    const Clock::time_point t0{};
    std::vector<ofxOscQueryDoor::Visitor> close;
    for (ofxOscQueryDoor::Visitor v = 1; v <= 3; ++v) {
        EXPECT_TRUE(door.arrive(v, "10.0.0.9", t0, close));
    }
    EXPECT_FALSE(door.arrive(4, "10.0.0.9", t0 + milliseconds(500), close));
    EXPECT_TRUE(close.empty());
    // Another address is not touched by it.
    EXPECT_TRUE(door.arrive(5, "10.0.0.2", t0 + milliseconds(500), close));
    // Once the oldest had its grace, it makes way.
    EXPECT_TRUE(door.arrive(6, "10.0.0.9", t0 + ofxOscQueryDoor::kGrace, close));
    EXPECT_EQ(close, std::vector<ofxOscQueryDoor::Visitor>{1});
    EXPECT_EQ(door.requests(), 4u);
}

TEST(OscQueryDoor, PastTheTotalTheMostCrowdedAddressGivesWay) {
    ofxOscQueryDoor door(smallLimits());
    const Clock::time_point t0{};
    std::vector<ofxOscQueryDoor::Visitor> close;
    // Two strangers' addresses fill the house.
    ofxOscQueryDoor::Visitor v = 1;
    for (const char* address : {"10.0.0.7", "10.0.0.7", "10.0.0.7", "10.0.0.8", "10.0.0.8", "10.0.0.8"}) {
        ASSERT_TRUE(door.arrive(v++, address, t0, close));
    }
    // A controller at once: the oldest of the first crowded address goes.
    EXPECT_TRUE(door.arrive(100, "10.0.0.2", t0 + milliseconds(1), close));
    EXPECT_EQ(close, std::vector<ofxOscQueryDoor::Visitor>{1});
    close.clear();
    EXPECT_TRUE(door.arrive(101, "10.0.0.2", t0 + milliseconds(2), close));
    EXPECT_EQ(close, std::vector<ofxOscQueryDoor::Visitor>{4});
    close.clear();
    // Now every address holds two: a newcomer from one of them finds no one
    // holding more than its own and is refused.
    EXPECT_FALSE(door.arrive(102, "10.0.0.7", t0 + milliseconds(3), close));
    EXPECT_TRUE(close.empty());
    EXPECT_EQ(door.requests(), 6u);
}

TEST(OscQueryDoor, RequestsEndAtTheirDeadlineWebSocketsDoNot) {
    const ofxOscQueryLimits limits = smallLimits();
    ofxOscQueryDoor door(limits);
    const Clock::time_point t0{};
    std::vector<ofxOscQueryDoor::Visitor> close;
    ASSERT_TRUE(door.arrive(1, "10.0.0.2", t0, close));
    ASSERT_TRUE(door.arrive(2, "10.0.0.2", t0 + milliseconds(10), close));
    ASSERT_TRUE(door.upgrade(2));
    door.tick(t0 + limits.requestDeadline - milliseconds(1), close);
    EXPECT_TRUE(close.empty());
    door.tick(t0 + limits.requestDeadline, close);
    EXPECT_EQ(close, std::vector<ofxOscQueryDoor::Visitor>{1});
    EXPECT_EQ(door.requests(), 0u);
    EXPECT_EQ(door.webSockets(), 1u);
    door.leave(2);
    door.leave(2);  // twice, and unknown ones, are ignored
    door.leave(77);
    EXPECT_EQ(door.webSockets(), 0u);
}

TEST(OscQueryDoor, WebSocketsAreCountedPerAddressAndInAll) {
    ofxOscQueryDoor door(smallLimits());
    const Clock::time_point t0{};
    std::vector<ofxOscQueryDoor::Visitor> close;
    struct Step {
        ofxOscQueryDoor::Visitor visitor;
        const char* address;
        bool upgraded;
    };
    const Step steps[] = {
        {1, "10.0.0.7", true}, {2, "10.0.0.7", true},  {3, "10.0.0.7", false},  // its share is two
        {4, "10.0.0.2", true}, {5, "10.0.0.3", false},                          // three in all
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(door.arrive(step.visitor, step.address, t0, close));
        EXPECT_EQ(door.upgrade(step.visitor), step.upgraded) << step.visitor;
    }
    EXPECT_EQ(door.webSockets(), 3u);
    EXPECT_EQ(door.requests(), 2u);  // those refused stay requests until they leave
    door.leave(1);
    EXPECT_TRUE(door.upgrade(5));
}

}  // namespace
