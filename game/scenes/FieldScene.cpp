/*
 * Builds the field part of the farm scene in two stages: recipes for things that appear during
 * play, and the objects present from the start. A recipe is an lark::Prefab holding a name and a
 * lambda, and the lambda creates its objects only when the scene instantiates it. The hub in
 * GamePlayBuild is the shared state: templates, plot groups, locked queues, seed bars and the
 * open-plot dialog's slot are all reached through it. Starting plots are instantiated from hub
 * templates, so the templates must be stored first. What gets placed comes from the content
 * layout, while sizes and offsets are fixed here.
 */
#include "game/scenes/FieldScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FitToParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/building/SetOder.h"
#include "game/content/GameContent.h"
#include "game/core/Until.h"
#include "game/field/DialogCaytrong.h"
#include "game/field/DonghoGame.h"
#include "game/field/DragLuoiliem.h"
#include "game/field/FieldParts.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/InstaneHatgiong.h"
#include "game/field/MouseDownOdatkhoa.h"
#include "game/field/MouseDownThuhoach.h"
#include "game/field/MouseDownTuoinuoc.h"
#include "game/field/OdatControll.h"
#include "game/field/ToolPopupParts.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/WorldParts.h"
#include "game/ui/MouseDownCloseDialog.h"
#include "game/ui/PictureParts.h"

namespace lm {

using namespace farmColor;

namespace {

using world::box;
using world::sprite;

using lark::Color;
using lark::GameObject;
using lark::Scene;
using lark::Vec2;
using lark::Vec3;

constexpr int planting = 4;  // the "place" thud of the sound bank

// The root stays where it is spawned and only the icon child moves, in local space, so the fall
// works at any plot position. The icon has no picture of its own; PictureParts on the root hands
// its renderer to the code that knows which picture to show.
lark::Prefab fallingItem() {
    return {"objHatroi", [](Scene& s) {
                GameObject* root = s.createObject("objHatroi");
                GameObject* icon = sprite(s, root, "icon", "", {0, 1.1f, -0.2f}, "move", 40);
                root->addComponent<PictureParts>()->picture = icon->getComponent<lark::SpriteRenderer>();
                icon->transform().setLocalScale({0.8f, 0.8f, 1});
                // The tween is started inside the recipe, so each instance falls as soon as it is
                // created: from local height 1.1 down to 0.15 in 0.6 seconds, slowing towards the
                // end.
                lark::Tween::moveLocal(*icon, {0, 0.15f, -0.2f}, 0.6f, lark::Ease::OutQuad);
                return root;
            }};
}

// The arguments are captured by value because the recipe runs long after this call has returned.
// The water and shovel bubbles share this recipe and differ only in name, picture and the
// checkXeng flag that their touch handler receives.
lark::Prefab bubble(const std::string& name, const std::string& picture, bool shovel) {
    return {name, [name, picture, shovel](Scene& s) {
                GameObject* root = s.createObject(name);
                GameObject* face = sprite(s, root, "bubble", picture, {0.45f, 0.95f, -0.1f}, "move", 30);
                auto* anim = face->addComponent<lark::Animator>();
                anim->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 1.2f, 0.06f, {}});
                anim->setBool("idle", true);
                // The touch area is a child of the picture, not of the root, so it follows the
                // picture's offset. Its own -0.1 in z adds to the picture's -0.1, which places it
                // at -0.2 relative to the root.
                GameObject* touch = s.createObject("touch", face);
                touch->transform().setLocalPosition({0, 0, -0.1f});
                touch->addComponent<lark::CircleCollider2D>(0.32f, true);
                touch->addComponent<MouseDownTuoinuoc>()->checkXeng = shovel;
                return root;
            }};
}

