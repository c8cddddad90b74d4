#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace lark {

// A picture on the interface, tinted, optionally filled horizontally to a fraction of its width.
class Image : public Graphic {
public:
    enum class FillOrigin { Left, Right };
    Image() = default;
    explicit Image(std::string picture_) : picture(std::move(picture_)) {}

    std::string picture;  // a name from content/pictures.json; empty draws a plain rectangle of `color`
    // Horizontal fill from 0 to 1: the share of the width drawn, from fillOrigin.
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Draw the picture at its own aspect ratio, centred in the rect.
    bool preserveAspect = false;

    void setFillAmount(float f);
    // The picture's native size in reference pixels (world units × 100).
    Vec2 nativeSize() const;
    // Sizes the rect to the picture's native size.
    void setNativeSize();
    void describe(nlohmann::json& out) const override;
};

}  // namespace lark
