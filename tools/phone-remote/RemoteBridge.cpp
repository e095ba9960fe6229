// The sender thread and the per-page state it drains.
#include "RemoteBridge.h"

#include <algorithm>

#include "SketchMessages.h"

namespace {
// Holds one Client per page under mutex_ and lets a single sender thread turn its latest state
// into packets. touches, motion, clear and close only change that state and notify; run collects
// what is due while locked, then sends unlocked. A closing page stays in the map until its last
// touch frame and clear request have gone out. stop ends the thread first and then sends the
// remaining lifts itself, so two threads never use the sink at once.
constexpr auto kFramePeriod = std::chrono::nanoseconds(1000000000 / kTuioFramesPerSecond);
// "phone-remote:N@" plus an address of at most 45 characters (IPv6 text).
constexpr std::size_t kLongestSource = 64;
// Room for one message of a few arguments (the tilt, the clear request).
constexpr std::size_t kSmallPacketSize = 64;

template <typename Write>
std::vector<char> smallPacket(Write write) {
    std::vector<char> buffer(kSmallPacketSize);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    write(p);
    buffer.resize(p.Size());
    return buffer;
}
}  // namespace

RemoteBridge::Client::Client(SessionIds& ids, std::string sourceName)
    : source(std::move(sourceName)),
      fingers(ids),
      touchPacer(kFramePeriod),
      motionPacer(kFramePeriod),
      clearPacer(kFramePeriod),
      parameterPacer(kFramePeriod) {}

RemoteBridge::RemoteBridge(PacketSink& sink, const ControlsBoard* controls)
    : sink_(sink), controls_(controls), sender_([this] { run(); }) {}

RemoteBridge::~RemoteBridge() { stop(); }

std::optional<RemoteBridge::ClientId> RemoteBridge::open(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A closing page still counts towards the limit until collectDue erases it.
    if (stopping_ || clients_.size() >= PageServerLimits::kMaxPhones) {
        return std::nullopt;
    }
    const ClientId id = nextClient_++;
    std::string source = "phone-remote:" + std::to_string(id) + "@" + peer;
    // touchFrame sizes its buffer for kLongestSource characters, so a longer name is cut; min
    // keeps a shorter one from being padded with null characters.
    source.resize(std::min(source.size(), kLongestSource));
    clients_.emplace(id, std::make_unique<Client>(sessionIds_, std::move(source)));
    return id;
}

void RemoteBridge::take(ClientId client, const RemoteRecord& record) {
    if (const auto* list = std::get_if<TouchList>(&record)) {
        touches(client, *list);
    } else if (const auto* reading = std::get_if<MotionReading>(&record)) {
        motion(client, *reading);
    } else if (std::holds_alternative<ClearRequest>(record)) {
        clear(client);
    } else if (const auto* set = std::get_if<ParameterSet>(&record)) {
        setParameter(client, *set);
    }
}

void RemoteBridge::touches(ClientId client, const TouchList& list) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = clients_.find(client);
    if (found == clients_.end() || found->second->closing) {
        return;
    }
    found->second->fingers.update(list);
    wake_.notify_one();
}

void RemoteBridge::motion(ClientId client, const MotionReading& reading) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = clients_.find(client);
    if (found == clients_.end() || found->second->closing) {
        return;
    }
    // Overwrites a reading not yet sent, so only the newest goes out.
    found->second->pendingTilt = sketchTiltFrom(reading);
    wake_.notify_one();
}

void RemoteBridge::clear(ClientId client) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = clients_.find(client);
    if (found == clients_.end() || found->second->closing) {
        return;
    }
    found->second->pendingClear = true;
    wake_.notify_one();
}

void RemoteBridge::setParameter(ClientId client, const ParameterSet& set) {
    // Asked before the lock: the board has its own, and the sender never
    // takes both.
    if (controls_ == nullptr || !controls_->accepts(set)) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = clients_.find(client);
    if (found == clients_.end() || found->second->closing) {
        return;
    }
    found->second->pendingParameters[set.address] = set;
    wake_.notify_one();
}

void RemoteBridge::close(ClientId client) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = clients_.find(client);
    if (found == clients_.end()) {
        return;
    }
    // The client is marked, not erased, because the sender still has to take the lifting frame
    // from it.
    found->second->fingers.liftAll();
    found->second->closing = true;
    wake_.notify_one();
}

void RemoteBridge::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A second call, such as the destructor's after an explicit stop, must not join the thread
        // again.
        if (stopping_) {
            return;
        }
        stopping_ = true;
    }
    wake_.notify_one();
    // Joined without holding the mutex, which run needs to see stopping_ and return.
    sender_.join();
    // Fingers still down would stay on the sketch's surface for ever.
    std::vector<Packet> lifts;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, client] : clients_) {
            client->fingers.liftAll();
            if (client->fingers.changed()) {
                // Skips touchPacer, as no later turn would send a held frame. Tilts and clear
                // requests still pending are dropped with the clients.
                lifts.push_back(touchFrame(*client, OutgoingFramePacer::Clock::now()));
            }
        }
        clients_.clear();
    }
    for (const Packet& p : lifts) {
        sink_.send(p.data(), p.size());
    }
}

