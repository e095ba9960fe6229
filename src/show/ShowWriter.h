// ShowWriter: writes a recording while the show plays, on a thread of its
// own. The frame loop hands over each finished frame and never waits for the
// disk: the bytes queue in memory up to kMaxPendingBytes, and the thread
// writes them at least every kWriteInterval. When the disk fails or falls
// that far behind, the recording ends instead of the frame rate: one line on
// standard error says so, and the file is cut back to its last whole frame,
// so it still plays up to there.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ShowFormat.h"

namespace show {

class Writer {
public:
    static constexpr std::size_t kMaxPendingBytes = 16u << 20;
    static constexpr std::chrono::milliseconds kWriteInterval{200};

    // Creates (or empties) the file, with `writer` writing to it. Returns "",
    // or why it cannot be opened for writing; nothing is started then.
    static std::string open(const std::string& path, std::unique_ptr<Writer>& writer);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The file's start; call once, before the first frame.
    void start(const Header& header);
    // One finished frame's records, and when the frame began (microseconds
    // since the recording began). Never waits.
    void addFrame(std::uint64_t micros, const std::vector<std::uint8_t>& records);
    // Writes what is queued and the end block with the time the recording
    // ended, and closes the file. Waits for the disk: for the end of a run
    // only. Without a time (the destructor), the last frame's.
    void finish(std::uint64_t endMicros);
    void finish() { finish(lastMicros_); }

    // Ends the recording early with one line saying why; the file keeps the
    // frames written whole so far. The show goes on.
    void stop(const std::string& why) { stopWith(why); }

    // True once the recording has ended early (its line already written).
    bool stopped() const { return stopped_.load(); }
    // Frames handed over and written whole so far.
    std::size_t framesWritten() const { return framesWritten_.load(); }

private:
    Writer(int fd, std::string path);
    void hand(std::vector<std::uint8_t> bytes, bool isFrame);
    void writerLoop();
    void stopWith(const std::string& why);

    struct Chunk {
        std::vector<std::uint8_t> bytes;
        bool isFrame;
    };

    const int fd_;
    const std::string path_;
    std::size_t framesAdded_ = 0;   // frame loop only
    std::uint64_t lastMicros_ = 0;  // frame loop only
    std::vector<Chunk> outbox_;     // frame loop only: waits for the lock to be free
    std::atomic<std::size_t> pendingBytes_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<std::size_t> framesWritten_{0};
    std::size_t wholeOffset_ = 0;  // writer thread: end of the last whole block

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Chunk> queue_;  // under mutex_
    bool finishing_ = false;    // under mutex_
    std::thread thread_;
};

}  // namespace show
