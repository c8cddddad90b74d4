/*
 * Moves a reward picture along a quadratic curve towards its display and destroys its own object
 * on arrival. onEnable() picks the target by tag, start() lays out the points and starts
 * waitRun(), which opens the flight after a pause and then keeps raising the speed. From then on
 * update() runs ExpFly(), which recomputes the points and steps the picture from one to the next.
 */
#include "game/progression/GemFly.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/core/Farm.h"

namespace lm {

lark::Vec3 GemFly::curvePoint(lark::Vec3 p0, lark::Vec3 p1, lark::Vec3 p2, float t) {
    float u = 1 - t;
    return {u * u * p0.x + 2 * t * u * p1.x + t * t * p2.x, u * u * p0.y + 2 * t * u * p1.y + t * t * p2.y,
            0};
}

void GemFly::onEnable() {
    if (checkVP) return;
    Farm* f = farm();
    if (!f) return;
    if (gameObject()->compareTag("exp"))
        pointerGem = f->posExp;
    else if (gameObject()->compareTag("itemvp"))
        pointerGem = f->posKho;
}

void GemFly::start() {
    // At least one point must exist, because ExpFly() indexes the array without checking for an
    // empty one.
    if (numberPointsGem < 1) numberPointsGem = 1;
    positionGem.assign(numberPointsGem, lark::Vec3{});
    if (!pointerGem || !objGem) return;
    DrawQuadraticCurveExp();
    startCoroutine(waitRun());
}

void GemFly::update() {
    if (isRun && !arrived_) ExpFly();
}

void GemFly::DrawQuadraticCurveExp() {
    if (!pointerGem) return;
    lark::Vec3 p0 = transform().position();
    // Without a control object the control falls on the start, so the path is a straight line.
    lark::Vec3 p1 = pointerBottom ? pointerBottom->transform().position() : p0;
    lark::Vec3 p2 = pointerGem->transform().position();
    int n = static_cast<int>(positionGem.size());
    // t runs from 1/n to 1, so the last point is the target itself; 20 points give 0.05, 0.10 and
    // so on up to 1.
    for (int k = 1; k <= n; ++k)
        positionGem[k - 1] = curvePoint(p0, p1, p2, static_cast<float>(k) / static_cast<float>(n));
}

lark::Task GemFly::waitRun() {
    co_await lark::wait(0.5);
    isRun = true;
    for (;;) {
        co_await lark::wait(0.2);
        // From the default speed of 2 this gives 5, 8, 11 and so on, about 17 after one second of
        // flight.
        speed += 3;
    }
}

void GemFly::ExpFly() {
    if (!objGem || !pointerGem) return;
    DrawQuadraticCurveExp();
    const int n = static_cast<int>(positionGem.size());
    lark::Vec3 at = objGem->transform().position();
    auto distanceTo = [&](int i) { return (positionGem[i].xy() - at.xy()).length(); };

    if (distanceTo(indexArrayGem) < 0.1f && indexArrayGem < n - 1) ++indexArrayGem;
    if (gameObject()->compareTag("exp") && indexArrayGem == n - 5) setLayoutObj("Canvas");
    if (indexArrayGem == n - 6) setScaleObj();
    if (indexArrayGem == n - 1 && distanceTo(n - 1) < 0.01f) {
        // Keeps update() from entering ExpFly() again, so the arrival is handled once.
        arrived_ = true;
        if (gameObject()->compareTag("itemvp") && !checkVP)
            if (Farm* f = farm()) f->playAnimNhakho();
        lark::destroy(gameObject());
        return;
    }
    lark::Vec2 target = positionGem[indexArrayGem].xy();
    lark::Vec2 d = target - at.xy();
    float len = d.length();
    float step = speed * lark::Time::deltaTime();
    // Lands on the point when this frame's step covers the distance, so the picture cannot
    // overshoot; otherwise, with 0.5 to go and a step of 0.2, it covers 40% of the way.
    lark::Vec2 next = len <= step || len == 0 ? target : at.xy() + d * (step / len);
    objGem->transform().setPosition({next.x, next.y, at.z});
}

void GemFly::setLayoutObj(const std::string& namelayer) {
    if (namelayer != "Canvas" || !objGem) return;
    if (auto* sprite = objGem->getComponent<lark::SpriteRenderer>()) {
        sprite->sortingLayerName = "Canvas";
        sprite->sortingOrder = 17;
    }
}

void GemFly::setScaleObj() {
    startCoroutine(shrink());
}

lark::Task GemFly::shrink() {
    for (;;) {
        if (objGem) {
            float z = objGem->transform().localScale().z;
            objGem->transform().setLocalScale({scale, scale, z});
        }
        co_await lark::wait(0.2);
        // Stops at nothing rather than turning the picture inside out.
        scale = std::max(0.0f, scale - 0.3f);
    }
}

void GemFly::describe(nlohmann::json& out) const {
    out["indexArrayGem"] = indexArrayGem;
    out["isRun"] = isRun;
    out["speed"] = speed;
    out["checkVP"] = checkVP;
}

}  // namespace lm
