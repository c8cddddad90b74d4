/*
 * Checks translation by reading label texts under different system languages. labels() loads three
 * scenes in fresh harnesses and gathers the text of objects that carry both a Text and a
 * LanguageControll; the first test compares the resulting maps by path, and the second feeds
 * single strings through a new label. The language override has to be set before the scene or
 * label is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "../core/FarmHarness.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/LanguageControll.h"

namespace lm {
namespace {

// Every panel label of every scene, shown as it would be on a system of this language.
std::map<std::string, std::string> labels(const std::string& language) {
    std::map<std::string, std::string> out;
    for (const char* scene : {"MainMenu", "GamePlay", "Thank"}) {
        test::FarmHarness h;
        h.engine().setAds(std::make_unique<lark::TestAdNetwork>());
        h.engine().clock().setLanguageOverride(language);
        h.confirmedTutorial(4, 0);
        registerGameScenes(h.engine().scenes(), GameOptions{});
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot be
        // used in a function that returns a map.
        EXPECT_TRUE(h.loadScene(scene));
        h.frame();
        h.scene().forEach([&](lark::GameObject& g) {
            auto* lc = g.getComponent<LanguageControll>();
            auto* t = g.getComponent<lark::Text>();
            if (!lc || !t) return;
            // A hidden panel's label translates when it first shows.
            if (!g.activeInHierarchy()) lc->onEnable();
            // The scene name is part of the key, so objects with the same path in two scenes do
            // not overwrite each other.
            out[std::string(scene) + ":" + g.path()] = t->text;
        });
    }
    return out;
}

TEST(LanguageLabels, everyPanelLabelIsTranslatedOnVietnameseAndUntouchedOnOtherSystems) {
    auto english = labels("en");
    // Guards against an almost empty map, with which the loop below would pass having checked next
    // to nothing.
    ASSERT_GT(english.size(), 10u);
    auto french = labels("fr");
    auto vietnamese = labels("vi");
    for (const auto& [path, en] : english) {
        EXPECT_EQ(french[path], en) << path;
        // Symbols and numbers read the same in both languages.
        bool words = std::any_of(en.begin(), en.end(), [](unsigned char c) { return std::isalpha(c); });
        if (words) {
            EXPECT_NE(vietnamese[path], en) << path << " stays English on a Vietnamese system";
        }
    }
}

TEST(LanguageLabels, onlyAnExactKeyIsTranslated) {
    test::FarmHarness h;
    h.engine().clock().setLanguageOverride("vi");
    registerGameScenes(h.engine().scenes(), GameOptions{});
    // A different capital or a trailing space is enough to miss the key, and the text must then
    // come through unchanged.
    const std::pair<const char*, const char*> cases[] = {{"Day 1", "Ngày 1"},
                                                         {"day 1", "day 1"},
                                                         {"Day 1 ", "Day 1 "},
                                                         {"Products", "Sản phẩm"},
                                                         {"No material", "Không có sản phẩm"}};
    for (const auto& [text, shown] : cases) {
        lark::GameObject* g = nullptr;
        h.build([&](lark::Scene& s) {
            g = s.createObject("label");
            g->addComponent<lark::Text>(text);
            g->addComponent<LanguageControll>();
        });
        // The text is read straight after build(), with no frame in between, so the label must be
        // translated by the time it is created.
        EXPECT_EQ(g->getComponent<lark::Text>()->text, shown) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace lm
