#pragma once

namespace lark {

// The drawable size in pixels and the interface's reference resolution, scaled to it by height.
class Screen {
public:
    static constexpr float referenceWidth = 1280;
    static constexpr float referenceHeight = 720;
    static float width() { return width_; }
    static float height() { return height_; }
    static void setSize(float w, float h) {
        width_ = w > 0 ? w : referenceWidth;
        height_ = h > 0 ? h : referenceHeight;
    }
    // Pixels per reference pixel: the interface scales with the height of the window.
    static float uiScale() { return height_ / referenceHeight; }

private:
    static inline float width_ = referenceWidth;
    static inline float height_ = referenceHeight;
};

}  // namespace lark
