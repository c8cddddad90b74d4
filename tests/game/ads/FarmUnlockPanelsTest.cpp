#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/TestAdNetwork.h"
#include "engine/ui/Button.h"
#include "game/ads/UnlockPanel.h"
#include "game/ads/rewardconttroler.h"
#include "game/building/UnlockItem.h"
#include "game/production/ProductionHarness.h"

namespace lm::test {

namespace {

// One slot of each livestock and factory panel: the factory whose recipe strip holds it, the recipe it opens
// early and a recipe of the same strip that must stay locked.
struct PanelCase {
    const char* tag;
    const char* panel;
    int slot;
    int idsp;
    int otherIdsp;
    const char* flag;
    int rewardId;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.panel << " slot " << c.slot;
}

const PanelCase kPanels[] = {
    {"maythucan", "channuoipanel", 2, 22, 23, "Channuoi3", 3},
    {"nhamay", "Nhamaypanel", 0, 33, 34, "Nhamay1", 6},
    {"maysua", "NhamaySuapanel", 3, 49, 48, "Nhamaysua4", 15},
    {"lonuong", "LonuongPanel", 4, 44, 43, "Lonuong5", 21},
    {"douong", "NhamayDouong", 3, 59, 58, "Douong4", 25},
    {"thomay", "NhamayThomay", 1, 53, 52, "thomay2", 28},
};

class FarmUnlockPanels : public ProductionHarness {
public:
    void begin(int level) {
        auto ads = std::make_unique<lark::TestAdNetwork>();
        net = ads.get();
        engine().setAds(std::move(ads));
        prepare(level, 500);
        start();
    }
    // Opens the dialog of factory 0 of that kind, placing it first.
    // Places a factory of the kind and opens its dialog with the recipes of `idsps` in it; false, with the
    // reason added, when any of it is not there (the test asserts on the result).
    bool openFactory(const std::string& tag, std::initializer_list<int> idsps) {
        NhamayControll* n = placeFactory(tag, 0);
        if (!n) {
            ADD_FAILURE() << "no " << tag << " could be placed";
            return false;
        }
        tapFactory(n);
        if (!dialog(3)->activeSelf() || !panel(n)) {
            ADD_FAILURE() << "the dialog of the " << tag << " did not open";
            return false;
        }
        head = panel(n)->itemDangsx.get();
        for (int idsp : idsps)
            if (!lockOf(idsp)) {
                ADD_FAILURE() << "the " << tag << " has no recipe " << idsp << " with its lock";
                return false;
            }
        return head != nullptr;
    }
    lark::GameObject* recipe(int idsp) { return find("recipe" + std::to_string(idsp)); }
    lark::GameObject* lockOf(int idsp) {
        lark::GameObject* r = recipe(idsp);
        return r ? r->child(1) : nullptr;
    }
    lark::GameObject* videoOf(int idsp) {
        lark::GameObject* lock = lockOf(idsp);
        return lock ? lock->find("videobtn") : nullptr;
    }
    const Recipe& recipeOf(int idsp) {
        for (const FactoryKind& f : content().factories)
            for (const Recipe& r : f.recipes)
                if (r.idsp == idsp) return r;
        throw std::logic_error("no recipe " + std::to_string(idsp));
    }
    void stockMaterials(int idsp) {
        for (const ItemOrder& m : recipeOf(idsp).itemNedd)
            if (m.soluong > 0) prefs().addKho(m.idVatphams, 5 * m.soluong);
    }

    lark::TestAdNetwork* net = nullptr;
    lark::GameObject* head = nullptr;
};

class EachFarmPanel : public ::testing::TestWithParam<PanelCase>, public FarmUnlockPanels {};

TEST_P(EachFarmPanel, AWatchedVideoOpensExactlyItsRecipeAtOnceAndForGood) {
    const PanelCase& c = GetParam();
    begin(3);
    stockMaterials(c.idsp);
    ASSERT_TRUE(openFactory(c.tag, {c.idsp, c.otherIdsp}));
    ASSERT_TRUE(lockOf(c.idsp)->activeSelf()) << "locked by its level";
    lark::GameObject* video = videoOf(c.idsp);
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->activeInHierarchy());
    ASSERT_NE(videoOf(c.otherIdsp), nullptr);
    EXPECT_TRUE(videoOf(c.otherIdsp)->activeInHierarchy());

