/*
 * Starts a farm on stores prepared in different ways and checks what PlayerPrefsController and the
 * hub make of them: the first-run grant, the wipe of an unconfirmed farm, level-ups, wallet, stock
 * and damaged values. Outside the first-start tests, confirmedTutorial seeds the store before
 * startFarm; after that the tests act through prefs() and compare stored keys with what is on
 * screen. Stock changes share one delayed check: the first change opens a window of five seconds
 * and later ones fall into it.
 */
#include "game/save/PlayerPrefsController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/store/TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/FarmHarness.h"
#include "game/progression/LevelUpControll.h"

namespace lm {
namespace {

using test::FarmHarness;

TEST(FirstStart, emptyStoreGetsExactlyTheFirstRunState) {
    FarmHarness h;
    h.startFarm();
    auto& s = h.store();
    struct Want {
        const char* key;
        int value;
    };
    // The three of item 0 appear as stock, as achievement tally and as 1 experience, the same
    // traces that one addKho call leaves in the stock tests below.
    const Want ints[] = {{"level", 1},        {"coin", 1000},       {"gem", 30},      {"Diamod", 10},
                         {"vpkho0", 3},       {"vpthanhtich0", 3},  {"exp", 1},       {"Odat datslodat", 6},
                         {"buochuongdan", 1}, {"thoathuongdan", 1}, {"firstApp0", 1}, {"daythuongngay", 0}};
    for (const Want& w : ints) {
        ASSERT_TRUE(s.hasKey(w.key)) << w.key;
        // A missing key would read as -1, which none of the wanted values is.
        EXPECT_EQ(s.getInt(w.key, -1), w.value) << w.key;
    }
    EXPECT_FLOAT_EQ(s.getFloat("volumemusic", -1), 1.0f);
    EXPECT_FLOAT_EQ(s.getFloat("volumesound", -1), 1.0f);
    // Both markers must be absent, not merely 0.
    EXPECT_FALSE(s.hasKey("TutCompletd"));
    EXPECT_FALSE(s.hasKey("huongdan"));
    // Nothing else went into the warehouse or the wallet.
    for (const auto& e : s.entries()) {
        // rfind with position 0 can match only at the start of the key, so this is a test for the
        // prefix.
        if (e.key.rfind("vpkho", 0) == 0) {
            EXPECT_EQ(e.key, "vpkho0");
        }
        if (e.key.rfind("vpthanhtich", 0) == 0) {
            EXPECT_EQ(e.key, "vpthanhtich0");
        }
    }
    // Experience over the target of level 1, which is 20.
    EXPECT_EQ(h.hub().arTxtUi[4]->text, "1/20");
    EXPECT_EQ(h.hub().arTxtUi[0]->text, "1");
}

TEST(FirstStart, barRisesFromZeroToOneTwentiethAndStops) {
    FarmHarness h;
    h.startFarm();
    lark::Image& bar = *h.hub().fillExp;
    EXPECT_LE(bar.fillAmount, 0.011f);
    // Keeps the peak, because the final value alone would hide a bar that overshot and came back.
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        h.frame();
        highest = std::max(highest, bar.fillAmount);
    }
    // 1 of 20 experience is 0.05; the tolerance leaves room for the steps in which the bar fills.
    EXPECT_NEAR(bar.fillAmount, 0.05f, 0.011f);
    EXPECT_LE(highest, 0.05f + 0.011f);
    // The filling has ended and is not just passing through the right value.
    EXPECT_EQ(h.hub().fillStepsRunning(), 0);
}

TEST(FirstStart, tutorialKeepsTheStoreUnconfirmed) {
    FarmHarness h;
    h.startFarm();
    h.tick(5);
    EXPECT_EQ(h.store().getInt("TutCompletd"), 0);
    EXPECT_FALSE(h.hub().gamePlayButtons.front()->activeSelf());
}

TEST(ConfirmedStart, performsNoGrantAndResumesTheBar) {
    FarmHarness h;
    // Level 4, 40 experience and 55 coins. The coins differ from the 1000 of the first-run grant,
    // so a grant would show.
    h.confirmedTutorial(4, 40, 55);
    h.startFarm();
    EXPECT_EQ(h.prefs().getCoin(), 55);
    EXPECT_EQ(h.prefs().getLevel(), 4);
    EXPECT_EQ(h.prefs().getGem(), 0);
    EXPECT_EQ(h.prefs().getVpKho(0), 0);
    // 40 of the 80 needed at level 4.
    EXPECT_NEAR(h.hub().fill, 0.5f, 0.011f);
    h.tick(3.2f);
    EXPECT_EQ(h.store().getInt("TutCompletd"), 1);
    EXPECT_TRUE(h.hub().gamePlayButtons.front()->activeSelf());
}

struct WipeCase {
    const char* name;
    int tutCompletd;  // -1: never written
    bool wiped;
};

class StartUpWipe : public ::testing::TestWithParam<WipeCase> {};

TEST_P(StartUpWipe, emptiesTheStoreUntilTheTutorialIsConfirmed) {
    // A farm no further than the tutorial takes one: a played one is never wiped over a lost marker.
    FarmHarness h;
    // Level 3 and 777 coins cannot be mistaken for the level 1 and 1000 coins of a first run.
    h.confirmedTutorial(3, 3, 777);
    h.store().setFloat("volumemusic", 0.3f);
    h.store().setInt("vpkho5", 12);
    // This case needs a store in which TutCompletd does not exist, so everything is deleted and
    // the values compared below are put back one by one.
    if (GetParam().tutCompletd < 0) {
        h.store().deleteAll();
        h.store().setInt("level", 3);
        h.store().setInt("coin", 777);
        h.store().setInt("firstApp0", 1);
        h.store().setFloat("volumemusic", 0.3f);
        h.store().setInt("vpkho5", 12);
    } else {
        h.store().setInt("TutCompletd", GetParam().tutCompletd);
    }
    h.startFarm();
    if (GetParam().wiped) {
        // The first-run grant follows the wipe, so the farm has 1000 coins at level 1 and full
        // volume. Item 5 is not part of the grant and reads 0.
        EXPECT_EQ(h.prefs().getCoin(), 1000);
        EXPECT_EQ(h.prefs().getLevel(), 1);
        EXPECT_EQ(h.prefs().getVpKho(5), 0);
        EXPECT_FLOAT_EQ(h.prefs().getVolume("music"), 1.0f);
    } else {
        EXPECT_EQ(h.prefs().getCoin(), 777);
        EXPECT_EQ(h.prefs().getLevel(), 3);
        EXPECT_EQ(h.prefs().getVpKho(5), 12);
        EXPECT_FLOAT_EQ(h.prefs().getVolume("music"), 0.3f);
    }
}

// A missing marker and a 0 must act alike. The name field becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Markers, StartUpWipe,
                         ::testing::Values(WipeCase{"neverWritten", -1, true}, WipeCase{"zero", 0, true},
                                           WipeCase{"confirmed", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExpCase {
    const char* name;
    // Level and experience stored before the start, then the amount given in a single addExp call.
    int level, exp, gain;
    int wantLevel, wantExp;
};

class AddExp : public ::testing::TestWithParam<ExpCase> {};

TEST_P(AddExp, gainsAtMostOneLevelAndKeepsTheRemainder) {
    const ExpCase& c = GetParam();
    FarmHarness h;
    h.confirmedTutorial(c.level, c.exp);
    h.startFarm();
    h.prefs().addExp(c.gain);
    EXPECT_EQ(h.prefs().getLevel(), c.wantLevel);
    EXPECT_EQ(h.prefs().getExp(), c.wantExp);
    // The level-up dialog and the showPanel flag must agree with each other, and both stay off
    // when no level was gained.
    bool rose = c.wantLevel > c.level;
    EXPECT_EQ(h.hub().dialog[5]->activeSelf(), rose);
    EXPECT_EQ(lm::Until::showPanel, rose);
}

// The targets are 20 at level 1 and 80 at level 4. In passesTwoTargets 18 + 50 makes 68; less 20
// that leaves 48, which is more than the 30 level 2 asks for, yet one call raises one level and
// keeps the rest.
INSTANTIATE_TEST_SUITE_P(Levels, AddExp,
                         ::testing::Values(ExpCase{"reachesTarget", 1, 19, 1, 2, 0},
                                           ExpCase{"passesTwoTargets", 1, 18, 50, 2, 48},
                                           ExpCase{"staysBelow", 3, 0, 49, 3, 49},
                                           ExpCase{"exactAtLevelFour", 4, 79, 1, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelUpReward, staysWithinTheRangesOfTheNewLevel) {
    FarmHarness h;
    h.confirmedTutorial(1, 0, 0);
    h.startFarm();
    auto& p = h.prefs();
    for (int from = 1; from <= 12; ++from) {
        int coins = p.getCoin(), gems = p.getGem(), diamonds = p.getDiamod();
        // Adds exactly what is missing, so each round rises one level and the next starts from no
        // experience.
        p.addExp(h.hub().targetExp[from] - p.getExp());
        int L = from + 1;
        ASSERT_EQ(p.getLevel(), L);
        int dc = p.getCoin() - coins, dg = p.getGem() - gems, dd = p.getDiamod() - diamonds;
        // The upper bounds are open for coins and gems and closed for diamonds. Reaching level 2
        // pays 100 to 199 coins, 2 or 3 gems and 2 to 5 diamonds.
        EXPECT_GE(dc, 50 * L);
        EXPECT_LT(dc, 100 * L);
        EXPECT_GE(dg, L);
        EXPECT_LT(dg, 2 * L);
        EXPECT_GE(dd, 2);
        EXPECT_LE(dd, 5);
        auto* dialog = h.hub().dialog[5]->getComponent<LevelUpControll>();
        EXPECT_EQ(dialog->txtLv->text, std::to_string(L));
        // The dialog has to show the amounts that really reached the wallet, so the texts are
        // compared with the measured differences.
        EXPECT_EQ(dialog->txtCoint->text, "+ " + std::to_string(dc));
        EXPECT_EQ(dialog->txtGem->text, "+ " + std::to_string(dg));
        EXPECT_EQ(dialog->txtKc->text, "+ " + std::to_string(dd));
    }
}

TEST(LevelUpDialog, showsThePicturesOfTheNewLevel) {
    FarmHarness h;
    h.confirmedTutorial(3, 0);
    h.startFarm();
    h.prefs().addExp(h.hub().targetExp[3]);
    auto* dialog = h.hub().dialog[5]->getComponent<LevelUpControll>();
    // The table is indexed by the level just reached, 4, not by the level left.
    const auto& icons = h.hub().dataLevel.data[4].icons;
    ASSERT_FALSE(icons.empty());
    for (std::size_t i = 0; i < dialog->itemRewards.size(); ++i) {
        // The dialog has a fixed row of picture slots; those beyond the level's icons must be
        // hidden.
        bool used = i < icons.size();
        EXPECT_EQ(dialog->itemRewards[i]->gameObject()->activeSelf(), used) << i;
        if (used) {
            EXPECT_EQ(dialog->itemRewards[i]->picture, icons[i]);
        }
    }
}

TEST(ForcedLevelUp, givesOneLevelAndClearsTheExperience) {
    FarmHarness h;
    h.confirmedTutorial(1, 5);
    h.startFarm();
    // Unlike addExp, this drops the 5 experience already gathered and does not carry them over.
    h.hub().LevelUp(2);
    EXPECT_EQ(h.prefs().getLevel(), 2);
    EXPECT_EQ(h.prefs().getExp(), 0);
    EXPECT_TRUE(h.hub().dialog[5]->activeSelf());
    EXPECT_EQ(h.hub().arTxtUi[4]->text, "0/30");
}

// Reads a log that holds one JSON object a line. A missing file gives an empty list, which the
// size checks in the tests catch; a line that is not JSON throws.
std::vector<nlohmann::json> events(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(TopLevel, keepsFiftyAndStillRunsTheLevelUpStep) {
    // Declared before the farm so that it is destroyed after it, and the log's folder outlives the
    // analytics that write to it.
    lark::test::TempDir dir;
    FarmHarness h;
    h.engine().setAnalytics(std::make_unique<lark::Analytics>(dir.path()));
    h.confirmedTutorial(50, 0);
    h.startFarm();
    // The table's top step grows with the level the farm started at.
    ASSERT_EQ(h.hub().targetExp[50], 7610 + 30 * 50 * 50);
    // The bar stands full at the top level although the experience is 0.
    EXPECT_FLOAT_EQ(h.hub().fillExp->fillAmount, 1.0f);
    int gems = h.prefs().getGem();
    // A whole target is added: the level stays at 50, the experience is cleared, and dialog and
    // reward come as after any level-up, with at least 50 gems.
    h.prefs().addExp(h.hub().targetExp[50]);
    EXPECT_EQ(h.prefs().getLevel(), 50);
    EXPECT_EQ(h.prefs().getExp(), 0);
    EXPECT_TRUE(h.hub().dialog[5]->activeSelf());
    EXPECT_GE(h.prefs().getGem() - gems, 50);
    h.tick(0.2f);
    EXPECT_FLOAT_EQ(h.hub().fillExp->fillAmount, 1.0f);
    auto log = events(dir.file("analytics.log"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["event"], "Level Selection");
    // This parameter name ends in a space and has a capital O, unlike the one in the second event;
    // the lookup needs the exact spelling.
    EXPECT_EQ(log[0]["params"]["Level NO "], 50);
    EXPECT_EQ(log[1]["event"], "Level Completed");
    EXPECT_EQ(log[1]["params"]["Level No"], 50);
}

TEST(TopLevel, levelUpBelowFiftySendsOnlyLevelCompleted) {
    lark::test::TempDir dir;
    FarmHarness h;
    h.engine().setAnalytics(std::make_unique<lark::Analytics>(dir.path()));
    h.confirmedTutorial(7, 0);
    h.startFarm();
    h.prefs().addExp(h.hub().targetExp[7]);
    auto log = events(dir.file("analytics.log"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["event"], "Level Completed");
    // The event carries the level just reached, 8, not the 7 left behind.
    EXPECT_EQ(log[0]["params"]["Level No"], 8);
}

TEST(Interstitial, isRequestedFromLevelThreeOn) {
    FarmHarness h;
    h.confirmedTutorial(1, 0);
    h.startFarm();
    int requests = 0;
    // The hook is static and captures a local variable, so it has to be reset before the test
    // returns.
    Until::interstitialRequest = [&] { ++requests; };
    // 20 experience leads to level 2, which asks for nothing; the 30 after it lead to level 3 and
    // the first request.
    h.prefs().addExp(20);
    EXPECT_EQ(requests, 0);
    h.prefs().addExp(30);
    EXPECT_EQ(requests, 1);
    Until::interstitialRequest = nullptr;
}

// Order checks the test counts through the hook the order board uses.
class StockCheck : public ::testing::Test {
protected:
    void SetUp() override {
        h.confirmedTutorial(5, 0);
        h.startFarm();
        h.prefs().checkOrderHook = [this] { ++checks; };
    }
    FarmHarness h;
    int checks = 0;
};

// Changes come at 0, 2 and 4 seconds. Nothing has run at 4.9 and one check has at 5.1, so later
// changes neither move the window nor add a check; counted from the last change it would have been
// due at 9. The further 10 seconds show that none was queued.
TEST_F(StockCheck, changesWithinFiveSecondsLeadToOneCheckFiveSecondsAfterTheFirst) {
    h.prefs().addKho(1, 2);
    h.tick(2);
    h.prefs().addKho(2, 1);
    h.tick(2);
    h.prefs().removeVpKho(1, 1);
    h.tick(0.9f);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(h.prefs().runcheck);
    h.tick(0.2f);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(h.prefs().runcheck);
    h.tick(10);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(h.prefs().checksRun, 1);
}

// The first window has closed by the second change, so that change opens a new one.
TEST_F(StockCheck, aChangeAfterTheCheckSchedulesAnother) {
    h.prefs().addKho(1, 1);
    h.tick(5.1f);
    h.prefs().addKho(1, 1);
    h.tick(5.1f);
    EXPECT_EQ(checks, 2);
}

TEST_F(StockCheck, removingMoreThanIsStoredLeavesNothingAndStillChecks) {
    h.prefs().addKho(4, 3);
    h.tick(5.1f);
    h.prefs().removeVpKho(4, 5);
    // Three less five gives 0 and not -2. The key stays in the store with a written 0, as the
    // default of -1 in the next check proves.
    EXPECT_EQ(h.prefs().getVpKho(4), 0);
    EXPECT_EQ(h.store().getInt("vpkho4", -1), 0);
    h.tick(5.1f);
    EXPECT_EQ(checks, 2);
}

// Ten of the item just below idCua give 1 experience for the whole call, not ten. At idCua itself
// none is added, while stock and achievement tally take the full 10 for both.
TEST_F(StockCheck, onlyOrdinaryGoodsGiveExperienceButAllCountForAchievements) {
    int idCua = h.hub().idCua;
    h.prefs().addKho(idCua - 1, 10);
    EXPECT_EQ(h.prefs().getExp(), 1);
    h.prefs().addKho(idCua, 10);
    EXPECT_EQ(h.prefs().getExp(), 1);
    EXPECT_EQ(h.prefs().getVpThanhtich(idCua - 1), 10);
    EXPECT_EQ(h.prefs().getVpThanhtich(idCua), 10);
    EXPECT_EQ(h.prefs().getVpKho(idCua), 10);
}

TEST_F(StockCheck, stockChangedIsToldOnceAWindowToEveryListenerUntilItStopsListening) {
    int told = 0, other = 0;
    int id = PlayerPrefsController::listenStockChanged([&] { ++told; });
    // The returned number is what ends the listening later.
    int second = 0;
    // second is declared first because the listener captures it by reference; by the time it is
    // told, the number has been assigned.
    second = PlayerPrefsController::listenStockChanged([&] {
        ++other;
        // A listener may stop while it is told; the others are told all the same.
        PlayerPrefsController::stopListeningStockChanged(second);
    });
    h.prefs().addKho(1, 1);
    h.prefs().removeVpKho(1, 1);
    h.tick(4.9f);
    EXPECT_EQ(told, 0);
    h.tick(0.2f);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(other, 1);
    // The listener refers to a local counter, so it must stop before the test returns.
    PlayerPrefsController::stopListeningStockChanged(id);
    h.prefs().addKho(1, 1);
    h.tick(5.1f);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(other, 1);
    // The hook ran for the second window too: it does not depend on anyone listening.
    EXPECT_EQ(checks, 2);
}

TEST_F(StockCheck, idsOutsideTheCatalogueChangeNothing) {
    int size = h.hub().catalogueSize();
    int exp = h.prefs().getExp();
    // Just below the first id, just past the last and far beyond. No key is written, no experience
    // given and no check scheduled.
    for (int id : {-1, size, size + 40}) {
        h.prefs().addKho(id, 3);
        h.prefs().removeVpKho(id, 1);
        EXPECT_FALSE(h.store().hasKey("vpkho" + std::to_string(id))) << id;
        EXPECT_FALSE(h.store().hasKey("vpthanhtich" + std::to_string(id))) << id;
    }
    EXPECT_EQ(h.prefs().getExp(), exp);
    EXPECT_FALSE(h.prefs().runcheck);
}

struct ClampCase {
    const char* key;
    // A pointer to the method under test, which lets one table cover the three currencies.
    void (PlayerPrefsController::*except)(int);
    int stored, amount, left;
};

TEST(Wallet, subtractionsClampAtZeroAndRefreshTheDisplay) {
    const ClampCase cases[] = {
        {"coin", &PlayerPrefsController::exceptCoin, 100, 150, 0},
        {"coin", &PlayerPrefsController::exceptCoin, 100, 30, 70},
        {"coin", &PlayerPrefsController::exceptCoin, 100, 100, 0},
        {"gem", &PlayerPrefsController::exceptGem, 5, 6, 0},
        {"gem", &PlayerPrefsController::exceptGem, 5, 2, 3},
        {"Diamod", &PlayerPrefsController::exceptDiamod, 0, 1, 0},
        {"Diamod", &PlayerPrefsController::exceptDiamod, 12, 7, 5},
    };
    FarmHarness h;
    h.confirmedTutorial(2, 0);
    h.startFarm();
    for (const ClampCase& c : cases) {
        // Written straight into the store, so each case starts from its own amount and not from
        // what the one before left.
        h.store().setInt(c.key, c.stored);
        (h.prefs().*c.except)(c.amount);
        EXPECT_EQ(h.store().getInt(c.key, -1), c.left) << c.key << " " << c.stored << " - " << c.amount;
    }
    // The texts show the last case of each currency, 100 - 100, 5 - 2 and 12 - 7, so they depend
    // on the order of the table.
    EXPECT_EQ(h.hub().arTxtUi[1]->text, "0");
    EXPECT_EQ(h.hub().arTxtUi[2]->text, "3");
    EXPECT_EQ(h.hub().arTxtUi[3]->text, "5");
}

TEST(Wallet, additionsStopAtTheTopOfTheRange) {
    FarmHarness h;
    h.confirmedTutorial(2, 0);
    h.startFarm();
    // 1000 more would pass the largest int by 353; the balance must stop there and not wrap into
    // the negative.
    h.store().setInt("coin", 2147483000);
    h.prefs().addCoin(1000);
    EXPECT_EQ(h.prefs().getCoin(), 2147483647);
}

TEST(DailyKeys, nextSlotAfterTheLastClearsTheRow) {
    FarmHarness h;
    h.confirmedTutorial(2, 0);
    h.startFarm();
    auto& p = h.prefs();
    // All seven flags are set. Moving to slot 3 leaves them alone, as slot 6 shows, while slot 7
    // lies past the row and so leads back to 0 and clears them.
    for (int slot = 0; slot <= 6; ++slot) p.setDayDaNhan(slot, 1);
    p.setDayNextThuongngay(3);
    EXPECT_EQ(p.getDayNextThuongngay(), 3);
    EXPECT_TRUE(p.checkDayDaNhan(6));
    p.setDayNextThuongngay(7);
    EXPECT_EQ(p.getDayNextThuongngay(), 0);
    for (int slot = 0; slot <= 6; ++slot) EXPECT_FALSE(p.checkDayDaNhan(slot)) << slot;
    // The setter takes day, month, year and the getter month, year; the key joins 12 and 2026.
    p.setDayGame(23, 12, 2026);
    EXPECT_EQ(h.store().getInt("daygame122026"), 23);
    EXPECT_EQ(p.getDayGame(12, 2026), 23);
}

struct DamagedCase {
    const char* name;
    int storedLevel;
    int readLevel;
};

class DamagedLevel : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedLevel, readsAsTheNearestValidLevelEverywhere) {
    FarmHarness h;
    h.confirmedTutorial(GetParam().storedLevel, 3);
    // A negative stock must read as 0 and count as 0 when 4 are added, giving 4 and not -5.
    h.store().setInt("vpkho2", -9);
    h.startFarm();
    int level = GetParam().readLevel;
    EXPECT_EQ(h.prefs().getLevel(), level);
    EXPECT_EQ(h.hub().arTxtUi[0]->text, std::to_string(level));
    // The target is looked up by the corrected level, so a stored 999 uses the entry for 50.
    EXPECT_EQ(h.hub().arTxtUi[4]->text, "3/" + std::to_string(h.hub().targetExp[level]));
    EXPECT_EQ(h.prefs().getVpKho(2), 0);
    h.prefs().addKho(2, 4);
    EXPECT_EQ(h.prefs().getVpKho(2), 4);
    // No result is compared here; gaining experience and filling the bar simply have to run at the
    // corrected level.
    h.prefs().addExp(1);
    h.tick(0.5f);
}

// Valid levels run from 0 to 50, and 51 tests the value right after the top.
INSTANTIATE_TEST_SUITE_P(Save, DamagedLevel,
                         ::testing::Values(DamagedCase{"above", 999, 50}, DamagedCase{"negative", -7, 0},
                                           DamagedCase{"justAbove", 51, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lm
