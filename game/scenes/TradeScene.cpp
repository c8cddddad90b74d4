/*
 * Builds the trading side of the farm scene in code: the order dialog, the order slips on the
 * board, and the warehouse dialog with its sell card. Nearly all the work is creating objects and
 * handing their pointers to the controllers, which then fill in texts and pictures and show or
 * hide the parts. The order of the steps matters. The sell card has to exist before the warehouse
 * dialog takes it from the hub, and the order dialog puts the OrderController on the board object
 * that the slips then look up. Button listeners capture raw controller pointers, so a controller
 * must live as long as the buttons that call it.
 */
#include "game/scenes/TradeScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/core/Until.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/WorldParts.h"
#include "game/trade/Huongdan.h"
#include "game/trade/ItemKho.h"
#include "game/trade/KhoController.h"
#include "game/trade/OrderController.h"
#include "game/trade/SellItemKho.h"
#include "game/ui/DialogControll.h"
#include "game/ui/MouseDownObjOpenDialog.h"
#include "game/ui/ScrollDragListener.h"

namespace lm {

using namespace farmColor;

namespace {

using world::sprite;

using lark::Color;
using lark::GameObject;
using lark::Scene;
using lark::Vec2;
using lark::Vec3;

// The number of giver pictures; the order dialog turns it into the names giver.0 to giver.21.
constexpr int giverCount = 22;

// Text centred on its parent, used for labels and for the fields the controllers rewrite later.
lark::Text* plain(Scene& s, GameObject* parent, const std::string& name, const std::string& txt, Vec2 pos,
                  Vec2 size, int fontSize, Color color = ink, bool bold = true) {
    lark::Text* t =
        UiBuilder::text(s, parent, name, txt, UiBuilder::center, pos, size, fontSize, color, bold);
    // Light letters get an outline so they stand out from the background. Blue isn't tested, so
    // {1, 1, 0} is outlined just like {1, 1, 1}, while a colour with red at 0.9 or below gets
    // none.
    t->outline = color.r > 0.9f && color.g > 0.9f;
    return t;
}

// A tap on either side of the card changes the quantity; the card's own touches never reach the list. Tall
// enough that the name and the Sell button keep inside the frame.
lark::Prefab itemCard() {
    // The prefab holds a recipe, not an object: each run of the lambda makes a new card whose
    // buttons talk to that card's own SellItemKho.
    return {
        "infoItem", [](Scene& s) {
            GameObject* root = s.createObject("infoItem");
            root->setLayer(5);
            // The root has no size and serves only as the point the card is placed by. The visible
            // panel sits 70 to the right of it and 70 below.
            lark::RectTransform::of(*root).sizeDelta = {0, 0};
            auto* sell = root->addComponent<SellItemKho>();
            // The panel is 206 high, so its contents must stay within 103 of the middle. The name
            // reaches up to 74 + 15 = 89 and the Sell button down to -77 - 15 = -92. The quantity
            // row ends at -44 - 17 = -61, right where the dividing line begins. Moving or
            // enlarging one part means checking its neighbours.
            GameObject* panel = UiBuilder::image(s, root, "panel", "popup.panel", UiBuilder::center,
                                                 {70, -70}, {170, 206}, white, true)
                                    ->gameObject();
            panel->getComponent<lark::Image>()->preserveAspect = false;
            sell->txtName = plain(s, panel, "name", "", {0, 74}, {166, 30}, 15);
            // A long name stays on one line instead of running down over the icon.
            sell->txtName->wrap = false;
            UiBuilder::image(s, panel, "frame", "", UiBuilder::center, {0, 30}, {80, 62}, wood);
            sell->imgIcon = UiBuilder::image(s, panel, "icon", "", UiBuilder::center, {0, 30}, {56, 56});
            sell->imgCoin =
                UiBuilder::image(s, panel, "imgCoin", "hud.coin", UiBuilder::center, {-34, -14}, {26, 26});
            sell->txtCoin = plain(s, panel, "txtCoin", "0", {14, -14}, {80, 28}, 20);
            GameObject* row = UiBuilder::rect(s, panel, "quantity", UiBuilder::center, {0, -44}, {150, 34});
            lark::Button* minus = UiBuilder::button(
                s, row, "btnTru", "", UiBuilder::center, {-50, 0}, {36, 32}, [sell] { sell->btnTruClick(); },
                wood);
            plain(s, minus->gameObject(), "label", "−", {0, 0}, {36, 32}, 24, white);
            UiBuilder::image(s, row, "box", "", UiBuilder::center, {0, 0}, {54, 30}, {1, 1, 1, 0.9f});
            sell->txtSl = plain(s, row, "txtSl", "1", {0, 0}, {54, 30}, 20);
            lark::Button* plus = UiBuilder::button(
                s, row, "btnCong", "", UiBuilder::center, {50, 0}, {36, 32}, [sell] { sell->btnCongClick(); },
                wood);
            plain(s, plus->gameObject(), "label", "+", {0, 0}, {36, 32}, 24, white);
            UiBuilder::image(s, panel, "line", "", UiBuilder::center, {0, -62}, {130, 2},
                             {0.55f, 0.35f, 0.2f, 0.5f});
            lark::Button* confirm = UiBuilder::button(
                s, panel, "btnCell", "", UiBuilder::center, {0, -77}, {116, 30},
                [sell] { sell->btnCellClick(); }, green);
            sell->txtLabel = plain(s, confirm->gameObject(), "label", "", {0, 0}, {116, 30}, 19, white);
            return root;
        }};
}

// One warehouse cell. The picture and count start empty and are reached through ItemKho. The
// Button gets no listener here, so a cell built from this prefab alone does nothing when tapped.
lark::Prefab khoCell() {
    return {"itemKho", [](Scene& s) {
                GameObject* root = s.createObject("itemKho");
                root->setLayer(5);
                lark::RectTransform& rt = lark::RectTransform::of(*root);
                rt.sizeDelta = {85, 100};
                rt.anchorMin = rt.anchorMax = {0.5f, 1};  // rows hang from the top of the content
                auto* bg = root->addComponent<lark::Image>("kho.cell");
                bg->color = white;
                root->addComponent<lark::Button>();
                auto* cell = root->addComponent<ItemKho>();
                cell->icon = UiBuilder::image(s, root, "icon", "", UiBuilder::center, {0, 8}, {60, 60});
                lark::Text* count = plain(s, root, "count", "0", {18, -34}, {46, 26}, 20, white);
                // The count's box ends at 18 + 23 = 41, just inside the cell's half width of 42.5.
                // Aligned right, longer numbers grow to the left and not out of the cell.
                count->alignment = lark::TextAnchor::MiddleRight;
                cell->count = count;
                return root;
            }};
}

// The truck that takes the goods away; the board drives it off.
lark::Prefab sendEffect() {
    return {"objSendOrder", [](Scene& s) {
                GameObject* root = s.createObject("objSendOrder");
                // The goods have no picture yet, as it depends on the order being sent. Order 61
                // against the truck's 60 draws them on top of it.
                GameObject* goods = sprite(s, root, "goods", "", {-0.1f, 0.45f, 0}, "Canvas", 61);
                goods->transform().setLocalScale({0.8f, 0.8f, 1});
                GameObject* truck = sprite(s, root, "truck", "order.truck", {0, 0, 0}, "Canvas", 60);
                truck->getComponent<lark::SpriteRenderer>()->flipX = true;  // it drives off to the right
                return root;
            }};
}

}  // namespace

// Keep this order. The warehouse dialog reads the card that buildTemplates stores in the hub, and
// buildOrderBoard needs both the OrderController and the send button made by buildOrderDialog.
void TradeScene::build(GamePlayBuild& b) {
    buildTemplates(b);
    buildOrderDialog(b);
    buildOrderBoard(b);
    buildWarehouseDialog(b);
}

void TradeScene::buildTemplates(GamePlayBuild& b) {
    b.hub->infoItemKho = itemCard();
}

// Adds the world part of the orders to the controller that buildOrderDialog has put on the board.
// Without the board or that controller it returns and builds nothing.
void TradeScene::buildOrderBoard(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameObject* board = s.find("bangorder");
    auto* orders = board ? board->getComponent<OrderController>() : nullptr;
    if (!orders) return;
    // The board's slips: one per order, with a tick once that order can be delivered.
    for (int o = 0; o < OrderController::buttonCount; ++o) {
        // Three slips to a row, with the second row 0.36 lower. Slip 4 has column 1 and row 1,
        // which gives x = 0 and y = -0.16.
        float x = -0.36f + 0.36f * static_cast<float>(o % 3);
        float y = 0.2f - 0.36f * static_cast<float>(o / 3);
        GameObject* slip =
            sprite(s, board, "tick" + std::to_string(o), "order.tick.slip", {x, y, -0.01f}, "Default", 1);
        GameObject* tick = sprite(s, slip, "ready", "order.tick", {0.06f, -0.04f, -0.01f}, "Default", 2);
        // Slip and tick are switched separately: the slip for having an order, the tick for being
        // able to deliver it. Both start hidden, and the tick is the slip's child, so it can't
        // show without it.
        tick->setActive(false);
        slip->setActive(false);
        orders->arTick[o] = slip;
        orders->tickReady[o] = tick;
    }
    orders->posOrder = board;
    GameObject* anchor = s.createObject("Huongdan", board);
    auto* hd = anchor->addComponent<Huongdan>();
    GameObject* pointAt = s.createObject("posOrderhd", anchor);
    pointAt->transform().setLocalPosition({0.2f, 0.9f, 0});
    hd->posOrderhd = pointAt;
    // The send button is copied here once, so poseff must be set already; run before
    // buildOrderDialog, this would store an unset pointer.
    hd->posBtnSend = orders->poseff;
}

// Builds dialog 2 and wires it to a new OrderController. The controller goes on the board object
// in the world, where buildOrderBoard finds it. If the scene has no board, no order dialog is made
// at all.
void TradeScene::buildOrderDialog(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameObject* board = s.find("bangorder");
    if (!board) return;
    auto* orders = board->addComponent<OrderController>();
    GameObject* panel = GamePlayScene::dialogFrame(b, 2, "DialogOrder", "Orders", {1020, 580});
    // dialogFrame returns the inner panel. Its parent is the whole dialog, which the controller
    // keeps and which the finish confirmation later covers.
    GameObject* root = panel->parent();
    orders->dialogOrder = root;
    orders->objSendOrder = sendEffect();
    for (int g = 0; g < giverCount; ++g) orders->spGiver.push_back("giver." + std::to_string(g));

    // Six order slips in two rows on the left.
    for (int o = 0; o < OrderController::buttonCount; ++o) {
        // The 140 by 180 slips stand at steps of 150 and 200, leaving gaps of 10 and 20. Slip 4
        // lands at x = -245, y = -115. The button captures o by value, so each slip reports its
        // own index, the same one used in buttonParts, arBtnOrder, animBtn and arSelected.
        float x = -395 + 150.0f * static_cast<float>(o % 3);
        float y = 85 - 200.0f * static_cast<float>(o / 3);
        lark::Button* btn =
            UiBuilder::button(s, panel, "btnOrder" + std::to_string(o), "order.slip", UiBuilder::center,
                              {x, y}, {140, 180}, [orders, o] { orders->btnOrderClick(o); });
        GameObject* g = btn->gameObject();
        g->getComponent<lark::Image>()->preserveAspect = false;
        GameObject* info = UiBuilder::rect(s, g, "info", UiBuilder::center, {0, 0}, {140, 180});
        OrderController::ButtonParts& parts = orders->buttonParts[o];
        parts.txtCoint = plain(s, info, "txtCoint", "0", {22, -38}, {80, 30}, 22);
        parts.txtExp = plain(s, info, "txtExp", "0", {22, -68}, {80, 30}, 22);
        parts.ready = UiBuilder::image(s, info, "ready", "order.ready", UiBuilder::center, {46, 64}, {42, 42})
                          ->gameObject();
        parts.ready->setActive(false);
        UiBuilder::image(s, info, "coin", "hud.coin", UiBuilder::center, {-32, -38}, {28, 28});
        UiBuilder::image(s, info, "exp", "hud.exp", UiBuilder::center, {-32, -68}, {28, 28});
        UiBuilder::image(s, g, "crate", "order.crate", UiBuilder::center, {0, 24}, {70, 70});
        // The ring round the chosen slip.
        lark::Image* ring =
            UiBuilder::image(s, g, "selected", "order.selected", UiBuilder::center, {0, 0}, {150, 190});
        ring->preserveAspect = false;
        ring->gameObject()->setActive(false);
        orders->arSelected[o] = ring->gameObject();
        auto* anim = g->addComponent<lark::Animator>();
        anim->bind("click", lark::EffectSpec{lark::Effect::Bounce, 0.3f, 0.08f, {}});
        orders->arBtnOrder[o] = g;
        orders->animBtn[o] = anim;
        g->setActive(false);
    }

    // The chosen order on the right.
    GameObject* detail = UiBuilder::image(s, panel, "detail", "", UiBuilder::center, {245, -25}, {470, 470},
                                          {0.93f, 0.84f, 0.64f, 1})
                             ->gameObject();
    orders->imgNameOrder =
        UiBuilder::image(s, detail, "giver", "giver.0", UiBuilder::center, {-175, 180}, {74, 74});
    orders->txtNameOrder = plain(s, detail, "txtNameOrder", "", {45, 180}, {340, 50}, 30);
    orders->txtNameOrder->alignment = lark::TextAnchor::MiddleLeft;
    // Room for five kinds of goods in one order, at x = -180, -90, 0, 90 and 180. The rows start
    // hidden, and itemOrders and rowParts are filled together so that index k means the same row
    // in both.
    for (int k = 0; k < 5; ++k) {
        GameObject* row =
            UiBuilder::image(s, detail, "itemOrder" + std::to_string(k), "kho.cell", UiBuilder::center,
                             {-180 + 90.0f * static_cast<float>(k), 70}, {84, 110})
                ->gameObject();
        lark::Image* icon = UiBuilder::image(s, row, "icon", "", UiBuilder::center, {0, 14}, {62, 62});
        // The two texts meet at the middle of the row: this one ends at x = 0 aligned right, and
        // the next starts at x = 1 aligned left. Holding 3 of 5 therefore reads as "3/5", whatever
        // the number of digits.
        lark::Text* held = plain(s, row, "held", "0", {-19, -36}, {38, 30}, 22, white);
        held->alignment = lark::TextAnchor::MiddleRight;
        lark::Text* need = plain(s, row, "need", "/0", {21, -36}, {40, 30}, 22, white);
        need->alignment = lark::TextAnchor::MiddleLeft;
        row->setActive(false);
        orders->itemOrders.push_back(row);
        orders->rowParts.push_back({icon, held, need});
    }
    UiBuilder::label(s, detail, "rewards", "Rewards:", UiBuilder::center, {-120, -40}, {200, 40}, 24, ink,
                     true);
    UiBuilder::image(s, detail, "coin", "hud.coin", UiBuilder::center, {10, -40}, {40, 40});
    orders->txtCoint = plain(s, detail, "txtCoint", "0", {70, -40}, {80, 40}, 26);
    UiBuilder::image(s, detail, "exp", "hud.exp", UiBuilder::center, {130, -40}, {40, 40});
    orders->txtExp = plain(s, detail, "txtExp", "0", {190, -40}, {80, 40}, 26);

    lark::Button* send = UiBuilder::button(
        s, detail, "btnSend", "", UiBuilder::center, {-124, -150}, {196, 72},
        [orders] { orders->btnSendClick(); }, green);
    UiBuilder::label(s, send->gameObject(), "label", "Delivery", UiBuilder::center, {0, 0}, {196, 72}, 30,
                     white, true);
    // Besides the controller, the tutorial anchor uses this button: buildOrderBoard passes it on
    // as posBtnSend.
    orders->poseff = send->gameObject();
    lark::Button* finish = UiBuilder::button(
        s, detail, "btnFinish", "", UiBuilder::center, {112, -150}, {228, 72},
        [orders] { orders->btnFinishClick(); }, blue);
    // Label, diamond and price side by side with room between them ("Hoàn thành" is the longest label).
    UiBuilder::label(s, finish->gameObject(), "label", "Finish", UiBuilder::center, {-36, 0}, {140, 72}, 26,
                     white, true);
    UiBuilder::image(s, finish->gameObject(), "icon", "hud.diamond", UiBuilder::center, {50, 0}, {28, 28});
    orders->txtKchoanthanh =
        plain(s, finish->gameObject(), "txtKchoanthanh", "0", {86, 0}, {40, 40}, 24, white);
    orders->txtKchoanthanh->alignment = lark::TextAnchor::MiddleLeft;
    orders->btnFinish = finish->gameObject();
    finish->gameObject()->setActive(false);

    // The finish confirmation over the board.
    GameObject* confirm = UiBuilder::stretch(s, root, "dialogFinish");
    confirm->addComponent<lark::Image>()->color = {0, 0, 0, 0.45f};
    confirm->addComponent<lark::Button>()->addListener([orders] { orders->btnNoFinishClick(); });
    auto* closing = confirm->addComponent<lark::Animator>();
    closing->bind("close", lark::EffectSpec{lark::Effect::Bounce, 0.3f, 0.06f, {}});
    GameObject* box =
        UiBuilder::image(s, confirm, "panel", "", UiBuilder::center, {0, 0}, {540, 300}, paper, true)
            ->gameObject();
    UiBuilder::label(s, box, "question", "Complete the order with:", UiBuilder::center, {0, 80}, {480, 50},
                     28, ink, true);
    UiBuilder::image(s, box, "icon", "hud.diamond", UiBuilder::center, {-40, 5}, {54, 54});
    orders->txtDialogFinish = plain(s, box, "txtDialogFinish", "0", {30, 5}, {100, 54}, 36);
    lark::Button* yes = UiBuilder::button(
        s, box, "btnYes", "", UiBuilder::center, {0, -90}, {200, 66}, [orders] { orders->btnYesFinish(); },
        green);
    UiBuilder::label(s, yes->gameObject(), "label", "Yes", UiBuilder::center, {0, 0}, {200, 66}, 30, white,
                     true);
    UiBuilder::button(
        s, box, "btnNo", "hud.close", UiBuilder::topRight, {-30, -30}, {52, 52},
        [orders] { orders->btnNoFinishClick(); }, red);
    confirm->setActive(false);
    orders->dialogFinish = confirm;

    // The display's reminder that an order can be delivered.
    lark::Button* complete =
        UiBuilder::button(s, b.buttons, "btnCompleteOrder", "order.complete", UiBuilder::center, {-282, 0},
                          {96, 96}, [orders] { orders->btnCompleteOrderClick(); });
    auto* pulse = complete->gameObject()->addComponent<lark::Animator>();
    pulse->bind("idle", lark::EffectSpec{lark::Effect::Pulse, 1.0f, 0.08f, {}});
    pulse->setBool("idle", true);
    complete->gameObject()->setActive(false);
    orders->btnCompleteOrder = complete->gameObject();
}

void TradeScene::buildWarehouseDialog(GamePlayBuild& b) {
    Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    // Index 7 needs a list of at least eight entries. A list of 5 grows to 8, while a longer one
    // keeps its size and contents.
    if (static_cast<int>(hub->dialog.size()) <= dialogKho) hub->dialog.resize(dialogKho + 1);
    GameObject* panel = GamePlayScene::dialogFrame(b, dialogKho, "DialogKho", "Warehouse", {640, 590});
    GameObject* root = panel->parent();
    if (GameObject* title = panel->find("title"))
        if (auto* t = title->getComponent<lark::Text>()) t->setText(Until::text("Nhà kho", "Warehouse"));
    auto* kho = root->addComponent<KhoController>();
    // The controller gets the address of the hub's own list, not a copy, so it sees later changes
    // to the stock data. The hub must outlive it.
    kho->dataNongSan = &hub->dataNongSan;
    kho->spTabOn = "tab.on";
    kho->spTabOff = "tab.off";
    kho->item = khoCell();
    // Takes the card as the hub holds it now, which is why buildTemplates has to run first.
    kho->infoItem = hub->infoItemKho;
    if (GameObject* close = panel->find("btnClose"))
        if (auto* btn = close->getComponent<lark::Button>()) {
            // The frame's own close action is dropped, so that closing goes through the
            // KhoController alone. Left in place, it would run as well on each tap.
            btn->removeAllListeners();
            btn->addListener([kho] { kho->btnCloseClick(); });
        }

    // The position in this list is the tab's number: it is passed to btnTabClick and is the index
    // into spTab. Reordering the names changes which label stands for which number.
    const char* tabs[] = {"All", "Materials", "Products"};
    for (int t = 0; t < 3; ++t) {
        lark::Button* tab = UiBuilder::button(s, panel, "tab" + std::to_string(t), "tab.off",
                                              UiBuilder::center, {-165 + 165.0f * static_cast<float>(t), 190},
                                              {150, 56}, [kho, t] { kho->btnTabClick(t); });
        lark::Image* img = tab->gameObject()->getComponent<lark::Image>();
        img->preserveAspect = false;
        img->setNativeSize();
        UiBuilder::label(s, tab->gameObject(), "label", tabs[t], UiBuilder::center, {0, 0}, {150, 52}, 24,
                         white, true);
        kho->spTab[t] = img;
    }

    GameObject* view = UiBuilder::rect(s, panel, "viewport", UiBuilder::center, {0, 150}, {470, 335});
    lark::RectTransform& vrt = lark::RectTransform::of(*view);
    // The pivot moves to the top edge first, and the position is then set again for the new pivot.
    // The view so runs from 150 down to -185, with its top 12 below the tabs, which end at 190 -
    // 28 = 162.
    vrt.pivot = {0.5f, 1};
    vrt.setAnchoredPosition({0, 150});
    // Cuts off the cells that are scrolled past the edge of the view.
    view->addComponent<lark::RectMask>();
    view->addComponent<lark::Image>()->color = {0.55f, 0.38f, 0.2f, 0.18f};
    auto* scroll = view->addComponent<lark::ScrollRect>();
    scroll->horizontal = false;
    scroll->viewport = &vrt;
    view->addComponent<ScrollDragListener>()->onDragStart = [kho] { kho->dragScrollRect(); };
    GameObject* content = UiBuilder::rect(s, view, "contentKho", {0.5f, 1}, {0, 0}, {455, 335});
    // With anchor and pivot both at the top, a taller content grows downwards and its first row
    // stays put. The cells of khoCell are anchored to this same top edge.
    lark::RectTransform::of(*content).pivot = {0.5f, 1};
    content->transform().setLocalPosition({0, 0, 0});
    scroll->content = &lark::RectTransform::of(*content);
    kho->tabScroll = scroll;
    kho->contentKho = content;
    lark::Text* none = plain(s, panel, "txtNoVp", "", {0, -20}, {440, 60}, 28);
    none->gameObject()->setActive(false);
    kho->txtNoVp = none;
    kho->tfBginfo = UiBuilder::stretch(s, root, "tfBginfo");

    // The display's warehouse button and the barn open it.
    if (GameObject* btnKho = hub->posKho.get()) {
        auto* open = btnKho->addComponent<DialogControll>();
        open->gameManager = hub;
        open->dialog = root;
        if (auto* btn = btnKho->getComponent<lark::Button>())
            btn->addListener([open] { open->enableDialog(); });
    }
    if (GameObject* barn = s.find("nhakho"))
        barn->addComponent<MouseDownObjOpenDialog>()->idDialog = dialogKho;
}

}  // namespace lm
