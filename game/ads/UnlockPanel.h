#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class GameObject;
}

namespace lm {

// A panel of content slots that a completed rewarded video opens for good. Each slot has a lock picture and
// a video button; a slot whose stored flag is 1 shows neither. Panels are known by their game name
// ("panelcaytrong", "Nhamaypanel", ...), so a reward can open a slot whether or not the panel exists now:
// the flag is stored and the panel reads it when it is created.
class UnlockPanel : public lark::Behaviour {
public:
    struct Kind {
        const char* name;
        const char* flagPrefix;  // slot i is stored under prefix + (i + 1)
        int slots;
    };
    static const std::vector<Kind>& kinds();
    static const Kind* kind(const std::string& name);

    // Scene data: which panel this is and its slots, slot 0 first.
    std::string panel;
    std::vector<lark::Handle<lark::GameObject>> imglock;
    std::vector<lark::Handle<lark::GameObject>> videobtn;
    // The crop panel keeps every video button hidden until the tutorial is confirmed complete.
    bool hideVideosInTutorial = false;
    // What else a slot shows while it is open (a seed's face, a recipe that takes taps); set by the panel's
    // builder, run whenever an open slot is refreshed.
    std::function<void(int slot)> onSlotOpened;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    // Hides the lock picture and video button of every opened slot; shows a locked slot's video button
    // only while its lock picture shows. Panels whose locks other behaviours also set refresh after them.
    void refreshSlots();
    void refreshSlot(int slot);

    // The live panel of that name, or null.
    static UnlockPanel* instance(const std::string& name);
    // Opens slot `slot` of the named panel: hides its lock and video button at once and stores the flag.
    static void unlock(const std::string& name, int slot);
    static bool isUnlocked(const std::string& name, int slot);
    // The stored flag's key, empty when the panel has no such slot.
    static std::string flagKey(const std::string& name, int slot);
};

}  // namespace lm
