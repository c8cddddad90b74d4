/*
 * Pays the reward and fills the dialog each time it is enabled, so the new level must be stored
 * before the dialog opens. onEnable() reads that level, draws three amounts from it, credits them
 * through PlayerPrefsController and then shows the level's pictures. The drawn amounts stay in the
 * last* fields for describe().
 */
#include "game/progression/LevelUpControll.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/DataLevel.h"
#include "game/core/Farm.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/SoundController.h"

namespace lm {

void LevelUpControll::onEnable() {
    auto* prefs = PlayerPrefsController::instance.get();
    if (!prefs) return;
    SoundController::play(1);
    int level = prefs->getLevel();
    if (txtLv) txtLv->setText(std::to_string(level));
    // Slots are hidden first, so a level with fewer pictures shows none left from an earlier
    // opening.
    for (auto& slot : itemRewards)
        if (slot) slot->gameObject()->setActive(false);

    lark::Random& random = lark::Engine::instance()->random();
    // The bounds grow with the level: at level 4 they are 200 and 400 coins.
    lastCoin = random.range(50 * level, 100 * level);
    lastGem = random.range(level, 2 * level);
    lastDiamod = random.range(2, 6);
    if (txtCoint) txtCoint->setText("+ " + std::to_string(lastCoin));
    if (txtGem) txtGem->setText("+ " + std::to_string(lastGem));
    if (txtKc) txtKc->setText("+ " + std::to_string(lastDiamod));
    prefs->addCoin(lastCoin);
    prefs->addGem(lastGem);
    prefs->addDiamod(lastDiamod);

    // A level past the end of the table pays its reward but shows no pictures.
    if (dataLevel && level < static_cast<int>(dataLevel->data.size())) {
        const auto& icons = dataLevel->data[level].icons;
        if (icons.size() > itemRewards.size())
            std::cerr << "level " << level << " brings " << icons.size() << " pictures but the dialog has "
                      << itemRewards.size() << " slots\n";
        for (std::size_t i = 0; i < icons.size() && i < itemRewards.size(); ++i) {
            if (!itemRewards[i]) continue;
            itemRewards[i]->gameObject()->setActive(true);
            lark::Image& slot = *itemRewards[i];
            slot.picture = icons[i];
            slot.setNativeSize();
            lark::Vec2 size = slot.nativeSize();
            float longest = std::max(size.x, size.y);
            // Scales both sides by one factor: 160 by 120 with a limit of 80 becomes 80 by 60.
            // Smaller pictures keep their native size.
            if (longest > maxIconSize) slot.rectTransform().setSize(size * (maxIconSize / longest));
        }
    }
    if (Farm* f = farm()) f->destroyHand();
}

void LevelUpControll::describe(nlohmann::json& out) const {
    out["coin"] = lastCoin;
    out["gem"] = lastGem;
    out["diamod"] = lastDiamod;
}

}  // namespace lm
