// Interface walk with getifaddrs.
#include "LanAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace {
// Finds the address to offer to phones. A specific bind address is returned untouched; otherwise
// the interface list is walked in system order and the first usable IPv4 address wins. Loopback is
// the result when the walk fails or finds nothing.
constexpr const char* kLoopback = "127.0.0.1";
constexpr std::uint32_t kLinkLocalMask = 0xffff0000;  // 169.254.0.0/16
constexpr std::uint32_t kLinkLocalNet = 0xa9fe0000;
}  // namespace

std::string addressForPhones(const std::string& bindAddress) {
    if (bindAddress != kAnyAddress) {
        return bindAddress;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return kLoopback;
    }
    std::string found = kLoopback;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // An interface may have no address at all, so null is tested before the family.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        sockaddr_in in{};
        std::memcpy(&in, a->ifa_addr, sizeof in);
        if ((ntohl(in.sin_addr.s_addr) & kLinkLocalMask) == kLinkLocalNet) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &in.sin_addr, text, sizeof text) != nullptr) {
            found = text;
            // Leaves by break, not return, so the list is still freed.
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

bool isLoopbackAddress(const std::string& ipv4) {
    in_addr address{};
    return inet_pton(AF_INET, ipv4.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}
