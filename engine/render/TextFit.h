#pragma once
#include <SDL.h>

#include <string>

#include <vector>
#include "engine/core/Math.h"

namespace lark {

class Scene;
class SdlOffscreen;

// A text of the frame that does not read well: cut short or spilling out of its box, or printed over
// another text, or partly hidden under a small picture drawn after it, or too close in colour to what lies
// under it (an outline of another colour counts as its own background).
struct TextFault {
    enum class Kind { Overflow, Overlap, Covered, Faint };
    Kind kind = Kind::Overflow;
    std::string text, other;  // other: the text it overlaps
    SDL_FRect ink{};          // where the text's letters are, in screen pixels
    std::string describe() const;
};

// Lays out every text the scene's frame draws as the drawing would, with its fonts, and lists the faults.
// Texts outside the screen or their clip (scrolled away) are not looked at.
std::vector<TextFault> findTextFaults(SdlOffscreen& view, Scene& scene);

// How far apart two colours read, as the ratio of their relative luminances (1 the same, 21 black on white).
float contrastRatio(Color a, Color b);
// Below this a text does not stand out from its background.
constexpr float minTextContrast = 2.5f;

}  // namespace lark
