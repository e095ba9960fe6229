// Receiver throughput, loss and latency over loopback UDP, side by side with
// a bare oscpack listener that only timestamps into preallocated arrays.
// A sender thread sends numbered messages as fast as it can or at a fixed
// rate; the main thread drains once per 60 Hz frame, as the sketch does.
//
//   osc_receiver_bench [repetitions [scenario]]
// Repetitions default to 5 and figures are medians, with the range of
// delivered counts; scenario 1, 2 or 3 runs only that one.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <ip/UdpSocket.h>
#include <osc/OscOutboundPacketStream.h>
#include <osc/OscPacketListener.h>

#include "FreeUdpPort.h"
#include "LoopbackSender.h"
#include "ofxOscReceiver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::int64_t kNotYet = -1;
// The run ends when everything arrived or nothing came for this long after
// the sender finished.
constexpr double kQuietSeconds = 0.3;
// Paced senders wake at most this often and send everything due.
constexpr auto kPacingInterval = std::chrono::microseconds(200);
constexpr std::size_t kMessageBufferSize = 64;

std::int64_t nanosSince(Clock::time_point origin) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin).count();
}

int sequenceOf(const osc::ReceivedMessage& m) {
    auto arg = m.ArgumentsBegin();
    return arg != m.ArgumentsEnd() && arg->IsInt32() ? arg->AsInt32Unchecked() : -1;
}

// Times of one run, indexed by sequence number, in ns since the run began.
struct Timeline {
    explicit Timeline(int n) : sent(n, kNotYet), arrived(n, kNotYet), drained(n, kNotYet) {}
    std::vector<std::int64_t> sent, arrived, drained;
    Clock::time_point origin = Clock::now();
};

// The receiver under test, with arrival stamps taken on its listener thread
// before its own decoding (each datagram carries one message).
class StampedReceiver : public ofxOscReceiver {
public:
    explicit StampedReceiver(Timeline& t) : timeline_(t) {}

protected:
    void ProcessPacket(const char* data, int size, const IpEndpointName& from) override {
        try {
            int seq = sequenceOf(osc::ReceivedMessage(osc::ReceivedPacket(data, size)));
            if (seq >= 0 && seq < static_cast<int>(timeline_.arrived.size())) {
                timeline_.arrived[seq] = nanosSince(timeline_.origin);
            }
        } catch (const osc::Exception&) {
        }
        ofxOscReceiver::ProcessPacket(data, size, from);
    }

private:
    Timeline& timeline_;
};

// The baseline: oscpack alone, publishing arrivals through an array and an
// atomic count that the frame loop reads.
class BareListener : public osc::OscPacketListener {
public:
    explicit BareListener(Timeline& t) : timeline_(t), order_(t.arrived.size()) {}
    std::atomic<int> count{0};
    const std::vector<int>& order() const { return order_; }

protected:
    void ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName&) override {
        int seq = sequenceOf(m);
        int n = count.load(std::memory_order_relaxed);
        if (seq < 0 || seq >= static_cast<int>(order_.size()) || n >= static_cast<int>(order_.size())) {
            return;
        }
        timeline_.arrived[seq] = nanosSince(timeline_.origin);
        order_[n] = seq;
        count.store(n + 1, std::memory_order_release);
    }

private:
    Timeline& timeline_;
    std::vector<int> order_;
};

class BareReceiver {
public:
    BareReceiver(Timeline& t, int port)
        : listener_(t), socket_(IpEndpointName(IpEndpointName::ANY_ADDRESS, port), &listener_) {
        thread_ = std::thread([this] {
            socket_.Run();
            finished_ = true;
        });
    }
    ~BareReceiver() {
        while (!finished_) {  // a break sent before Run() starts is lost: repeat
            socket_.AsynchronousBreak();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_.join();
    }
    int drainInto(Timeline& t, int from) {
        int n = listener_.count.load(std::memory_order_acquire);
        std::int64_t now = nanosSince(t.origin);
        for (int k = from; k < n; ++k) {
            t.drained[listener_.order()[k]] = now;
        }
        return n;
    }

private:
    BareListener listener_;
    UdpListeningReceiveSocket socket_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// rate 0 sends as fast as the socket takes them.
void sendAll(Timeline& t, int port, int count, double rate) {
    LoopbackSender socket(port);
    const auto start = Clock::now();
    for (int seq = 0; seq < count; ++seq) {
        if (rate > 0) {
            auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seq / rate));
            if (Clock::now() < due) {
                std::this_thread::sleep_until(std::max(due, Clock::now() + kPacingInterval));
            }
        }
        char buffer[kMessageBufferSize];
        osc::OutboundPacketStream p(buffer, sizeof buffer);
        p << osc::BeginMessage("/bench") << static_cast<osc::int32>(seq) << osc::EndMessage;
        t.sent[seq] = nanosSince(t.origin);
        socket.send(p.Data(), p.Size());
    }
}

// Runs the 60 Hz frame loop, calling drain() once per frame, until all
// count messages are drained or the line has been quiet after sending.
template <typename Drain>
void frameLoop(Timeline& t, int count, std::atomic<bool>& senderDone, Drain drain) {
    auto frame = Clock::now();
    int drained = 0;
    auto lastProgress = Clock::now();
    const auto quiet = std::chrono::duration<double>(kQuietSeconds);
    while (drained < count) {
        frame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(frame);
        int now = drain();
        if (now > drained) {
            drained = now;
            lastProgress = Clock::now();
        } else if (senderDone && Clock::now() - lastProgress > quiet) {
            break;
        }
    }
    (void)t;
}

