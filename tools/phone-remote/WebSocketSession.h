// One phone page's WebSocket after the handshake, with no socket: it takes
// the bytes the page sent and the time, and gives back the bytes to send,
// the records for the bridge and a verdict. Every rule a page runs under
// lives here: each frame bounded and checked before it is read, a budget of
// frames, a close frame answered with one, a ping after silence and a close
// after longer silence, and bounds on a frame left half-sent and on bytes
// the page does not read.
#pragma once

#include <chrono>    // Required for: the clocks of silence and stalls
#include <optional>  // Required for: the times that may not be running
#include <string>
#include <string_view>
#include <vector>

#include "IncomingFrameBudget.h"
#include "PageServerLimits.h"
#include "RemoteInput.h"
#include "WebSocketFrames.h"

class WebSocketSession {
public:
    using Clock = std::chrono::steady_clock;

    enum class Verdict {
        kKeepOpen,
        // Send what outgoing() holds (it ends with a close frame), then close.
        kCloseAfterFlush,
        // Close at once: the page does not take what is sent.
        kCloseNow,
    };

    // `peer` names the page in the lines for the log.
    WebSocketSession(const PageServerLimits& limits, std::string peer, Clock::time_point now);

    // Bytes read from the page at `now`. Whole frames are handled at once;
    // the start of the next waits for the rest. Nothing is read once the
    // verdict is no longer kKeepOpen.
    void take(std::string_view bytes, Clock::time_point now);
    // What the clocks ask at `now`: a ping, or the end of a page that is
    // silent, stalled inside a frame, or not taking what is sent.
    void tick(Clock::time_point now);
    // The server closes the page (the program stops): a close frame goes out.
    void closeGoingAway();
    // A message for the page (the controls view's news), as one text frame;
    // nothing once the page is closing.
    void sendText(std::string_view text, Clock::time_point now);

    // Bytes for the page, not yet taken by the socket.
    const std::string& outgoing() const { return out_; }
    // The socket took the first `count` bytes of outgoing().
    void sent(std::size_t count);

    Verdict verdict() const { return verdict_; }
    // The valid records since the last call, in the order they came.
    std::vector<RemoteRecord> takeRecords();
    // Lines for the log since the last call (what the page did wrong).
    std::vector<std::string> takeNotes();
    // The next time tick() has something to do.
    Clock::time_point nextDue() const;

private:
    void handle(const ws::Frame& frame, Clock::time_point now);
    void refuse(const char* reason);
    void close(std::uint16_t code, std::string why);
    void send(std::string_view bytes, Clock::time_point now);

    const PageServerLimits limits_;
    const std::string peer_;
    Verdict verdict_ = Verdict::kKeepOpen;
    std::string in_;  // the start of a frame not yet whole
    std::string out_;
    std::optional<Clock::time_point> outSince_;  // when out_ last went from empty to not
    std::optional<Clock::time_point> frameStarted_;
    Clock::time_point lastHeard_;
    Clock::time_point lastPing_;
    IncomingFrameBudget budget_;
    int refusals_ = 0;
    std::vector<RemoteRecord> records_;
    std::vector<std::string> notes_;
};
