// Listens for OSC packets on one UDP port on a thread of its own and queues
// one ofxOscMessage per received message; the main thread takes them out.
// Malformed packets are dropped whole with one line on standard error.
#pragma once

#include <pthread.h>

#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include <ip/UdpSocket.h>
#include <osc/OscPacketListener.h>

#include "ofxOscMessage.h"

class ofxOscReceiver : public osc::OscPacketListener {
public:
    ofxOscReceiver();
    ~ofxOscReceiver() override;
    ofxOscReceiver(const ofxOscReceiver&) = delete;
    ofxOscReceiver& operator=(const ofxOscReceiver&) = delete;

    // Binds the port on every local IPv4 address and starts listening. A
    // receiver already listening is shut down first; queued messages stay.
    // Throws oscpack's std::runtime_error unchanged when the socket cannot
    // be created or bound, and then starts nothing.
    void setup(int port);

    // Stops the listener thread and closes the socket. Returns promptly
    // whatever the traffic; queued messages stay. Does nothing when idle.
    void shutdown();

    bool hasWaitingMessages();

    // Messages queued right now. A consumer that takes only this many per
    // frame cannot be kept busy for ever by a fast sender.
    std::size_t getNumWaitingMessages();

    // Moves the oldest queued message into *message, which must hold no
    // arguments (its arguments are appended). False when the queue is empty.
    bool getNextMessage(ofxOscMessage* message);

    // The listener's entry for one datagram (also the fuzzers' entry): checks
    // the packet's structure, decodes it and queues its messages, or drops
    // it whole with one line on standard error.
    void ProcessPacket(const char* data, int size, const IpEndpointName& remoteEndpoint) override;

protected:
    // Decodes one message of the packet being processed into pendingMessages.
    void ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName& remoteEndpoint) override;

private:
    static void* startThread(void* receiver);
    void grabMutex();
    void releaseMutex();
    void discardPending();
    const std::string& hostText(const IpEndpointName& remoteEndpoint);

    std::deque<ofxOscMessage*> messageQueue;
    UdpListeningReceiveSocket* listenSocket = nullptr;
    pthread_t listenerThread{};
    pthread_mutex_t queueMutex;
    std::atomic<bool> listenerFinished{true};

    // Main thread only: a thread was started and is not yet joined.
    bool listenerRunning = false;
    // Listener thread only: messages of the packet being dispatched, queued
    // together once the whole packet has decoded.
    std::vector<ofxOscMessage*> pendingMessages;
    // Listener thread only: the last sender's address and its text.
    unsigned long lastRemoteAddress = 0;
    std::string lastRemoteHost;
};