lark::Prefab shortEffect(const std::string& name, const std::string& picture, lark::Effect effect) {
    return {name, [name, picture, effect](Scene& s) {
                GameObject* root = s.createObject(name);
                GameObject* pic = sprite(s, root, "anim", picture, {0, 0.3f, -0.2f}, "move", 45);
                auto* anim = pic->addComponent<lark::Animator>();
                // Only the last number depends on the effect: 0.08 for Shake and 0.12 for others.
                // The effect is bound under a name and then switched on by the boolean of the same
                // name, so it plays without further calls from the spawner.
                anim->bind("play", lark::EffectSpec{
                                       effect, 0.35f, effect == lark::Effect::Shake ? 0.08f : 0.12f, {}});
                anim->setBool("play", true);
                return root;
            }};
}

// One recipe serves all three plot kinds. The tag does double duty: it is set on the root object,
// and the value "odat3" selects the tree layout with a higher crop and taller boxes. A renamed tag
// would therefore silently give a tree plot the flat layout.
lark::Prefab plotTemplate(const std::string& name, const std::string& tag, const std::string& soil) {
    return {name, [name, tag, soil](Scene& s) {
                bool tree = tag == "odat3";
                GameObject* root = s.createObject(name);
                root->setTag(tag);
                root->addComponent<lark::SpriteRenderer>(soil, "Default", 0);
                // The crop drawn over the soil; trees stand up out of their patch.
                GameObject* cay = sprite(s, root, "cay", "", {0, tree ? 0.45f : 0.12f, 0}, "Default", 2);
                root->addComponent<SetOder>();
                GameObject* touch = s.createObject("boxClick", root);
                // With its offset, the tree box spans local heights -0.25 to 1.25 and so takes in
                // the standing crown, while the flat box spans -0.325 to 0.625 and stays near the
                // soil.
                Vec2 touchSize = tree ? Vec2{1.3f, 1.5f} : Vec2{1.4f, 0.95f};
                auto* boxClick = touch->addComponent<lark::BoxCollider2D>(touchSize, true);
                boxClick->offset = {0, tree ? 0.5f : 0.15f};
                auto* forward = touch->addComponent<MouseDownThuhoach>();
                // This second box sits on the root, beside the tag and the OdatControll, and is
                // separate from the click box on the child. For trees it is narrower but taller,
                // reaching from -0.4 to 0.8.
                auto* area = root->addComponent<lark::BoxCollider2D>(Vec2{1.5f, 0.9f}, true);
                if (tree) {
                    area->size = {1.4f, 1.2f};
                    area->offset = {0, 0.2f};
                }
                // The plot's animation, with its "trongcay" boolean.
                root->addComponent<lark::Animator>();
                root->addComponent<lark::AudioSource>(planting);
                // Added after the children so that its pointers to the crop renderer and the click
                // box can be filled at once. Both belong to the same object tree as the plot.
                auto* plot = root->addComponent<OdatControll>();
                plot->anhCay = cay->getComponent<lark::SpriteRenderer>();
                plot->boxClick = boxClick;
                // These four are recipes stored in the plot, not objects. Building a plot creates
                // no bubble or effect; each appears only when its recipe is instantiated.
                plot->objHatroi = fallingItem();
                plot->objChotuoinuoc = bubble("objChotuoinuoc", "bubble.water", false);
                plot->objXeng = bubble("objXeng", "bubble.shovel", true);
                plot->animXengxuc = shortEffect("animXengxuc", "fx.dig", lark::Effect::Shake);
                // The click handler was added to the child before the controller existed, so the
                // link back to the plot can only be made here. Without it the handler has no plot
                // to forward to.
                forward->odatControll = plot;
                return root;
            }};
}

