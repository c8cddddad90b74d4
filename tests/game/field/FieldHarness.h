#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/content/ContentLoadResult.h"
#include "game/content/GameContent.h"
#include "game/core/FarmHarness.h"
#include "game/core/TouchCamera.h"
#include "game/core/TrangthaiText.h"
#include "game/core/Until.h"
#include "game/field/FieldTutorial.h"
#include "game/field/OdatControll.h"
#include "game/field/TtodatText.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/FieldScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GameScenes.h"

namespace lm::test {

// The farm scene with its plots, for playing the field as a player would: a confirmed tutorial, a clock on
// the 10th of June (so no daily reward dialog gets in the way) and the start curtain already gone.
class FieldHarness : public FarmHarness {
public:
    static Options fieldOptions() {
        Options o;
        o.clock = "2026-06-10T09:00:00";
        return o;
    }
    FieldHarness() : FarmHarness(fieldOptions()) {}

    // A store past the tutorial with the daily reward of today already taken.
    void prepare(int level, int coins) {
        confirmedTutorial(level, 0, coins);
        store().setInt("Odat datslodat", 6);
        store().setInt("daygame62026", 10);
    }

    void start() {
        GameOptions options;
        registerGameScenes(engine().scenes(), options);
        FieldTutorial::reset();
        ASSERT_TRUE(loadScene("GamePlay"));
        tick(1.3f);
    }

    // A new run of the program on the same store.
    void restart() {
        Until::resetFlags();
        TouchCamera::checkCamFollow = false;
        ASSERT_TRUE(loadScene("GamePlay"));
        tick(1.3f);
    }

    GameManagerControll& hub() { return *GameManagerControll::instance; }

    OdatControll* plot(const std::string& group, int id) {
        for (OdatControll* p : findAll<OdatControll>())
            if (p->loodat == group && p->idOdat == id && !p->gameObject()->destroying()) return p;
        return nullptr;
    }

    lark::Vec2 at(lark::GameObject* obj) {
        lark::Vec3 p = obj->transform().position();
        return {p.x, p.y};
    }
    lark::Vec2 at(OdatControll* p) { return at(p->gameObject()); }

    // How many live texts in the scene read exactly s.
    int textsReading(const std::string& s) {
        int n = 0;
        scene().forEach([&](lark::GameObject& g) {
            if (g.destroying()) return;
            if (auto* t = g.getComponent<lark::Text>(); t && t->text == s) ++n;
        });
        return n;
    }

    // Ticks whole seconds one at a time, calling check after each with the seconds passed.
    template <class F>
    void eachSecond(int seconds, F check) {
        for (int i = 1; i <= seconds; ++i) {
            tick(1.0f);
            check(i);
        }
    }

    // The world point under an object on screen (interface elements included).
    lark::Vec2 worldAt(lark::GameObject* obj) { return worldOf(screenOf(obj)); }

    void tapPlot(OdatControll* p) {
        tap(p->gameObject());
        tick(0.1f);
    }

    // Taps the plot, then pulls seed id out of its bar and sweeps it along the plots given.
    // The seed goes round the left of the plots first, so it only touches the plots listed.
    void sweepSeed(OdatControll* tapped, int id, const std::vector<OdatControll*>& over, float seconds = 3) {
        tapPlot(tapped);
        lark::GameObject* btn = find("seed" + std::to_string(id));
        if (!btn) {
            ADD_FAILURE() << "no seed button " << id;
            return;
        }
        lark::Vec2 from = worldAt(btn);
        std::vector<lark::Vec2> path{from, from + lark::Vec2{0, 0.8f}, {-10.4f, from.y + 0.8f}};
        if (!over.empty()) path.push_back({-10.4f, at(over.front()).y});
        for (OdatControll* p : over) path.push_back(at(p));
        drag(path, seconds);
        tick(0.1f);
    }

    // Drags the first tool button of the popup now in the hub's slot along the plots given.
    void sweepPopupTool(const std::string& button, const std::vector<OdatControll*>& over,
                        float seconds = 2) {
        lark::GameObject* popup = hub().dialogTime.get();
        lark::GameObject* btn = popup ? popup->find("panel/" + button) : nullptr;
        if (!btn) {
            ADD_FAILURE() << "no popup button " << button;
            return;
        }
        std::vector<lark::Vec2> path{worldAt(btn)};
        for (OdatControll* p : over) path.push_back(at(p));
        drag(path, seconds);
        tick(0.1f);
    }

    int stock(int id) { return prefs().getVpKho(id); }
    int storedInt(const std::string& key) { return store().getInt(key, -12345); }
};

}  // namespace lm::test
