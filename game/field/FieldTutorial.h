#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace lm {

// The tutorial's entry points that plots, tools and locked plots call while the tutorial runs; the tutorial
// fills them in when it is built, and an unset one does nothing.
struct FieldTutorial {
    static inline std::function<void(int kind, lark::Vec3 pos)> sinhHand;
    // A hand of this kind over the object after the tutorial's usual delay.
    static inline std::function<void(int kind, lark::GameObject* at)> delaySinhhand;
    static inline std::function<void()> huongdanOrder, huongdanthuhoachlua, huongdanmoodat, sinhKhicau;
    static inline std::function<void(int id)> activeHandMap;
    // Attaches a hand to a moving object (the balloon).
    static inline std::function<void(int kind, lark::GameObject* follow)> sinhHandOn;

    static void call(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void reset() {
        sinhHand = {};
        delaySinhhand = {};
        huongdanOrder = huongdanthuhoachlua = huongdanmoodat = sinhKhicau = {};
        activeHandMap = {};
        sinhHandOn = {};
    }
};

}  // namespace lm
