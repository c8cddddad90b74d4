#pragma once
#include "engine/core/Prefab.h"

namespace lm {

// The trade's part of the farm scene's state: what other parts reach through TradeHub::current.
struct TradeHub {
    // The farm scene's trade part while the scene lives (the hub is it), or null.
    static inline TradeHub* current = nullptr;

    lark::Prefab infoItemKho;  // the item card with quantity buttons: the warehouse's sell pop-up, the shop's
                               // buy card (SellItemKho::showBuyCard)
};

}  // namespace lm
