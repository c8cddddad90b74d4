/*
 * Builds the screens around the farm in code: the loading bar, the main menu with its panels, and
 * the closing thanks. Each build starts from the same frame of camera, sound and backdrop, hangs
 * its widgets on the returned canvas and hands those that change to a component. In the menu a
 * single MainMenuControll receives the panels, and the buttons do nothing but call it, so opening
 * and closing is decided in one place. Everything but the main panel and the wallet starts hidden
 * there.
 */
#include "game/scenes/MenuScenes.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/UnlockPanel.h"
#include "game/ads/ads.h"
#include "game/core/ExitGame.h"
#include "game/core/Loading.h"
#include "game/core/MenuLinks.h"
#include "game/core/Thanks.h"
#include "game/core/Until.h"
#include "game/menu/MainMenuControll.h"
#include "game/menu/loadings.h"
#include "game/scenes/BackupsScene.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/DialogSetting.h"
#include "game/ui/SoundController.h"

namespace lm {

using namespace farmColor;

namespace {

using lark::Color;
using lark::GameObject;
using lark::Scene;

// For the menu buttons that lead to settings, links or the privacy text, set apart from the green
// of Play and the red of Exit.
const Color menuWood{0.62f, 0.42f, 0.22f, 1};

// Camera, sound and the backdrop every screen around the farm shares; returns the screen canvas.
GameObject* frame(Scene& s, const char* canvasName) {
    // The camera is tagged and placed before anything else is made, and the canvas comes back with
    // only backdrop and title on it, ready for the caller's widgets.
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -40});
    cam->addComponent<lark::Camera>();
    SoundController::ensure(s);
    GameObject* canvas = UiBuilder::screenCanvas(s, canvasName, "UI", 0);
    lark::Image* bgr = UiBuilder::stretch(s, canvas, "bgr")->addComponent<lark::Image>("bg.farm");
    // Lets the backdrop fill a window of any shape; keeping the picture's proportions would leave
    // bare strips at the sides or at the top and bottom.
    bgr->preserveAspect = false;
    UiBuilder::text(s, canvas, "title", "Larkmeadow", UiBuilder::topCenter, {0, -150}, {900, 120}, 88, white,
                    true);
    return canvas;
}

// tableLabel chooses how the words are treated. With true they go to UiBuilder::label, which the
// callers use for fixed English words such as "Yes" and "Backups"; with false they are shown as
// given, already picked by language through Until::text.
GameObject* textButton(Scene& s, GameObject* parent, const std::string& name, const std::string& words,
                       lark::Vec2 pos, lark::Vec2 size, std::function<void()> onClick, Color color,
                       bool tableLabel = false) {
    lark::Button* b =
        UiBuilder::button(s, parent, name, "", UiBuilder::center, pos, size, std::move(onClick), color);
    // Text size follows the button's height in two steps: Play at 100 high gets 40, while the
    // buttons of 60 to 70 get 28.
    int fontSize = size.y >= 80 ? 40 : 28;
    if (tableLabel)
        UiBuilder::label(s, b->gameObject(), "label", words, UiBuilder::center, {0, 0}, size, fontSize, white,
                         true);
    else
        UiBuilder::text(s, b->gameObject(), "label", words, UiBuilder::center, {0, 0}, size, fontSize, white,
                        true);
    return b->gameObject();
}

// Sits 40 below the centre, away from the title at the top. Children are placed from the panel's
// own centre, so this offset can change without touching them.
GameObject* panel(Scene& s, GameObject* parent, const std::string& name, lark::Vec2 size) {
    lark::Image* img = UiBuilder::image(s, parent, name, "", UiBuilder::center, {0, -40}, size, paper, true);
    return img->gameObject();
}

// A question with Yes and No, the menu's two quit confirmations.
GameObject* quitPanel(Scene& s, GameObject* parent, const std::string& name, std::function<void()> yes,
                      std::function<void()> no) {
    // Returned hidden, and nothing here shows it again: the caller must keep the pointer. The two
    // callbacks are moved into the buttons, so they are not usable below that point.
    GameObject* p = panel(s, parent, name, {600, 320});
    UiBuilder::label(s, p, "question", "Do you want to exit the game?", UiBuilder::center, {0, 60}, {540, 70},
                     32, ink, true);
    textButton(s, p, "btnYes", "Yes", {-120, -70}, {200, 70}, std::move(yes), green, true);
    textButton(s, p, "btnNo", Until::text("Không", "No"), {120, -70}, {200, 70}, std::move(no), red);
    p->setActive(false);
    return p;
}

}  // namespace

