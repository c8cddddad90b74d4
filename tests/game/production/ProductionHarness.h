/*
 * Gives the production tests a farm on which factories can be placed, fed with stored state, and
 * worked by taps and drags. A test usually writes a queue or finished list, places the factory so
 * that it picks the records up, acts on it, and reads the result back. Writing goes to the raw
 * store keys, while reading goes through the game's own preferences, so the two must agree on the
 * key layout. Most actions end with a short tick, so a test can check their effect on the next
 * line.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/content/GameContent.h"
#include "game/core/Until.h"
#include "game/field/FieldHarness.h"
#include "game/production/LoadDialogNhamay.h"
#include "game/production/NhamayControll.h"
#include "game/production/SPChothuhoach.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ProductionScene.h"

namespace lm::test {

// The farm with factories standing on it as placement leaves them: a shell with its picture, touch box and
// tag, decorated through the placeable kinds and given its number.
class ProductionHarness : public FieldHarness {
public:
    const GameContent& content() { return *sharedContent(GameOptions{}.contentDir).content; }

    int shopIndex(const std::string& tag) {
        for (std::size_t i = 0; i < content().nhaEntries.size(); ++i)
            if (content().nhaEntries[i].tag == tag) return static_cast<int>(i);
        // No shop entry carries the tag.
        return -1;
    }

    NhamayControll* placeFactory(const std::string& tag, int number, lark::Vec2 at = {1.0f, -0.6f}) {
        lark::GameObject* obj =
            ProductionScene::makeFactory(scene(), content(), shopIndex(tag), number, at.x, at.y);
        if (!obj) {
            // ASSERT macros need a function that returns void, so the failure is recorded here and
            // a null pointer goes back to the test.
            ADD_FAILURE() << "no factory " << tag;
            return nullptr;
        }
        // Lets the new factory run its first moments, so the catch-up from stored records can be
        // checked as soon as this returns. Those records must therefore be written before the
        // call.
        tick(0.05f);
        return obj->getComponent<NhamayControll>();
    }

    NhamayControll* factory(const std::string& tag, int number) {
        // A factory being destroyed can still be found in the scene, so it is skipped in favour of
        // a live one with the same tag and number.
        for (NhamayControll* n : findAll<NhamayControll>())
            if (n->tagNhamay() == tag && n->idLuoi == number && !n->gameObject()->destroying()) return n;
        return nullptr;
    }

    // Stored production state, written as a restart would find it.
    void storeQueue(const std::string& tag, int f, const std::vector<int>& goods, int startStamp) {
        // All four entries are written, with 0 for the empty ones, so nothing of a longer earlier
        // list stays behind. The key joins tag, factory number and entry without separators: entry
        // 2 of nhamay 0 is listMakenhamay02.
        for (int k = 0; k < 4; ++k)
            store().setInt("listMake" + tag + std::to_string(f) + std::to_string(k),
                           k < static_cast<int>(goods.size()) ? goods[k] : 0);
        store().setInt("timestartsp" + tag + std::to_string(f), startStamp);
    }
    void storeFinished(const std::string& tag, int f, const std::vector<int>& goods) {
        for (int k = 0; k < 4; ++k)
            store().setInt("thuhoach" + tag + std::to_string(f) + std::to_string(k),
                           k < static_cast<int>(goods.size()) ? goods[k] : 0);
    }
    std::vector<int> queue(const std::string& tag, int f) { return prefs().getListMake(tag, f); }
    std::vector<int> finished(const std::string& tag, int f) { return prefs().getListThuhoach(tag, f); }
    int stamp(const std::string& tag, int f) { return prefs().getTimeStartSP(tag, f); }
    int timept(int id) { return content().DataNongSan[id].timept; }

    lark::GameObject* dialog(int i) { return hub().dialog[i].get(); }
    LoadDialogNhamay* panel(NhamayControll* n) { return n->panelSX.get(); }
    lark::GameObject* slot(NhamayControll* n, int k) { return n->btnLock[k].get(); }
    bool slotLocked(NhamayControll* n, int k) { return slot(n, k)->child(1)->activeSelf(); }
    // Drops nothing: it tells whether target would take a drop, which is the case while it has an
    // enabled collider.
    bool dropOn(lark::GameObject* target) {
        auto* c = target->getComponent<lark::Collider2D>();
        return c && c->enabled();
    }

    void tapFactory(NhamayControll* n) {
        tap(n->gameObject());
        tick(0.05f);
    }
    void closeDialogs() {
        hub().closeAllDialog();
        // Resets the shared flag along with the dialogs, then leaves them 0.6 s before the test's
        // next tap.
        Until::showPanel = false;
        tick(0.6f);
    }
    lark::GameObject* bubbleGood(NhamayControll* n, int i) {
        lark::GameObject* b = n->objchothuhoach.get();
        // Null both when no bubble is shown and when it has no item of that number, so tests check
        // the result before tapping it where that may happen.
        return b ? b->find("item" + std::to_string(i)) : nullptr;
    }
    int bubbleShown(NhamayControll* n) {
        lark::GameObject* b = n->objchothuhoach.get();
        auto* sp = b ? b->getComponent<SPChothuhoach>() : nullptr;
        return sp ? sp->shownGoods() : 0;
    }
    void clickButton(lark::GameObject* g) {
        auto* b = g ? g->getComponent<lark::Button>() : nullptr;
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // to its next line.
        ASSERT_NE(b, nullptr);
        b->click();
        tick(0.05f);
    }

    // Pulls recipe idsp of the open panel upward, then carries it to target and lets go.
    void dragRecipe(int idsp, lark::GameObject* target, float seconds = 1.2f) {
        lark::GameObject* btn = find("recipe" + std::to_string(idsp));
        ASSERT_NE(btn, nullptr) << "no recipe " << idsp;
        lark::Vec2 from = worldAt(btn);
        lark::Vec2 to = worldAt(target);
        // The first leg pulls the product out of the panel. Giving the target twice keeps the
        // pointer resting on it for the last leg, so the product is over the target when it is let
        // go.
        drag({from, from + lark::Vec2{0, 0.9f}, to, to}, seconds);
        tick(0.05f);
    }
};

}  // namespace lm::test
