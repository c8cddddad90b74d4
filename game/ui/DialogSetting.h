#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Slider;
}

namespace lm {

// The settings dialog: music and sound sliders that apply at once and are stored, and the exit button.
class DialogSetting : public lark::Behaviour {
public:
    lark::Handle<lark::Slider> sldMusic;  // music volume
    lark::Handle<lark::Slider> sldSound;  // effects volume

    void onEnable() override;
    void ValuesldMusicChange();
    void ValuessldSoundChange();
    void btnExitClick();

private:
    bool subscribed_ = false;
};

}  // namespace lm
