#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lark {

// A picture drawn at its object's transform: colour tint, sorting layer and order, flips, an optional size.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string picture_, std::string layer = "Default", int order = 0)
        : picture(std::move(picture_)), sortingLayerName(std::move(layer)), sortingOrder(order) {}

    std::string picture;  // a name from content/pictures.json; empty draws nothing
    Color color;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    std::optional<Vec2> size;  // world units before the transform's scale; the picture's native size if unset

    Vec2 drawSize() const;  // size, or the picture's native size
    int sortingLayerRank() const;
    // Axis-aligned world bounds: centre and full size, after the transform's scale and rotation.
    Vec2 boundsCenter() const;
    Vec2 boundsSize() const;

    void describe(nlohmann::json& out) const override;
};

}  // namespace lark
