#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {

class RectTransform;

// A horizontal value picker: press or drag along its rect to set the value; every change calls back.
class Slider : public Behaviour {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<std::function<void(float)>> onValueChanged;
    // Optional parts moved with the value: the fill grows from the left, the handle slides.
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); calls back only when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    void addListener(std::function<void(float)> fn) { onValueChanged.push_back(std::move(fn)); }
    bool isInteractable() const;

    void onPointerDown(PointerEvent& e) override;
    void onBeginDrag(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onEnable() override { updateVisuals(); }
    void describe(nlohmann::json& out) const override;

private:
    void set(float v, bool notify);
    void setFromPointer(const PointerEvent& e);
    void updateVisuals();
    float value_ = 0;
};

}  // namespace lark
