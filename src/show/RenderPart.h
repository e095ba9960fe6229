// RenderPart: one of N equal parts of a render, for spreading a long show
// over machines: "--part K/N" renders the K-th span of the video's frames,
// and the parts, joined in order, are the whole render frame for frame.
#pragma once

#include <cstdint>
#include <string>

namespace show {

// Part K of N, counted from 1; 1/1 is the whole render.
struct RenderPart {
    int index = 1;
    int count = 1;
};

// The most parts a render is split into: far more machines than a show
// needs, and few enough that every part of a day-long show has frames.
constexpr int kMaxRenderParts = 10000;

// Reads "K/N" (1 <= K <= N <= kMaxRenderParts). Returns "" or what is wrong.
std::string parseRenderPart(const std::string& text, RenderPart& part);

// The video frames [first, end) part K of N renders out of `total`: N spans
// as equal as whole frames allow, in order, together exactly [0, total).
struct FrameSpan {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
};
FrameSpan spanOfPart(std::uint64_t total, const RenderPart& part);

}  // namespace show
