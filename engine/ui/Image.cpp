/*
 * Keeps the fill share within 0 to 1, sizes the rect from the picture's own size and describes
 * both picture and fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/PictureSizes.h"
#include "engine/ui/RectTransform.h"

namespace lark {

void Image::setFillAmount(float f) {
    fillAmount = std::clamp(f, 0.0f, 1.0f);
}

Vec2 Image::nativeSize() const {
    return PictureSizes::of(picture) * PictureSizes::pixelsPerUnit;
}

void Image::setNativeSize() {
    rectTransform().setSize(nativeSize());
}

void Image::describe(nlohmann::json& out) const {
    out["picture"] = picture;
    // Left out for a full image, so a missing key means no partial fill.
    if (fillAmount < 1) out["fillAmount"] = fillAmount;
}

}  // namespace lark
