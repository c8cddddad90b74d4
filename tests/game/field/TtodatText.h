#pragma once
#include <string_view>

#include "game/field/OdatControll.h"

namespace lm {

// Tests read a plot's state by its name, as the automation mode shows it.
inline bool operator==(Ttodat t, std::string_view name) {
    return name == nameOf(t);
}

}  // namespace lm