// A dragged tool: the picture under the finger, a small contact area and a body so its contacts report.
lark::Prefab toolTemplate(const std::string& name, const std::string& tag, const std::string& picture,
                          float radius, bool pictureOnChild, float scale = 1.3f) {
    return {name, [name, tag, picture, radius, pictureOnChild, scale](Scene& s) {
                GameObject* root = s.createObject(name);
                root->setTag(tag);
                // The two layouts scale different objects. With the picture on a child, only the
                // child is scaled and the root with its collider keeps its own scale; otherwise
                // the root itself is scaled, collider and all. Code that changes the picture must
                // look in the matching place: PictureParts in the first case, the root's own
                // renderer in the second.
                if (pictureOnChild) {
                    GameObject* pic = sprite(s, root, "picture", picture, {0, 0.1f, 0}, "move", 60);
                    pic->transform().setLocalScale({scale, scale, 1});
                    root->addComponent<PictureParts>()->picture = pic->getComponent<lark::SpriteRenderer>();
                } else {
                    root->addComponent<lark::SpriteRenderer>(picture, "move", 60);
                    root->transform().setLocalScale({scale, scale, 1});
                }
                root->addComponent<lark::CircleCollider2D>(radius, true);
                root->addComponent<lark::Rigidbody2D>();
                auto* anim = root->addComponent<lark::Animator>();
                // The shake is only bound here, not switched on, so a tool starts out still until
                // something sets "thuhoach".
                anim->bind("thuhoach", lark::EffectSpec{lark::Effect::Shake, 0.18f, 0.07f, {}});
                root->addComponent<HatgiongForllow>();
                return root;
            }};
}

struct PopupButton {
    std::string picture;  // owned: the template is built again long after the caller returned
    // Both flags are copied unchanged to the button's DragLuoiliem. xoacay also decides the
    // object's name, "btnXeng" instead of "btnTool".
    bool tuoinuoc, xoacay;
};

// A small popup over a touched object holding the draggable tool buttons.
lark::Prefab toolPopup(const std::string& name, std::vector<PopupButton> buttons, bool withCount) {
    return {
        name, [name, buttons, withCount](Scene& s) {
            // The panel grows by 110 for each button plus a margin of 20 in total: 130 for one
            // button, 240 for two.
            float width = 20 + 110.0f * static_cast<float>(buttons.size());
            GameObject* root =
                UiBuilder::worldCanvas(s, name, {width, 120}, 0.007f, UiBuilder::toolPopupOrder);
            // Raised by half its height, the panel has its lower edge on the centre of the canvas,
            // so the popup stands above the point where it is placed instead of covering it.
            GameObject* panel =
                UiBuilder::image(s, root, "panel", "popup.panel", UiBuilder::center, {0, 60}, {width, 120})
                    ->gameObject();
            panel->getComponent<lark::Image>()->preserveAspect = false;
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                // Keeps the row centred for any number of buttons: a single one lands at 0, two
                // land at -55 and 55. Buttons are 92 wide on a step of 110, which leaves gaps of
                // 18.
                float x = -width / 2 + 65 + 110.0f * static_cast<float>(i);
                lark::Image* btn =
                    UiBuilder::image(s, panel, buttons[i].xoacay ? "btnXeng" : "btnTool", buttons[i].picture,
                                     UiBuilder::center, {x, 0}, {92, 92}, white, true);
                auto* drag = btn->gameObject()->addComponent<DragLuoiliem>();
                drag->tuoinuoc = buttons[i].tuoinuoc;
                drag->xoacay = buttons[i].xoacay;
                // The badge belongs to the first button alone, so the order of the list passed in
                // decides which tool shows the count. ToolPopupParts is added only in this branch;
                // code handling a popup built without a count must expect the component to be
                // absent.
                if (withCount && i == 0) {
                    // Second in the panel, after the first tool: the stock badge with the count.
                    lark::Image* badge = UiBuilder::image(s, panel, "count", "", UiBuilder::center,
                                                          {x + 34, -36}, {44, 34}, {0.15f, 0.45f, 0.8f, 1});
                    auto* parts = root->addComponent<ToolPopupParts>();
                    parts->btn = drag;
                    parts->count = UiBuilder::text(s, badge->gameObject(), "txt", "0", UiBuilder::center,
                                                   {0, 0}, {44, 34}, 22, white, true);
                    badge->gameObject()->setSiblingIndex(1);
                }
            }
            return root;
        }};
}

