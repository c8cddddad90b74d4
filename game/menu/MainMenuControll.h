#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/time/Coroutine.h"

namespace lark {
class GameObject;
class Text;
}  // namespace lark

namespace lm {

// The main menu: play, the three links, settings and quitting, with the coin count and the back key.
class MainMenuControll : public lark::Behaviour {
public:
    static constexpr const char* playScene = "GamePlay";
    static constexpr float playDelay = 0.22f;

    lark::Handle<lark::GameObject> panelIn, Mianpanel, Exitpanel, Settinpanel, panelOut, dialogExit, loading;
    // The backups list, also reachable here: a farm just wiped can be brought back before it is entered.
    lark::Handle<lark::GameObject> Backuppanel;
    lark::Handle<lark::GameObject> Privacypanel;  // the game's privacy text
    lark::Handle<lark::Text> coins;

    void start() override;
    void update() override;

    void btnPlayClick();
    void Moregames();
    void Privacy();
    void rateus();
    void exitbutton();
    void Settingbutton_pressed();
    void Yes();
    void No();
    // Back from the settings panel or the back key's dialog to the menu.
    void closeSettings();
    void btnBackupsClick();
    void closeBackups();
    void closePrivacy();
    void closeDialogExit();

private:
    lark::Task hidePanelIn();
    lark::Task loadPlay();
    bool playing_ = false;
};

}  // namespace lm