struct Result {
    int delivered = 0;
    double throughput = 0;  // messages per second, first send to last arrival
    double medianMs = 0;    // send to drain
    double p99Ms = 0;
    int lateDrains = 0;  // drained later than the first frame after arrival
};

Result summarise(const Timeline& t, const std::vector<std::int64_t>& frameTimes) {
    Result r;
    std::vector<double> latencies;
    std::int64_t firstSend = t.sent.front(), lastArrival = 0;
    for (std::size_t i = 0; i < t.sent.size(); ++i) {
        if (t.drained[i] == kNotYet) {
            continue;
        }
        ++r.delivered;
        latencies.push_back(static_cast<double>(t.drained[i] - t.sent[i]) / 1e6);
        lastArrival = std::max(lastArrival, t.arrived[i]);
        // The first frame starting after the arrival must have taken it:
        // late when it was still there when the frame after that began.
        auto firstFrame = std::upper_bound(frameTimes.begin(), frameTimes.end(), t.arrived[i]);
        if (firstFrame != frameTimes.end() && firstFrame + 1 != frameTimes.end() && t.drained[i] >= *(firstFrame + 1)) {
            ++r.lateDrains;
        }
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        r.medianMs = latencies[latencies.size() / 2];
        r.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    if (lastArrival > firstSend) {
        r.throughput = r.delivered / (static_cast<double>(lastArrival - firstSend) / 1e9);
    }
    return r;
}

Result runOnce(bool bare, int count, double rate) {
    Timeline t(count);
    int port = freeUdpPort();
    std::vector<std::int64_t> frameTimes;
    frameTimes.reserve(static_cast<std::size_t>(count / 100 + 1000));
    std::atomic<bool> senderDone{false};
    if (bare) {
        BareReceiver receiver(t, port);
        std::thread sender([&] {
            sendAll(t, port, count, rate);
            senderDone = true;
        });
        int drained = 0;
        frameLoop(t, count, senderDone, [&] {
            frameTimes.push_back(nanosSince(t.origin));
            drained = receiver.drainInto(t, drained);
            return drained;
        });
        sender.join();
    } else {
        StampedReceiver receiver(t);
        receiver.setup(port);
        std::thread sender([&] {
            sendAll(t, port, count, rate);
            senderDone = true;
        });
        int drained = 0;
        ofxOscMessage m;
        frameLoop(t, count, senderDone, [&] {
            frameTimes.push_back(nanosSince(t.origin));
            while (receiver.hasWaitingMessages()) {
                receiver.getNextMessage(&m);
                int seq = m.getArgAsInt32(0);
                t.drained[seq] = nanosSince(t.origin);
                m.clear();
                ++drained;
            }
            return drained;
        });
        sender.join();
    }
    return summarise(t, frameTimes);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Scenario {
    const char* name;
    int count;
    double rate;
};

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    const Scenario scenarios[] = {
        {"as fast as possible", 100000, 0},
        {"20,000 per second", 100000, 20000},
        {"1,000 per second", 5000, 1000},
    };
    std::printf(
        "| scenario | listener | sent | delivered (median) | delivered (range) | lost | throughput msg/s | "
        "latency median ms | latency p99 ms | late drains |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    bool targetsMet = true;
    for (const Scenario& s : scenarios) {
        if (only != 0 && &s != &scenarios[only - 1]) {
            continue;
        }
        std::vector<double> delivered[2], throughput[2], med[2], p99[2], late[2];
        for (int rep = 0; rep < repetitions; ++rep) {
            for (int k = 0; k < 2; ++k) {
                bool bare = (rep + k) % 2 == 1;  // alternate who goes first
                Result r = runOnce(bare, s.count, s.rate);
                delivered[bare].push_back(r.delivered);
                throughput[bare].push_back(r.throughput);
                med[bare].push_back(r.medianMs);
                p99[bare].push_back(r.p99Ms);
                late[bare].push_back(r.lateDrains);
            }
        }
        for (int bare = 0; bare < 2; ++bare) {
            auto range = std::minmax_element(delivered[bare].begin(), delivered[bare].end());
            std::printf("| %s | %s | %d | %.0f | %.0f-%.0f | %.0f | %.0f | %.2f | %.2f | %.0f |\n", s.name,
                        bare ? "bare oscpack" : "ofxOscReceiver", s.count, median(delivered[bare]), *range.first,
                        *range.second, s.count - median(delivered[bare]), median(throughput[bare]), median(med[bare]),
                        median(p99[bare]), median(late[bare]));
        }
        // Compared pairwise: the two runs of a repetition are back to back,
        // so they share whatever else the machine was doing.
        std::vector<double> ratios, extraLoss;
        for (int rep = 0; rep < repetitions; ++rep) {
            ratios.push_back(throughput[0][rep] / throughput[1][rep]);
            extraLoss.push_back(delivered[1][rep] - delivered[0][rep]);
        }
        double ratio = median(ratios);
        bool lossOk = median(extraLoss) <= 0;
        std::printf("|   | paired throughput ratio %.3f%s, paired extra loss %.0f: %s |\n", ratio,
                    ratio >= 0.9 ? "" : " (below 0.9)", median(extraLoss), lossOk ? "no worse" : "WORSE than bare");
        targetsMet = targetsMet && ratio >= 0.9 && lossOk;
        if (s.rate == 1000) {
            targetsMet = targetsMet && *std::max_element(late[0].begin(), late[0].end()) == 0;
        }
    }
    std::printf("\ntargets %s\n", targetsMet ? "met" : "MISSED");
    return 0;
}
