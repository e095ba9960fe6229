/// @file ofxOscReceiver.h
/// Listens for OSC packets on one UDP port on a thread of its own and queues
/// one ofxOscMessage per received message; the main thread takes them out.
/// The queue holds at most kMaxQueuedMessages: a packet that
/// finds it full makes room by dropping the oldest waiting packets whole,
/// since the newest input is what a player sees answered. A packet that fails
/// to decode (malformed, or memory ran out while decoding it), or that alone
/// holds more than the queue, is dropped whole. Drops are reported on standard
/// error at most once a second, with a count of those in between, and that
/// line never waits for standard error.
///
/// Typical use, in the sketch's update():
///
///     ofxOscMessage message;  // one, reused: each take empties it first
///     while (receiver.getNextMessage(&message)) { ... message.getAddress() ... }
#pragma once

#include <pthread.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <ip/PacketListener.h>
#include <ip/UdpSocket.h>

#include "ofxOscMessage.h"
#include "ofLimitedLines.h"

/// A receiver on one UDP port; make it a member of the sketch, set it up in
/// setup() and take its messages in update().
class ofxOscReceiver : private PacketListener {
public:
    /// Messages waiting at most. A sender faster than its consumer fills the
    /// queue and then loses its oldest packets, instead of growing it without
    /// end; a real peer (a tracker, a few phones) queues a few dozen a frame,
    /// and this holds many frames of those even while a frame is slow.
    static constexpr std::size_t kMaxQueuedMessages = 1024;

    ofxOscReceiver();
    ~ofxOscReceiver() override;
    ofxOscReceiver(const ofxOscReceiver&) = delete;
    ofxOscReceiver& operator=(const ofxOscReceiver&) = delete;

    /// Binds the UDP port (1 to 65535) on every local IPv4 address and starts listening. A
    /// receiver already listening is shut down first; queued messages stay.
    /// Throws oscpack's std::runtime_error unchanged when the socket cannot
    /// be created or bound, and then starts nothing.
    void setup(int port);

    /// Stops the listener thread and closes the socket. Returns promptly
    /// whatever the traffic; queued messages stay. Does nothing when idle.
    void shutdown();

    /// True when a message is waiting to be taken.
    bool hasWaitingMessages();

    /// Messages queued right now, at most kMaxQueuedMessages. A consumer that
    /// takes only this many per frame cannot be kept busy for ever by a fast
    /// sender.
    std::size_t getNumWaitingMessages();

    /// Empties *message, then moves the oldest queued message into it (its
    /// address, arguments and sender). False, and *message untouched, when
    /// the queue is empty.
    bool getNextMessage(ofxOscMessage* message);

protected:
    /// oscpack's run loop hands over each datagram here, on the listener
    /// thread. A subclass that watches the traffic overrides it and calls it.
    void ProcessPacket(const char* data, int size, const IpEndpointName& remoteEndpoint) override;

private:
    void takeIn(const char* data, int size, const IpEndpointName& remoteEndpoint);
    using Messages = std::vector<std::unique_ptr<ofxOscMessage>>;

    /// One received packet's messages; those before `next` have been taken.
    struct QueuedPacket {
        Messages messages;
        std::size_t next = 0;
    };

    /// Appends a packet's messages, first dropping the oldest waiting packets
    /// into *dropped (to be freed outside the lock) until they fit. False,
    /// and nothing changed, when the packet alone holds more than the queue.
    bool enqueue(Messages& messages, std::deque<QueuedPacket>* dropped);
    void reportDroppedPacket(const IpEndpointName& remoteEndpoint, const char* what, const char* reason);

    class QueueLock;

    static void* startThread(void* receiver);
    void grabMutex();
    void releaseMutex();
    const std::string& hostText(const IpEndpointName& remoteEndpoint);

    std::deque<QueuedPacket> packetQueue;  ///< oldest first
    std::size_t queuedMessages = 0;        ///< not yet taken, in packetQueue
    UdpListeningReceiveSocket* listenSocket = nullptr;
    pthread_t listenerThread{};
    pthread_mutex_t queueMutex;
    std::atomic<bool> listenerFinished{true};

    /// Main thread only: a thread was started and is not yet joined.
    bool listenerRunning = false;
    /// Listener thread only: the last sender's address and its text.
    unsigned long lastRemoteAddress = 0;
    std::string lastRemoteHost;
    /// Listener thread only: the "dropped" lines.
    ofLimitedLines droppedPackets;
};
