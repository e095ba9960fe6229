// The WebSocket rules of one page, as a state that bytes and time move on.
#include "WebSocketSession.h"

#include <algorithm>  // Required for: std::min, std::max
#include <utility>    // Required for: std::move

#include "SecondsText.h"

WebSocketSession::WebSocketSession(const PageServerLimits& limits, std::string peer, Clock::time_point now)
    : limits_(limits),
      peer_(std::move(peer)),
      lastHeard_(now),
      lastPing_(now),
      budget_(limits.framesPerSecond, limits.frameBurst) {}

void WebSocketSession::take(std::string_view bytes, Clock::time_point now) {
    if (verdict_ != Verdict::kKeepOpen) {
        return;
    }
    in_.append(bytes.data(), bytes.size());
    std::size_t at = 0;
    ws::Frame frame;
    // One call may bring several frames or just part of one. The loop takes whole frames until the
    // rest is incomplete or handle changes the verdict, so frames behind a close are not looked
    // at.
    while (verdict_ == Verdict::kKeepOpen) {
        std::size_t used = 0;
        const ws::ReadStatus status =
            ws::readClientFrame(std::string_view(in_).substr(at), PageServerLimits::kMaxRecordBytes, frame, used);
        if (status == ws::ReadStatus::kIncomplete) {
            break;
        }
        if (status == ws::ReadStatus::kTooBig) {
            close(ws::kCloseTooBig,
                  "frame larger than " + std::to_string(PageServerLimits::kMaxRecordBytes) + " bytes");
            return;
        }
        if (status == ws::ReadStatus::kProtocolError) {
            close(ws::kCloseProtocolError, "not a WebSocket frame");
            return;
        }
        at += used;
        // Only a whole frame counts as hearing from the page. Bytes of an unfinished one do not
        // put off the silence limit.
        lastHeard_ = now;
        handle(frame, now);
    }
    // When handle has closed the session, close has already emptied in_ and the frame timer, and
    // at no longer describes what in_ holds.
    if (verdict_ != Verdict::kKeepOpen) {
        return;
    }
    const bool progressed = at > 0;
    in_.erase(0, at);
    if (in_.empty()) {
        frameStarted_.reset();
    } else if (progressed || !frameStarted_) {
        frameStarted_ = now;
    }
}

void WebSocketSession::handle(const ws::Frame& frame, Clock::time_point now) {
    // The budget is charged before the opcode is looked at, so pings and pongs count against it
    // like text frames.
    if (!budget_.take(now)) {
        refuse("too many frames");
    } else if (frame.opcode == ws::kClose) {
        // The page ends: answer with its own code, as the protocol asks.
        const std::uint16_t code = frame.payload.size() >= 2
                                       ? static_cast<std::uint16_t>((static_cast<std::uint8_t>(frame.payload[0]) << 8) |
                                                                    static_cast<std::uint8_t>(frame.payload[1]))
                                       : ws::kCloseNormal;
        close(code, "");
    } else if (frame.opcode == ws::kPing) {
        send(ws::serverFrame(ws::kPong, frame.payload), now);
    } else if (frame.opcode == ws::kPong) {
        // Hearing it was the point.
    } else if (frame.opcode != ws::kText || !frame.final) {
        refuse("not a single text frame");
    } else {
        RemoteRecord record = parseRemoteFrame(frame.payload);
        if (const auto* refused = std::get_if<RefusedFrame>(&record)) {
            refuse(refused->reason);
        } else {
            records_.push_back(std::move(record));
        }
    }
}

void WebSocketSession::refuse(const char* reason) {
    ++refusals_;
    // Each refusal leaves a note with the running count. The count is never reset, so good frames
    // in between do not win back any of the allowance.
    notes_.push_back("dropped a frame from " + peer_ + " (" + reason + "), " + std::to_string(refusals_) + " so far");
    if (refusals_ >= limits_.refusalsBeforeClose) {
        close(ws::kClosePolicyViolation, "too many dropped frames");
    }
}

void WebSocketSession::close(std::uint16_t code, std::string why) {
    if (!why.empty()) {
        notes_.push_back("closed " + peer_ + ": " + why);
    }
    // Buffered input is dropped because nothing more will be read. The close frame goes behind
    // output already waiting, so an earlier pong still leaves first.
    in_.clear();
    frameStarted_.reset();
    out_ += ws::closeFrame(code);
    verdict_ = Verdict::kCloseAfterFlush;
}

void WebSocketSession::closeGoingAway() {
    if (verdict_ == Verdict::kKeepOpen) {
        close(ws::kCloseGoingAway, "");
    }
}

void WebSocketSession::sendText(std::string_view text, Clock::time_point now) {
    if (verdict_ == Verdict::kKeepOpen) {
        send(ws::serverFrame(ws::kText, text), now);
    }
}

void WebSocketSession::send(std::string_view bytes, Clock::time_point now) {
    // The time marks when out_ last went from empty to waiting. Adding to a queue that is already
    // waiting does not move it, and a partial send does not either; it is cleared once sent has
    // emptied the queue.
    if (out_.empty()) {
        outSince_ = now;
    }
    out_.append(bytes.data(), bytes.size());
}

void WebSocketSession::sent(std::size_t count) {
    out_.erase(0, count);
    if (out_.empty()) {
        outSince_.reset();
    }
}

void WebSocketSession::tick(Clock::time_point now) {
    if (verdict_ == Verdict::kCloseNow) {
        return;
    }
    if (outSince_ && now - *outSince_ >= limits_.sendDeadline) {
        notes_.push_back("closed " + peer_ + ": does not take what is sent");
        verdict_ = Verdict::kCloseNow;
    } else if (out_.size() > limits_.maxUnreadBytes) {
        notes_.push_back("closed " + peer_ + ": does not read");
        verdict_ = Verdict::kCloseNow;
    } else if (verdict_ != Verdict::kKeepOpen) {
        // Closing: only the close frame's delivery is left to watch.
    } else if (frameStarted_ && now - *frameStarted_ >= limits_.midFrameDeadline) {
        close(ws::kClosePolicyViolation, "stalled in the middle of a frame");
    } else if (now - lastHeard_ >= limits_.silenceLimit) {
        close(ws::kCloseGoingAway, "silent for " + secondsText(limits_.silenceLimit));
    } else if (now - std::max(lastHeard_, lastPing_) >= limits_.pingAfter) {
        send(ws::serverFrame(ws::kPing, ""), now);
        lastPing_ = now;
    }
}

WebSocketSession::Clock::time_point WebSocketSession::nextDue() const {
    // The maximum time point means that no time limit is running.
    Clock::time_point due = Clock::time_point::max();
    if (outSince_) {
        due = *outSince_ + limits_.sendDeadline;
    }
    if (verdict_ != Verdict::kKeepOpen) {
        return due;
    }
    // These terms mirror the conditions in tick and must change together with them, or the owner
    // would wake too late or find nothing to do.
    due = std::min({due, lastHeard_ + limits_.silenceLimit, std::max(lastHeard_, lastPing_) + limits_.pingAfter});
    if (frameStarted_) {
        due = std::min(due, *frameStarted_ + limits_.midFrameDeadline);
    }
    return due;
}

// The exchange leaves an empty list behind, so a record is handed out once. Records queued before
// a close can still be collected after it.
std::vector<RemoteRecord> WebSocketSession::takeRecords() { return std::exchange(records_, {}); }

std::vector<std::string> WebSocketSession::takeNotes() { return std::exchange(notes_, {}); }
