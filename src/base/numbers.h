#pragma once
// The one way a real becomes an integer in this program: truncation toward zero, with values
// outside the target's range held at its ends and NaN taken as 0, so no conversion is undefined.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace poltrax {

template <std::integral T>
constexpr T truncate_to(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lo) return std::numeric_limits<T>::min();
    if (value >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(value);  // in range: the cast truncates toward zero
}

// The program's counters and coordinates are 16-bit signed: an int stored into one keeps its
// low 16 bits, as the original arithmetic did.
constexpr std::int16_t low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace poltrax
