#pragma once

namespace lark {

// The drawing path from before drawing was made cheap: every frame drawn, every shape shaded per pixel in
// full, the GL renderer even when it is a software one. Kept only so benches can measure both side by side.
struct RenderPath {
    static bool legacy;
};

}  // namespace lark
