// The render's encoder thread: a bounded queue of pictures between the GL's
// thread, which fills them, and this one, which encodes them in order.
#include "RenderEncoderThread.h"

#include <pthread.h>  // Required for: pthread_sigmask()
#include <signal.h>   // Required for: sigset_t, SIGINT, SIGTERM

#include "ofVideoEncoder.h"

RenderEncoderThread::RenderEncoderThread(ofVideoEncoder& encoder, std::size_t frameBytes)
    : encoder_(encoder), pictures_(kQueuedFrames, std::vector<unsigned char>(frameBytes)) {
    for (std::size_t i = 0; i < kQueuedFrames; ++i) {
        free_.push_back(i);
    }
    // Ctrl-C and SIGTERM are the main thread's to take: it decides where the
    // render ends, and this thread only finishes what was queued by then.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    thread_ = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

RenderEncoderThread::~RenderEncoderThread() { drain(); }

std::vector<unsigned char>& RenderEncoderThread::nextPicture() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty(); });
    filling_ = free_.back();
    free_.pop_back();
    return pictures_[filling_];
}

void RenderEncoderThread::submit(std::uint64_t copies) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(Job{filling_, copies});
        filling_ = kQueuedFrames;
    }
    changed_.notify_all();
}

void RenderEncoderThread::drain() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string RenderEncoderThread::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

std::uint64_t RenderEncoderThread::framesEncoded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return encoded_;
}

void RenderEncoderThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
        if (queued_.empty()) {
            return;  // closing, and everything queued is encoded
        }
        const Job job = queued_.front();
        queued_.pop_front();
        const bool spent = !failure_.empty();
        lock.unlock();
        std::string failed;
        std::uint64_t done = 0;
        for (; !spent && done < job.copies && failed.empty(); ++done) {
            failed = encoder_.addFrame(pictures_[job.picture].data());
        }
        lock.lock();
        if (!failed.empty()) {
            failure_ = failed;
            --done;
        }
        encoded_ += done;
        free_.push_back(job.picture);
        changed_.notify_all();
    }
}
