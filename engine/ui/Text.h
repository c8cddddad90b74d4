#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace lark {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label on the interface: the string, its size in reference pixels, colour, alignment and outline.
class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string s, int size = 28) : text(std::move(s)), fontSize(size) {}

    std::string text;  // UTF-8
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;  // wrap at the rect's width; otherwise overflow sideways
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 2;  // reference pixels

    void setText(std::string s) { text = std::move(s); }
    void describe(nlohmann::json& out) const override;
};

}  // namespace lark
