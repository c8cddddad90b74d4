#pragma once
#include "engine/core/Math.h"

namespace lm::farmColor {

// The colours the farm's panels share: paper cards, brown ink and wood, and the button colours.
inline constexpr lark::Color paper{0.98f, 0.93f, 0.78f, 1};
inline constexpr lark::Color ink{0.42f, 0.24f, 0.08f, 1};
inline constexpr lark::Color wood{0.8f, 0.62f, 0.42f, 1};
inline constexpr lark::Color woodDark{0.38f, 0.24f, 0.12f, 1};
inline constexpr lark::Color green{0.36f, 0.68f, 0.24f, 1};
inline constexpr lark::Color red{0.85f, 0.3f, 0.22f, 1};
inline constexpr lark::Color blue{0.2f, 0.6f, 0.85f, 1};
inline constexpr lark::Color white{1, 1, 1, 1};

}  // namespace lm::farmColor
