// Running out of memory while a packet is decoded: the packet is dropped
// whole, what it had decoded is freed (LeakSanitizer checks at exit), and the
// receiver's listener goes on listening.
#include <gtest/gtest.h>

#include "CaptureStream.h"
#include "FailingAllocation.h"
#include "OscTestHelpers.h"
#include "ofxOscDecoder.h"
#include "ofxOscReceiver.h"

TEST(OscDecoderAllocation, EachFailedAllocationDropsThePacketAndFreesWhatItHad) {
    const std::string packet =
        (OscPacket() << osc::BeginBundleImmediate << osc::BeginMessage("/first") << 1 << 2.5f << "text"
                     << osc::EndMessage << osc::BeginBundleImmediate << osc::BeginMessage("/nested with a long address")
                     << "a string long enough to live on the heap" << osc::EndMessage << osc::EndBundle
                     << osc::BeginMessage("/last") << 3 << osc::EndMessage << osc::EndBundle)
            .bytes();
    const std::string sender = "192.168.100.200";
    long failedAt = 0;
    for (;; ++failedAt) {
        SCOPED_TRACE("allocation " + std::to_string(failedAt) + " fails");
        failAllocationAfter(failedAt);
        ofxOscDecodedPacket decoded = ofxOscDecodePacket(packet.data(), packet.size(), sender, 9000);
        stopFailingAllocations();
        if (decoded.status == ofxOscDecodeStatus::Decoded) {
            ASSERT_EQ(decoded.messages.size(), 3u);  // the failure came after the last allocation
            EXPECT_EQ(decoded.messages[1]->getArgAsString(0), "a string long enough to live on the heap");
            break;
        }
        EXPECT_EQ(decoded.status, ofxOscDecodeStatus::OutOfMemory);
        EXPECT_STREQ(decoded.fault, "out of memory");
        EXPECT_TRUE(decoded.messages.empty());
    }
    // Three messages, five arguments, two long strings: every one of those
    // allocations was made to fail once above.
    EXPECT_GE(failedAt, 10);
}

TEST(OscReceiverAllocation, TheListenerDropsThePacketAndGoesOnListening) {
    ofxOscReceiver receiver;
    const int port = freeUdpPort();
    receiver.setup(port);
    LoopbackSender sender(port);
    sender.send(oscMessage("/warm-up"));  // the listener is inside its loop
    ASSERT_EQ(takeMessages(receiver, 1).size(), 1u);

    CaptureStream err(CaptureStream::Stderr);
    failNextAllocationOnAnotherThread();
    sender.send(oscMessage("/lost", 1));
    ASSERT_TRUE(pollUntil([] { return !anotherThreadsFailurePending(); }));
    sender.send(oscMessage("/after", 2));
    const auto got = takeMessages(receiver, 1);
    stopFailingAllocations();
    const std::string text = err.text();
    ASSERT_EQ(got.size(), 1u) << "the listener stopped";
    EXPECT_EQ(got[0].getAddress(), "/after");
    EXPECT_FALSE(receiver.hasWaitingMessages());
    EXPECT_EQ(text,
              "ofxOscReceiver: dropped packet from 127.0.0.1:" + std::to_string(sender.port()) + ": out of memory\n");
}
