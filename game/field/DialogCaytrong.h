#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class GameObject;
class ScrollRect;
}  // namespace lark

namespace lm {

// The seed bar: one scrolling bar of seed buttons per plot group, with level locks refreshed on every
// opening.
class DialogCaytrong : public lark::Behaviour {
public:
    static inline lark::Handle<DialogCaytrong> instance;

    std::array<lark::Handle<lark::ScrollRect>, 3> scrollRect;                // the three seed bars
    std::array<lark::Handle<lark::GameObject>, 3> tfContent;                 // their contents
    std::array<std::vector<lark::Handle<lark::GameObject>>, 3> seedButtons;  // each bar's seeds, in bar order

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void onPointerDown(lark::PointerEvent& e) override;

    void unlockItem(int level);
    void closeDialog();
    int getIdScrollRect() const;
    lark::GameObject* getContent() const;
    int getIdMapTfContent(int idbtn) const;
    void btnHatgiongclick(int id);
    void btnNext();
    void dragScrollHo(int i);
};

}  // namespace lm
