// Every bound phone-remote puts on what arrives from the network, side by
// side, so a reader sees at a glance what a slow, silent or hostile peer can
// cost. The README's limits table lists these names and values, and a test
// holds the two together.
//
// The static ones size buffers and parsers at compile time; the others are
// the program's defaults, which tests shorten to see them pass.
#pragma once

#include <chrono>   // Required for: durations of the deadlines
#include <cstddef>  // Required for: std::size_t

struct PageServerLimits {
    using Duration = std::chrono::steady_clock::duration;

    // Pages served at once; more are turned away with 503.
    static constexpr std::size_t kMaxPhones = 8;
    // Bytes of one record a page sends; longer frames close the page.
    static constexpr std::size_t kMaxRecordBytes = 512;
    // Fingers one page may report at once; phones track ten at most.
    static constexpr std::size_t kMaxTouchesPerPage = 10;
    // Largest acceleration on one axis taken as a reading, in m/s² (about
    // 20 g: beyond what a hand does, short of garbage).
    static constexpr double kMaxAcceleration = 200;
    // The controls view. Bytes of an OSC address a page may set, and of a
    // string value or a name shown: the sketch's are a few dozen.
    static constexpr std::size_t kMaxAddressBytes = 128;
    static constexpr std::size_t kMaxTextBytes = 128;
    // Parameters shown; the rest of a larger namespace is left out.
    static constexpr std::size_t kMaxControls = 32;
    // Bytes of the sketch's namespace read; a larger answer is not read on
    // and the view says so.
    static constexpr std::size_t kMaxNamespaceBytes = 256 * 1024;
    // Bytes of one message to a page about the controls (the whole view, or
    // the values that changed): controls past it are left out, so a message
    // always fits under maxUnreadBytes.
    static constexpr std::size_t kMaxControlsMessageBytes = 3072;

    // TLS handshake plus the whole request head, from the moment the
    // connection is accepted. A phone on a LAN needs tens of milliseconds
    // for both (a few round trips and one handshake's arithmetic), and
    // hundreds with a lost packet resent; a stranger holds its place no
    // longer than this, then reconnects at the cost of a new handshake.
    Duration headDeadline = std::chrono::seconds(3);
    // Bytes of request head (request line and headers) before 431.
    std::size_t maxHeadBytes = 8192;
    // Connections that have not shown the token: in their TLS handshake, in
    // their request line, or taking a stranger's answer. Every newcomer is
    // one of them at once, with nothing to wait for, so there are far more
    // than a client holds open: each costs a socket and a TLS state (about
    // 46 kB at most, bench/phone/README.md), which this bounds. Past it the
    // address holding the most gives up its oldest.
    std::size_t maxWithoutToken = 1024;
    // Connections that showed the token: every phone's WebSocket and a few
    // page loads.
    std::size_t maxWithToken = kMaxPhones + 8;
    // Pending connections the kernel holds before phone-remote takes them.
    int listenBacklog = 64;
    // Connections taken from the listener per turn of the loop, so a flood
    // of new ones cannot starve those already open.
    int acceptsPerTurn = 32;
    // A full file table makes the listener readable for ever: look again
    // after this long.
    Duration acceptPauseWhenFull = std::chrono::milliseconds(100);
    // A refused connection is given this long to take its answer before it
    // is closed (reading and dropping what it still sends), and may send
    // this many bytes meanwhile.
    Duration lingerTime = std::chrono::seconds(1);
    std::size_t maxLingerBytes = 65536;
    // An answer or a WebSocket frame that the peer does not take in this
    // long closes the connection.
    Duration sendDeadline = std::chrono::seconds(5);
    // Bytes queued for a page that does not read them (pongs, pings, the
    // close frame) before it is closed.
    std::size_t maxUnreadBytes = 4096;
    // A WebSocket frame begun and not finished in this long closes the page.
    Duration midFrameDeadline = std::chrono::seconds(3);
    // A page heard nothing from for pingAfter gets a ping; after
    // silenceLimit with nothing received (no pong, no frame) it is closed.
    Duration pingAfter = std::chrono::seconds(15);
    Duration silenceLimit = std::chrono::seconds(45);
    // Frames a page may send, control frames included, as a budget refilled
    // at framesPerSecond up to frameBurst: touch moves and motion events are
    // each about 60 a second on phones, some report faster.
    double framesPerSecond = 400;
    double frameBurst = 200;
    // Refused frames (bad, unknown, over budget) before the page is closed.
    int refusalsBeforeClose = 50;
    // How often the sketch's namespace and values are read again over
    // OSCQuery, and how long one reading may take (connecting, sending,
    // each read and the whole answer) before the sketch counts as away.
    Duration namespacePollPeriod = std::chrono::milliseconds(100);
    Duration namespaceTimeout = std::chrono::milliseconds(500);
};
