/*
 * Acts as the farm's central object: it registers itself behind the hub interfaces and the save
 * facade's callbacks, then sets up and refreshes the main screen. start() builds the experience
 * table before it is indexed, grants the opening stock on a first run and loads plots and
 * tutorial. Money, level and experience live in the save store; the methods here copy them to
 * labels and move fill, the shown bar value, toward the real fraction. Harvest popups and dialog
 * closing also pass through here, and closing a dialog resumes the tutorial.
 */
#include "game/hub/GameManagerControll.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/ExpTable.h"
#include "game/core/PopupParts.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/field/OdatControll.h"
#include "game/livestock/MouseDownConvat.h"
#include "game/progression/DailyCalendar.h"
#include "game/progression/DialogNhachinh.h"
#include "game/progression/GemFly.h"
#include "game/save/PlayerPrefsController.h"
#include "game/trade/OrderController.h"
#include "game/ui/DialogBackups.h"
#include "game/ui/OneAnswer.h"
#include "game/ui/SoundController.h"

namespace lm {

namespace {

void setText(const lark::Handle<lark::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

}  // namespace

// One object stands behind seven hub pointers, so callers can depend on the narrow interface they
// need. Passing null clears them together.
void GameManagerControll::setParts(GameManagerControll* hub) {
    FieldHub::current = hub;
    ProductionHub::current = hub;
    TradeHub::current = hub;
    TutorialHub::current = hub;
    LivestockHub::current = hub;
    SurroundingsHub::current = hub;
    BuildingHub::current = hub;
}

void GameManagerControll::awake() {
    instance = this;
    Farm::current = this;
    setParts(this);
    // The callbacks sit in a static host and may be called after this object is gone. Those that
    // need it hold a handle, test it, and otherwise do nothing or answer with a fallback, such as
    // -1 for idCua or 0 for the catalogue size.
    lark::Handle<GameManagerControll> self = this;
    PlayerPrefsController::host = {
        [self] {
            if (self) self->loadUIMain();
        },
        [self] {
            if (self) self->levelUp();
        },
        [self](int level) { return self ? self->targetExp[level] : makeTargetExp(level)[level]; },
        [self](const std::string& text) {
            if (self) self->showObjText(Until::centerCamera(), text, true);
        },
        [](const std::string& text) { return DialogBackups::showNotice(text); },
        [self] { return self && self->hasCatalogue() ? self->idCua : -1; },
        [self] { return self ? self->catalogueSize() : 0; }};
}

void GameManagerControll::onDestroy() {
    // Leaving the farm while the tutorial runs makes the next start rebuild its guidance.
    if (auto* p = prefs()) {
        if (p->checkHuongdan()) p->setThoatHD(1);
    } else if (auto* e = lark::Engine::instance(); e && e->store()) {
        if (e->store()->getInt("huongdan") == 0) e->store()->setInt("thoathuongdan", 1);
    }
    // A newer farm may already have registered itself; clearing only when this one is still
    // current keeps that registration.
    if (Farm::current == this) {
        Farm::current.reset();
        setParts(nullptr);
    }
    if (instance == this) {
        instance.reset();
        PlayerPrefsController::host = {};
    }
}

void GameManagerControll::describe(nlohmann::json& out) const {
    out["fill"] = fill;
    out["idPanelCu"] = idPanelCu;
    out["kc"] = kc;
    out["targetExp"] = targetExp;
}

void GameManagerControll::setTouchCameraEnabled(bool on) {
    if (!mainCam) return;
    if (auto* cam = mainCam->getComponent<lark::TouchCamera>()) cam->setEnabled(on);
}

void GameManagerControll::start() {
    auto* p = prefs();
    if (!p) {
        std::cerr << "the farm has no save store facade; nothing can start\n";
        return;
    }
    startCoroutine(delayBongdem());
    if (PlayerPrefsController::tutCompleted()) setTouchCameraEnabled(true);
    // expFraction() and loadUIMain() index the table by level, so it has to exist before either
    // runs.
    loadTargetExp();
    if (p->getFirstApp()) {
        firstRunGrant();
        fill = 0;
    } else {
        // Starting at the true fraction keeps the bar from filling up from empty on each load.
        fill = expFraction();
    }
    if (auto* sound = SoundController::instance.get()) {
        sound->_changeMusicVolume(p->getVolume("music"));
        sound->_changeSoundVolume(p->getVolume("sound"));
        sound->_playMusicBgr(0, p->getVolume("music"));
    }
    loadThoatHD();
    if (p->checkHuongdan()) startCoroutine(delayMentor());
    startCoroutine(delayShowThuongNgay());
    loadUIMain();
    loadOdatKhoa("Odat dat");
    loadOdatKhoa("Odat dat 1");
    loadOdatKhoa("Odat dat 2");
    loadObjLuoi();
    loadPest();
    if (!p->checkHuongdan()) chayKhicau();
    if (AdsManager* ads = AdsManager::Instance.get()) ads->DestoryBanner();
}

// Needs a save store: prefs() is used unchecked here, and both callers test it first.
void GameManagerControll::firstRunGrant() {
    auto* p = prefs();
    p->setBuocHuongdan(1);
    p->setThoatHD(1);
    p->setDayNextThuongngay(0);
    p->setFirstApp();
    p->levelUp();
    p->addCoin(1000);
    p->addGem(30);
    p->addDiamod(10);
    p->setSlOdat("Odat dat", 6);
    p->setVolume("music", 1.0f);
    p->setVolume("sound", 1.0f);
    p->addKho(0, 3);
    if (auto board = OrderController::rules()) board->newListOrder();
}

void GameManagerControll::devFreshStartPastTutorial() {
    auto* p = prefs();
    if (!p) return;
    PlayerPrefsController::store().deleteAll();
    // The grant writes tutorial values for a new player, so the ones that mark the tutorial
    // finished must come after it. The scene load is last because the new farm reads the store as
    // it starts.
    firstRunGrant();
    p->setThoatHD(0);
    p->setHuongdan(1);
    p->setBuocHuongdan(0);
    p->setChat(12);
    PlayerPrefsController::store().setInt("TutCompletd", 1);
    // The tutorial's seeding held the camera and the world; the new farm starts with both free.
    TouchCamera::checkCamFollow = false;
    Until::showPanel = false;
    lark::Engine::instance()->scenes().load("GamePlay");
}

void GameManagerControll::update() {
    auto* p = prefs();
    if (!p) return;
    // While an advert is up the key is the advert's; a held key says the tutorial message once.
    if (lark::Input::backKey() && !AdsManager::adShowing()) {
        if (p->checkHuongdan()) {
            if (lark::Input::backKeyDown())
                showObjText(Until::centerCamera(),
                            Until::text("Hãy hoàn thành hướng dẫn", "Please complete the tutorial"), true);
        } else if (lark::GameObject* exit = dialogAt(10); exit && !OneAnswer::answered(exit)) {
            // delayCloseDialog() marks a dialog answered half a second before hiding it; the
            // answered() test keeps a held key from raising showPanel again in that gap.
            Until::showPanel = true;
            exit->setActive(true);
        }
    }
    // Money is copied each frame, so a change made elsewhere shows without a loadUIMain() call.
    setText(arTxtUi[1], std::to_string(p->getCoin()));
    setText(arTxtUi[2], std::to_string(p->getGem()));
    setText(arTxtUi[3], std::to_string(p->getDiamod()));
    chayPtGieng();
}

void GameManagerControll::loadPhanthuongngay() {
    startCoroutine(delayShowThuongNgay());
}

lark::Task GameManagerControll::delayShowThuongNgay() {
    co_await lark::wait(1);
    auto* p = prefs();
    // While the tutorial runs this ends before setPref() is started, so the camera and the buttons
    // are not released early.
    if (!p || p->checkHuongdan()) co_return;
    if (DailyCalendar(PlayerPrefsController::store()).offered(lark::Engine::instance()->clock().now()))
        if (dialogDaily) dialogDaily->setActive(true);
    // Started whether or not the calendar was offered.
    startCoroutine(setPref());
}

lark::Task GameManagerControll::setPref() {
    co_await lark::wait(2);
    PlayerPrefsController::store().setInt("TutCompletd", 1);
    setTouchCameraEnabled(true);
    for (auto& b : gamePlayButtons)
        if (b) b->setActive(true);
}

lark::Task GameManagerControll::delayBongdem() {
    if (!panelBongdem) co_return;
    panelBongdem->setActive(true);
    lark::destroy(panelBongdem.get(), 1.1f);
}

void GameManagerControll::loadTargetExp() {
    auto* p = prefs();
    targetExp = makeTargetExp(p ? p->getLevel() : 0);
}

// 30 experience toward a target of 120 gives 0.25; the casts avoid integer division, which would
// give 0.
float GameManagerControll::expFraction() const {
    auto* p = prefs();
    if (!p) return 0;
    int target = targetExp[p->getLevel()];
    // Only level 0 has no target; its bar counts as full.
    return target > 0 ? static_cast<float>(p->getExp()) / static_cast<float>(target) : 1.0f;
}

void GameManagerControll::levelUp() {
    auto* p = prefs();
    if (!p) return;
    if (auto* board = OrderController::instance.get()) board->destroyObjSend();
    closeAllDialog();
    fill = 0;
    if (fillExp) fillExp->setFillAmount(0);
    // The loop started here recomputes the fraction on each pass, so it picks up the new level's
    // target although the level changes only on the next line.
    loadFillExp();
    p->levelUp();
    int level = p->getLevel();
    if (level >= 3) Until::showQc();
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstialAds();
    if (auto* a = lark::Engine::instance()->analytics()) a->logEvent("Level Completed", "Level No", level);
    // Opened after closeAllDialog() has run, so the level dialog is not among those it closes.
    _showDialog(5);
}

void GameManagerControll::LevelUp(int lv) {
    auto* p = prefs();
    if (!p) return;
    // The clamp keeps an out-of-range lv within 0 and maxLevel. Only the missing amount is added:
    // with a target of 120 and 30 in hand, addExp() gets 90. The experience is then set to 0.
    int index = std::clamp(lv, 0, Until::maxLevel);
    p->addExp(targetExp[index] - p->getExp());
    p->setExp(0);
    destroyHand();
    loadUIMain();
}

// update() repeats only the three money labels, so a change of level or experience needs this call
// to appear.
void GameManagerControll::loadUIMain() {
    auto* p = prefs();
    if (!p) return;
    int level = p->getLevel();
    setText(arTxtUi[0], std::to_string(level));
    setText(arTxtUi[1], std::to_string(p->getCoin()));
    setText(arTxtUi[2], std::to_string(p->getGem()));
    setText(arTxtUi[3], std::to_string(p->getDiamod()));
    setText(arTxtUi[4], std::to_string(p->getExp()) + "/" + std::to_string(targetExp[level]));
    loadFillExp();
}

void GameManagerControll::loadFillExp() {
    auto* p = prefs();
    if (!p) return;
    if (p->getLevel() < Until::maxLevel)
        startCoroutine(delayFillExp());
    else if (fillExp)
        fillExp->setFillAmount(1);
}

// Moves the shown value in steps of 0.01 with a wait of 0.005 seconds between them: from 0.20 to
// 0.25 takes about five steps. The target is read anew on each pass. fill is shared, so loops
// running together push it faster, and none of them lowers it; levelUp() resets it to 0.
lark::Task GameManagerControll::delayFillExp() {
    ++fillSteps_;
    for (;;) {
        if (fillExp) fillExp->setFillAmount(fill);
        float r = expFraction();
        if (fill < r) fill += 0.01f;
        co_await lark::wait(0.005);
        if (!(fill < r)) break;
    }
    --fillSteps_;
}

// nameObj picks what the popup shows and whether a bonus may drop. The parts may be null, so a
// popup without HarvestPopupParts still runs through, just without its pictures.
void GameManagerControll::_sinhObjThuhoach(lark::GameObject* obj, int idsp, const std::string& nameObj) {
    if (!obj || !objThuhoach) return;
    lark::Vec3 at = obj->transform().position();
    lark::GameObject* popup = lark::instantiate(objThuhoach, at);
    if (!popup) return;
    auto* parts = popup->getComponent<HarvestPopupParts>();
    lark::GameObject* main = parts ? parts->main.get() : nullptr;
    lark::GameObject* second = parts ? parts->exp.get() : nullptr;
    lark::GameObject* bonus = parts ? parts->bonus.get() : nullptr;
    lark::GameObject* mainPicture = parts ? parts->mainPicture.get() : nullptr;
    lark::GameObject* bonusPicture = parts ? parts->bonusPicture.get() : nullptr;
    auto show = [](lark::GameObject* g, bool on) {
        if (g) g->setActive(on);
    };
    bool withBonus = false;
    if (nameObj == "rac") {
        show(main, false);
        lark::destroy(popup, 5);
    } else if (nameObj == "vatphamcv") {
        show(main, true);
        if (const NongSan* it = item(idsp)) showPicture(mainPicture, it->hinhanh);
        if (lark::GameObject* pic = mainPicture)
            if (auto* sprite = pic->getComponent<lark::SpriteRenderer>()) sprite->sortingLayerName = "Canvas";
        show(second, false);
        show(bonus, false);
        lark::destroy(popup, 5);
    } else if (nameObj == "momap") {
        show(main, true);
        if (const NongSan* it = item(idThuocno)) showPicture(mainPicture, it->hinhanh);
        show(second, false);
        show(bonus, true);
        if (const NongSan* it = item(idCua)) showPicture(bonusPicture, it->hinhanh);
        lark::destroy(popup, 5);
    } else if (nameObj == "caytrong" || nameObj == "nhamay") {
        // A harvested plot shows its own crop, whatever id the caller passed.
        int shown = nameObj == "caytrong" && objOdatclick ? objOdatclick->idCay : idsp;
        if (const NongSan* it = item(shown)) showPicture(mainPicture, it->iconMake);
        lark::destroy(popup, 5);
        withBonus = true;
    } else if (nameObj == "convat") {
        // The product picture comes from mouseDownConvat, not from idsp.
        if (mouseDownConvat) showPicture(mainPicture, mouseDownConvat->sanpham);
        withBonus = true;
        lark::destroy(popup, 5);
    }
    // The random draw happens only for crops, factories and animals. The id is drawn once and used
    // for both picture and stock, so the player receives what is shown.
    if (withBonus && randomVatpham()) {
        int id = getIdVatpham();
        show(bonus, true);
        if (const NongSan* it = item(id)) showPicture(bonusPicture, it->iconMake);
        if (auto* p = prefs()) p->addKho(id, 1);
    }
    SoundController::play(3);
}

void GameManagerControll::sinhvatphamnhan(lark::Vec3 pos, const std::string& icon,
                                          lark::Handle<lark::GameObject> posend) {
    if (!objThuhoach) return;
    lark::GameObject* popup = lark::instantiate(objThuhoach, pos);
    if (!popup) return;
    auto* parts = popup->getComponent<HarvestPopupParts>();
    lark::GameObject* main = parts ? parts->main.get() : nullptr;
    // main can be set only when parts is, so parts needs no second test inside this branch.
    if (main) {
        main->setActive(true);
        showPicture(parts->mainPicture.get(), icon);
        if (auto* fly = main->getComponent<GemFly>()) {
            fly->checkVP = true;
            fly->pointerGem = posend;
        }
    }
    if (lark::GameObject* c = parts ? parts->exp.get() : nullptr) c->setActive(false);
    if (lark::GameObject* c = parts ? parts->bonus.get() : nullptr) c->setActive(false);
    lark::destroy(popup, 5);
}

lark::Task GameManagerControll::delayCloseDialog(lark::Handle<lark::GameObject> dialogObj,
                                                 bool checkShowpanel) {
    // Marked answered before the wait, so a second press within the half second finds a dialog
    // that is already closing.
    OneAnswer::answer(dialogObj.get());
    TouchCamera::checkCamFollow = false;
    co_await lark::wait(0.5);
    Until::showPanel = checkShowpanel;
    // The handle is tested again because the dialog may have been destroyed during the wait.
    if (dialogObj) dialogObj->setActive(false);
    hidenButton(false);
    if (kc != 0) setBox2DPanelSx(true);
    auto* p = prefs();
    if (p && p->checkHuongdan()) {
        // The old hand is removed before the next guide starts. Steps 3, 6 and 7 continue with a
        // guide; at other steps closing a dialog starts none.
        destroyHand();
        disbaleHandMap();
        int step = p->getBuocHuongdan();
        if (step == 3)
            huongdantrongcay();
        else if (step == 6)
            huongdansanxuat();
        else if (step == 7)
            huongdanxaynhamay();
    }
}

void GameManagerControll::checkthanhtich() {
    if (auto* list = DialogNhachinh::instance.get()) list->loadItemthanhtich();
}

}  // namespace lm
