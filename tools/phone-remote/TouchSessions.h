// One page's fingers as TUIO cursors: each new finger gets a fresh session id
// from a counter shared by every page, so two phones never share an id; a
// finger keeps its id until it lifts. Positions arrive as often as the page
// sends them and leave as frames, which carry the cursors that moved since
// the last frame.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "RemoteInput.h"
#include "SketchMessages.h"

// Hands out session ids for all pages; ids start at 1 and never repeat
// (they wrap only after 2^31 fingers).
class SessionIds {
public:
    osc::int32 next();

private:
    std::atomic<std::uint32_t> last_{0};
};

struct TuioFrameContent {
    std::vector<osc::int32> alive;
    std::vector<TuioCursorState> moved;
};

class TouchSessions {
public:
    using Clock = std::chrono::steady_clock;

    explicit TouchSessions(SessionIds& ids) : ids_(ids) {}

    // The page's fingers now: new ones get ids, missing ones are lifted.
    void update(const TouchList& now);
    // Lifts every finger (the page closed).
    void liftAll() { update(TouchList{}); }

    // True when the sketch has not yet been told the current fingers.
    bool changed() const { return changed_; }

    // The frame that tells it, as of `now`; velocities are measured from the
    // previous frame. Afterwards changed() is false.
    TuioFrameContent takeFrame(Clock::time_point now);

private:
    struct Finger {
        std::uint32_t touchId;
        osc::int32 sessionId;
        float x;
        float y;
        float sentX;
        float sentY;
        float sentSpeed;
        bool sent;  // the sketch has had at least one set for it
    };

    SessionIds& ids_;
    std::vector<Finger> fingers_;
    Clock::time_point lastFrame_{};
    bool changed_ = false;
};