// The DonghoGame on the root drives the popup, and the recipe's main work is to fill its pointers
// to the title, bar, time and price texts. The texts are created empty, so they show nothing until
// that component writes them.
lark::Prefab timePopup() {
    return {
        "canvasTime", [](Scene& s) {
            GameObject* root =
                UiBuilder::worldCanvas(s, "canvasTime", {340, 190}, 0.0055f, UiBuilder::timePopupOrder);
            auto* dongho = root->addComponent<DonghoGame>();
            GameObject* panel =
                UiBuilder::image(s, root, "panel", "popup.panel", UiBuilder::center, {0, 95}, {340, 190})
                    ->gameObject();
            panel->getComponent<lark::Image>()->preserveAspect = false;
            lark::Image* track = UiBuilder::image(s, panel, "bar", "", UiBuilder::center, {0, 18}, {290, 30},
                                                  {0.35f, 0.25f, 0.15f, 1});
            dongho->txtTitle =
                UiBuilder::text(s, panel, "title", "", UiBuilder::center, {0, 62}, {320, 40}, 26, ink, true);
            dongho->txtTitle->outline = false;
            // The fill is 4 smaller than its track in both directions, leaving a rim of 2 all
            // round. The time text is a later child of the same track and so is drawn over the
            // fill.
            lark::Image* fill = UiBuilder::image(s, track->gameObject(), "fill", "", UiBuilder::center,
                                                 {0, 0}, {286, 26}, green);
            dongho->imgLoad = fill;
            dongho->txtTime = UiBuilder::text(s, track->gameObject(), "txtTime", "", UiBuilder::center,
                                              {0, 0}, {286, 30}, 22, white, true);
            // Both button callbacks capture the raw DonghoGame pointer. That holds because the
            // buttons are descendants of the object carrying the component, so they go away
            // together with it.
            lark::Button* buy =
                UiBuilder::button(s, panel, "btnBuy", "", UiBuilder::center, {-72, -48}, {130, 64},
                                  [dongho] { dongho->_btnBuyClick(); }, {0.2f, 0.6f, 0.85f, 1});
            UiBuilder::image(s, buy->gameObject(), "icon", "hud.diamond", UiBuilder::center, {-32, 0},
                             {40, 40});
            dongho->txtKcpt = UiBuilder::text(s, buy->gameObject(), "txtKcpt", "", UiBuilder::center, {22, 0},
                                              {70, 50}, 28, white, true);
            lark::Button* pill =
                UiBuilder::button(s, panel, "btnSpeedTime", "", UiBuilder::center, {72, -48}, {130, 64},
                                  [dongho] { dongho->_btnSpeedTimeClick(); }, {0.55f, 0.35f, 0.75f, 1});
            UiBuilder::image(s, pill->gameObject(), "icon", "pill", UiBuilder::center, {-32, 0}, {40, 40});
            dongho->txtSpeedTime = UiBuilder::text(s, pill->gameObject(), "txtSpeedTime", "",
                                                   UiBuilder::center, {22, 0}, {70, 50}, 28, white, true);
            return root;
        }};
}

// Any tag other than the two tested, an empty one included, falls back to the plain soil.
const char* soilOf(const std::string& tag) {
    if (tag == "odat2") return "plot.odat2";
    if (tag == "odat3") return "plot.odat3";
    return "plot.odat";
}

}  // namespace

// Mind the shifted numbering: group "Odat dat 1" has the tag "odat2", and "Odat dat 2" has
// "odat3", the tree kind. The match is exact, and an unknown name gives an empty string, not an
// error.
std::string FieldScene::plotTag(const std::string& nameLodat) {
    if (nameLodat == "Odat dat") return "odat";
    if (nameLodat == "Odat dat 1") return "odat2";
    if (nameLodat == "Odat dat 2") return "odat3";
    return "";
}

