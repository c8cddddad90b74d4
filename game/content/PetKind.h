#pragma once

namespace lm {

// A pet template: its kind (which selects the reward) and the length of its gift cycle.
struct PetKind {
    int idconvat = 0;
    int timept = 0;
};

}  // namespace lm
