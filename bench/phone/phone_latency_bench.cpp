// Latency from a page's WebSocket frame to the sketch's datagram, through
// the real server, bridge and UDP sink on loopback: a TLS WebSocket client
// (Poco's) sends one touch record, then waits for the TUIO frame to arrive
// on a local UDP socket. Records go out 25 ms apart, slower than the 60 Hz
// frame pacing, so the figure is the bridge's own delay, not the pacing's.
//
// usage: phone_latency_bench [records]   (default 400)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetSSL.h>
#include <Poco/Net/WebSocket.h>

#include "PageServer.h"
#include "PairingToken.h"
#include "ofLimitedLines.h"
#include "RemoteBridge.h"
#include "SelfSignedCertificate.h"
#include "UdpPacketSink.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRecordGap = std::chrono::milliseconds(25);
constexpr unsigned long kLoopback = 0x7F000001UL;

// A UDP socket on 127.0.0.1 with a one-second receive timeout; returns its port.
int openListener(int& fd) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(kLoopback);
    socklen_t len = sizeof a;
    timeval timeout{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        std::perror("bind");
        std::exit(1);
    }
    return ntohs(a.sin_port);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 400;
    char folderName[] = "/tmp/phone-latency-XXXXXX";
    const std::string folder = mkdtemp(folderName);
    const CertificateFiles tls = ensureSelfSignedCertificate(folder, {{"127.0.0.1"}, {}});
    const std::string token = makePairingToken();

    int listener = -1;
    const int udpPort = openListener(listener);
    Poco::Net::initializeSSL();
    UdpPacketSink sink(kLoopback, udpPort);
    ofLimitedLines log("phone-remote: %ld lines suppressed\n", std::chrono::seconds(5), 10);
    RemoteBridge bridge(sink);
    std::vector<double> millis;
    int lost = 0;
    {
        PageServer server({"127.0.0.1", 0, token, tls.certificate, tls.privateKey}, bridge, log);
        Poco::Net::Context::Ptr context =
            new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", "", Poco::Net::Context::VERIFY_NONE);
        Poco::Net::HTTPSClientSession session("127.0.0.1", static_cast<Poco::UInt16>(server.port()), context);
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/ws?t=" + token,
                                       Poco::Net::HTTPRequest::HTTP_1_1);
        Poco::Net::HTTPResponse response;
        Poco::Net::WebSocket socket(session, request, response);

        char datagram[2048];
        for (int k = 0; k < records; ++k) {
            const auto sent = Clock::now();
            const std::string record = "t 1 " + std::to_string((k % 1000) / 1000.0).substr(0, 5) + " 0.5";
            socket.sendFrame(record.data(), static_cast<int>(record.size()), Poco::Net::WebSocket::FRAME_TEXT);
            if (recv(listener, datagram, sizeof datagram, 0) > 0) {
                millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            } else {
                ++lost;
            }
            std::this_thread::sleep_until(sent + kRecordGap);
        }
        socket.shutdown();
    }
    bridge.stop();
    Poco::Net::uninitializeSSL();
    close(listener);
    std::remove((folder + "/cert.pem").c_str());
    std::remove((folder + "/key.pem").c_str());
    rmdir(folder.c_str());
    if (millis.empty()) {
        std::printf("no datagram arrived\n");
        return 1;
    }
    std::printf("records %d, arrived %zu, lost %d\n", records, millis.size(), lost);
    std::printf("latency ms: median %.3f  p90 %.3f  p99 %.3f  max %.3f\n", percentile(millis, 0.5),
                percentile(millis, 0.9), percentile(millis, 0.99), percentile(millis, 1.0));
    return 0;
}
