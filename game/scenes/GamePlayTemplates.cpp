/*
 * Fills the hub with the prefabs for short-lived objects over the farm: plain messages, currency
 * gains, the harvest popup and six effects. Each prefab pairs a name with a function that creates
 * a fresh object in the scene it is given, so nothing appears while the farm is being built. The
 * popups carry a parts component on their root, through which the code that spawns them reaches
 * the texts and pictures left empty here.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PopupParts.h"
#include "game/hub/GameManagerControll.h"
#include "game/progression/GemFly.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/rotatoo.h"

namespace lm {

namespace {

// A small world canvas for messages over the farm: 100 reference pixels make one world unit.
lark::GameObject* worldCanvas(lark::Scene& s, lark::GameObject* root, lark::Vec2 size) {
    // The size is in reference pixels; at the scale of 0.01 below, a canvas of 460 by 80 covers
    // 4.6 by 0.8 world units.
    lark::GameObject* canvas = s.createObject("canvas", root);
    canvas->addComponent<lark::Canvas>(lark::Canvas::RenderMode::WorldSpace, "move", 100);
    lark::RectTransform::of(*canvas).sizeDelta = size;
    canvas->transform().setLocalScale({0.01f, 0.01f, 1});
    // Set before the tween is created, so the drift runs from 0.6 to 1.4 above the root, 0.8 units
    // in two seconds. Only the canvas moves; the root stays where it was placed.
    canvas->transform().setLocalPosition({0, 0.6f, 0});
    // Messages drift up while they last.
    lark::Tween::moveLocal(*canvas, {0, 1.4f, 0}, 2.0f, lark::Ease::OutQuad);
    return canvas;
}

// The picture name is left empty for the caller or the spawning code to fill. The given size fixes
// a square whatever picture is set.
lark::GameObject* picture(lark::Scene& s, lark::GameObject* parent, const std::string& name, lark::Vec3 local,
                          float size, int order) {
    lark::GameObject* obj = s.createObject(name, parent);
    obj->transform().setLocalPosition(local);
    auto* sprite = obj->addComponent<lark::SpriteRenderer>("", "move", order);
    sprite->size = lark::Vec2{size, size};
    return obj;
}

// Builds a tagged slot with a picture child and puts GemFly on the slot, with the picture as the
// object to fly. The curve is only stored as a pointer, so it may still be without a parent at
// this point.
lark::GameObject* flyer(lark::Scene& s, lark::GameObject* root, const std::string& name,
                        const std::string& tag, lark::Vec3 local, float size, lark::GameObject* curve) {
    lark::GameObject* slot = s.createObject(name, root);
    slot->setTag(tag);
    slot->transform().setLocalPosition(local);
    lark::GameObject* pic = picture(s, slot, "pic", {0, 0, 0}, size, 60);
    auto* fly = slot->addComponent<GemFly>();
    fly->numberPointsGem = 20;
    fly->speed = 2;
    fly->objGem = pic;
    fly->pointerBottom = curve;
    return slot;
}

lark::Prefab effect(const std::string& name, const std::string& pictureName, bool spin) {
    // Captures by value, because the function runs long after the arguments of this call are gone.
    return {name, [name, pictureName, spin](lark::Scene& s) {
                lark::GameObject* root = s.createObject(name);
                auto* sprite = root->addComponent<lark::SpriteRenderer>(pictureName, "move", 80);
                sprite->size = lark::Vec2{1.3f, 1.3f};
                root->transform().setLocalScale({0.4f, 0.4f, 1});
                // Grows from 0.4 to 1.2 in 0.35 seconds, so the picture ends 1.3 * 1.2 = 1.56
                // units wide. OutBack overshoots the final scale briefly before it settles.
                lark::Tween::scale(*root, {1.2f, 1.2f, 1}, 0.35f, lark::Ease::OutBack);
                if (spin) root->addComponent<rotatoo>();
                return root;
            }};
}

}  // namespace

void GamePlayScene::buildTemplates(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;

    hub->objText = {"objText", [](lark::Scene& s) {
                        lark::GameObject* root = s.createObject("objText");
                        lark::GameObject* canvas = worldCanvas(s, root, {460, 80});
                        auto* parts = root->addComponent<MessageParts>();
                        parts->canvas = canvas;
                        // Created empty; the spawner writes the message through MessageParts.
                        parts->text = UiBuilder::text(s, canvas, "text", "", UiBuilder::center, {0, 0},
                                                      {460, 80}, 30, {1, 1, 1, 1}, true);
                        return root;
                    }};

    hub->objAddCGD = {"objAddCGD", [](lark::Scene& s) {
                          lark::GameObject* root = s.createObject("objAddCGD");
                          lark::GameObject* canvas = worldCanvas(s, root, {260, 80});
                          lark::Image* icon =
                              UiBuilder::image(s, canvas, "icon", "", UiBuilder::center, {-60, 0}, {64, 64});
                          auto* parts = root->addComponent<MessageParts>();
                          parts->canvas = canvas;
                          parts->icon = icon->gameObject();
                          // The text is a child of the icon and moves with it. Its offset of 100
                          // from an icon at -60 puts it at 40 on the canvas.
                          parts->text = UiBuilder::text(s, icon->gameObject(), "text", "", UiBuilder::center,
                                                        {100, 0}, {140, 64}, 32, {1, 1, 1, 1}, true);
                          return root;
                      }};

    // The order of the root's children is fixed by the order of creation: main is 0, exp 1, bonus
    // 2 and pointerBottom 3. Adding a child in between would shift the curve's index.
    hub->objThuhoach = {
        "objThuhoach", [](lark::Scene& s) {
            lark::GameObject* root = s.createObject("objThuhoach");
            // Child 3 bends the flights: the curve passes below the place of the gain.
            lark::GameObject* curve = s.createObject("pointerBottom");
            auto* parts = root->addComponent<HarvestPopupParts>();
            parts->main = flyer(s, root, "main", "itemvp", {0, 0.7f, 0}, 0.75f, curve);
            // The spawner sets the harvested item's picture here; it is the same object that
            // GemFly moves.
            parts->mainPicture = parts->main->getComponent<GemFly>()->objGem;
            lark::GameObject* exp = flyer(s, root, "exp", "exp", {0.55f, 0.45f, 0}, 0.45f, curve);
            exp->getComponentInChildren<lark::SpriteRenderer>()->picture = "hud.exp";
            parts->exp = exp;
            // The bonus has a picture but no GemFly, so it does not fly. It stays hidden unless
            // the spawner activates it.
            lark::GameObject* bonus = s.createObject("bonus", root);
            bonus->transform().setLocalPosition({-0.65f, 0.7f, 0});
            parts->bonus = bonus;
            parts->bonusPicture = picture(s, bonus, "pic", {0, 0, 0}, 0.6f, 61);
            bonus->setActive(false);
            // Both flyers needed the curve's pointer, so it was created first without a parent.
            // Attaching it only now makes it the last child, and its local position is set after
            // it has its parent.
            curve->setParent(root, false);
            curve->transform().setLocalPosition({1.6f, -2.2f, 0});
            return root;
        }};

    // Callers choose an effect by its index, so the order must stay. Entries 1 and 2 share a
    // picture, and just 0 and 5 spin.
    hub->arEff = {effect("eff0", "fx.sparkle", true),  effect("eff1", "fx.collect", false),
                  effect("eff2", "fx.collect", false), effect("eff3", "fx.remove", false),
                  effect("eff4", "fx.blast", false),   effect("eff5", "fx.open", true)};
}

}  // namespace lm