    // Locked means locked: pulling it up queues nothing and takes nothing.
    int material = recipeOf(c.idsp).itemNedd[0].idVatphams;
    int held = stock(material);
    dragRecipe(c.idsp, head);
    EXPECT_TRUE(queue(c.tag, 0).empty());
    EXPECT_EQ(stock(material), held);

    // A skipped video grants nothing.
    tap(video);
    ASSERT_TRUE(net->videoShowing());
    net->skipRewarded();
    frame();
    EXPECT_TRUE(lockOf(c.idsp)->activeSelf());
    EXPECT_EQ(store().getInt(c.flag), 0);

    tap(video);
    ASSERT_TRUE(net->videoShowing());
    EXPECT_EQ(rewardconttroler::Instance->_ID, c.rewardId);
    net->completeRewarded();
    EXPECT_FALSE(lockOf(c.idsp)->activeSelf()) << "opens at once";
    EXPECT_FALSE(video->activeSelf());
    EXPECT_TRUE(recipe(c.idsp)->getComponent<lark::Button>()->interactable);
    for (int k = 0; k < UnlockPanel::kind(c.panel)->slots; ++k)
        EXPECT_EQ(store().getInt(UnlockPanel::flagKey(c.panel, k)), k == c.slot ? 1 : 0) << "slot " << k;
    EXPECT_TRUE(lockOf(c.otherIdsp)->activeSelf());
    EXPECT_TRUE(videoOf(c.otherIdsp)->activeInHierarchy());

    dragRecipe(c.idsp, head);
    EXPECT_EQ(queue(c.tag, 0), std::vector<int>{c.idsp}) << "the factory makes it now";

    closeDialogs();
    restart();
    ASSERT_TRUE(openFactory(c.tag, {c.idsp, c.otherIdsp}));
    ASSERT_NE(videoOf(c.idsp), nullptr);
    ASSERT_NE(videoOf(c.otherIdsp), nullptr);
    EXPECT_FALSE(lockOf(c.idsp)->activeSelf()) << "still open after a restart";
    EXPECT_FALSE(recipe(c.idsp)->getComponent<UnlockItem>()->locked());
    EXPECT_TRUE(recipe(c.idsp)->getComponent<lark::Button>()->interactable);
    EXPECT_FALSE(videoOf(c.idsp)->activeSelf());
    EXPECT_TRUE(lockOf(c.otherIdsp)->activeSelf());
    EXPECT_TRUE(videoOf(c.otherIdsp)->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Panels, EachFarmPanel, ::testing::ValuesIn(kPanels),
                         [](const ::testing::TestParamInfo<PanelCase>& i) {
                             return std::string(i.param.panel);
                         });

class FarmUnlockPanelsTest : public ::testing::Test, public FarmUnlockPanels {};

// "Douong5" is read but no reward id writes it: its recipe shows no video button and still honours the flag.
TEST_F(FarmUnlockPanelsTest, ASlotNoVideoOpensHasNoButtonButHonoursItsFlag) {
    begin(3);
    ASSERT_TRUE(openFactory("douong", {60}));
    EXPECT_TRUE(lockOf(60)->activeSelf());
    EXPECT_EQ(videoOf(60), nullptr);
    closeDialogs();
    store().setInt("Douong5", 1);
    restart();
    ASSERT_TRUE(openFactory("douong", {59, 60}));
    EXPECT_FALSE(lockOf(60)->activeSelf());
    EXPECT_TRUE(recipe(60)->getComponent<lark::Button>()->interactable);
    EXPECT_TRUE(lockOf(59)->activeSelf());
}

// A recipe the player's level has opened shows no video button; one still locked does.
TEST_F(FarmUnlockPanelsTest, OnlyARecipeLockedByItsLevelOffersAVideo) {
    begin(8);
    ASSERT_TRUE(openFactory("nhamay", {34, 35}));
    ASSERT_NE(videoOf(34), nullptr);
    ASSERT_NE(videoOf(35), nullptr);
    EXPECT_FALSE(lockOf(34)->activeSelf());
    EXPECT_FALSE(videoOf(34)->activeInHierarchy());
    EXPECT_TRUE(lockOf(35)->activeSelf());
    EXPECT_TRUE(videoOf(35)->activeInHierarchy());
}

}  // namespace

}  // namespace lm::test
