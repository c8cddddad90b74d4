#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/time/Coroutine.h"

namespace lark {
class PolygonCollider2D;
}

namespace lm {

// One cell of the placement grid. Its collider is on while the cell is free, so only free cells are found
// under a dragged object.
class MouseDownLuoi : public lark::Behaviour {
public:
    int idLuoi = 0;
    int countClick = 0;
    bool dichuyen = false;
    float mouseTime = 0;
    lark::Vec2 vitricu;
    lark::Handle<lark::PolygonCollider2D> boxluoi;

    void awake() override;
    void onMouseDown() override;
    void onMouseUp() override;
    int getIdluoi() const { return idLuoi; }
    void endBoxLuoi(bool check);
    bool free() const;
    void describe(nlohmann::json& out) const override;

private:
    lark::Task holdTimer();
    lark::CoroutineHandle hold_;
};

}  // namespace lm
