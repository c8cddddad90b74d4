#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"
#include "engine/render/TextFit.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/BuildingHarness.h"
#include "game/core/Until.h"
#include "game/hub/GameManagerControll.h"

namespace lm {
namespace {

using test::BuildingHarness;
using test::gamePictures;

// Opens every dialog and tab of the farm, as a player can, in one language, and lists each text that does
// not fit its box or that is printed over another, by the screen it was found on.
class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    static constexpr int W = 1280, H = 800;

    TextFit() { lark::Screen::setSize(W, H); }

    void lookOnce(const std::string& screen) {
        for (const lark::TextFault& f : lark::findTextFaults(view, h.scene()))
            faults.push_back(screen + ": " + f.describe());
    }
    // Lists are looked at as they open and scrolled to their end, where the last cards are.
    void look(const std::string& screen) {
        h.tick(0.7f);
        lookOnce(screen);
        std::vector<lark::ScrollRect*> lists;
        h.scene().forEach([&](lark::GameObject& g) {
            if (auto* l = g.getComponent<lark::ScrollRect>(); l && g.activeInHierarchy()) lists.push_back(l);
        });
        for (lark::ScrollRect* l : lists) {
            lark::Vec2 was = l->normalizedPosition();
            l->setNormalizedPosition({1, 0});
            h.frame();
            lookOnce(screen + ", " + l->gameObject()->name() + " scrolled to its end");
            l->setNormalizedPosition(was);
            h.frame();
        }
    }
    void lookAtEveryDialog(const std::string& where) {
        GameManagerControll& hub = h.hub();
        for (std::size_t i = 0; i < hub.dialog.size(); ++i) {
            if (!hub.dialog[i]) continue;
            hub._showDialog(static_cast<int>(i));
            look(where + " dialog " + std::to_string(i) + " (" + hub.dialog[i]->name() + ")");
            hub.closeAllDialog();
            h.tick(0.7f);
        }
    }
    // The factory dialog with each kind's panel, its recipe strip and its last cards.
    void lookAtEveryFactory(const std::string& where) {
        GameManagerControll& hub = h.hub();
        lark::GameObject* panels = hub.dialog[3] ? hub.dialog[3]->find("panels") : nullptr;
        ASSERT_NE(panels, nullptr) << "the factory dialog's panels";
        for (int i = 0; i < panels->childCount(); ++i) {
            lark::GameObject* kind = panels->child(i);
            if (kind->name().rfind("panel ", 0) != 0) continue;
            hub._showDialog(3);
            for (int k = 0; k < panels->childCount(); ++k) panels->child(k)->setActive(k == i);
            look(where + " " + kind->name());
            hub.closeAllDialog();
            h.tick(0.7f);
        }
    }
    void lookAtTheShop(const std::string& where) {
        h.tapUi("btnShop");
        h.tick(0.2f);
        lark::GameObject* shop = h.find("CanvasDialog/PanelShop");
        ASSERT_TRUE(shop && shop->activeInHierarchy()) << where << ": the shop did not open";
        for (int tab = 0; tab < 6; ++tab) {
            lark::GameObject* t = h.find("CanvasDialog/PanelShop/panel/tab" + std::to_string(tab));
            if (!t) break;
            h.tap(t);
            look(where + " shop tab " + std::to_string(tab));
        }
        // The shop is opened by its button, not by index, so it is closed as a player closes it.
        lark::GameObject* close = h.find("CanvasDialog/PanelShop/panel/btnClose");
        ASSERT_NE(close, nullptr) << where << ": the shop's close button";
        h.tap(close);
        h.tick(0.7f);
        EXPECT_FALSE(shop->activeInHierarchy()) << where << ": the shop stayed open";
    }
    std::string report() const {
        std::string out;
        for (const std::string& f : faults) out += "  " + f + "\n";
        return out;
    }

    BuildingHarness h;
    lark::SdlOffscreen view{W, H, gamePictures()};
    std::vector<std::string> faults;
};

TEST_P(TextFit, everyScreenOfAGrownFarmReadsWell) {
    ASSERT_TRUE(view.ok()) << view.error();
    h.engine().clock().setLanguageOverride(GetParam());
    // Early on most of the shop is locked, later every card is open.
    h.startAt(4, 99999, 999, 999);
    look("level 4's farm");
    lookAtEveryDialog("level 4's");
    lookAtTheShop("level 4's");
    lookAtEveryFactory("level 4's");
    h.store().setInt("level", 30);
    h.restart();
    // A factory's own dialog, as its tap opens it, with its recipes.
    lark::GameObject* mill = h.place(0, "maythucan", {0.8f, 0.0f});
    ASSERT_NE(mill, nullptr);
    h.tick(1.0f);
    h.tap(mill);
    look("the feed mill's dialog");
    EXPECT_TRUE(h.hub().dialog[3] && h.hub().dialog[3]->activeInHierarchy()) << "the factory dialog opened";
    h.hub().closeAllDialog();
    h.tick(0.7f);
    lookAtEveryFactory("level 30's");
    lookAtEveryDialog("level 30's");
    lookAtTheShop("level 30's");
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not read well in " << GetParam() << ":\n"
                                << report();
}

TEST_P(TextFit, everyScreenOfTheFirstRunReadsWell) {
    ASSERT_TRUE(view.ok()) << view.error();
    h.engine().clock().setLanguageOverride(GetParam());
    h.start();
    h.tick(1.0f);
    look("the mentor's greeting");
    // The mentor's lines, tapped through.
    for (int i = 0; i < 3; ++i) {
        h.tap("CanvasNVHD/dialogNVHD");
        look("the mentor, line " + std::to_string(i + 1));
    }
    h.tick(1.0f);
    look("the first tutorial step");
    // The shop button only says the tutorial comes first.
    h.tapUi("btnShop");
    look("the tutorial's refusal");
    // At the steps that send the player to the shop it opens.
    // The levels the tutorial has reached by then: the feed mill, then the henhouse open.
    for (int step : {5, 7, 8}) {
        h.prefs().setBuocHuongdan(step);
        h.store().setInt("level", step == 5 ? 2 : 3);
        h.tick(1.0f);
        h.tapUi("btnShop");
        look("the shop at tutorial step " + std::to_string(step));
        h.hub().closeAllDialog();
        Until::showPanel = false;
        h.tick(1.0f);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not read well in " << GetParam() << ":\n"
                                << report();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFit, ::testing::Values("en", "vi"));

}  // namespace
}  // namespace lm
