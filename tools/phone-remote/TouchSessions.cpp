// Session ids and moved cursors for one page.
#include "TouchSessions.h"

#include <algorithm>
#include <cmath>

namespace {
// Tracks one page's fingers between the touch lists that arrive and the frames that leave. update
// replaces the finger list and notes whether anything changed; takeFrame reports all live session
// ids plus the cursors whose position differs from the one last sent, then records what it sent.
// Several updates may pass between two frames, and only the latest positions go out.
constexpr std::uint32_t kLargestSessionId = 0x7fffffff;  // int32 on the wire
}

osc::int32 SessionIds::next() {
    // The remainder runs from 0 to 0x7ffffffe, so the id returned is 1 to 0x7fffffff and never
    // zero or negative. Relaxed order is enough because only the counter itself must be consistent
    // between threads.
    const std::uint32_t n = last_.fetch_add(1, std::memory_order_relaxed) % kLargestSessionId;
    return static_cast<osc::int32>(n + 1);
}

void TouchSessions::update(const TouchList& now) {
    std::vector<Finger> next;
    next.reserve(now.touches.size());
    std::size_t kept = 0;
    for (const Touch& t : now.touches) {
        auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touchId == t.id; });
        if (known == fingers_.end()) {
            next.push_back(Finger{t.id, ids_.next(), t.x, t.y, t.x, t.y, 0.0f, false});
            changed_ = true;
            continue;
        }
        ++kept;
        // Copying the old entry carries over its session id and what was last sent, which
        // takeFrame needs for the velocity.
        Finger f = *known;
        if (f.x != t.x || f.y != t.y) {
            changed_ = true;
        }
        f.x = t.x;
        f.y = t.y;
        next.push_back(f);
    }
    // Touch ids are unique in a parsed list, so kept counts distinct old fingers. With 3 fingers
    // before and 2 matched, one has lifted, even if a new one landed in the same list.
    if (kept < fingers_.size()) {
        changed_ = true;  // a finger lifted
    }
    fingers_ = std::move(next);
}

TuioFrameContent TouchSessions::takeFrame(Clock::time_point now) {
    TuioFrameContent frame;
    const double dt = std::chrono::duration<double>(now - lastFrame_).count();
    for (Finger& f : fingers_) {
        frame.alive.push_back(f.sessionId);
        if (f.sent && f.x == f.sentX && f.y == f.sentY) {
            continue;
        }
        TuioCursorState c{f.sessionId, f.x, f.y, 0.0f, 0.0f, 0.0f};
        // A finger's first frame has no earlier position to measure from, so it goes out with zero
        // velocity. The dt test avoids dividing by zero when two frames share a time.
        if (f.sent && dt > 0.0) {
            c.velocityX = static_cast<float>((f.x - f.sentX) / dt);
            c.velocityY = static_cast<float>((f.y - f.sentY) / dt);
            const float speed = std::hypot(c.velocityX, c.velocityY);
            c.acceleration = static_cast<float>((speed - f.sentSpeed) / dt);
            f.sentSpeed = speed;
        }
        f.sentX = f.x;
        f.sentY = f.y;
        f.sent = true;
        frame.moved.push_back(c);
    }
    lastFrame_ = now;
    changed_ = false;
    return frame;
}
