#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lark {
class SpriteRenderer;
}

namespace lm {

class NhamayControll;

// The ready bubble over a factory (or the well): one button per finished good waiting to be collected.
class SPChothuhoach : public lark::Behaviour {
public:
    static constexpr float buttonStep = 0.78f;  // world units between the buttons' centres

    lark::Handle<lark::SpriteRenderer> rtGridlayout;  // the bubble's background, sized to its goods
    std::vector<lark::Handle<lark::GameObject>> itemChothuhoach;
    int idNhamay = 0;
    std::string tagNhamay;
    bool checkGieng = false;
    int idSpgieng = 0;

    void start() override;
    void describe(nlohmann::json& out) const override;

    // Links every good button to the factory that made the bubble.
    void bind(NhamayControll* nhamay);
    // Shows the goods: the well's one product, or the factory's stored finished goods.
    void load();
    void hideGood(int id);
    int shownGoods() const;

private:
    void layout(int n);
};

}  // namespace lm
