#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/building/MouseDownLuoi.h"
#include "game/building/MoveObj.h"
#include "game/building/ShopController.h"
#include "game/building/UnlockItem.h"
#include "game/core/Until.h"
#include "game/field/FieldHarness.h"

namespace lm::test {

// The farm with its shop and grid, played as a player would: open the shop, buy, drag onto cells, confirm.
class BuildingHarness : public FieldHarness {
public:
    void startAt(int level, int coins, int gems = 100, int diamonds = 0) {
        prepare(level, coins);
        store().setInt("gem", gems);
        store().setInt("Diamod", diamonds);
        start();
    }

    ShopController& shop() { return *hub().shopController; }

    // The cell standing nearest the world point.
    MouseDownLuoi* cellAt(lark::Vec2 p) {
        MouseDownLuoi* best = nullptr;
        float bestD = 1e9f;
        lark::GameObject* grid = hub().tfLuoi.get();
        for (int i = 0; i < grid->childCount(); ++i) {
            lark::Vec3 c = grid->child(i)->transform().position();
            float d = std::hypot(c.x - p.x, c.y - p.y);
            if (d < bestD) {
                bestD = d;
                best = grid->child(i)->getComponent<MouseDownLuoi>();
            }
        }
        return best;
    }
    lark::Vec2 cellPos(MouseDownLuoi* c) {
        lark::Vec3 p = c->transform().position();
        return {p.x, p.y};
    }

    // Taps an interface element found by name or path.
    void tapUi(const std::string& path) {
        lark::GameObject* g = find(path);
        if (!g) {
            ADD_FAILURE() << "nothing to tap at " << path;
            return;
        }
        tap(g);
    }
    void openShop(int tab) {
        tapUi("btnShop");
        tick(0.1f);
        if (tab != 0) {
            tapUi("CanvasDialog/PanelShop/panel/tab" + std::to_string(tab));
            tick(0.1f);
        }
    }
    // Taps a shop button by its object name in the open tab.
    void tapShopButton(int tab, const std::string& name) {
        lark::GameObject* b = find("CanvasDialog/PanelShop/panel/tabScroll" + std::to_string(tab) +
                                   "/viewport/content/btn" + name);
        if (!b) {
            ADD_FAILURE() << "no shop button " << name;
            return;
        }
        // A button scrolled out of the tab's view is clicked as the scrolled view would let the finger do.
        lark::Vec2 at = screenOf(b);
        lark::Vec2 view = screenOf(b->parent()->parent());
        if (std::abs(at.x - view.x) < 450)
            tap(b);
        else
            b->getComponent<lark::Button>()->click();
        tick(0.7f);
    }
    // Buys from a tab and returns the object waiting to be placed.
    lark::GameObject* buy(int tab, const std::string& name) {
        openShop(tab);
        tapShopButton(tab, name);
        return hub().objInstance.get();
    }
    MoveObj* moving() { return hub().moveObj.get(); }

    // Drags the object in move mode from where it stands onto the cell, and lets it settle.
    void dragTo(lark::GameObject* obj, lark::Vec2 to, float seconds = 1) {
        if (!obj) {
            ADD_FAILURE() << "no object to act on";
            return;
        }
        lark::Vec3 from = obj->transform().position();
        lark::Vec2 start{from.x, from.y};
        drag({start, start + (to - start) * 0.5f, to, to}, seconds);
        tick(0.6f);
    }
    void confirm() {
        tapUi("CanvasUI/groupBtnMove/btnTick");
        tick(0.2f);
    }
    void remove() {
        tapUi("CanvasUI/groupBtnMove/btnRemove");
        tick(0.2f);
    }
    // Buys, places on the cell nearest `at` and confirms; returns the placed object.
    lark::GameObject* place(int tab, const std::string& name, lark::Vec2 at) {
        lark::GameObject* obj = buy(tab, name);
        if (!obj) return nullptr;
        dragTo(obj, cellPos(cellAt(at)));
        confirm();
        return obj;
    }
    // A long press on a placed object: held for `seconds`, then released.
    void longPress(lark::GameObject* obj, float seconds) {
        if (!obj) {
            ADD_FAILURE() << "no object to act on";
            return;
        }
        lark::Vec3 p = obj->transform().position();
        press(lark::Vec2{p.x, p.y});
        tick(seconds);
        release();
        tick(0.1f);
    }
    void enterMove(lark::GameObject* obj) {
        if (!obj) {
            ADD_FAILURE() << "no object to act on";
            return;
        }
        lark::Vec3 p = obj->transform().position();
        press(lark::Vec2{p.x, p.y});
        tick(1.5f);
        release();
        tick(0.6f);
    }
    bool red(lark::GameObject* obj) {
        auto* m = obj->getComponent<MoveObj>();
        return m && m->mSprite && m->mSprite->color == lark::Color::hex(0xFF1717FF);
    }
};

}  // namespace lm::test
