#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lark {
class CircleCollider2D;
}

namespace lm {

// The gift balloon: drifts in from an edge point, hovers until tapped, gives coins or diamonds and flies off
// by another edge point.
class QuaKhiCau : public lark::Behaviour {
public:
    lark::Vec2 vitricu;
    float mouseTime = 0;
    int vitri = 0;
    float speed = 1;
    std::array<lark::Handle<lark::CircleCollider2D>, 2> boxClick;
    std::string iconCoin, iconDiamod;
    std::vector<lark::Vec3> tfKhicau;
    int idvp = 0;
    int rdvtdi = 0;
    float maxSpeed = 1;

    void start() override;
    void lateUpdate() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;

    void tatBoxClick(bool check);
    void nhanqua();

private:
    bool moveToward(lark::Vec3 target, float step);
};

}  // namespace lm