// buildTemplates has to come before buildPlots, which skips a place when the hub has no template
// for it. The seed bar additionally needs b.dialogs as its parent.
void FieldScene::build(GamePlayBuild& b) {
    buildTemplates(b);
    buildPlots(b);
    buildLockedPlots(b);
    buildSeedBar(b);
    buildOpenPlotDialog(b);
}

void FieldScene::buildTemplates(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    // The second argument is the tag that plotTemplate tests, so it must stay in step with the
    // names returned by plotTag and accepted by soilOf.
    hub->odatTrong = plotTemplate("odatTrong", "odat", soilOf("odat"));
    hub->odat2 = plotTemplate("odat2", "odat2", soilOf("odat2"));
    hub->odat3 = plotTemplate("odat3", "odat3", soilOf("odat3"));

    // The seed tools have no picture yet. Since pictureOnChild is false, the renderer to fill is
    // the one on the root of the instance.
    hub->loaiHatGiong[0] = toolTemplate("hatgiong", "hatgiong", "", 0.12f, false);
    hub->loaiHatGiong[1] = toolTemplate("hatgiong2", "hatgiong2", "", 0.12f, false);
    hub->loaiHatGiong[2] = toolTemplate("hatgiong3", "hatgiong3", "", 0.12f, false);
    hub->objLuoiliemThuhoach =
        toolTemplate("objLuoiliemThuhoach", "luoiliem", "tool.sickle", 0.16f, false, 1.8f);
    hub->objGiothuhoach = toolTemplate("objGiothuhoach", "giothuhoach", "basket", 0.16f, false, 1.6f);
    hub->binhtuoinuoc = toolTemplate("binhtuoinuoc", "binhtuoinuoc", "can", 0.16f, true, 1.6f);
    // Also created without a picture, but here the renderer is on a child and is reached through
    // PictureParts. Its contact radius of 0.22 is the largest of the tools.
    hub->objVatpham = toolTemplate("objVatpham", "vatpham", "", 0.22f, true);
    hub->spVatpham = b.content.layout.spVatpham;

    hub->objLuoiliem = toolPopup("objLuoiliem", {{"tool.sickle", false, false}}, false);
    hub->cvGiothuhoach = toolPopup("cvGiothuhoach", {{"basket", false, false}}, false);
    // Reads the list assigned to the hub a few lines above, so that assignment must stay first.
    // The fallback name keeps an empty list from being indexed.
    std::string shovel = hub->spVatpham.empty() ? "shovel.icon" : hub->spVatpham[0];
    // The can must remain first in the list, because toolPopup attaches the count badge to button
    // 0.
    hub->objTuoinuoc = toolPopup("objTuoinuoc", {{"can", true, false}, {shovel, false, true}}, true);
    hub->canvasTime = timePopup();
    hub->animMoodat = shortEffect("animMoodat", "fx.opening", lark::Effect::Shake);
}

void FieldScene::buildPlots(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    Scene& s = b.scene;
    // The three groups are created before the loop because each plot asks the hub for its parent
    // through getTflodat. Their names are the same strings that plotTag recognises.
    hub->tfOdat = s.createObject("Odat dat");
    hub->tfOdat1 = s.createObject("Odat dat 1");
    hub->tfOdat2 = s.createObject("Odat dat 2");
    for (const PlotPlace& place : b.content.layout.startPlots) {
        const lark::Prefab* tpl = hub->getOdat(place.loodat);
        // A place whose kind has no template is left out and the loop goes on with the next.
        if (!tpl) continue;
        GameObject* plot = s.instantiate(*tpl, {place.pos.x, place.pos.y, 0}, hub->getTflodat(place.loodat));
        // Replaces the template's name with one built from the id, so id 7 becomes "odat7".
        plot->setName("odat" + std::to_string(place.idOdat));
        auto* oc = plot->getComponent<OdatControll>();
        // Kind and id are known only after instantiate returns, so code inside the plot recipe
        // cannot depend on them.
        oc->loodat = place.loodat;
        oc->idOdat = place.idOdat;
    }
}

