#pragma once

namespace lm {

// A pet template: its kind (which selects the reward) and the length of its gift cycle.
struct PetKind {
    int idconvat = 0;  // pet kind: selects the reward
    int timept = 0;    // gift cycle, seconds
};

}  // namespace lm
