/*
 * Runs the main menu by switching panels on and off. Settings, privacy and exit take the place of
 * Mianpanel and bring it back on closing, while the backups list opens from settings and returns
 * there. Play sets playing_, puts up the loading panels and starts a coroutine that loads
 * playScene after playDelay. The back key opens a separate dialog, which holds Until::showPanel
 * set until it is closed.
 */
#include "game/menu/MainMenuControll.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LinkService.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/MenuLinks.h"
#include "game/core/Until.h"
#include "game/ui/SoundController.h"

namespace lm {

namespace {

void show(const lark::Handle<lark::GameObject>& obj, bool on) {
    // Panels are optional: an unset handle is skipped.
    if (obj) obj->setActive(on);
}

lark::KeyValueStore* store() {
    lark::Engine* e = lark::Engine::instance();
    return e ? e->store() : nullptr;
}

void openLink(const std::string& url) {
    // An empty link makes its button do nothing.
    if (url.empty()) return;
    if (lark::Engine* e = lark::Engine::instance()) e->links().open(url);
}

}  // namespace

void MainMenuControll::start() {
    Until::showQc();
    if (auto* sound = SoundController::instance.get()) {
        // Without a store or a saved value the music plays at volume 1.
        float v = store() ? store()->getFloat("volumemusic", 1) : 1;
        sound->_changeMusicVolume(v);
        sound->_playMusicBgr(0, v);
    }
    show(panelIn, true);
    startCoroutine(hidePanelIn());
}

lark::Task MainMenuControll::hidePanelIn() {
    co_await lark::wait(2);
    show(panelIn, false);
}

void MainMenuControll::update() {
    // Read anew each frame, so a coin count changed in the store while the menu is open shows at
    // once.
    if (coins && store()) coins->setText(std::to_string(store()->getInt("coin", 0)));
    // While an advert covers the menu the key is the advert's.
    if (lark::Input::backKey() && !playing_ && !AdsManager::adShowing()) {
        Until::showPanel = true;
        show(dialogExit, true);
    }
}

void MainMenuControll::btnPlayClick() {
    // A second tap while the farm loads changes nothing.
    if (playing_) return;
    // Also keeps update from opening the exit dialog during the load; nothing here sets it back.
    playing_ = true;
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->ShowInterstialAds();
        ads->desbanner();
    }
    show(Mianpanel, false);
    show(loading, true);
    if (auto* a = lark::Engine::instance()->analytics()) a->logEvent("Play Button");
    show(panelOut, true);
    startCoroutine(loadPlay());
}

lark::Task MainMenuControll::loadPlay() {
    // The wait gives the panels switched on by btnPlayClick time to be drawn before the load
    // begins.
    co_await lark::wait(playDelay);
    lark::Engine::instance()->scenes().load(playScene);
}

void MainMenuControll::Moregames() {
    openLink(MenuLinks::moreGames);
}

void MainMenuControll::Privacy() {
    show(Privacypanel, true);
    show(Mianpanel, false);
}

void MainMenuControll::closePrivacy() {
    show(Privacypanel, false);
    show(Mianpanel, true);
}

void MainMenuControll::rateus() {
    openLink(MenuLinks::rateUs);
}

void MainMenuControll::exitbutton() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstialAds();
    show(Mianpanel, false);
    show(Exitpanel, true);
}

void MainMenuControll::Settingbutton_pressed() {
    show(Settinpanel, true);
    show(Mianpanel, false);
}

void MainMenuControll::Yes() {
    // Committed before quitting, so changes still pending in the store are not left behind.
    if (lark::KeyValueStore* s = store()) s->commit();
    lark::Engine::instance()->quit();
}

void MainMenuControll::No() {
    show(Exitpanel, false);
    show(Mianpanel, true);
}

void MainMenuControll::closeSettings() {
    show(Settinpanel, false);
    show(Mianpanel, true);
}

void MainMenuControll::btnBackupsClick() {
    show(Settinpanel, false);
    show(Backuppanel, true);
}

void MainMenuControll::closeBackups() {
    show(Backuppanel, false);
    show(Settinpanel, true);
}

void MainMenuControll::closeDialogExit() {
    show(dialogExit, false);
    // The flag outlives the menu: left set, the farm would start frozen.
    Until::showPanel = false;
}

}  // namespace lm
