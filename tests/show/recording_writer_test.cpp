// The recording writer: what it writes reads back; a full disk and a disk
// that stops taking bytes end the recording with one line, never the frame
// loop, and the file plays up to its last whole frame.
#include <fcntl.h>  // Required for: open()
#include <gtest/gtest.h>
#include <sys/stat.h>  // Required for: mkfifo()
#include <unistd.h>    // Required for: read(), close(), unlink()

#include <cstdio>
#include <thread>
#include <string>

#include "CaptureStream.h"
#include "RecordingFixtures.h"
#include "ShowReader.h"
#include "ShowWriter.h"

using namespace show_fixture;

namespace {

std::string tempPath(const char* name) {
    return std::string(::testing::TempDir()) + "/" + name + "-" + std::to_string(getpid());
}

}  // namespace

TEST(RecordingWriter, WhatItWritesReadsBack) {
    const std::string path = tempPath("show.rec");
    std::unique_ptr<show::Writer> writer;
    ASSERT_EQ(show::Writer::open(path, writer), "");
    writer->start(header());
    for (int i = 0; i < 3; ++i) {
        writer->addFrame(kSampleFrameMicros[i], sampleFrameRecords(i));
    }
    writer->finish(kSampleEndMicros);
    EXPECT_FALSE(writer->stopped());
    EXPECT_EQ(writer->framesWritten(), 3u);

    // Byte for byte the encoder's file, times and end included.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Bytes written(sample().size() + 1);
    written.resize(std::fread(written.data(), 1, written.size(), file));
    std::fclose(file);
    EXPECT_EQ(written, sample());

    show::Recording recording;
    show::ReadFault fault;
    ASSERT_TRUE(show::readRecordingFile(path, &recording, &fault)) << fault.offset << ": " << fault.what;
    EXPECT_EQ(recording.frameCount(), 3u);
    EXPECT_TRUE(recording.endedCleanly());
    EXPECT_EQ(recording.endMicros(), kSampleEndMicros);
    std::remove(path.c_str());
}

TEST(RecordingWriter, AFileThatCannotBeCreatedIsRefusedAtOnce) {
    std::unique_ptr<show::Writer> writer;
    EXPECT_EQ(show::Writer::open("/nonexistent/show.rec", writer), "No such file or directory");
    EXPECT_FALSE(writer);
}

TEST(RecordingWriter, AFullDiskEndsTheRecordingWithOneLine) {
    CaptureStream err(CaptureStream::Stderr);
    std::unique_ptr<show::Writer> writer;
    ASSERT_EQ(show::Writer::open("/dev/full", writer), "");
    writer->start(header());
    for (int i = 0; i < 100; ++i) {
        writer->addFrame(static_cast<std::uint64_t>(i) * 16667, sampleFrameRecords(0));
    }
    writer->finish();
    EXPECT_TRUE(writer->stopped());
    const std::string text = err.text();
    EXPECT_NE(text.find("particles: recording stopped: /dev/full: cannot write it (No space left on device); "
                        "the show goes on"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("recording stopped", text.find("recording stopped") + 1), std::string::npos) << text;
}

// A disk that stops taking bytes: a fifo whose reader never reads. Frames
// keep being handed over (the call returns each time) until the queue's
// bound ends the recording; what was read by then is whole frames.
TEST(RecordingWriter, AStuckDiskCostsTheRecordingNotTheFrameLoop) {
    const std::string path = tempPath("stuck.fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CaptureStream err(CaptureStream::Stderr);
    std::unique_ptr<show::Writer> writer;
    ASSERT_EQ(show::Writer::open(path, writer), "");
    writer->start(header());
    const Bytes bigFrame(64 * 1024, 9);  // not a valid frame's records, but bytes all the same
    std::size_t handed = 0;
    while (!writer->stopped() && handed < 10000) {
        writer->addFrame(handed, bigFrame);
        ++handed;
    }
    EXPECT_TRUE(writer->stopped()) << "handed " << handed << " frames of 64 KiB and the recording went on";
    EXPECT_LT(handed, 10000u);
    // Reading lets the writer finish.
    char sink[65536];
    std::thread drain([&] {
        while (read(reader, sink, sizeof sink) != 0) {
        }
    });
    writer->finish();
    drain.join();
    close(reader);
    unlink(path.c_str());
    const std::string text = err.text();
    EXPECT_NE(text.find("the disk is not keeping up (16 MiB waiting)"), std::string::npos) << text;
}