// Fills the hub's own lists through the pointer from getArOdatkhoa. Plots are appended in layout
// order, so the order in the content is the order of the queue; sorting or regrouping here would
// change which plot is first.
void FieldScene::buildLockedPlots(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    Scene& s = b.scene;
    for (const LockedPlotGroup& group : b.content.layout.lockedPlots) {
        auto* queue = hub->getArOdatkhoa(group.nameLodat);
        std::string tag = plotTag(group.nameLodat);
        // Checked before the parent object is created, so a group unknown to the hub leaves
        // nothing behind in the scene.
        if (!queue) continue;
        GameObject* parent = s.createObject("odatKhoa " + group.nameLodat);
        int n = 0;
        for (const LockedPlotPlace& place : group.queue) {
            // The counter restarts for each group, so "odatkhoa0" exists once per group. The name
            // alone does not identify a locked plot; its parent is needed too.
            GameObject* obj = s.createObject("odatkhoa" + std::to_string(n++), parent);
            obj->setTag("odat-khoa");
            obj->transform().setPosition({place.pos.x, place.pos.y, 0});
            obj->addComponent<lark::SpriteRenderer>("plot.locked." + tag, "Default", 0);
            obj->addComponent<SetOder>();
            // The next-to-open marker, shown on the first plot of the queue only.
            GameObject* marker = sprite(s, obj, "marker", "plot.marker", {0, 0.3f, -0.05f}, "Default", 3);
            auto* anim = marker->addComponent<lark::Animator>();
            anim->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 1.0f, 0.08f, {}});
            anim->setBool("idle", true);
            // Each marker starts hidden, the first one included. LockedPlotParts keeps the pointer
            // so that the marker can be shown later without searching the children.
            marker->setActive(false);
            obj->addComponent<LockedPlotParts>()->marker = marker;
            obj->addComponent<lark::PolygonCollider2D>(box({1.5f, 0.9f}), true);
            auto* locked = obj->addComponent<MouseDownOdatkhoa>();
            locked->levelUnlock = place.levelUnlock;
            // The handler gets the full group name, not the short tag; the tag is used here only
            // to choose the locked picture.
            locked->nameLodat = group.nameLodat;
            queue->push_back(obj);
        }
    }
}

