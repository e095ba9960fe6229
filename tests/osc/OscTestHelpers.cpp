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

StderrPipe::StderrPipe() {
    std::fflush(stderr);
    if (pipe(fds_) != 0) throw std::runtime_error("pipe");
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    saved_ = dup(STDERR_FILENO);
    dup2(fds_[1], STDERR_FILENO);
}

StderrPipe::~StderrPipe() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(fds_[0]);
    close(fds_[1]);
}

void StderrPipe::fill() {
    fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    const std::string chunk(4096, 'x');
    while (write(fds_[1], chunk.data(), chunk.size()) > 0) {
    }
    while (write(fds_[1], "x", 1) > 0) {
    }
    fcntl(fds_[1], F_SETFL, 0);
}

std::string StderrPipe::read() {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}
