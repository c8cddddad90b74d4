#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lm {

class OdatControll;

// A tool dragged over the farm (seed, sickle, basket, watering can, shovel, feed bag, debris tool, recipe
// item): it follows the finger, the objects under it react by contact, and lifting the finger removes it.
class HatgiongForllow : public lark::Behaviour {
public:
    int idHatgiong = 0;                     // the seed's or tool's item id
    bool checkItemMake = false;             // a product dragged onto a factory, not a farm tool
    bool checkXoacay = false;               // the shovel
    lark::Handle<OdatControll> odatXoacay;  // the shovel's tree: the plot whose popup made it

    void start() override;
    void update() override;
    void onTriggerStay(lark::Collider2D& other) override;
    void onTriggerExit(lark::Collider2D& other) override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

private:
    // Lifting the finger: the hooks of a finished drag, then the tool goes.
    void release();
    bool released_ = false;
};

}  // namespace lm