void FieldScene::buildSeedBar(GamePlayBuild& b) {
    GameManagerControll* hub = b.hub;
    Scene& s = b.scene;
    GameObject* panel = UiBuilder::stretch(s, b.dialogs, "panelHatgiong");
    auto* dim = panel->addComponent<lark::Image>();
    dim->color = {0, 0, 0, 0.18f};
    auto* dialog = panel->addComponent<DialogCaytrong>();
    hub->panelHatgiong = panel;
    const auto& bars = b.content.layout.seedBars;
    // Three bars are always built, because the dialog and the hub hold them by index. If the
    // layout lists fewer, the remaining bars are simply empty.
    for (int bar = 0; bar < 3; ++bar) {
        GameObject* frame = UiBuilder::image(s, panel, "barHatgiong" + std::to_string(bar), "popup.panel",
                                             {0.5f, 0}, {0, 100}, {1040, 176}, {0.8f, 0.62f, 0.42f, 1}, true)
                                ->gameObject();
        frame->getComponent<lark::Image>()->preserveAspect = false;
        // The frame is 1040 wide, and the dialog margin is added to give the width it needs from
        // its parent. The 0 leaves the height without such a demand.
        frame->addComponent<lark::FitToParent>(lark::Vec2{1040 + UiBuilder::dialogMargin.x, 0});
        GameObject* view = UiBuilder::rect(s, frame, "viewport", UiBuilder::center, {0, 0}, {900, 168});
        view->addComponent<lark::RectMask>();
        view->addComponent<lark::Image>()->color = {0, 0, 0, 0};
        auto* scroll = view->addComponent<lark::ScrollRect>();
        scroll->vertical = false;
        scroll->viewport = &lark::RectTransform::of(*view);
        const std::vector<int> ids = bar < static_cast<int>(bars.size()) ? bars[bar] : std::vector<int>{};
        float step = 132;
        // Each seed takes 132, plus 12 at the end, but the content is never narrower than the
        // viewport. Six seeds would need 804 and get 900; seven get 936, and the bar has something
        // to scroll.
        float contentWidth = std::max(900.0f, step * static_cast<float>(ids.size()) + 12);
        // Anchored to the viewport's left edge and shifted by half its own width, so the left
        // edges coincide and the first seed is in view at the start.
        GameObject* content =
            UiBuilder::rect(s, view, "content", {0, 0.5f}, {contentWidth / 2, 0}, {contentWidth, 168});
        scroll->content = &lark::RectTransform::of(*content);
        dialog->scrollRect[bar] = scroll;
        dialog->tfContent[bar] = content;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            int id = ids[i];
            // An id outside the table gives a null record, not a skipped button: it shows "?",
            // price 0, no icon, and an unlock level of 0. The pointer is used only while building
            // and is not captured by the listener.
            const NongSan* rec = id >= 0 && id < static_cast<int>(b.content.DataNongSan.size())
                                     ? &b.content.DataNongSan[id]
                                     : nullptr;
            // Positions are measured from the centre of the content. At width 900 the first button
            // is centred at -378 and, being 120 wide, starts 12 from the left edge; the same 12
            // separates neighbours.
            float x = -contentWidth / 2 + 72 + step * static_cast<float>(i);
            // Created without a callback because the listener needs the InstaneHatgiong component,
            // which can only be added once the button's object exists.
            lark::Button* btn = UiBuilder::button(s, content, "seed" + std::to_string(id), "",
                                                  UiBuilder::center, {x, 0}, {120, 150}, nullptr, paper);
            GameObject* g = btn->gameObject();
            dialog->seedButtons[bar].push_back(g);
            auto* seed = g->addComponent<InstaneHatgiong>();
            seed->idhatgiong = id;
            seed->levelUnlock = rec ? rec->levelUnlock : 0;
            seed->scrollRect = scroll;
            // A click is dropped while seed->dragged is set, so dragging a seed does not also
            // select it. The id is read from the component at click time, so a later change to
            // idhatgiong takes effect.
            btn->addListener([seed, dialog] {
                if (!seed->dragged) dialog->btnHatgiongclick(seed->idhatgiong);
            });
            std::string name = rec ? Until::text(rec->nameV, rec->nameE) : "?";
            // The name, the unlocked face, and the lock overlay with its text.
            auto* parts = g->addComponent<SeedButtonParts>();
            // The name is a child of the button itself and not of the face, so hiding the face
            // leaves it in place.
            UiBuilder::text(s, g, "name", name, UiBuilder::center, {0, 56}, {118, 30}, 18, ink, true)
                ->outline = false;
            GameObject* face = UiBuilder::rect(s, g, "face", UiBuilder::center, {0, 0}, {120, 150});
            parts->face = face;
            UiBuilder::image(s, face, "icon", rec ? rec->iconMake : "", UiBuilder::center, {0, 2}, {76, 76});
            // Entry 0 of hub->spCGD is read at build time, so the hub must have its currency
            // pictures before the seed bar is built.
            UiBuilder::image(s, face, "coin", b.hub->spCGD[0], UiBuilder::center, {-22, -52}, {26, 26});
            UiBuilder::text(s, face, "price", std::to_string(rec ? rec->giamua : 0), UiBuilder::center,
                            {14, -52}, {50, 30}, 22, white, true);
            // Created after the name and the face, so it is drawn over both, and its partly
            // transparent colour lets them show through.
            GameObject* lock = UiBuilder::image(s, g, "lock", "", UiBuilder::center, {0, 0}, {120, 150},
                                                {0.2f, 0.15f, 0.1f, 0.72f})
                                   ->gameObject();
            parts->lock = lock;
            parts->lockText =
                UiBuilder::text(s, lock, "txt", "", UiBuilder::center, {0, -40}, {116, 60}, 18, white, true);
            UiBuilder::image(s, lock, "icon", "hud.lock", UiBuilder::center, {0, 16}, {52, 52});
            // Buttons start in the unlocked look whatever their level. The real state has to be
            // applied later through SeedButtonParts, which holds the face, the lock and its text.
            lock->setActive(false);
        }
        // The arrows lie outside the scrolled area: this one covers 12 to 60 from the frame's left
        // edge, and the 900 wide viewport starts at 70. The right arrow mirrors it.
        UiBuilder::button(
            s, frame, "btnLeft", "", {0, 0.5f}, {36, 0}, {48, 110}, [dialog] { dialog->dragScrollHo(-1); },
            woodDark);
        UiBuilder::button(
            s, frame, "btnRight", "", {1, 0.5f}, {-36, 0}, {48, 110}, [dialog] { dialog->btnNext(); },
            woodDark);
        hub->barHatgiong[bar] = frame;
        frame->setActive(false);
    }
    // The panel and each bar are switched off separately, so showing seeds takes two steps:
    // activate the panel and the wanted bar.
    panel->setActive(false);
}

