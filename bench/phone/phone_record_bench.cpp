// What one record from a page costs before it is a datagram: parsing the
// text, updating the page's fingers, and writing the TUIO frame. The
// baseline writes the same frame from ready-made cursor states, which any
// sender has to do; the difference is what the page's text and the session
// bookkeeping add.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RemoteInput.h"
#include "SketchMessages.h"
#include "TouchSessions.h"

namespace {

constexpr std::size_t kSourceLength = 64;

// Record k of a drag by `fingers` fingers: every finger moves each time.
std::string touchRecord(int fingers, int k) {
    std::string record = "t";
    for (int f = 0; f < fingers; ++f) {
        const double x = 0.1 + 0.8 * ((k + f * 7) % 100) / 100.0;
        record += " " + std::to_string(f) + " " + std::to_string(x).substr(0, 7) + " 0.50000";
    }
    return record;
}

std::vector<std::string> drag(int fingers) {
    std::vector<std::string> records;
    for (int k = 0; k < 100; ++k) {
        records.push_back(touchRecord(fingers, k));
    }
    return records;
}

void RecordToFrame(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    const std::vector<std::string> records = drag(fingers);
    SessionIds ids;
    TouchSessions sessions(ids);
    std::vector<char> buffer(tuioFrameCapacity(PageServerLimits::kMaxTouchesPerPage, kSourceLength));
    auto now = TouchSessions::Clock::now();
    std::size_t k = 0;
    for (auto _ : state) {
        ++k;
        const RemoteRecord record = parseRemoteFrame(records[k % records.size()]);
        sessions.update(std::get<TouchList>(record));
        now += std::chrono::milliseconds(16);
        const TuioFrameContent frame = sessions.takeFrame(now);
        osc::OutboundPacketStream p(buffer.data(), buffer.size());
        writeTuioFrame(p, "phone-remote:1@192.168.1.7", frame.alive, frame.moved, static_cast<osc::int32>(k));
        benchmark::DoNotOptimize(p.Size());
    }
}

void FrameAlone(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    std::vector<std::vector<TuioCursorState>> moves;
    std::vector<osc::int32> alive;
    for (int f = 0; f < fingers; ++f) {
        alive.push_back(f + 1);
    }
    for (int k = 0; k < 100; ++k) {
        std::vector<TuioCursorState> moved;
        for (int f = 0; f < fingers; ++f) {
            moved.push_back(
                {f + 1, static_cast<float>(0.1 + 0.8 * ((k + f * 7) % 100) / 100.0), 0.5f, 0.1f, 0.0f, 0.2f});
        }
        moves.push_back(moved);
    }
    std::vector<char> buffer(tuioFrameCapacity(PageServerLimits::kMaxTouchesPerPage, kSourceLength));
    std::size_t k = 0;
    for (auto _ : state) {
        osc::OutboundPacketStream p(buffer.data(), buffer.size());
        ++k;
        writeTuioFrame(p, "phone-remote:1@192.168.1.7", alive, moves[k % moves.size()], static_cast<osc::int32>(k));
        benchmark::DoNotOptimize(p.Size());
    }
}

void ParseOnly(benchmark::State& state) {
    const std::vector<std::string> records = drag(static_cast<int>(state.range(0)));
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseRemoteFrame(records[k++ % records.size()]));
    }
}

}  // namespace

BENCHMARK(RecordToFrame)->Arg(1)->Arg(10);
BENCHMARK(FrameAlone)->Arg(1)->Arg(10);
BENCHMARK(ParseOnly)->Arg(1)->Arg(10);
BENCHMARK_MAIN();
