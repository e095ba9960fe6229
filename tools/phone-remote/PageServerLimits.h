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
    // connection is let in.
    Duration headDeadline = std::chrono::seconds(3);
    // Bytes of request head (request line and headers) before 431.
    std::size_t maxHeadBytes = 8192;
    // Connections that have not shown the token and are being served (TLS,
    // request head, answer): from one address, and in all. One costs a
    // socket and an idle TLS state, so the places outnumber what one client
    // can hold open (a phone behind the same address as a stranger's 100
    // connections is served at once); past the total, the oldest of the
    // address serving the most makes room.
    std::size_t maxTokenlessPerAddress = 128;
    std::size_t maxTokenless = 256;
    // An address serving its most gives its oldest token-less place to one
    // of its waiting connections once that place's holder had this long,
    // one place at a time spread over this long: a stranger's connections
    // take turns no faster than this allows. Waiting connections that came
    // within this long are served first, oldest first; the rest newest first.
    Duration tokenlessGrace = std::chrono::seconds(1);
    // Connections accepted and not yet served (they cost a socket, nothing
    // else): from one address, and in all. Past the
    // first the address's oldest waiting one is closed; past the second the
    // oldest of the address holding the most. Far more than a stranger's
    // served places: a queue that overflows closes its oldest, which a
    // stranger reopens at once, so each of its reconnections closes the next
    // oldest and a phone's connection reaches the front only to be closed.
    // Below these, nothing waiting is closed and the phone is served in its
    // turn. phone-remote raises its descriptor limit to fit them, or shrinks
    // them to fit (DescriptorBudget).
    std::size_t maxWaitingPerAddress = 1024;
    std::size_t maxWaiting = 2048;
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