void FieldScene::buildOpenPlotDialog(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    // The dialog uses slot 4, so the list must have at least five entries before dialogFrame is
    // called. It is only ever enlarged, which keeps dialogs already stored there.
    if (static_cast<int>(hub->dialog.size()) < 5) hub->dialog.resize(5);
    // The panel labels of the table say it all: "Open cultivated land with:" the two prices, and "Yes".
    GameObject* panel = GamePlayScene::dialogFrame(b, 4, "DialogMoOdat", "", {560, 380});
    // dialogFrame returns the inner panel, while the closer sits on its parent, as does the
    // OpenPlotParts added below. Code that looks for either must start from the parent.
    if (auto* closer = panel->parent()->getComponent<MouseDownCloseDialog>()) closer->dialogMoodat = true;
    UiBuilder::label(s, panel, "question", "Open cultivated land with:", UiBuilder::center, {0, 85},
                     {440, 90}, 32, ink, true);
    // The coin and gem prices.
    auto* parts = panel->parent()->addComponent<OpenPlotParts>();
    const char* icons[] = {"hud.coin", "hud.gem"};
    for (int i = 0; i < 2; ++i) {
        // The two price cards are 170 wide and centred at -100 and 100, which leaves a gap of 30
        // between them.
        float x = i == 0 ? -100 : 100;
        GameObject* price = UiBuilder::image(s, panel, i == 0 ? "coin" : "gem", "", UiBuilder::center,
                                             {x, -10}, {170, 64}, {0.8f, 0.62f, 0.42f, 1})
                                ->gameObject();
        // The "0" is a placeholder. The first text is stored as parts->coin and the second as
        // parts->gem, so the order must match the icons array.
        lark::Text* txt =
            UiBuilder::text(s, price, "txt", "0", UiBuilder::center, {22, 0}, {110, 56}, 32, white, true);
        (i == 0 ? parts->coin : parts->gem) = txt;
        UiBuilder::image(s, price, "icon", icons[i], UiBuilder::center, {-52, 0}, {48, 48});
    }
    // The callback captures the hub pointer, so the hub has to live at least as long as this
    // button.
    lark::Button* yes = UiBuilder::button(
        s, panel, "btnYes", "", UiBuilder::center, {0, -115}, {220, 70}, [hub] { hub->btnYesMoOdatClick(); },
        green);
    UiBuilder::label(s, yes->gameObject(), "label", "Yes", UiBuilder::center, {0, 0}, {220, 70}, 30, white,
                     true);
}

}  // namespace lm
