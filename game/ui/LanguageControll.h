#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/content/LabelEntry.h"

namespace lm {

// Puts a panel label authored in English into Vietnamese when the system speaks Vietnamese.
class LanguageControll : public lark::Behaviour {
public:
    // The label table, set once content is loaded.
    static inline const std::vector<LabelEntry>* table = nullptr;

    void onEnable() override;
};

}  // namespace lm
