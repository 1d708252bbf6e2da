#pragma once

#include <cstdint>

namespace Data {

// The one float-to-int conversion of the game. A plain cast is undefined for values outside the
// int range, so every truncating conversion goes through here:
// - finite values truncate toward zero,
// - finite values beyond the int range give the nearest bound,
// - minus infinity gives the lowest int, and so does plus infinity (the configuration readers rely
//   on that rule),
// - not-a-number gives 0.
std::int32_t Truncate(float value);
std::int32_t Truncate(double value);

// Rounds up and converts with the same rules.
std::int32_t CeilToInt(float value);

}  // namespace Data