// The Loading component drives the display and only needs the bar and the percent text; the rest
// is fixed decoration. The bar of 690 by 30 lies centred in the track of 700 by 40, which leaves
// an edge of 5 all round.
void LoadingScene::build(Scene& s) {
    GameObject* canvas = frame(s, "CanvasLoading");
    GameObject* holder = UiBuilder::rect(s, canvas, "Loading", UiBuilder::center, {0, -120}, {760, 120});
    auto* loading = holder->addComponent<Loading>();
    UiBuilder::image(s, holder, "track", "", UiBuilder::center, {0, 0}, {700, 40}, {0.3f, 0.2f, 0.1f, 0.85f});
    lark::Image* bar = UiBuilder::image(s, holder, "imgLoading", "", UiBuilder::center, {0, 0}, {690, 30},
                                        {0.98f, 0.78f, 0.2f, 1});
    // Starts empty to agree with the "0%" text, so no full bar flashes up before the first
    // progress arrives.
    bar->setFillAmount(0);
    loading->imgLoading = bar;
    loading->txtLoading = UiBuilder::text(s, holder, "txtLoading", "0%", UiBuilder::center, {0, -60},
                                          {300, 50}, 32, white, true);
    UiBuilder::text(s, holder, "txt", Until::text("Đang tải...", "Loading..."), UiBuilder::center, {0, 60},
                    {500, 50}, 30, white, true);
}

