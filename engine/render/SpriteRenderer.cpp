/*
 * Works out a sprite's layer rank, its world bounds and the fields it describes; a size of its own
 * replaces the picture's native one.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/PictureSizes.h"
#include "engine/render/SortingLayer.h"

namespace lark {

Vec2 SpriteRenderer::drawSize() const {
    return size ? *size : PictureSizes::of(picture);
}

int SpriteRenderer::sortingLayerRank() const {
    return SortingLayer::rank(sortingLayerName);
}

Vec2 SpriteRenderer::boundsCenter() const {
    return transform().position().xy();
}

Vec2 SpriteRenderer::boundsSize() const {
    Vec2 s = drawSize();
    Vec3 scale = transform().lossyScale();
    float w = std::abs(s.x * scale.x), h = std::abs(s.y * scale.y);
    float r = transform().rotation() * std::numbers::pi_v<float> / 180;
    // Each side of the box adds both sides' projections: 4 by 2 turned 30 degrees gives 4.46 by
    // 3.73. Absolute values keep mirrored scales and all quadrants positive.
    float c = std::abs(std::cos(r)), n = std::abs(std::sin(r));
    return {w * c + h * n, w * n + h * c};
}

void SpriteRenderer::describe(nlohmann::json& out) const {
    out["picture"] = picture;
    out["sortingLayer"] = sortingLayerName;
    out["sortingOrder"] = sortingOrder;
    if (flipX) out["flipX"] = true;
    if (flipY) out["flipY"] = true;
}

}  // namespace lark
