#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace lark {

// Native sizes of named pictures in world units. The picture library installs the lookup; until then every
// picture is 1 x 1, so headless runs still lay out and collide.
class PictureSizes {
public:
    using Lookup = std::function<Vec2(const std::string&)>;
    static void setLookup(Lookup lookup) {
        lookup_ = std::move(lookup);
        ++generation_;
    }
    // Changes with the lookup: sizes found before may be looked up again.
    static std::uint64_t generation() { return generation_; }
    static Vec2 of(const std::string& picture) { return lookup_ ? lookup_(picture) : Vec2{1, 1}; }
    // Reference pixels per world unit at the default zoom, for native sizes of interface images.
    static constexpr float pixelsPerUnit = 100;

private:
    static inline Lookup lookup_;
    static inline std::uint64_t generation_ = 0;
};

}  // namespace lark
