#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

class DialogNhachinh;

// One entry of the achievement list; its button claims the achievement or says what is missing.
class ItemThanhtich : public lark::Behaviour {
public:
    int pos = 0;                                  // the entry's place in the list, from 0
    int idthanhtich = 0;                          // the achievement's id
    lark::Handle<DialogNhachinh> dialogNhachinh;  // the list that owns it

    // The entry's named parts, set by its template.
    lark::Handle<lark::Text> txtTitle, txtProgress, txtExp, txtDiamod;
    lark::Handle<lark::Image> icon, fill;
    lark::Handle<lark::GameObject> claimMarker;  // shown while the achievement waits to be claimed

    void start() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace lm
