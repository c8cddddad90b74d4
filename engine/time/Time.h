#pragma once
#include <cstdint>

namespace lark {

// Game time of the running engine: seconds since start, the last frame's length, frames so far.
class Time {
public:
    static float deltaTime();
    static double time();
    static std::uint64_t frameCount();
    static constexpr float fixedDeltaTime = 0.02f;
};

}  // namespace lark
