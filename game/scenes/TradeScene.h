#pragma once

namespace lm {

struct GamePlayBuild;

// The trade's part of the farm scene: the order board in the world with its slips, the order dialog 2 with
// its finish confirmation, the button that says an order can be delivered, the warehouse dialog with its
// tabs, cells and sell pop-up, and what opens it (the display's warehouse button and the barn).
class TradeScene {
public:
    TradeScene() = delete;
    static constexpr int dialogKho = 7;

    // Needs the hub, the display, its button bar and the dialogs canvas of b.
    static void build(GamePlayBuild& b);

    static void buildTemplates(GamePlayBuild& b);
    static void buildOrderBoard(GamePlayBuild& b);
    static void buildOrderDialog(GamePlayBuild& b);
    static void buildWarehouseDialog(GamePlayBuild& b);
};

}  // namespace lm
