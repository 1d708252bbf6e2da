/*
 * Converts floating-point numbers to 32-bit ints with a defined result for each input; the float
 * and ceiling versions end in the double one, whose range tests must all come before the cast.
 */
#include "data/Truncate.h"

#include <cmath>
#include <limits>

namespace Data {

std::int32_t Truncate(double value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) return 0;
    if (std::isinf(value)) return kMin;
    // Compare before converting: 2147483647.5 truncates to the maximum, 2147483648 is beyond it.
    if (value >= 2147483648.0) return kMax;
    // The bound lies one lower because -2147483648.5 still truncates to the minimum.
    if (value <= -2147483649.0) return kMin;
    return static_cast<std::int32_t>(value);
}

std::int32_t Truncate(float value) {
    return Truncate(static_cast<double>(value));
}

std::int32_t CeilToInt(float value) {
    return Truncate(std::ceil(value));
}

}  // namespace Data
