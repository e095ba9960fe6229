// The recording's writer thread. The frame loop only ever try-locks the
// queue: when the writer holds it, the frame waits in the loop's own outbox
// until a later frame finds the lock free.
#include "ShowWriter.h"

#include <fcntl.h>   // Required for: open()
#include <unistd.h>  // Required for: ftruncate(), close(), STDERR_FILENO

#include <algorithm>  // Required for: std::max(), std::min()
#include <cerrno>
#include <cstring>  // Required for: std::strerror()
#include <utility>

#include "ofDescriptorIo.h"
#include "ofWriteLine.h"

namespace show {

std::string Writer::open(const std::string& path, std::unique_ptr<Writer>& writer) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::strerror(errno);
    }
    writer.reset(new Writer(fd, path));
    return "";
}

Writer::Writer(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
    thread_ = std::thread([this] { writerLoop(); });
}

Writer::~Writer() { finish(); }

void Writer::start(const Header& header) { hand(Encoder::fileStart(header), false); }

void Writer::addFrame(std::uint64_t micros, const std::vector<std::uint8_t>& records) {
    if (stopped_.load()) {
        return;
    }
    lastMicros_ = micros;
    std::vector<std::uint8_t> block = Encoder::frameBlock(micros, records);
    if (pendingBytes_.load() + block.size() > kMaxPendingBytes) {
        stopWith("the disk is not keeping up (" + std::to_string(kMaxPendingBytes >> 20) + " MiB waiting)");
        return;
    }
    ++framesAdded_;
    hand(std::move(block), true);
}

void Writer::hand(std::vector<std::uint8_t> bytes, bool isFrame) {
    pendingBytes_ += bytes.size();
    outbox_.push_back(Chunk{std::move(bytes), isFrame});
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;  // the next frame hands these over
    }
    for (Chunk& chunk : outbox_) {
        queue_.push_back(std::move(chunk));
    }
    outbox_.clear();
}

void Writer::finish(std::uint64_t endMicros) {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Chunk& chunk : outbox_) {
            queue_.push_back(std::move(chunk));
        }
        outbox_.clear();
        if (!stopped_.load()) {
            // The end follows the last frame: a clock read at exit can be no
            // earlier, and a file keeps no gap longer than a frame's.
            const std::uint64_t end = std::max(endMicros, lastMicros_);
            queue_.push_back(Chunk{Encoder::endBlock(std::min(end, lastMicros_ + kMaxFrameGapMicros)), false});
        }
        finishing_ = true;
    }
    wake_.notify_one();
    thread_.join();
    close(fd_);
}

void Writer::writerLoop() {
    for (;;) {
        std::vector<Chunk> batch;
        bool last = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, kWriteInterval, [this] { return finishing_; });
            batch.swap(queue_);
            last = finishing_;
        }
        for (const Chunk& chunk : batch) {
            if (stopped_.load()) {
                break;
            }
            if (!ofWriteAll(fd_, chunk.bytes.data(), chunk.bytes.size())) {
                stopWith(std::string("cannot write it (") + std::strerror(errno) + ")");
                // A frame written in part would be read as a cut; cutting it
                // here leaves whole frames only.
                if (ftruncate(fd_, static_cast<off_t>(wholeOffset_)) != 0) {
                    // The reader stops at the part-written frame all the same.
                }
                break;
            }
            wholeOffset_ += chunk.bytes.size();
            pendingBytes_ -= chunk.bytes.size();
            if (chunk.isFrame) {
                ++framesWritten_;
            }
        }
        if (last) {
            return;
        }
    }
}

void Writer::stopWith(const std::string& why) {
    if (stopped_.exchange(true)) {
        return;
    }
    ofWriteLine(STDERR_FILENO, "particles: recording stopped: " + path_ + ": " + why + "; the show goes on, and " +
                                   "the file plays up to the last frame written whole\n");
}

}  // namespace show
