// Loopback helpers shared by the receiver tests.
#include "OscTestHelpers.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "ofxOscReceiver.h"

namespace {
constexpr unsigned long kLoopbackAddress = 0x7F000001;  // 127.0.0.1, host order
}  // namespace

int freeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        throw std::runtime_error("bind to port 0");
    }
    close(fd);
    return ntohs(addr.sin_port);
}

std::vector<ofxOscMessage> takeMessages(ofxOscReceiver& receiver, std::size_t count) {
    std::vector<ofxOscMessage> taken;
    pollUntil([&] {
        ofxOscMessage m;
        while (taken.size() < count && receiver.getNextMessage(&m)) {
            taken.push_back(m);
            m.clear();
        }
        return taken.size() >= count;
    });
    return taken;
}

int threadCount() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') ++n;
        }
        closedir(dir);
    }
    return n;
}

LoopbackSender::LoopbackSender(int destinationPort)
    : localPort_(freeUdpPort()), destination_(kLoopbackAddress, destinationPort) {
    socket_.Bind(IpEndpointName(kLoopbackAddress, localPort_));
}

void LoopbackSender::send(const std::string& bytes) {
    socket_.SendTo(destination_, bytes.data(), bytes.size());
}
