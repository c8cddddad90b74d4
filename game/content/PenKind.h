#pragma once
#include <string>
#include <vector>

#include "game/content/AnimalRecord.h"

namespace lm {

// A pen template: its object name (the shop entry's obj), its feed and its three or four animals.
struct PenKind {
    std::string obj;
    int idtuita = 0;
    std::vector<AnimalRecord> convat;
};

}  // namespace lm
