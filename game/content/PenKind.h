#pragma once
#include <string>
#include <vector>

#include "game/content/AnimalRecord.h"

namespace lm {

// A pen template: its object name (the shop entry's obj), its feed and its three or four animals.
struct PenKind {
    std::string obj;                   // the pen's shop object name
    int idtuita = 0;                   // item id of its feed
    std::vector<AnimalRecord> convat;  // its animals
};

}  // namespace lm
