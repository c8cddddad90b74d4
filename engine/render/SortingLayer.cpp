/*
 * Searches the names in array order, so an entry's index is its rank and moving one changes its
 * rank.
 */
#include "engine/render/SortingLayer.h"

namespace lark {

int SortingLayer::rank(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return 0;
}

bool SortingLayer::exists(std::string_view name) {
    for (auto n : names)
        if (n == name) return true;
    return false;
}

}  // namespace lark
