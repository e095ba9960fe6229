#include "DescriptorBudget.h"

#include <sys/resource.h>  // Required for: getrlimit, setrlimit

#include <algorithm>  // Required for: std::min, std::max

std::string fitToDescriptors(PageServerLimits& limits, long available) {
    const long forConnections =
        available - kDescriptorsForTheRest - static_cast<long>(limits.maxTokenless + limits.maxWithToken);
    const auto room = static_cast<std::size_t>(std::max(1L, forConnections));
    if (limits.maxWaiting <= room) {
        return "";
    }
    limits.maxWaiting = room;
    limits.maxWaitingPerAddress = std::min(limits.maxWaitingPerAddress, room);
    return "only " + std::to_string(available) + " file descriptors: at most " + std::to_string(room) +
           " connections wait to be served (" + std::to_string(limits.maxWaitingPerAddress) + " per address)";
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
