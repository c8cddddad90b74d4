/*
 * Turns raw 32-bit draws from next() into evenly spread whole numbers or into floats.
 */
#include "engine/platform/Random.h"

#include <algorithm>

namespace lark {

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits before subtracting, since b - a can overflow an int: -2000000000 to
    // 2000000000 spans 4000000000.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejecting the top sliver of draws keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = next();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

float Random::range(float a, float b) {
    const double unit = static_cast<double>(next()) / 4294967295.0;  // [0, 1], both ends reachable
    const double value = static_cast<double>(a) + (static_cast<double>(b) - a) * unit;
    // Rounding to float may step past an end, and a may exceed b.
    return std::clamp(static_cast<float>(value), std::min(a, b), std::max(a, b));
}

}  // namespace lark
