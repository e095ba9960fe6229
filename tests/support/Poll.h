// Waiting for something that happens on another thread or in another
// process: poll with a deadline instead of sleeping a fixed time, so tests
// are quick when things work and still end when they do not.
#pragma once

#include <chrono>
#include <functional>

// Generous: only a broken program ever gets near it.
constexpr std::chrono::seconds kPollDeadline{10};

// Polls every millisecond until done() holds or the deadline passes; returns done().
bool pollUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration deadline = kPollDeadline);
