// Turns a real-valued coordinate into a whole pixel value the way a cast
// would, truncating toward zero, but defined for every input: values beyond
// the int range saturate and NaN gives 0. Positions and colours reach the
// sketch from the network, so no value may make the conversion undefined.
#pragma once

#include <cmath>
#include <limits>

inline int truncateToPixel(double value) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kMax) {
        return std::numeric_limits<int>::max();
    }
    if (value <= kMin) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
