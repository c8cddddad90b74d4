#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/time/Coroutine.h"

namespace lm {

// Flies a reward picture along a curve to the display: experience to the bar, items to the warehouse. The
// curve is recomputed every frame, so the picture lands on a target that moves with the camera.
class GemFly : public lark::Behaviour {
public:
    int numberPointsGem = 20;                      // points along the curve
    int indexArrayGem = 0;                         // the point flown towards now
    float speed = 2;                               // flight speed, world units per second
    bool isRun = false;                            // the flight has started
    lark::Handle<lark::GameObject> objGem;         // the flying picture
    lark::Handle<lark::GameObject> pointerBottom;  // the curve's control point
    lark::Handle<lark::GameObject> pointerGem;     // the display target
    std::vector<lark::Vec3> positionGem;           // the curve's points
    bool checkVP = false;                          // the item's arrival was handled
    float scale = 1.0f;                            // the picture's scale at the start
    lark::Vec3 PoiterGem;                          // where the flight started
    int order = 0;                                 // sorting order while flying

    void onEnable() override;
    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    void setLayoutObj(const std::string& namelayer);
    void setScaleObj();
    void DrawQuadraticCurveExp();
    void ExpFly();

    // The point t of the way along the curve from p0 through control p1 to p2, at depth 0.
    static lark::Vec3 curvePoint(lark::Vec3 p0, lark::Vec3 p1, lark::Vec3 p2, float t);

private:
    lark::Task waitRun();
    lark::Task shrink();
    bool arrived_ = false;
};

}  // namespace lm
