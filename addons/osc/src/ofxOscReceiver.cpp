// The receiver's thread, queue and packet intake over oscpack's UDP socket.
#include "ofxOscReceiver.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "ofxOscPacketCheck.h"

namespace {

// How long shutdown sleeps between looks at the finished flag.
constexpr useconds_t kShutdownPollMicros = 100;
// oscpack's Run() clears any break requested before it started waiting, so
// shutdown repeats the request this often (in polls, here every millisecond)
// until the loop has really ended. Each request puts one byte into
// oscpack's wake-up pipe, which the loop drains one byte per wake.
constexpr int kPollsPerBreakRequest = 10;

// True when every argument is of a type the message model stores.
bool hasOnlyStorableArguments(const osc::ReceivedMessage& m) {
    for (auto arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd(); ++arg) {
        if (!arg->IsInt32() && !arg->IsFloat() && !arg->IsString()) {
            return false;
        }
    }
    return true;
}

void reportDroppedPacket(const IpEndpointName& remoteEndpoint, const char* reason) {
    char host[IpEndpointName::ADDRESS_STRING_LENGTH];
    remoteEndpoint.AddressAsString(host);
    std::fprintf(stderr, "ofxOscReceiver: dropped malformed packet from %s:%d: %s\n", host,
                 remoteEndpoint.port, reason);
}

}  // namespace

ofxOscReceiver::ofxOscReceiver() { pthread_mutex_init(&queueMutex, nullptr); }

ofxOscReceiver::~ofxOscReceiver() {
    shutdown();
    for (ofxOscMessage* message : messageQueue) {
        delete message;
    }
    messageQueue.clear();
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
    grabMutex();
    std::size_t waiting = messageQueue.size();
    releaseMutex();
    return waiting;
}

bool ofxOscReceiver::getNextMessage(ofxOscMessage* message) {
    grabMutex();
    if (messageQueue.empty()) {
        releaseMutex();
        return false;
    }
    ofxOscMessage* front = messageQueue.front();
    messageQueue.pop_front();
    // Handing the arguments over instead of duplicating them keeps this
    // lock, and the main thread's share of the CPU, short.
    message->takeFrom(*front);
    releaseMutex();
    delete front;
    return true;
}

void ofxOscReceiver::ProcessPacket(const char* data, int size, const IpEndpointName& remoteEndpoint) {
    if (size < 0) {
        reportDroppedPacket(remoteEndpoint, "negative size");
        return;
    }
    if (const char* fault = ofxOscFindPacketFault(data, static_cast<std::size_t>(size))) {
        reportDroppedPacket(remoteEndpoint, fault);
        return;
    }
    try {
        osc::OscPacketListener::ProcessPacket(data, size, remoteEndpoint);
    } catch (const osc::Exception& e) {
        discardPending();
        reportDroppedPacket(remoteEndpoint, e.what());
        return;
    }
    if (pendingMessages.empty()) {
        return;
    }
    // One lock per packet: a bundle's messages become visible together.
    grabMutex();
    messageQueue.insert(messageQueue.end(), pendingMessages.begin(), pendingMessages.end());
    releaseMutex();
    pendingMessages.clear();
}

void ofxOscReceiver::ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName& remoteEndpoint) {
    // Dropping a message with other argument types keeps every stored
    // argument at the index its sender gave it.
    if (!hasOnlyStorableArguments(m)) {
        return;
    }
    auto* message = new ofxOscMessage();
    pendingMessages.push_back(message);
    message->setAddress(m.AddressPattern());
    message->setRemoteEndpoint(hostText(remoteEndpoint), remoteEndpoint.port);
    for (auto arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd(); ++arg) {
        if (arg->IsInt32()) {
            message->addIntArg(arg->AsInt32Unchecked());
        } else if (arg->IsFloat()) {
            message->addFloatArg(arg->AsFloatUnchecked());
        } else {
            message->addStringArg(arg->AsStringUnchecked());
        }
    }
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

void ofxOscReceiver::discardPending() {
    for (ofxOscMessage* message : pendingMessages) {
        delete message;
    }
    pendingMessages.clear();
}

void ofxOscReceiver::grabMutex() { pthread_mutex_lock(&queueMutex); }

void ofxOscReceiver::releaseMutex() { pthread_mutex_unlock(&queueMutex); }
