#pragma once
#include <array>
#include <string>
#include <string_view>

namespace lark {

// The drawing layers, back to front: "Default", "move", "UI", "Canvas".
class SortingLayer {
public:
    static constexpr std::array<std::string_view, 4> names{"Default", "move", "UI", "Canvas"};
    // Back-to-front rank of a layer name; an unknown name counts as "Default".
    static int rank(std::string_view name);
    static bool exists(std::string_view name);
};

}  // namespace lark
