// The address a phone on the same network can reach this machine at.
#pragma once

#include <string>

// The bind address that serves on every IPv4 interface.
constexpr const char* kAnyAddress = "0.0.0.0";

// With a specific bind address, that address; with "0.0.0.0", the first
// IPv4 address of an interface that is up and not loopback or link-local,
// and 127.0.0.1 when there is none.
std::string addressForPhones(const std::string& bindAddress);

// True for an address in 127.0.0.0/8: one that only this machine reaches.
bool isLoopbackAddress(const std::string& ipv4);
