#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/FixedBuilding.h"
#include "game/content/GridCell.h"
#include "game/content/LockedPlotGroup.h"
#include "game/content/MapArea.h"
#include "game/content/PlotPlace.h"
#include "game/content/TutorialPlots.h"

namespace lm {

// Where everything of the farm stands: fixed buildings, plots and their locked queues, the placement grid
// and the map areas, plus the picture lists the hub indexes by number.
struct FarmLayout {
    std::vector<FixedBuilding> fixedBuildings;
    lark::Vec2 objPosPes;
    std::vector<PlotPlace> startPlots;
    std::vector<LockedPlotGroup> lockedPlots;  // "Odat dat", "Odat dat 1", "Odat dat 2"
    TutorialPlots tutorial;
    std::vector<std::vector<int>> seedBars;  // item ids of each seed bar's buttons, in child order
    std::vector<std::string> spVatpham;      // debris tool pictures by tool index
    std::vector<std::string> spCGD;          // currency icons: coin, gem, diamond
    int levelUpSlots = 0;
    lark::Vec2 gridCellSize;
    std::vector<lark::Vec2> gridCellPoints;
    std::string gridCellPicture;
    std::vector<GridCell> grid;
    std::vector<MapArea> mapAreas;

    const FixedBuilding* fixedBuilding(const std::string& name) const {
        for (const auto& b : fixedBuildings)
            if (b.name == name) return &b;
        return nullptr;
    }
    const LockedPlotGroup* lockedGroup(const std::string& nameLodat) const {
        for (const auto& g : lockedPlots)
            if (g.nameLodat == nameLodat) return &g;
        return nullptr;
    }
};

}  // namespace lm
