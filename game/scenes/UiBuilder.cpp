/*
 * Assembles interface objects from engine components: a canvas serves as the root, rects are
 * placed under it, and pictures, texts, buttons and sliders are rects with more components added.
 * The larger builders rest on the smaller ones, so a change to rect() reaches everything but the
 * canvases and the stretched rects. Each function returns what it built, so the caller can go on
 * adjusting it, and no state is kept between calls.
 */
#include "game/scenes/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BtnClickPlaySound.h"
#include "game/ui/LanguageControll.h"

namespace lm {

// The root rect takes the canvas's reference size, so children anchored to an edge or corner have
// a full-sized parent to measure from.
lark::GameObject* UiBuilder::screenCanvas(lark::Scene& scene, const std::string& name,
                                          const std::string& layer, int order) {
    lark::GameObject* obj = scene.createObject(name);
    obj->setLayer(5);
    obj->addComponent<lark::Canvas>(lark::Canvas::RenderMode::ScreenSpace, layer, order);
    lark::RectTransform& rt = lark::RectTransform::of(*obj);
    rt.sizeDelta = lark::Canvas::referenceSize();
    return obj;
}

// The size stays in reference pixels and only the transform is scaled, so children are laid out as
// on a screen canvas: 200 pixels at scale 0.5 take the room of 100 at scale 1.
lark::GameObject* UiBuilder::worldCanvas(lark::Scene& scene, const std::string& name, lark::Vec2 size,
                                         float scale, int order) {
    lark::GameObject* obj = scene.createObject(name);
    obj->setLayer(5);
    obj->addComponent<lark::Canvas>(lark::Canvas::RenderMode::WorldSpace, "UI", order);
    lark::RectTransform::of(*obj).sizeDelta = size;
    obj->transform().setLocalScale({scale, scale, 1});
    return obj;
}

// Both anchors are the same point, which makes sizeDelta the absolute size: {200, 80} stays 200 by
// 80 whatever the parent measures, and {0, 0} gives an empty rect. A rect that follows its parent
// comes from stretch().
lark::GameObject* UiBuilder::rect(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                                  lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size) {
    lark::GameObject* obj = scene.createObject(name, parent);
    obj->setLayer(5);
    lark::RectTransform& rt = lark::RectTransform::of(*obj);
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    rt.setAnchoredPosition(pos);
    return obj;
}

lark::GameObject* UiBuilder::stretch(lark::Scene& scene, lark::GameObject* parent, const std::string& name) {
    lark::GameObject* obj = scene.createObject(name, parent);
    obj->setLayer(5);
    lark::RectTransform& rt = lark::RectTransform::of(*obj);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With the anchors in opposite corners, sizeDelta is a difference from the parent's size, so
    // zero means exactly as large as the parent.
    rt.sizeDelta = {0, 0};
    rt.setAnchoredPosition({0, 0});
    return obj;
}

lark::Image* UiBuilder::image(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                              const std::string& picture, lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size,
                              lark::Color color, bool raycast) {
    lark::GameObject* obj = rect(scene, parent, name, anchor, pos, size);
    auto* img = obj->addComponent<lark::Image>(picture);
    img->color = color;
    // Off unless asked for, so a decorative picture does not take touches meant for what lies
    // under it.
    img->raycastTarget = raycast;
    // A plain colour has no proportions to keep and has to fill its whole rect, as the slider's
    // track does.
    img->preserveAspect = !picture.empty();
    return img;
}

lark::Text* UiBuilder::text(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                            const std::string& s, lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size,
                            int fontSize, lark::Color color, bool bold) {
    lark::GameObject* obj = rect(scene, parent, name, anchor, pos, size);
    auto* t = obj->addComponent<lark::Text>(s, fontSize);
    t->color = color;
    t->bold = bold;
    // A caption often lies on a button; if it took the pointer, it could catch the press in the
    // button's place.
    t->raycastTarget = false;
    t->outline = true;
    t->outlineColor = {0.25f, 0.15f, 0.05f, 1};
    return t;
}

lark::Text* UiBuilder::label(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                             const std::string& english, lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size,
                             int fontSize, lark::Color color, bool bold) {
    lark::Text* t = text(scene, parent, name, english, anchor, pos, size, fontSize, color, bold);
    t->gameObject()->addComponent<LanguageControll>();
    return t;
}

lark::Button* UiBuilder::button(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                                const std::string& picture, lark::Vec2 anchor, lark::Vec2 pos,
                                lark::Vec2 size, std::function<void()> onClick, lark::Color color) {
    // The picture is the button's touch area, so it must be a raycast target, unlike the default
    // for images.
    lark::Image* img = image(scene, parent, name, picture, anchor, pos, size, color, true);
    lark::GameObject* obj = img->gameObject();
    auto* b = obj->addComponent<lark::Button>();
    // An empty function is not registered, because calling one throws. Such a button still gets
    // its click sound and can be given a listener later.
    if (onClick) b->addListener(std::move(onClick));
    obj->addComponent<BtnClickPlaySound>();
    return b;
}

lark::Slider* UiBuilder::slider(lark::Scene& scene, lark::GameObject* parent, const std::string& name,
                                lark::Vec2 anchor, lark::Vec2 pos, lark::Vec2 size) {
    lark::Image* track = image(scene, parent, name, "", anchor, pos, size, {0.35f, 0.25f, 0.15f, 1}, true);
    lark::GameObject* obj = track->gameObject();
    auto* s = obj->addComponent<lark::Slider>();
    lark::GameObject* fill = stretch(scene, obj, "fill");
    lark::RectTransform& frt = lark::RectTransform::of(*fill);
    // The fill starts at the left edge with no width and the track's full height; the pivot on its
    // left side lets it grow to the right only.
    frt.anchorMax = {0, 1};
    frt.pivot = {0, 0.5f};
    fill->addComponent<lark::Image>()->color = {0.98f, 0.78f, 0.2f, 1};
    // Touches go to the track and the knob, not to the coloured bar between them.
    fill->getComponent<lark::Image>()->raycastTarget = false;
    lark::Image* knob =
        image(scene, obj, "handle", "", {0, 0.5f}, {0, 0}, {size.y + 14, size.y + 14}, {1, 1, 1, 1});
    lark::RectTransform& krt = lark::RectTransform::of(*knob->gameObject());
    // The height is now an excess over the track, not a full size: on a track 20 high the knob is
    // 34 wide and 20 + 14 = 34 high, so it stays square.
    krt.sizeDelta = {size.y + 14, 14};  // the slider stretches the knob over its height
    s->fillRect = &frt;
    s->handleRect = &krt;
    return s;
}

}  // namespace lm
