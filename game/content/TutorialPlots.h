#pragma once
#include <vector>

namespace lm {

// Which plots of "Odat dat" the tutorial points at, by plot number.
struct TutorialPlots {
    int objOdat0 = 0;                  // the plot the planting hand points at
    int objOdat3 = 2;                  // the plot the second hand points at
    std::vector<int> odatLuathuhoach;  // the ripe wheat plots to harvest
};

}  // namespace lm
