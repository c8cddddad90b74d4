#include "game/ui/DialogSetting.h"

#include "engine/ui/Slider.h"
#include "game/core/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/SoundController.h"

namespace lm {

void DialogSetting::onEnable() {
    if (!subscribed_) {
        if (sldMusic) sldMusic->addListener([this](float) { ValuesldMusicChange(); });
        if (sldSound) sldSound->addListener([this](float) { ValuessldSoundChange(); });
        subscribed_ = true;
    }
    auto* prefs = PlayerPrefsController::instance.get();
    if (!prefs) return;
    if (sldMusic) sldMusic->setValueWithoutNotify(prefs->getVolume("music"));
    if (sldSound) sldSound->setValueWithoutNotify(prefs->getVolume("sound"));
}

void DialogSetting::ValuesldMusicChange() {
    if (!sldMusic) return;
    float v = sldMusic->value();
    if (auto* sound = SoundController::instance.get()) sound->_changeMusicVolume(v);
    if (auto* prefs = PlayerPrefsController::instance.get()) prefs->setVolume("music", v);
}

void DialogSetting::ValuessldSoundChange() {
    if (!sldSound) return;
    float v = sldSound->value();
    if (auto* sound = SoundController::instance.get()) sound->_changeSoundVolume(v);
    if (auto* prefs = PlayerPrefsController::instance.get()) prefs->setVolume("sound", v);
}

void DialogSetting::btnExitClick() {
    auto* hub = GameManagerControll::instance.get();
    if (!hub) return;
    hub->closeAllDialog();
    if (lark::GameObject* exit = hub->dialogAt(12)) exit->setActive(true);
}

}  // namespace lm
