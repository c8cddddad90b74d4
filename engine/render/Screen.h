#pragma once
#include <algorithm>

namespace lark {

// The drawable size in pixels and the interface's reference resolution. The interface scales with the
// window's height, and in windows narrower than minReferenceWidth x referenceHeight with its width, so a
// layout made for the reference width still fits a portrait window (which then shows more reference
// pixels in height).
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
    static constexpr float minReferenceWidth = 960;
    // Pixels per reference pixel.
    static float uiScale() { return std::min(height_ / referenceHeight, width_ / minReferenceWidth); }
    // The window in reference pixels: at least minReferenceWidth wide and referenceHeight high.
    static float referenceViewWidth() { return width_ / uiScale(); }
    static float referenceViewHeight() { return height_ / uiScale(); }

private:
    static inline float width_ = referenceWidth;
    static inline float height_ = referenceHeight;
};

}  // namespace lark
