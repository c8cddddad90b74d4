#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/time/Coroutine.h"

namespace lark {
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace lark

namespace lm {

// A locked map area around the farm: offers itself for coins and gems from its level on; its children are
// the debris pieces that cover it, touchable once it is bought.
class MouseDownLockmap : public lark::Behaviour {
public:
    int idmap = 0;
    int level = 0;
    int coin = 0;
    bool click = false;
    lark::Vec2 vitricu;
    float mouseTime = 0;
    lark::Handle<lark::PolygonCollider2D> boxClick;  // the area's own touch area
    lark::Handle<lark::SpriteRenderer> khoa;         // the locked shade, gone once bought
    lark::Handle<lark::GameObject> badge;            // the lock with the area's level, after the debris

    void start() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;

    void loadBoxClick();
    lark::Task loadracDaxoa();
    bool checkLevel() const;
    lark::Task delayClick();
    void _camView();
    bool bought() const;
    // The store key of the area's bought flag.
    static std::string keyOf(int idmap);
};

}  // namespace lm
