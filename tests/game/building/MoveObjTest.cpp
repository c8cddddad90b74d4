/*
 * Buys, drags, confirms, lifts and removes farm objects as a player would, and checks the result
 * on the grid, in the saved records and on screen. The harness turns a world point into the
 * nearest cell, whose id is the key for reading back the object's tag, number, facing and
 * occupancy. A bought object stays in move mode, unpaid, until it is confirmed on a free cell; a
 * long press puts a placed one back into that mode. The tests that restart look at what is rebuilt
 * from those records. The last test checks SetOder's sorting numbers without the farm.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/building/BuildingHarness.h"
#include "game/building/MouseDownHangrao.h"
#include "game/building/ObjIdMapPosInstance.h"
#include "game/building/SetOder.h"
#include "game/livestock/ChuongController.h"
#include "game/surroundings/GiengController.h"
#include "support/Harness.h"

namespace lm {
namespace {

using test::BuildingHarness;

// Free ground right of the plots, left of the pond of locked plots.
const lark::Vec2 spotA{0.8f, 0.0f};
const lark::Vec2 spotB{4.4f, 0.0f};
const lark::Vec2 spotC{0.8f, 2.7f};
// A point on a plot, where an object cannot be set down: reaching it turns the object red, and the
// release sends it back.
const lark::Vec2 overPlot{-5.2f, 0.7f};

class MoveObjTest : public ::testing::Test {
protected:
    BuildingHarness h;
    int cellId(lark::Vec2 at) { return h.cellAt(at)->idLuoi; }
};

TEST_F(MoveObjTest, aBoughtObjectWaitsInMoveModeAndIsPaidOnlyOnConfirm) {
    h.startAt(6, 1000);
    lark::GameObject* bench = h.buy(2, "trangtri0");
    ASSERT_NE(bench, nullptr);
    EXPECT_TRUE(Until::checkInstanceObj);
    EXPECT_TRUE(h.moving()->demMove);
    EXPECT_EQ(h.prefs().getCoin(), 1000);
    // Every move button is offered for a new object.
    for (const char* b : {"btnRemove", "btnRotation", "btnTick"})
        EXPECT_NE(h.find(std::string("CanvasUI/groupBtnMove/") + b), nullptr) << b;

    // Never put on a cell: confirming finds no space and nothing is taken.
    h.confirm();
    EXPECT_EQ(h.textsReading("There is no space"), 1);
    EXPECT_TRUE(h.moving()->demMove);
    EXPECT_EQ(h.prefs().getCoin(), 1000);

    h.remove();
    EXPECT_EQ(h.count("trangtri0"), 0);
    EXPECT_EQ(h.prefs().getCoin(), 1000);
    EXPECT_FALSE(Until::checkInstanceObj);
    EXPECT_FALSE(h.store().getInt("luoisinhvat0"));

    lark::GameObject* placed = h.place(2, "trangtri0", spotA);
    ASSERT_NE(placed, nullptr);
    // The bench costs 150 coins, taken at the confirm: 1000 - 150 = 850.
    EXPECT_EQ(h.prefs().getCoin(), 850);
    int c = cellId(spotA);
    EXPECT_TRUE(h.prefs().getObjLuoi(c));
    EXPECT_EQ(h.prefs().getTagObjLuoi(c), "trangtri");
    EXPECT_EQ(h.prefs().getIdObjLuoi(c), 0);
    EXPECT_FALSE(h.cellAt(spotA)->free());
    EXPECT_FALSE(Until::checkInstanceObj);
    EXPECT_EQ(h.find("CanvasUI/groupBtnMove"), nullptr);
    EXPECT_EQ(placed->parent(), h.hub().tfTrangtri.get());
}

// The indicators show while the object has its moving body: shown as it is bought and dragged, gone once
// it is placed, back when it is lifted again.
TEST_F(MoveObjTest, theIndicatorsShowOnlyWhileTheObjectIsMoved) {
    h.startAt(6, 1000);
    lark::GameObject* bench = h.buy(2, "trangtri0");
    ASSERT_NE(bench, nullptr);
    lark::GameObject* indicators = bench->find("indicators");
    ASSERT_NE(indicators, nullptr);
    h.tick(0.1f);
    EXPECT_TRUE(indicators->activeSelf());
    h.dragTo(bench, h.cellPos(h.cellAt(spotA)));
    EXPECT_TRUE(indicators->activeSelf());
    h.confirm();
    h.tick(0.2f);
    EXPECT_FALSE(h.moving() && h.moving()->demMove);
    EXPECT_FALSE(indicators->activeSelf());
    h.tick(0.5f);
    EXPECT_FALSE(indicators->activeSelf());
    h.enterMove(bench);
    ASSERT_TRUE(h.moving() && h.moving()->demMove);
    h.dragTo(bench, h.cellPos(h.cellAt(spotB)));
    EXPECT_TRUE(indicators->activeSelf());
}

TEST_F(MoveObjTest, draggingOverAPlotTurnsRedAndTheReleaseGoesBackToTheRecordedCell) {
    h.startAt(6, 1000);
    lark::GameObject* mill = h.place(0, "maythucan", spotA);
    ASSERT_NE(mill, nullptr);
    h.enterMove(mill);
    ASSERT_TRUE(mill->getComponent<MoveObj>()->demMove);

    lark::Vec3 from = mill->transform().position();
    h.press(lark::Vec2{from.x, from.y});
    // The drag is played by hand because dragTo lets go at the end, and the red colour has to be
    // read with the finger still down. Thirty steps of 1/30 s make one second; at i = 15 the
    // finger is halfway.
    for (int i = 1; i <= 30; ++i) {
        lark::Vec2 p = lark::Vec2{from.x, from.y} + (overPlot - lark::Vec2{from.x, from.y}) * (i / 30.0f);
        h.move(p);
        h.tick(1 / 30.0f);
    }
    h.tick(0.2f);
    EXPECT_TRUE(h.red(mill));
    h.release();
    h.tick(0.6f);
    lark::Vec3 back = mill->transform().position();
    lark::Vec2 a = h.cellPos(h.cellAt(spotA));
    EXPECT_NEAR(back.x, a.x, 0.01f);
    EXPECT_NEAR(back.y, a.y, 0.01f);
    EXPECT_TRUE(mill->getComponent<MoveObj>()->demMove);

    // Confirming now keeps it on the cell it stands on, whatever it crossed on the way.
    h.confirm();
    EXPECT_FALSE(mill->getComponent<MoveObj>()->demMove);
    EXPECT_TRUE(h.prefs().getObjLuoi(cellId(spotA)));
    EXPECT_FALSE(h.cellAt(spotA)->free());
    EXPECT_EQ(h.textsReading("There is no space"), 0);
}

TEST_F(MoveObjTest, aBoughtObjectBlockedBeforeItStoodOnACellGoesBackToWhereItWasMade) {
    h.startAt(6, 1000);
    lark::GameObject* bench = h.buy(2, "trangtri0");
    ASSERT_NE(bench, nullptr);
    // With no cell recorded yet, this starting position is the place a blocked release has to
    // return to.
    lark::Vec3 made = bench->transform().position();
    h.dragTo(bench, overPlot);
    EXPECT_NEAR(bench->transform().position().x, made.x, 0.01f);
    EXPECT_NEAR(bench->transform().position().y, made.y, 0.01f);
    h.confirm();
    EXPECT_EQ(h.textsReading("There is no space"), 1);
    h.remove();
    // The reserved cell 0 was never touched on its account.
    EXPECT_FALSE(h.cellAt(h.cellPos(h.hub().tfLuoi->child(0)->getComponent<MouseDownLuoi>()))->free());
    // The fallback text comes back when the key was never written, so it shows that cell 0 got no
    // record.
    EXPECT_EQ(h.store().getString("luoinameobj0", "untouched"), "untouched");
}

TEST_F(MoveObjTest, quickTapsOnAFreeCellLeaveItFreeForTheNextBuilding) {
    h.startAt(6, 1000);
    lark::Vec2 at = h.cellPos(h.cellAt(spotA));
    // Three taps on the ground with nothing in hand; if a tap marked the cell as taken, the
    // purchase below could not be placed there.
    for (int i = 0; i < 3; ++i) {
        h.tap(at);
        h.tick(0.1f);
    }
    EXPECT_TRUE(h.cellAt(spotA)->free());
    lark::GameObject* bench = h.place(2, "trangtri0", spotA);
    ASSERT_NE(bench, nullptr);
    EXPECT_TRUE(h.prefs().getObjLuoi(cellId(spotA))) << "the tapped cell takes the bench";
    EXPECT_EQ(h.textsReading("There is no space"), 0);
}

// Whether a is drawn over b, by the drawing's own sort: layer, then order, then the nearer depth.
bool drawnOver(const lark::SpriteRenderer* a, const lark::SpriteRenderer* b) {
    if (a->sortingLayerRank() != b->sortingLayerRank()) return a->sortingLayerRank() > b->sortingLayerRank();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    // A smaller z is nearer. Two sprites equal in all three respects count as not drawn over each
    // other, as the comparison is strict.
    return a->gameObject()->transform().position().z < b->gameObject()->transform().position().z;
}

// Picks the sprites that take part in the height sorting: enabled, with a picture, and on the
// Default layer. Sprites on other layers are ordered by the layer first, so height would not
// decide between them and the bench. The pointers belong to the scene.
std::vector<const lark::SpriteRenderer*> shownSprites(lark::GameObject* g) {
    std::vector<const lark::SpriteRenderer*> out;
    for (const lark::SpriteRenderer* r : g->getComponentsInChildren<lark::SpriteRenderer>())
        if (r->enabled() && !r->picture.empty() && r->sortingLayerName == "Default") out.push_back(r);
    return out;
}

TEST_F(MoveObjTest, aPlacedObjectAndTheFixedFarmAreDrawnByTheirHeight) {
    h.startAt(12, 5000);
    lark::GameObject* bench = h.place(2, "trangtri0", spotA);
    ASSERT_NE(bench, nullptr);
    float benchY = bench->transform().position().y;
    int above = 0, below = 0;
    for (const char* tag : {"nha", "nhakho", "pets", "odat", "odat2", "odat3", "odat-khoa", "rac"}) {
        for (lark::GameObject* fixed : h.findAllWithTag(tag)) {
            float y = fixed->transform().position().y;
            // Objects nearly level with the bench are left out, as the pair has no clear front and
            // back. With the bench at y 0, one at 0.2 is skipped and one at 0.5 is compared.
            if (std::abs(y - benchY) < 0.3f) continue;
            // Higher up the screen means farther back, so the bench must cover what stands above
            // it and be covered by what stands below.
            bool higher = y > benchY;
            (higher ? above : below)++;
            for (const lark::SpriteRenderer* mine : shownSprites(bench))
                for (const lark::SpriteRenderer* theirs : shownSprites(fixed))
                    EXPECT_EQ(drawnOver(mine, theirs), higher)
                        << fixed->name() << " (" << tag << ") at y " << y << ": the bench at y " << benchY
                        << " must be drawn " << (higher ? "over it" : "under it");
        }
    }
    // Guards against the loops finding too little to compare: both directions need at least six
    // fixed objects.
    EXPECT_GT(above, 5);
    EXPECT_GT(below, 5);
}

TEST_F(MoveObjTest, aLongPressReleasedAfterSixTenthsShowsTheArrowButDoesNotMove) {
    h.startAt(6, 1000);
    lark::GameObject* mill = h.place(0, "maythucan", spotA);
    ASSERT_NE(mill, nullptr);
    lark::Vec3 p = mill->transform().position();
    h.press(lark::Vec2{p.x, p.y});
    // By 0.6 s the arrow is there, but the press has not lasted long enough for move mode;
    // enterMove holds for 1.5 s.
    h.tick(0.6f);
    EXPECT_EQ(h.count("muiten"), 1);
    h.release();
    // Another 1.5 s would complete a press whose timer kept running, so this wait shows that the
    // release stopped it.
    h.tick(1.5f);
    EXPECT_EQ(h.count("muiten"), 0);
    EXPECT_FALSE(mill->getComponent<MoveObj>()->demMove);
    EXPECT_FALSE(Until::moveObj);
}

TEST_F(MoveObjTest, noMoveModeWhileTheTutorialIsNotComplete) {
    h.startAt(6, 1000);
    lark::GameObject* mill = h.place(0, "maythucan", spotA);
    ASSERT_NE(mill, nullptr);
    // Cleared after the mill is placed, so the tutorial flag can affect the long press and nothing
    // before it.
    h.store().setInt("TutCompletd", 0);
    h.enterMove(mill);
    EXPECT_EQ(h.count("muiten"), 0);
    EXPECT_FALSE(mill->getComponent<MoveObj>()->demMove);
}

TEST_F(MoveObjTest, aPlacedFactoryInMoveModeOffersNoRemoveButton) {
    h.startAt(6, 1000);
    lark::GameObject* mill = h.place(0, "maythucan", spotA);
    ASSERT_NE(mill, nullptr);
    h.enterMove(mill);
    ASSERT_TRUE(mill->getComponent<MoveObj>()->demMove);
    EXPECT_EQ(h.find("CanvasUI/groupBtnMove/btnRemove"), nullptr);
    EXPECT_NE(h.find("CanvasUI/groupBtnMove/btnRotation"), nullptr);
    EXPECT_NE(h.find("CanvasUI/groupBtnMove/btnTick"), nullptr);
    // Flipped where it stands and confirmed without a drag, it keeps its cell and records the flip.
    h.tap(h.find("CanvasUI/groupBtnMove/btnRotation"));
    h.confirm();
    EXPECT_EQ(h.textsReading("There is no space"), 0);
    EXPECT_FALSE(mill->getComponent<MoveObj>()->demMove);
    // Turning a factory mirrors it: the x scale goes from 1 to -1, and the same -1 is saved as the
    // cell's facing.
    EXPECT_EQ(mill->transform().localScale().x, -1);
    EXPECT_EQ(h.prefs().getRotationLuoi(cellId(spotA)), -1);
}

TEST_F(MoveObjTest, factoryNumbersCountPerKindAndStayWithAMovedFactory) {
    h.startAt(20, 5000);
    lark::GameObject* first = h.place(0, "maythucan", spotA);
    ASSERT_NE(first, nullptr);
    lark::GameObject* second = h.place(0, "maythucan", spotB);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getComponent<ObjIdMapPosInstance>()->idLuoi, 0);
    EXPECT_EQ(second->getComponent<ObjIdMapPosInstance>()->idLuoi, 1);
    EXPECT_EQ(h.prefs().getIdNhamayLuoi(cellId(spotA)), 0);
    EXPECT_EQ(h.prefs().getIdNhamayLuoi(cellId(spotB)), 1);
    EXPECT_EQ(h.prefs().getIdNha("maythucan3"), 2);
    // The next copy of a kind with unlock level 2 needs 9, then 16.
    EXPECT_EQ(h.prefs().getLevelUnlockObj("maythucan", 3), 16);

    h.enterMove(first);
    h.dragTo(first, h.cellPos(h.cellAt(spotC)));
    h.confirm();
    // The factory's number moves with it to the new cell while the old cell is cleared; if either
    // half were missed, a restart could build the mill twice or give it a wrong number.
    EXPECT_EQ(h.prefs().getIdNhamayLuoi(cellId(spotC)), 0);
    EXPECT_FALSE(h.prefs().getObjLuoi(cellId(spotA)));
    EXPECT_TRUE(h.cellAt(spotA)->free());
    EXPECT_EQ(h.prefs().getIdNha("maythucan3"), 2);
    EXPECT_EQ(h.prefs().getCoin(), 5000 - 400);
}

TEST_F(MoveObjTest, eachCopyOfABuildingKindRaisesTheNextCopysLevelBySeven) {
    h.startAt(30, 5000, 100);
    h.place(0, "2.chuonglon", spotA);
    EXPECT_EQ(h.prefs().getLevelUnlockObj("chuong", 2), 12);
    h.place(0, "2.chuonglon", {4.4f, 2.7f});
    // The second pen raises the level from 12 to 12 + 7 = 19. Starting at level 30 keeps both
    // copies within reach.
    EXPECT_EQ(h.prefs().getLevelUnlockObj("chuong", 2), 19);
    EXPECT_EQ(h.prefs().getCoin(), 5000 - 1800);
    EXPECT_EQ(h.prefs().getGem(), 100 - 6);
}

TEST_F(MoveObjTest, theWholeFarmIsRebuiltAfterARestart) {
    h.startAt(20, 5000);
    lark::GameObject* mill = h.buy(0, "maythucan");
    ASSERT_NE(mill, nullptr);
    h.dragTo(mill, h.cellPos(h.cellAt(spotA)));
    h.tap(h.find("CanvasUI/groupBtnMove/btnRotation"));
    h.confirm();
    h.place(0, "maythucan", spotB);
    lark::GameObject* fence = h.buy(3, "hangrao1");
    ASSERT_NE(fence, nullptr);
    h.dragTo(fence, h.cellPos(h.cellAt({0.8f, -1.8f})));
    // Two taps step the fence's variant from 0 to 2, with a short wait after each so that they
    // count as separate taps.
    h.tap(h.find("CanvasUI/groupBtnMove/btnRotation"));
    h.tick(0.1f);
    h.tap(h.find("CanvasUI/groupBtnMove/btnRotation"));
    h.tick(0.1f);
    h.confirm();
    lark::GameObject* road = h.buy(5, "road1");
    ASSERT_NE(road, nullptr);
    h.dragTo(road, h.cellPos(h.cellAt({2.0f, -1.8f})));
    h.tap(h.find("CanvasUI/groupBtnMove/btnRotation"));
    h.confirm();
    h.place(2, "trangtri0", {6.8f, 1.8f});

    // The pointers from before the restart are not used past this point; the rebuilt objects are
    // found by where they stand.
    h.restart();
    // Looks through three parent groups for a child within 0.01 of the cell's position in x and y.
    // A missing group is passed over, and null comes back when nothing stands there.
    auto placedOn = [&](lark::Vec2 at) -> lark::GameObject* {
        lark::Vec2 c = h.cellPos(h.cellAt(at));
        for (const char* group : {"tfNhamay", "tfHangrao", "tfTrangtri"}) {
            lark::GameObject* g = h.find(group);
            for (int i = 0; g && i < g->childCount(); ++i) {
                lark::Vec3 p = g->child(i)->transform().position();
                if (std::abs(p.x - c.x) < 0.01f && std::abs(p.y - c.y) < 0.01f) return g->child(i);
            }
        }
        return nullptr;
    };
    lark::GameObject* m1 = placedOn(spotA);
    lark::GameObject* m2 = placedOn(spotB);
    lark::GameObject* f = placedOn({0.8f, -1.8f});
    lark::GameObject* r = placedOn({2.0f, -1.8f});
    lark::GameObject* d = placedOn({6.8f, 1.8f});
    ASSERT_TRUE(m1 && m2 && f && r && d);
    EXPECT_EQ(m1->tag(), "maythucan");
    EXPECT_EQ(m1->transform().localScale().x, -1);
    EXPECT_EQ(m2->transform().localScale().x, 1);
    EXPECT_EQ(m1->getComponent<ObjIdMapPosInstance>()->idLuoi, 0);
    EXPECT_EQ(m2->getComponent<ObjIdMapPosInstance>()->idLuoi, 1);
    EXPECT_EQ(f->getComponent<MouseDownHangrao>()->idchange, 2);
    EXPECT_EQ(f->child(0)->child(0)->getComponent<lark::SpriteRenderer>()->picture, "fence1.c");
    EXPECT_EQ(r->transform().localScale().x, -1);
    EXPECT_EQ(d->tag(), "trangtri");
    EXPECT_EQ(d->transform().localScale().x, 1);
    EXPECT_FALSE(h.cellAt(spotA)->free());
    EXPECT_FALSE(h.cellAt({0.8f, -1.8f})->free());

    // A fence restored at its last variant steps round to the first.
    h.enterMove(f);
    h.tap(h.find("CanvasUI/groupBtnMove/btnRotation"));
    h.tick(0.1f);
    EXPECT_EQ(f->getComponent<MouseDownHangrao>()->idchange, 0);
}

TEST_F(MoveObjTest, aFenceDraggedOntoARoadTurnsRedAndGoesBack) {
    h.startAt(20, 5000);
    h.place(5, "road1", spotA);
    lark::GameObject* fence = h.place(3, "hangrao1", spotB);
    ASSERT_NE(fence, nullptr);
    h.enterMove(fence);
    lark::Vec3 from = fence->transform().position();
    lark::Vec2 road = h.cellPos(h.cellAt(spotA));
    h.press(lark::Vec2{from.x, from.y});
    for (int i = 1; i <= 30; ++i) {
        h.move(lark::Vec2{from.x, from.y} + (road - lark::Vec2{from.x, from.y}) * (i / 30.0f));
        h.tick(1 / 30.0f);
    }
    h.tick(0.2f);
    EXPECT_TRUE(h.red(fence));
    h.release();
    h.tick(0.6f);
    EXPECT_NEAR(fence->transform().position().x, h.cellPos(h.cellAt(spotB)).x, 0.01f);
}

TEST_F(MoveObjTest, aNewPenGivesItsFirstFeedOnceAndAMovedPenOrWellKeepsItsTimes) {
    h.startAt(30, 20000, 100);
    // Stock is compared with the amount before the purchase: the first cow pen adds 4 of item 21,
    // the second adds none.
    int feed = h.stock(21);
    lark::GameObject* cows = h.place(0, "4.chuongbo", spotA);
    ASSERT_NE(cows, nullptr);
    EXPECT_EQ(h.stock(21), feed + 4);
    EXPECT_EQ(cows->getComponent<ChuongController>()->idChuong, cellId(spotA));
    h.place(0, "4.chuongbo", {4.4f, 2.7f});
    EXPECT_EQ(h.stock(21), feed + 4);

    // A producing cow: its stamp and fed flag follow the pen to its new cell.
    int a = cellId(spotA);
    h.prefs().setTimeStartConvat(a, 0, 12345);
    h.prefs().setChoan(a, 0, 1);
    h.enterMove(cows);
    // The height comes to -2.7 + 1.8 = -0.9, the same point the cell id is read from below.
    h.dragTo(cows, h.cellPos(h.cellAt({0.8f, -2.7f + 1.8f})));
    h.confirm();
    int c = cellId({0.8f, -0.9f});
    // If both points gave the same cell, the checks below would pass without a move.
    ASSERT_NE(c, a);
    // The pen and the well hold their cell's id, which is also the key for their stored times, so
    // a move has to change the id and carry the stored values over together.
    EXPECT_EQ(cows->getComponent<ChuongController>()->idChuong, c);
    EXPECT_EQ(h.prefs().getTimeStartConvat(c, 0), 12345);
    EXPECT_EQ(h.prefs().getChoan(c, 0), 1);

    lark::GameObject* well = h.place(0, "gieng", {6.8f, 0.0f});
    ASSERT_NE(well, nullptr);
    int w = cellId({6.8f, 0.0f});
    int started = h.prefs().getTimeStarGieng(w);
    EXPECT_GT(started, 0);
    h.enterMove(well);
    h.dragTo(well, h.cellPos(h.cellAt({6.8f, 1.8f})));
    h.confirm();
    int w2 = cellId({6.8f, 1.8f});
    EXPECT_EQ(well->getComponent<GiengController>()->idgieng, w2);
    EXPECT_EQ(h.prefs().getTimeStarGieng(w2), started);
    EXPECT_EQ(h.prefs().getTimeStarGieng(w), 0);
}

TEST_F(MoveObjTest, staleOrDamagedRecordsAreSkippedAtRestore) {
    h.startAt(10, 1000);
    int a = cellId(spotA), b = cellId(spotB), c = cellId(spotC), d = cellId({6.8f, 1.8f});
    h.prefs().saveObjLuoi("trangtri", 0, 0, a);   // a facing of 0 counts as 1
    h.prefs().saveObjLuoi("trangtri", 99, 1, b);  // no such decoration
    h.prefs().saveObjLuoi("odat", 0, 1, c);       // a tag with no shop array
    h.prefs().saveObjLuoi("trangtri", 1, 1, d);
    // Saving also marks the cell as taken, so it is emptied after the save and not before.
    h.prefs().setObjLuoi(d, 0);  // the cell reads empty whatever its other keys hold
    h.restart();
    lark::GameObject* deco = h.find("tfTrangtri");
    ASSERT_NE(deco, nullptr);
    ASSERT_EQ(deco->childCount(), 1);
    EXPECT_EQ(deco->child(0)->transform().localScale().x, 1);
    EXPECT_EQ(deco->child(0)->name(), "trangtri0");
    EXPECT_FALSE(h.cellAt(spotA)->free());
    // A record that cannot be built gives no object, yet its cell still counts as taken; d is free
    // because its occupancy was set to 0.
    EXPECT_FALSE(h.cellAt(spotB)->free());
    EXPECT_FALSE(h.cellAt(spotC)->free());
    EXPECT_TRUE(h.cellAt({6.8f, 1.8f})->free());
}

TEST(SetOderTest, orderComesFromTheHeightAndTheTagsOffsets) {
    lark::Harness h;
    SetOder* order = nullptr;
    lark::GameObject* deco = nullptr;
    h.build([&](lark::Scene& s) {
        deco = s.createObject("deco");
        deco->setTag("trangtri");
        deco->transform().setPosition({0, 1.25f, 0});
        s.createObject("a", deco)->addComponent<lark::SpriteRenderer>("deco.bench");
        s.createObject("b", deco)->addComponent<lark::SpriteRenderer>("place.shadow");
        order = deco->addComponent<SetOder>();
    });
    h.frame();
    // The order is the height times -10, cut towards zero: 1.25 gives -12.5 and so -12, while
    // -3.07 gives 30.7 and so 30. Lower objects get larger numbers and are drawn in front.
    EXPECT_EQ(order->order, -12);
    // The sprites here start 6 above the object's order and go down by one for the second child:
    // -12 + 6 = -6, then -7.
    EXPECT_EQ(deco->child(0)->getComponent<lark::SpriteRenderer>()->sortingOrder, -6);
    EXPECT_EQ(deco->child(1)->getComponent<lark::SpriteRenderer>()->sortingOrder, -7);
    // Depth follows y, which settles objects that share an order: 1.25 and 1.28 both give -12, and
    // the lower one has the smaller z and is nearer.
    EXPECT_FLOAT_EQ(deco->transform().position().z, 1.25f);
    EXPECT_EQ(SetOder::orderOf(-3.07f), 30);
    EXPECT_EQ(SetOder::orderOf(2.0f), -20);

    order->sortingLayer("move");
    order->reloadOrder();
    // On the move layer the object is pulled to z -25, in front of objects on the farm whose depth
    // follows their height.
    EXPECT_FLOAT_EQ(deco->transform().position().z, -25);
    EXPECT_EQ(deco->child(0)->getComponent<lark::SpriteRenderer>()->sortingLayerName, "move");
    order->sortingLayer("Default");
    // Going back to Default restores the depth at once, without another call to reloadOrder.
    EXPECT_FLOAT_EQ(deco->transform().position().z, 1.25f);
    EXPECT_EQ(deco->child(1)->getComponent<lark::SpriteRenderer>()->sortingLayerName, "Default");
}

}  // namespace
}  // namespace lm
