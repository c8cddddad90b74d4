#include "game/scenes/TutorialScene.h"

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/FitToParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/field/FieldTutorial.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/tutorial/HandAlongDrag.h"
#include "game/tutorial/OnPointerClickCloseDialog.h"
#include "game/tutorial/TutorialParts.h"

namespace lm {

namespace {

// A world hand that points down at what lies under it and bobs so the eye finds it. It is drawn over the
// farm's popups (it points at their tools) and under the dialogs. Its "drag" part carries the picture
// along the drag a step asks for.
lark::Prefab worldHand(const std::string& name, lark::Vec3 offset, float size) {
    return {name, [name, offset, size](lark::Scene& s) {
                lark::GameObject* root = s.createObject(name);
                root->setTag("hand");
                lark::GameObject* drag = s.createObject("drag", root);
                root->addComponent<HandParts>()->drag = drag->addComponent<HandAlongDrag>();
                lark::GameObject* pic = s.createObject("hand", drag);
                pic->transform().setLocalPosition(offset);
                auto* sprite = pic->addComponent<lark::SpriteRenderer>("hud.handDown", "UI",
                                                                       UiBuilder::tutorialHandOrder);
                sprite->size = lark::Vec2{size, size};
                auto* anim = pic->addComponent<lark::Animator>();
                anim->bind("run", lark::EffectSpec{lark::Effect::Slide, 0.45f, 0, {0, -0.25f}});
                anim->setBool("run", true);
                return root;
            }};
}

lark::GameObject* descendant(lark::GameObject* obj, const std::string& name) {
    if (!obj) return nullptr;
    for (int i = 0; i < obj->childCount(); ++i) {
        lark::GameObject* c = obj->child(i);
        if (c->name() == name) return c;
        if (lark::GameObject* found = descendant(c, name)) return found;
    }
    return nullptr;
}

// An interface hand over a button, hidden until the tutorial asks for it.
lark::GameObject* interfaceHand(lark::Scene& s, lark::GameObject* parent, const std::string& name,
                                bool pointDown = false) {
    lark::Image* img =
        UiBuilder::image(s, parent, name, pointDown ? "hud.handDown" : "hud.hand", UiBuilder::center,
                         pointDown ? lark::Vec2{14, 36} : lark::Vec2{18, -46}, {72, 72});
    auto* anim = img->gameObject()->addComponent<lark::Animator>();
    anim->bind("run", lark::EffectSpec{lark::Effect::Pulse, 0.6f, 0.15f, {}});
    anim->setBool("run", true);
    img->gameObject()->setActive(false);
    return img->gameObject();
}

}  // namespace

void TutorialScene::build(GamePlayBuild& b) {
    const TutorialPlots& plots = b.content.layout.tutorial;
    b.hub->objOdat0 = plots.objOdat0;
    b.hub->objOdat3 = plots.objOdat3;
    b.hub->odatLuathuhoach = plots.odatLuathuhoach;
    buildHands(b);
    buildInterfaceHands(b);
    buildMentor(b);
    connectFieldHooks(b);
}

void TutorialScene::buildHands(GamePlayBuild& b) {
    b.hub->handHd = {worldHand("hand0", {0.1f, 0.55f, 0}, 0.8f), worldHand("hand1", {0.1f, 0.55f, 0}, 0.7f),
                     worldHand("hand2", {0.1f, 0.55f, 0}, 0.8f), worldHand("hand3", {0.1f, 0.55f, 0}, 0.8f),
                     worldHand("hand4", {0.1f, 0.5f, 0}, 0.9f),  worldHand("hand5", {0.1f, 0.6f, 0}, 0.9f)};
}

void TutorialScene::buildInterfaceHands(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    lark::GameObject* dialog4 = hub->dialogAt(4);
    // 0 the shop button, 1 the placement confirm button, 2 the plot-opening Yes, 3 the factory dialog.
    // In the feed mill's dialog the hand points down at the chicken feed to pull up onto the mill.
    lark::GameObject* mill = descendant(hub->dialogAt(3), "panel maythucan");
    lark::GameObject* parents[4] = {hub->btnShop.get(), descendant(hub->groupBtnMove.get(), "btnTick"),
                                    descendant(dialog4, "btnYes"), descendant(mill, "recipe19")};
    lark::GameObject* loose = UiBuilder::stretch(s, b.display, "handsMap");
    hub->objHandMap.clear();
    for (int i = 0; i < 4; ++i)
        hub->objHandMap.push_back(
            interfaceHand(s, parents[i] ? parents[i] : loose, "handMap" + std::to_string(i), i == 3));
}

namespace {
// The mentor at the left and the bubble reaching x = 1080 from the bottom left corner.
constexpr lark::Vec2 mentorRoom{1100, 0};
}  // namespace

void TutorialScene::buildMentor(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    lark::GameObject* canvas = UiBuilder::screenCanvas(s, "CanvasNVHD", "UI", UiBuilder::mentorOrder);
    lark::GameObject* root = UiBuilder::stretch(s, canvas, "dialogNVHD");
    auto* dim = root->addComponent<lark::Image>();
    dim->color = {0, 0, 0, 0.35f};
    dim->raycastTarget = true;
    auto* anim = root->addComponent<lark::Animator>();
    anim->bind("hiden", lark::EffectSpec{lark::Effect::Fade, 0.35f, 0, {}});
    // The mentor's two places, one face: the player meets one mentor, Anna. Then the speech bubble with its
    // text.
    auto* parts = root->addComponent<MentorParts>();
    parts->mentor =
        UiBuilder::image(s, root, "mentorAnna", "mentor.anna", UiBuilder::bottomLeft, {190, 190}, {300, 300})
            ->gameObject();
    parts->mentor2 =
        UiBuilder::image(s, root, "mentorAnna2", "mentor.anna", UiBuilder::bottomLeft, {190, 190}, {300, 300})
            ->gameObject();
    lark::Image* bubble = UiBuilder::image(s, root, "txtChat", "", UiBuilder::bottomLeft, {700, 250},
                                           {760, 220}, {1, 0.98f, 0.9f, 0.97f});
    parts->bubble = bubble->gameObject();
    parts->text = UiBuilder::label(s, bubble->gameObject(), "text",
                                   "Hello! My name is Anna, welcome to the Larkmeadow.", UiBuilder::center,
                                   {0, 12}, {700, 170}, 30, {0.42f, 0.24f, 0.08f, 1}, false);
    parts->text->outline = false;
    UiBuilder::label(s, bubble->gameObject(), "hint", "", UiBuilder::bottomRight, {-90, 22}, {160, 30}, 20,
                     {0.55f, 0.4f, 0.2f, 1}, false)
        ->setText("▶");
    bubble->gameObject()->setActive(false);
    // The mentor and the bubble shrink together towards the bottom left in a narrow window.
    for (int i = 0; i < root->childCount(); ++i) root->child(i)->addComponent<lark::FitToParent>(mentorRoom);

    auto* talk = root->addComponent<OnPointerClickCloseDialog>();
    talk->dialog = root;
    talk->txtChat = bubble->gameObject();
    root->setActive(false);
    b.hub->dialogNVHD = root;
}

void TutorialScene::connectFieldHooks(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    FieldTutorial::sinhHand = [hub](int kind, lark::Vec3 pos) { hub->sinhHand(kind, pos); };
    FieldTutorial::delaySinhhand = [hub](int kind, lark::GameObject* at) {
        if (at) hub->sinhHand(kind, at->transform().position());
    };
    FieldTutorial::sinhHandOn = [hub](int kind, lark::GameObject* follow) {
        if (follow) hub->sinhHand(kind, follow->transform().position(), follow);
    };
    FieldTutorial::activeHandMap = [hub](int id) { hub->activeHandMap(id); };
    FieldTutorial::huongdanOrder = [hub] { hub->huongdanOrder(); };
    FieldTutorial::huongdanthuhoachlua = [hub] { hub->huongdanthuhoachlua(); };
    FieldTutorial::huongdanmoodat = [hub] { hub->huongdanmoodat(); };
}

}  // namespace lm
