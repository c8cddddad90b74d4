#pragma once

#include <cstdint>
#include <random>

namespace lark {

// The one source of random draws. Maps std::mt19937 output itself, so a seed gives the same draws everywhere.
class Random {
public:
    Random() = default;
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // From a included to b excluded; a when b <= a.
    int range(int a, int b);
    // From a to b, both included.
    float range(float a, float b);
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

}  // namespace lark
