#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"

namespace lark {
class GameObject;
}

namespace lm {

class MoveObj;

// A fence piece: obj is the shown variant, from the builder; the rotate button steps through the variants.
class MouseDownHangrao : public lark::Behaviour {
public:
    lark::Vec2 locaSacle;
    std::vector<lark::Prefab> objHangrao;
    std::string namehangrao;
    int idchange = 0;
    lark::Handle<lark::GameObject> obj;
    lark::Handle<MoveObj> moveObj;

    void awake() override;
    void rotation();
    void loadHangrao(float id);
    void describe(nlohmann::json& out) const override;

private:
    void showVariant(int index);
    lark::Task delayRotation();
    lark::Task delayReload();
};

}  // namespace lm
