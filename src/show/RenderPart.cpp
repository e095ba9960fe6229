// Parts of a render: the split is by video frames, so a part boundary falls
// between two frames of the joined video, never inside one.
#include "RenderPart.h"

#include <cerrno>   // Required for: errno, ERANGE
#include <cstdlib>  // Required for: std::strtol()

namespace show {
namespace {

bool parseCount(const std::string& text, long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) {
        return false;
    }
    errno = 0;
    value = std::strtol(text.c_str(), nullptr, 10);
    return errno != ERANGE;
}

}  // namespace

std::string parseRenderPart(const std::string& text, RenderPart& part) {
    const size_t slash = text.find('/');
    long index = 0;
    long count = 0;
    if (slash == std::string::npos || !parseCount(text.substr(0, slash), index) ||
        !parseCount(text.substr(slash + 1), count) || count < 1 || count > kMaxRenderParts || index < 1 ||
        index > count) {
        return "takes K/N, part K of N, with 1 <= K <= N <= " + std::to_string(kMaxRenderParts);
    }
    part.index = static_cast<int>(index);
    part.count = static_cast<int>(count);
    return "";
}

FrameSpan spanOfPart(std::uint64_t total, const RenderPart& part) {
    // total * K fits: a render holds at most INT_MAX frames and K <= 10000.
    const auto boundary = [&](std::uint64_t k) { return total * k / static_cast<std::uint64_t>(part.count); };
    return FrameSpan{boundary(static_cast<std::uint64_t>(part.index) - 1),
                     boundary(static_cast<std::uint64_t>(part.index))};
}

}  // namespace show
