#pragma once
#include <vector>

namespace lm {

// Which plots of "Odat dat" the tutorial points at, by plot number.
struct TutorialPlots {
    int objOdat0 = 0;
    int objOdat3 = 2;
    std::vector<int> odatLuathuhoach;
};

}  // namespace lm
