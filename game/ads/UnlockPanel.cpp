/*
 * Keeps opened slots as integers in the engine's key-value store and mirrors them onto the panels
 * that are alive. Rewards come in through the static unlock, which works by panel name and finds
 * the live object in a shared map that awake fills and onDestroy clears. Whatever triggers a
 * refresh, refreshSlot reads the stored flag again, so the pictures are never the source of truth.
 */
#include "game/ads/UnlockPanel.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

std::map<std::string, lark::Handle<UnlockPanel>>& live() {
    static std::map<std::string, lark::Handle<UnlockPanel>> panels;
    return panels;
}

lark::KeyValueStore* store() {
    lark::Engine* e = lark::Engine::instance();
    return e ? e->store() : nullptr;
}

lark::GameObject* at(const std::vector<lark::Handle<lark::GameObject>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i].get() : nullptr;
}

void show(lark::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

}  // namespace

// The prefixes are save keys: changing one makes slots opened earlier read as locked.
const std::vector<UnlockPanel::Kind>& UnlockPanel::kinds() {
    static const std::vector<Kind> k = {
        {"panelcaytrong", "BUTTON", 6},   {"panelcaytrong1", "Item", 6}, {"panelcaytrong2", "Itemhat", 6},
        {"channuoipanel", "Channuoi", 5}, {"Nhamaypanel", "Nhamay", 6},  {"NhamaySuapanel", "Nhamaysua", 5},
        {"LonuongPanel", "Lonuong", 6},   {"NhamayDouong", "Douong", 6}, {"NhamayThomay", "thomay", 3}};
    return k;
}

const UnlockPanel::Kind* UnlockPanel::kind(const std::string& name) {
    for (const Kind& k : kinds())
        if (name == k.name) return &k;
    return nullptr;
}

// The stored number is one higher than the slot: "panelcaytrong" slot 0 gives "BUTTON1" and slot 5
// gives "BUTTON6", while slot 6 is past its six slots and gives an empty key.
std::string UnlockPanel::flagKey(const std::string& name, int slot) {
    const Kind* k = kind(name);
    if (!k || slot < 0 || slot >= k->slots) return {};
    return k->flagPrefix + std::to_string(slot + 1);
}

bool UnlockPanel::isUnlocked(const std::string& name, int slot) {
    std::string key = flagKey(name, slot);
    lark::KeyValueStore* s = store();
    return !key.empty() && s && s->getInt(key, 0) == 1;
}

UnlockPanel* UnlockPanel::instance(const std::string& name) {
    auto it = live().find(name);
    return it == live().end() ? nullptr : it->second.get();
}

void UnlockPanel::unlock(const std::string& name, int slot) {
    std::string key = flagKey(name, slot);
    if (key.empty()) {
        std::cerr << "no slot " << slot << " on the panel '" << name << "'\n";
        return;
    }
    // The flag is written before the refresh because refreshSlot reads it back through isUnlocked.
    if (lark::KeyValueStore* s = store()) s->setInt(key, 1);
    if (UnlockPanel* p = instance(name)) p->refreshSlot(slot);
}

void UnlockPanel::awake() {
    if (!kind(panel)) std::cerr << "unlock panel '" << panel << "' is not a known panel\n";
    // One entry per name: the panel that woke last takes it over.
    live()[panel] = this;
    refreshSlots();
}

void UnlockPanel::onEnable() {
    refreshSlots();
}

void UnlockPanel::onDestroy() {
    auto it = live().find(panel);
    // Erases only its own entry, so a panel that has since taken the name stays registered.
    if (it != live().end() && it->second == this) live().erase(it);
}

void UnlockPanel::refreshSlots() {
    // Runs to the longer list; at() returns null for the shorter one, and show() ignores null.
    for (int i = 0; i < static_cast<int>(std::max(imglock.size(), videobtn.size())); ++i) refreshSlot(i);
}

void UnlockPanel::refreshSlot(int slot) {
    lark::GameObject* lock = at(imglock, slot);
    if (isUnlocked(panel, slot)) {
        show(lock, false);
        show(at(videobtn, slot), false);
        if (onSlotOpened) onSlotOpened(slot);
        return;
    }
    bool videos = !hideVideosInTutorial || PlayerPrefsController::tutCompleted();
    // A locked slot without a lock picture counts as showing one. The picture itself is left as it
    // stands.
    show(at(videobtn, slot), videos && (!lock || lock->activeSelf()));
}

void UnlockPanel::describe(nlohmann::json& out) const {
    out["panel"] = panel;
    nlohmann::json open = nlohmann::json::array();
    for (int i = 0; i < static_cast<int>(imglock.size()); ++i) open.push_back(isUnlocked(panel, i));
    out["unlocked"] = open;
}

}  // namespace lm