void MainMenuScene::build(Scene& s) {
    GameObject* canvas = frame(s, "CanvasMenu");
    s.createObject("AdsManager")->addComponent<AdsManager>();
    GameObject* menu = s.createObject("MainMenu");
    // The button callbacks below capture this as a plain pointer, so the MainMenu object must live
    // as long as the canvas does.
    auto* control = menu->addComponent<MainMenuControll>();

    // Anchored to the top right corner, so it keeps its distance from the edge in any window: 200
    // wide and centred at -130, it ends 30 short of the side.
    GameObject* wallet = UiBuilder::image(s, canvas, "wallet", "", UiBuilder::topRight, {-130, -48},
                                          {200, 50}, {0.3f, 0.2f, 0.1f, 0.85f})
                             ->gameObject();
    UiBuilder::image(s, wallet, "icon", "hud.coin", {0, 0.5f}, {22, 0}, {46, 46});
    control->coins = UiBuilder::text(s, wallet, "coins", "0", UiBuilder::center, {16, 0}, {150, 46}, 26);

    // The main panel carries the banner holder: the house banner shows while the menu does.
    GameObject* main = UiBuilder::rect(s, canvas, "Mianpanel", UiBuilder::center, {0, -60}, {900, 420});
    main->addComponent<ads>();
    control->Mianpanel = main;
    textButton(
        s, main, "btnPlay", Until::text("Chơi", "Play"), {0, 110}, {320, 100},
        [control] { control->btnPlayClick(); }, green);
    textButton(
        s, main, "btnSetting", Until::text("Cài đặt", "Settings"), {-170, -10}, {300, 70},
        [control] { control->Settingbutton_pressed(); }, menuWood);
    textButton(
        s, main, "btnExit", Until::text("Thoát", "Exit"), {170, -10}, {300, 70},
        [control] { control->exitbutton(); }, red);
    // A link without an address leads nowhere, so its button is not shown.
    textButton(
        s, main, "btnMoregames", Until::text("Trò chơi khác", "More games"), {-280, -120}, {260, 60},
        [control] { control->Moregames(); }, menuWood)
        ->setActive(!MenuLinks::moreGames.empty());
    // Opens a panel of the menu and needs no address, so it is shown without a condition. The
    // row's buttons are 260 wide and 280 apart, leaving gaps of 20, and this one keeps the middle
    // when a neighbour is hidden.
    textButton(
        s, main, "btnPrivacy", Until::text("Quyền riêng tư", "Privacy"), {0, -120}, {260, 60},
        [control] { control->Privacy(); }, menuWood);
    textButton(
        s, main, "btnRate", Until::text("Đánh giá", "Rate us"), {280, -120}, {260, 60},
        [control] { control->rateus(); }, menuWood)
        ->setActive(!MenuLinks::rateUs.empty());

    // The two confirmations share the Yes action and differ in No, where each calls its own method
    // of the controller. That is why they are two panels and not one.
    control->Exitpanel = quitPanel(
        s, canvas, "Exitpanel", [control] { control->Yes(); }, [control] { control->No(); });
    control->dialogExit = quitPanel(
        s, canvas, "dialogExit", [control] { control->Yes(); }, [control] { control->closeDialogExit(); });

    GameObject* settings = panel(s, canvas, "Settinpanel", {600, 380});
    // DialogSetting is given just the two sliders. The close and Backups buttons go to the menu's
    // controller, as they change which panel is open.
    auto* setting = settings->addComponent<DialogSetting>();
    UiBuilder::label(s, settings, "title", "Settings", UiBuilder::center, {0, 130}, {460, 60}, 36, ink, true);
    UiBuilder::image(s, settings, "iconMusic", "hud.music", UiBuilder::center, {-210, 40}, {60, 60});
    setting->sldMusic = UiBuilder::slider(s, settings, "sldMusic", UiBuilder::center, {50, 40}, {340, 26});
    UiBuilder::image(s, settings, "iconSound", "hud.sound", UiBuilder::center, {-210, -50}, {60, 60});
    setting->sldSound = UiBuilder::slider(s, settings, "sldSound", UiBuilder::center, {50, -50}, {340, 26});
    UiBuilder::button(
        s, settings, "btnClose", "hud.close", UiBuilder::topRight, {-32, -32}, {56, 56},
        [control] { control->closeSettings(); }, red);
    textButton(
        s, settings, "btnBackups", "Backups", {0, -135}, {240, 62}, [control] { control->btnBackupsClick(); },
        green, true);
    settings->setActive(false);
    control->Settinpanel = settings;
    // Built elsewhere but on this canvas, and kept by the controller like the other panels; the
    // callback is its only way back into the menu.
    control->Backuppanel = BackupsScene::buildMenu(s, canvas, [control] { control->closeBackups(); });

    GameObject* privacy = panel(s, canvas, "Privacypanel", {820, 460});
    UiBuilder::text(s, privacy, "title", Until::text("Quyền riêng tư", "Privacy"), UiBuilder::center,
                    {0, 170}, {600, 60}, 36, ink, true)
        ->outline = false;
    // The text makes statements about where the farm and the event notes are kept. A change to
    // saving or to the event file has to be carried into both languages here.
    lark::Text* words = UiBuilder::text(
        s, privacy, "txtPrivacy",
        Until::text(
            "Larkmeadow giữ mọi thứ trên máy tính của bạn. Nông trại được lưu trong thư mục dữ liệu của "
            "trò chơi và không có gì được gửi qua mạng. Trò chơi ghi lại vài sự kiện, như khi bấm Chơi, "
            "vào một tệp trên máy (analytics.log) trong cùng thư mục; tệp đó không bao giờ rời khỏi máy "
            "tính của bạn.",
            "Larkmeadow keeps everything on your computer. Your farm is saved in the game's data folder "
            "and nothing is sent over the network. The game notes a few events, such as pressing Play, "
            "in a local file (analytics.log) in the same folder; that file never leaves your computer."),
        UiBuilder::center, {0, -20}, {740, 300}, 26, ink, false);
    // Ink on light paper goes without the outline that white texts on the backdrop carry; as a
    // paragraph of several lines it is aligned left instead of centred.
    words->outline = false;
    words->alignment = lark::TextAnchor::MiddleLeft;
    UiBuilder::button(
        s, privacy, "btnClose", "hud.close", UiBuilder::topRight, {-32, -32}, {56, 56},
        [control] { control->closePrivacy(); }, red);
    privacy->setActive(false);
    control->Privacypanel = privacy;

    // Stretched over the whole canvas at 0.9 opacity, it nearly hides the menu, whereas the
    // leaving veil below only dims it.
    GameObject* loadingPanel = UiBuilder::stretch(s, canvas, "loading");
    loadingPanel->addComponent<lark::Image>()->color = {0.12f, 0.18f, 0.1f, 0.9f};
    UiBuilder::text(s, loadingPanel, "txt", Until::text("Đang tải...", "Loading..."), UiBuilder::center,
                    {0, 0}, {600, 60}, 36, white, true);
    // Told which object is the main panel, since the loading panel is its sibling on the canvas
    // and not its child.
    loadingPanel->addComponent<loadings>()->main = main;
    loadingPanel->setActive(false);
    control->loading = loadingPanel;

    // The opening and leaving veils: the first lets touches through, the second holds them while the farm
    // loads.
    lark::Image* in = UiBuilder::stretch(s, canvas, "panelIn")->addComponent<lark::Image>();
    in->color = {1, 0.97f, 0.85f, 0.35f};
    in->raycastTarget = false;
    in->gameObject()->setActive(false);
    control->panelIn = in->gameObject();
    // Keeps the image's default for raycastTarget, unlike the opening veil; turning it off here
    // would let a second click reach the menu during loading.
    lark::Image* out = UiBuilder::stretch(s, canvas, "panelOut")->addComponent<lark::Image>();
    out->color = {0, 0, 0, 0.4f};
    out->gameObject()->setActive(false);
    control->panelOut = out->gameObject();
}

// The scene has no buttons: it ends through the components added to the wave and to the Thanks
// object.
void ThankScene::build(Scene& s) {
    GameObject* canvas = frame(s, "CanvasThank");
    s.createObject("AdsManager")->addComponent<AdsManager>();
    UiBuilder::label(s, canvas, "txtThank", "Thank You!", UiBuilder::center, {0, 0}, {900, 110}, 72, white,
                     true);
    lark::Image* wave =
        UiBuilder::image(s, canvas, "wave", "hud.daily", UiBuilder::center, {0, -150}, {140, 140});
    auto* anim = wave->gameObject()->addComponent<lark::Animator>();
    // Three plays of this take longer than the thanks, which quits first.
    anim->addState("wave", 1.2f);
    // The effect's 1.2 equals the length of the state, so each play is one whole bounce; the three
    // plays spoken of above come to 3.6. Change both numbers together.
    anim->bind("wave", lark::EffectSpec{lark::Effect::Bounce, 1.2f, 0.1f, {}});
    anim->setBool("wave", true);
    // Placed on the wave itself, next to the Animator whose plays the note above counts.
    wave->gameObject()->addComponent<ExitGame>();
    s.createObject("Thanks")->addComponent<Thanks>();
}

}  // namespace lm
