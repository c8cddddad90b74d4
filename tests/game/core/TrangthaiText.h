#pragma once
#include <ostream>
#include <string_view>

#include "game/core/Countdown.h"

namespace lm {

// Tests read a cycle's state by the game's word for it, as the automation mode shows it.
inline bool operator==(Trangthai t, const char* word) {
    return word && std::string_view(nameOf(t)) == word;
}
inline void PrintTo(Trangthai t, std::ostream* os) {
    *os << nameOf(t);
}

}  // namespace lm
