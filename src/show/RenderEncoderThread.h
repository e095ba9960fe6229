// RenderEncoderThread: a render's encoder on a thread of its own, so that the
// GL draws and reads back frame k+1 while frame k is converted and compressed.
// Frames are encoded in the order they were queued, by one thread, so the
// file does not depend on how the two threads' timing falls.
//
// Memory: kQueuedFrames pictures of width x height x 4 bytes, allocated once
// (9 MiB for 1024x768, 36 MiB at scale 2), beside the encoder's own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ofVideoEncoder;

class RenderEncoderThread {
public:
    // One picture being encoded, one waiting, one being read back: the GL
    // never waits for the encoder unless the encoder is slower on average.
    static constexpr std::size_t kQueuedFrames = 3;

    RenderEncoderThread(ofVideoEncoder& encoder, std::size_t frameBytes);
    ~RenderEncoderThread();  // encodes what was queued, then ends the thread
    RenderEncoderThread(const RenderEncoderThread&) = delete;
    RenderEncoderThread& operator=(const RenderEncoderThread&) = delete;

    // A picture to read the next frame into; waits while all are queued.
    std::vector<unsigned char>& nextPicture();
    // Queues the picture nextPicture() gave, to be encoded `copies` times
    // (a frame the video shows for several of its frames).
    void submit(std::uint64_t copies);
    // Waits until everything queued is encoded, and ends the thread.
    void drain();

    // The encoder's first failure (empty: none); after one, what is queued
    // is dropped.
    std::string failure() const;
    // Frames the encoder has taken so far.
    std::uint64_t framesEncoded() const;

private:
    struct Job {
        std::size_t picture;
        std::uint64_t copies;
    };

    void run();

    ofVideoEncoder& encoder_;
    std::vector<std::vector<unsigned char>> pictures_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queued_;
    std::vector<std::size_t> free_;
    std::size_t filling_ = kQueuedFrames;  // the picture nextPicture() gave out
    bool closing_ = false;
    std::string failure_;
    std::uint64_t encoded_ = 0;
    std::thread thread_;
};
