// The meeting point of the phones and the sketch. The page server's thread
// hands in what each page reports; one sender thread turns it into OSC at
// most kTuioFramesPerSecond times a second per page (touch frames, motion
// readings and clear requests each paced on their own), always sending the
// latest state, so a page that reports faster is coalesced rather than
// queued. The server's thread only takes a short lock here; nothing waits
// on the sketch.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ControlsBoard.h"
#include "OutgoingFramePacer.h"
#include "PageServerLimits.h"
#include "MotionMapping.h"
#include "RemoteInput.h"
#include "TouchSessions.h"

// Where the OSC packets go: a UDP socket in the program, a recorder in tests.
class PacketSink {
public:
    virtual ~PacketSink() = default;
    virtual void send(const char* data, std::size_t size) = 0;
};

class RemoteBridge {
public:
    using ClientId = int;

    // `controls` says which parameters a page may set; without it none.
    explicit RemoteBridge(PacketSink& sink, const ControlsBoard* controls = nullptr);
    ~RemoteBridge();
    RemoteBridge(const RemoteBridge&) = delete;
    RemoteBridge& operator=(const RemoteBridge&) = delete;

    // A new page; `peer` names it in TUIO's source message. Empty when
    // PageServerLimits::kMaxPhones pages are already open.
    std::optional<ClientId> open(const std::string& peer);
    // One record of the page's, as its session read it: touches, a motion
    // reading, a clear request or a parameter set each go their way (several
    // clear requests within one frame period go out as one); a refused frame
    // has nothing for the sketch. The page's only way in.
    void take(ClientId client, const RemoteRecord& record);
    // The page went away: its fingers lift (one frame with an empty alive
    // list goes out if it had any), then it is forgotten.
    void close(ClientId client);

    // Ends the sender thread after telling the sketch that every finger still
    // down has lifted. Called by the destructor too.
    void stop();

private:
    void touches(ClientId client, const TouchList& list);
    void motion(ClientId client, const MotionReading& reading);
    void clear(ClientId client);
    // A parameter set: dropped unless the sketch has it, of that kind. The
    // newest value of each address goes out each frame period, so a dragged
    // slider sends where it is now.
    void setParameter(ClientId client, const ParameterSet& set);

    struct Client {
        Client(SessionIds& ids, std::string sourceName);
        std::string source;
        TouchSessions fingers;
        OutgoingFramePacer touchPacer;
        OutgoingFramePacer motionPacer;
        OutgoingFramePacer clearPacer;
        OutgoingFramePacer parameterPacer;
        std::optional<SketchTilt> pendingTilt;
        // At most one per parameter the sketch has, so at most kMaxControls.
        std::map<std::string, ParameterSet> pendingParameters;
        bool pendingClear = false;
        osc::int32 frameSequence = 0;
        bool closing = false;
    };
    using Packet = std::vector<char>;

    void run();
    // Under the lock: the packets due now; `wakeAt` is lowered to the time a
    // held one becomes due.
    void collectDue(OutgoingFramePacer::Clock::time_point now, std::vector<Packet>& out,
                    std::optional<OutgoingFramePacer::Clock::time_point>& wakeAt);
    // Sends `make()` when `pacer` allows, else lowers `wakeAt` to when it
    // will; true when it was sent.
    template <class Make>
    static bool sendWhenPaced(OutgoingFramePacer& pacer, OutgoingFramePacer::Clock::time_point now,
                              std::vector<Packet>& out, std::optional<OutgoingFramePacer::Clock::time_point>& wakeAt,
                              Make make);
    static Packet touchFrame(Client& client, OutgoingFramePacer::Clock::time_point now);
    static Packet tiltPacket(const SketchTilt& tilt);
    static Packet clearPacket();
    // Every pending value of one page, one message each, as one bundle.
    static Packet parameterBundle(const std::map<std::string, ParameterSet>& sets);
    static void writeParameter(osc::OutboundPacketStream& p, const ParameterSet& set);

    PacketSink& sink_;
    const ControlsBoard* controls_;
    SessionIds sessionIds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<ClientId, std::unique_ptr<Client>> clients_;
    ClientId nextClient_ = 1;
    bool stopping_ = false;
    std::thread sender_;
};
