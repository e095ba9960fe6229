#include "DescriptorBudget.h"

#include <sys/resource.h>  // Required for: getrlimit, setrlimit

#include <algorithm>  // Required for: std::max

std::string fitToDescriptors(PageServerLimits& limits, long available) {
    const long forConnections = available - kDescriptorsForTheRest - static_cast<long>(limits.maxWithToken);
    const auto room = static_cast<std::size_t>(std::max(1L, forConnections));
    if (limits.maxWithoutToken <= room) {
        return "";
    }
    limits.maxWithoutToken = room;
    return "only " + std::to_string(available) + " file descriptors: at most " + std::to_string(room) +
           " connections without the token at once";
}

long raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    return limit.rlim_cur == RLIM_INFINITY ? 1L << 20 : static_cast<long>(limit.rlim_cur);
}
