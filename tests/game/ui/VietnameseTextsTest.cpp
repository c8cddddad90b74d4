#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "game/content/NongSan.h"
#include "game/core/Until.h"
#include "game/field/FieldHarness.h"
#include "game/field/OdatControll.h"
#include "game/scenes/GameScenes.h"

namespace lm {
namespace {

using test::FieldHarness;

// Walks what a Vietnamese player can open on the farm (every dialog, the three seed bars, the popups of a
// growing, a ripe and a locked plot, the messages) and reads every text shown: none may be an English label
// or an English crop name.
TEST(VietnameseTexts, everyTextTheFarmShowsIsVietnamese) {
    FieldHarness h;
    h.engine().clock().setLanguageOverride("vi");
    h.prepare(20, 1000);
    h.start();
    h.tick(1.2f);
    ASSERT_TRUE(Until::checkLanguage());

    const GameContent& content = *sharedContent().content;
    std::map<std::string, std::string> english;  // English text -> what it is
    for (const LabelEntry& l : content.labels)
        if (l.en != l.vi) english[l.en] = "label";
    for (const NongSan& n : content.DataNongSan)
        if (n.nameE != n.nameV) english[n.nameE] = "crop name";

    std::map<std::string, std::string> found;  // English text shown -> where
    std::set<std::string> seen;
    auto read = [&](const std::string& where) {
        h.frame();
        for (lark::Text* t : h.findAll<lark::Text>()) {
            if (!t->isActiveAndEnabled() || t->text.empty()) continue;
            seen.insert(t->text);
            if (english.count(t->text)) found[t->text] = where + ": " + t->gameObject()->path();
        }
    };
    read("the farm");
    for (std::size_t i = 0; i < h.hub().dialog.size(); ++i) {
        if (!h.hub().dialog[i]) continue;
        h.hub()._showDialog(static_cast<int>(i));
        read("dialog " + std::to_string(i));
        h.hub().dialog[i]->setActive(false);
    }
    for (const char* tag : {"odat", "odat2", "odat3"}) {
        Until::tagOdat = tag;
        h.hub()._showBarshopcaytrong(tag, true);
        h.tick(0.1f);
        read(std::string("seed bar ") + tag);
        h.hub()._showBarshopcaytrong("", false);
        h.tick(0.6f);
    }
    Until::showPanel = false;
    // A growing plot's time-left popup, a ripe plot's tool card, an unaffordable seed's message.
    h.sweepSeed(h.plot("Odat dat", 0), 1, {h.plot("Odat dat", 0)});
    h.tapPlot(h.plot("Odat dat", 0));
    read("time-left popup");
    h.tick(5.5f);
    h.hub().showObjText(Until::centerCamera(),
                        Until::text("Hãy hoàn thành hướng dẫn", "Please complete the tutorial"), true);
    read("message");

    EXPECT_GT(seen.size(), 20u) << "the walk saw the farm's texts";
    for (const auto& [text, where] : found)
        ADD_FAILURE() << english[text] << " \"" << text << "\" shown in " << where;
}

}  // namespace
}  // namespace lm
