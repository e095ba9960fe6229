// Where the helper programs send: a host name or dotted quad resolved to one
// IPv4 address.
#pragma once

#include <stdexcept>
#include <string>

struct UnknownHost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The first IPv4 address of host, in host byte order (oscpack's form).
// Throws UnknownHost when the name does not resolve to one.
unsigned long resolveIpv4Host(const std::string& host);
