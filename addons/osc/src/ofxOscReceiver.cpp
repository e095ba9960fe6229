// The receiver's thread, queue and packet intake over oscpack's UDP socket.
#include "ofxOscReceiver.h"

#include <unistd.h>

#include <chrono>
#include <exception>
#include <iterator>
#include <new>

#include "ofxOscDecoder.h"

namespace {

// How long shutdown sleeps between looks at the finished flag.
constexpr useconds_t kShutdownPollMicros = 100;
// oscpack's Run() clears any break requested before it started waiting, so
// shutdown repeats the request this often (in polls, here every millisecond)
// until the loop has really ended. Each request puts one byte into
// oscpack's wake-up pipe, which the loop drains one byte per wake.
constexpr int kPollsPerBreakRequest = 10;

// A sender decides how many packets fail: one line a second at most, then
// the count of the rest.
constexpr int kDroppedLinesPerSecond = 1;

}  // namespace

// Holds queueMutex for a scope, also when an allocation inside it fails.
class ofxOscReceiver::QueueLock {
public:
    explicit QueueLock(ofxOscReceiver& owner) : receiver(owner) { receiver.grabMutex(); }
    ~QueueLock() { receiver.releaseMutex(); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    ofxOscReceiver& receiver;
};

ofxOscReceiver::ofxOscReceiver()
    : droppedPackets("ofxOscReceiver: %ld more drops not reported\n", std::chrono::seconds(1), kDroppedLinesPerSecond) {
    pthread_mutex_init(&queueMutex, nullptr);
}

ofxOscReceiver::~ofxOscReceiver() {
    shutdown();
    packetQueue.clear();
    pthread_mutex_destroy(&queueMutex);
}

void ofxOscReceiver::setup(int port) {
    if (listenSocket != nullptr) {
        shutdown();
    }
    listenerFinished = false;
    IpEndpointName localEndpoint(IpEndpointName::ANY_ADDRESS, port);
    try {
        listenSocket = new UdpListeningReceiveSocket(localEndpoint, this);
    } catch (...) {
        listenerFinished = true;
        throw;
    }
    // A thread that cannot start is not reported; the receiver then holds
    // the bound socket, and shutdown does not wait for the missing thread.
    if (pthread_create(&listenerThread, nullptr, &ofxOscReceiver::startThread, this) == 0) {
        listenerRunning = true;
    } else {
        listenerFinished = true;
    }
}

void* ofxOscReceiver::startThread(void* receiver) {
    auto* self = static_cast<ofxOscReceiver*>(receiver);
    try {
        self->listenSocket->Run();
    } catch (const std::exception&) {
        // "select failed": the loop is gone; shutdown must still see it end.
    }
    self->listenerFinished = true;
    return nullptr;
}

void ofxOscReceiver::shutdown() {
    if (listenSocket == nullptr) {
        return;
    }
    if (listenerRunning) {
        listenSocket->AsynchronousBreak();
        for (int polls = 1; !listenerFinished; ++polls) {
            usleep(kShutdownPollMicros);
            if (polls % kPollsPerBreakRequest == 0) {
                listenSocket->AsynchronousBreak();
            }
        }
        pthread_join(listenerThread, nullptr);
        listenerRunning = false;
    }
    delete listenSocket;
    listenSocket = nullptr;
}

bool ofxOscReceiver::hasWaitingMessages() { return getNumWaitingMessages() > 0; }

std::size_t ofxOscReceiver::getNumWaitingMessages() {
    QueueLock lock(*this);
    return queuedMessages;
}

bool ofxOscReceiver::getNextMessage(ofxOscMessage* message) {
    std::unique_ptr<ofxOscMessage> front;  // deleted after the lock is let go
    QueueLock lock(*this);
    if (queuedMessages == 0) {
        return false;
    }
    QueuedPacket& packet = packetQueue.front();
    front = std::move(packet.messages[packet.next++]);
    --queuedMessages;
    if (packet.next == packet.messages.size()) {
        packetQueue.pop_front();
    }
    // Emptied first: a sketch that declares one message outside its loop
    // must get this message's arguments, not these after the last one's.
    // Handing the arguments over instead of duplicating them keeps this
    // lock, and the main thread's share of the CPU, short.
    message->clear();
    message->takeFrom(*front);
    return true;
}

void ofxOscReceiver::ProcessPacket(const char* data, int size, const IpEndpointName& remoteEndpoint) {
    // Nothing may escape into oscpack's run loop: it would end the listener.
    try {
        takeIn(data, size, remoteEndpoint);
    } catch (const std::bad_alloc&) {
        reportDroppedPacket(remoteEndpoint, "packet", "out of memory");
    } catch (...) {
        reportDroppedPacket(remoteEndpoint, "packet", "could not be queued");
    }
}

void ofxOscReceiver::takeIn(const char* data, int size, const IpEndpointName& remoteEndpoint) {
    if (size < 0) {
        reportDroppedPacket(remoteEndpoint, "malformed packet", "negative size");
        return;
    }
    ofxOscDecodedPacket packet =
        ofxOscDecodePacket(data, static_cast<std::size_t>(size), hostText(remoteEndpoint), remoteEndpoint.port);
    if (packet.status == ofxOscDecodeStatus::Malformed) {
        reportDroppedPacket(remoteEndpoint, "malformed packet", packet.fault);
        return;
    }
    if (packet.status == ofxOscDecodeStatus::OutOfMemory) {
        reportDroppedPacket(remoteEndpoint, "packet", packet.fault);
        return;
    }
    if (packet.messages.empty()) {
        return;
    }
    std::deque<QueuedPacket> dropped;  // freed after the lock is let go
    if (!enqueue(packet.messages, &dropped)) {
        reportDroppedPacket(remoteEndpoint, "packet", "larger than the queue");
    } else if (!dropped.empty()) {
        char host[IpEndpointName::ADDRESS_STRING_LENGTH];
        remoteEndpoint.AddressAsString(host);
        droppedPackets.print(
            "ofxOscReceiver: queue full: dropped %zu waiting packet(s), oldest first, for one from %s:%d\n",
            dropped.size(), host, remoteEndpoint.port);
    }
}

bool ofxOscReceiver::enqueue(Messages& messages, std::deque<QueuedPacket>* dropped) {
    if (messages.size() > kMaxQueuedMessages) {
        return false;
    }
    // One lock per packet: a bundle's messages become visible together, and
    // are dropped together (a TUIO frame's alive, set and fseq belong
    // together). An allocation that fails leaves the queue consistent, with
    // the packet not queued.
    QueueLock lock(*this);
    while (queuedMessages + messages.size() > kMaxQueuedMessages) {
        dropped->push_back(std::move(packetQueue.front()));
        queuedMessages -= dropped->back().messages.size() - dropped->back().next;
        packetQueue.pop_front();
    }
    packetQueue.emplace_back();
    packetQueue.back().messages = std::move(messages);
    queuedMessages += packetQueue.back().messages.size();
    return true;
}

void ofxOscReceiver::reportDroppedPacket(const IpEndpointName& remoteEndpoint, const char* what, const char* reason) {
    char host[IpEndpointName::ADDRESS_STRING_LENGTH];
    remoteEndpoint.AddressAsString(host);
    droppedPackets.print("ofxOscReceiver: dropped %s from %s:%d: %s\n", what, host, remoteEndpoint.port, reason);
}

const std::string& ofxOscReceiver::hostText(const IpEndpointName& remoteEndpoint) {
    // Senders rarely change, and formatting the address costs as much as
    // the rest of a small message's decoding.
    if (remoteEndpoint.address != lastRemoteAddress || lastRemoteHost.empty()) {
        char host[IpEndpointName::ADDRESS_STRING_LENGTH];
        remoteEndpoint.AddressAsString(host);
        lastRemoteHost = host;
        lastRemoteAddress = remoteEndpoint.address;
    }
    return lastRemoteHost;
}

void ofxOscReceiver::grabMutex() { pthread_mutex_lock(&queueMutex); }

void ofxOscReceiver::releaseMutex() { pthread_mutex_unlock(&queueMutex); }