void RemoteBridge::run() {
    std::vector<Packet> due;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        std::optional<OutgoingFramePacer::Clock::time_point> wakeAt;
        due.clear();
        collectDue(OutgoingFramePacer::Clock::now(), due, wakeAt);
        if (!due.empty()) {
            // A slow send then does not hold up the server's thread. The packets own their bytes,
            // so clients may change meanwhile.
            lock.unlock();
            for (const Packet& p : due) {
                sink_.send(p.data(), p.size());
            }
            lock.lock();
            // Looks again before waiting, since a notification that came while unlocked found
            // nobody waiting.
            continue;
        }
        if (wakeAt) {
            // Waking early or for no reason is harmless: the loop collects afresh and finds what
            // is due.
            wake_.wait_until(lock, *wakeAt);
        } else {
            wake_.wait(lock);
        }
    }
}

template <class Make>
bool RemoteBridge::sendWhenPaced(OutgoingFramePacer& pacer, OutgoingFramePacer::Clock::time_point now,
                                 std::vector<Packet>& out, std::optional<OutgoingFramePacer::Clock::time_point>& wakeAt,
                                 Make make) {
    if (!pacer.mayGo(now)) {
        // Keeps the earliest time over all pacers: with packets held for 9 ms and 5 ms, the sender
        // wakes after 5.
        wakeAt = wakeAt ? std::min(*wakeAt, pacer.nextAllowed()) : pacer.nextAllowed();
        return false;
    }
    // make runs only once the pacer allows it, because touchFrame takes the frame out of the
    // client and advances its sequence number.
    out.push_back(make());
    pacer.wentAt(now);
    return true;
}

void RemoteBridge::collectDue(OutgoingFramePacer::Clock::time_point now, std::vector<Packet>& out,
                              std::optional<OutgoingFramePacer::Clock::time_point>& wakeAt) {
    for (auto it = clients_.begin(); it != clients_.end();) {
        Client& c = *it->second;
        if (c.fingers.changed()) {
            sendWhenPaced(c.touchPacer, now, out, wakeAt, [&] { return touchFrame(c, now); });
        }
        if (c.pendingTilt && !c.closing &&
            sendWhenPaced(c.motionPacer, now, out, wakeAt, [&] { return tiltPacket(*c.pendingTilt); })) {
            c.pendingTilt.reset();
        }
        // A clear is the player's deliberate act, so it still goes out when
        // the page closed right after asking for it.
        if (c.pendingClear && sendWhenPaced(c.clearPacer, now, out, wakeAt, [] { return clearPacket(); })) {
            c.pendingClear = false;
        }
        if (!c.pendingParameters.empty() &&
            sendWhenPaced(c.parameterPacer, now, out, wakeAt, [&] { return parameterBundle(c.pendingParameters); })) {
            c.pendingParameters.clear();
        }
        if (c.closing && !c.fingers.changed() && !c.pendingClear && c.pendingParameters.empty()) {
            it = clients_.erase(it);
        } else {
            ++it;
        }
    }
}

RemoteBridge::Packet RemoteBridge::touchFrame(Client& client, OutgoingFramePacer::Clock::time_point now) {
    const TuioFrameContent frame = client.fingers.takeFrame(now);
    Packet buffer(tuioFrameCapacity(PageServerLimits::kMaxTouchesPerPage, kLongestSource));
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    // The sequence counts per page and starts at 1.
    writeTuioFrame(p, client.source.c_str(), frame.alive, frame.moved, ++client.frameSequence);
    buffer.resize(p.Size());
    return buffer;
}

RemoteBridge::Packet RemoteBridge::tiltPacket(const SketchTilt& tilt) {
    return smallPacket([&](osc::OutboundPacketStream& p) { writeAccelerometer(p, tilt.x, tilt.y, tilt.z); });
}

RemoteBridge::Packet RemoteBridge::clearPacket() { return smallPacket(writeClear); }

RemoteBridge::Packet RemoteBridge::parameterBundle(const std::map<std::string, ParameterSet>& sets) {
    // Per message: the address, its type tags, four numbers or a text, and
    // the element's size; the bundle's head. Well under this.
    constexpr std::size_t kMessageRoom = PageServerLimits::kMaxAddressBytes + PageServerLimits::kMaxTextBytes + 64;
    Packet buffer(kSmallPacketSize + sets.size() * kMessageRoom);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    p << osc::BeginBundleImmediate;
    for (const auto& [address, set] : sets) {
        writeParameter(p, set);
    }
    p << osc::EndBundle;
    buffer.resize(p.Size());
    return buffer;
}

void RemoteBridge::writeParameter(osc::OutboundPacketStream& p, const ParameterSet& set) {
    p << osc::BeginMessage(set.address.c_str());
    switch (set.kind) {
        case ParameterKind::kFloat: p << static_cast<float>(set.numbers[0]); break;
        case ParameterKind::kInt:
        case ParameterKind::kBool: p << static_cast<osc::int32>(set.numbers[0]); break;
        case ParameterKind::kColour:
            for (const double channel : set.numbers) {
                p << static_cast<osc::int32>(channel);
            }
            break;
        case ParameterKind::kText: p << set.text.c_str(); break;
    }
    p << osc::EndMessage;
}
