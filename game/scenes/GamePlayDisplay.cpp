/*
 * Builds the heads-up display on one canvas, with level and experience, the wallet and the button
 * bar, and then the start curtain on a canvas of its own. The texts, the experience fill and the
 * icon objects are handed to the hub, which is how later code reaches them. Buttons that open
 * dialogs carry a DialogControll that their listener calls. The dialogs must already be built,
 * because the settings button takes its dialog from the hub's table.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hub/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/DialogControll.h"
#include "game/ui/StartCurtain.h"

namespace lm {

namespace {

const lark::Color panelDark{0.2f, 0.13f, 0.07f, 0.75f};
const lark::Color gold{0.98f, 0.78f, 0.2f, 1};

// Only binds the slide to the name "hiden"; nothing moves until that name is played on the
// returned animator. Code that plays it must use this exact spelling.
lark::Animator* slideAway(lark::GameObject* obj, lark::Vec2 offset) {
    auto* anim = obj->addComponent<lark::Animator>();
    anim->bind("hiden", lark::EffectSpec{lark::Effect::Slide, 0.3f, 0, offset});
    return anim;
}

}  // namespace

void GamePlayScene::buildDisplay(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    lark::GameObject* canvas = UiBuilder::screenCanvas(s, "CanvasUI", "UI", UiBuilder::displayOrder);
    b.display = canvas;

    // Level and experience, top left.
    lark::Image* bar =
        UiBuilder::image(s, canvas, "expBar", "", UiBuilder::topLeft, {250, -55}, {270, 32}, panelDark);
    lark::Image* fill =
        UiBuilder::image(s, bar->gameObject(), "fillExp", "", UiBuilder::center, {0, 0}, {270, 32}, gold);
    // The fill has the bar's full 270 by 32 size and starts empty, so progress is shown by
    // changing fillAmount and not the size.
    fill->fillAmount = 0;
    hub->fillExp = fill;
    // The slots of arTxtUi are fixed by position: 0 is the level, 1 to 3 are coin, gem and
    // diamond, and 4 is the experience. Moving one means changing the code that writes to it as
    // well.
    hub->arTxtUi[4] =
        UiBuilder::text(s, bar->gameObject(), "txtExp", "", UiBuilder::center, {0, 0}, {270, 32}, 20);
    hub->posExp = UiBuilder::image(s, canvas, "posExp", "hud.exp", UiBuilder::topLeft, {128, -55}, {52, 52})
                      ->gameObject();
    lark::Image* star =
        UiBuilder::image(s, canvas, "level", "hud.star", UiBuilder::topLeft, {60, -55}, {100, 100});
    hub->arTxtUi[0] = UiBuilder::text(s, star->gameObject(), "txtLevel", "", UiBuilder::center, {0, -4},
                                      {90, 90}, 34, {1, 1, 1, 1}, true);

    // The wallet, top right.
    struct Purse {
        // The text member is an index into the hub's arTxtUi, and target is the address of the hub
        // field that receives the icon object.
        const char* name;
        const char* picture;
        int text;
        lark::Handle<lark::GameObject>* target;
        float x;
    };
    // The last pill ends 20 reference pixels short of the right edge.
    const Purse purses[] = {{"coin", "hud.coin", 1, &hub->posCoin, -490},
                            {"gem", "hud.gem", 2, &hub->posGem, -315},
                            {"diamod", "hud.diamond", 3, &hub->posDiamod, -140}};
    // Pill and icon are siblings on the canvas, so the stored target is the icon itself. The gem's
    // icon is at -315 and its pill at -260, with the amount shifted 18 to the right inside the
    // pill to leave room for the icon. Icons are 175 apart and pills 160 wide, which leaves a gap
    // of 15.
    for (const Purse& p : purses) {
        lark::GameObject* pill = UiBuilder::image(s, canvas, std::string("wallet_") + p.name, "",
                                                  UiBuilder::topRight, {p.x + 55, -48}, {160, 46}, panelDark)
                                     ->gameObject();
        hub->arTxtUi[p.text] = UiBuilder::text(s, pill, "txt", "", UiBuilder::center, {18, 0}, {120, 46}, 24);
        *p.target = UiBuilder::image(s, canvas, std::string("pos_") + p.name, p.picture, UiBuilder::topRight,
                                     {p.x, -48}, {56, 56})
                        ->gameObject();
    }

    // The button bar, bottom right: it slides down while a dialog is open.
    lark::GameObject* buttons =
        UiBuilder::rect(s, canvas, "buttons", UiBuilder::bottomRight, {-240, 70}, {460, 110});
    // The bar's animator is the one put into animBtn, so playing it moves all the buttons together
    // as children of the bar.
    hub->animBtn.push_back(slideAway(buttons, {0, -220}));
    b.buttons = buttons;

    // Created without a callback because the listener needs the DialogControll, which can be added
    // only once the button object exists.
    lark::Button* shop =
        UiBuilder::button(s, buttons, "btnShop", "hud.shop", UiBuilder::center, {-170, 0}, {96, 96}, nullptr);
    auto* shopDialog = shop->gameObject()->addComponent<DialogControll>();
    // The shop button is marked by this flag and is given no dialog here, unlike the settings
    // button below.
    shopDialog->btnShop = true;
    shopDialog->gameManager = hub;
    shop->addListener([shopDialog] { shopDialog->enableDialog(); });
    // A second animator, on the button itself and not listed in animBtn, so the button can slide
    // away apart from the bar.
    slideAway(shop->gameObject(), {0, -220});
    hub->btnShop = shop->gameObject();

    lark::Button* rewards = UiBuilder::button(s, buttons, "btnRewards", "hud.rewards", UiBuilder::center,
                                              {-58, 0}, {96, 96}, nullptr);
    auto* rewardsDialog = rewards->gameObject()->addComponent<DialogControll>();
    rewardsDialog->gameManager = hub;
    rewards->addListener([rewardsDialog] { rewardsDialog->enableDialog(); });
    slideAway(rewards->gameObject(), {0, -220});
    hub->btnRewards = rewards->gameObject();
    // Shown by the confirmation at the end of the tutorial.
    rewards->gameObject()->setActive(false);
    hub->gamePlayButtons.push_back(rewards->gameObject());

    hub->posKho = UiBuilder::button(s, buttons, "btnKho", "hud.warehouse", UiBuilder::center, {54, 0},
                                    {96, 96}, nullptr)
                      ->gameObject();

    lark::Button* setting = UiBuilder::button(s, buttons, "btnSetting", "hud.settings", UiBuilder::center,
                                              {166, 0}, {96, 96}, nullptr);
    auto* settingDialog = setting->gameObject()->addComponent<DialogControll>();
    settingDialog->gameManager = hub;
    // The entry is read once, at this moment. Building the display before the dialogs would hand
    // over the empty entry left by buildServices.
    settingDialog->dialog = hub->dialog[settingsDialog];
    setting->addListener([settingDialog] { settingDialog->enableDialog(); });

    // The curtain over the first moments of the farm: the game's name, fading out.
    lark::GameObject* curtain = UiBuilder::screenCanvas(s, "CanvasBongdem", "Canvas", 100);
    // The group sits on the curtain's root, above both the shade and the title, so the two can
    // fade as one.
    curtain->addComponent<lark::CanvasGroup>();
    curtain->addComponent<StartCurtain>();
    lark::GameObject* panel = UiBuilder::stretch(s, curtain, "panel");
    auto* shade = panel->addComponent<lark::Image>();
    shade->color = {0.12f, 0.18f, 0.1f, 1};
    UiBuilder::text(s, panel, "title", "Larkmeadow", UiBuilder::center, {0, 20}, {900, 120}, 84,
                    {0.98f, 0.9f, 0.62f, 1}, true);
    // The curtain stays hidden until the object kept in panelBongdem is activated.
    curtain->setActive(false);
    hub->panelBongdem = curtain;
}

}  // namespace lm
