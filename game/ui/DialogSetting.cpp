/*
 * Keeps the two sliders, the playing sound and the stored volumes in step. Enabling loads the
 * stored values into the sliders; moving one applies its value to the sound controller, if there
 * is one, and then stores it. Storage goes through the farm's preferences when they exist,
 * otherwise straight to the engine's store.
 */
#include "game/ui/DialogSetting.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "game/core/Farm.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/SoundController.h"

namespace lm {

namespace {

// The farm stores volumes through its facade; the menu, which has none, reads and writes the same keys.
float storedVolume(const char* name) {
    if (auto* prefs = PlayerPrefsController::instance.get()) return prefs->getVolume(name);
    auto* e = lark::Engine::instance();
    // A volume never stored, or a missing store, reads as 1.
    return e && e->store() ? e->store()->getFloat(std::string("volume") + name, 1) : 1;
}

void storeVolume(const char* name, float v) {
    if (auto* prefs = PlayerPrefsController::instance.get()) return prefs->setVolume(name, v);
    if (auto* e = lark::Engine::instance(); e && e->store())
        e->store()->setFloat(std::string("volume") + name, v);
}

}  // namespace

void DialogSetting::onEnable() {
    // The listeners outlast a disable, so adding them on each enable would run the handlers
    // several times per change.
    if (!subscribed_) {
        if (sldMusic) sldMusic->addListener([this](float) { ValuesldMusicChange(); });
        if (sldSound) sldSound->addListener([this](float) { ValuessldSoundChange(); });
        subscribed_ = true;
    }
    // Setting without notice keeps opening the dialog from applying and storing the volumes again.
    if (sldMusic) sldMusic->setValueWithoutNotify(storedVolume("music"));
    if (sldSound) sldSound->setValueWithoutNotify(storedVolume("sound"));
}

void DialogSetting::ValuesldMusicChange() {
    if (!sldMusic) return;
    float v = sldMusic->value();
    if (auto* sound = SoundController::instance.get()) sound->_changeMusicVolume(v);
    storeVolume("music", v);
}

void DialogSetting::ValuessldSoundChange() {
    if (!sldSound) return;
    float v = sldSound->value();
    if (auto* sound = SoundController::instance.get()) sound->_changeSoundVolume(v);
    storeVolume("sound", v);
}

void DialogSetting::btnExitClick() {
    Farm* f = farm();
    if (!f) return;
    // Closing comes first; after the exit dialog is shown it would close that one too.
    f->closeAllDialog();
    if (lark::GameObject* exit = f->dialogAt(12)) exit->setActive(true);
}

}  // namespace lm
