/*
 * Drives livestock pens through a running farm scene and checks what the player sees against what
 * the store holds. Most tests write an animal's stored keys or feed stock, place a pen so that it
 * picks that state up, then tap or drag and read back stock, animal state and keys. An animal goes
 * from "null" (hungry) to "phattrien" (producing) to "thuhoach" (ready) and back to "null". Order
 * matters: keys are written before the pen is placed, and pens are placed again after a restart.
 * The geometry helpers at the top serve the fence test alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/livestock/ChuongController.h"
#include "game/livestock/LivestockHarness.h"
#include "game/livestock/MouseDownConvat.h"

namespace lm::test {
namespace {

constexpr int pigFeed = 20, bacon = 27, chickenFeed = 19;

class PenTest : public ::testing::Test {
protected:
    // Built anew for each test, so stock, keys and placed pens do not carry over from one test to
    // the next.
    LivestockHarness h;
    void SetUp() override {
        h.prepare(10, 5000);
        h.start();
    }
    // The key is the cell and the animal index run together: cell 43, animal 1 reads "choan431". A
    // key with no stored integer comes back as -12345, which differs from a stored 0.
    int choan(int cell, int n) { return h.storedInt("choan" + std::to_string(cell) + std::to_string(n)); }
    // Drags the bag out of the feed popup now open over the animals given.
    void dragBagOver(const std::vector<MouseDownConvat*>& over, float seconds = 2) {
        // The popup has to be open already. The ASSERT below ends only this helper, not the test
        // that called it, so without the button nothing is dragged and the caller's own checks
        // fail next.
        lark::GameObject* popup = h.hub().dialogTime.get();
        lark::GameObject* btn = popup ? popup->find("btnTui") : nullptr;
        ASSERT_NE(btn, nullptr);
        // The path starts on the bag button and then visits the animals in the order given, so
        // with scarce feed the order can decide who eats.
        std::vector<lark::Vec2> path{h.worldAt(btn)};
        for (MouseDownConvat* c : over) path.push_back(h.at(c));
        h.drag(path, seconds);
        h.tick(0.1f);
    }
};

struct Box {
    float x0, y0, x1, y1;
    // Shared edges count as inside: ink that just touches the fence line passes.
    bool holds(const Box& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
};
std::string show(const Box& b) {
    return "[" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + " .. " + std::to_string(b.x1) + ", " +
           std::to_string(b.y1) + "]";
}
Box drawnBox(const lark::SpriteRenderer& r) {
    lark::Vec2 c = r.boundsCenter(), s = r.boundsSize();
    return {c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
}
// Where a sprite puts paint, by the game's pictures: a composite's layers, not its whole frame.
Box inkBox(const lark::SpriteRenderer& r, const lark::PictureLibrary& pictures) {
    const lark::Picture* p = pictures.find(r.picture);
    // A picture the library does not know has no layers to measure, so the whole drawn rectangle
    // stands in for its ink.
    if (!p) return drawnBox(r);
    lark::Vec2 c = r.boundsCenter();
    lark::Vec3 scale = r.transform().lossyScale();
    lark::Vec2 size = r.size ? *r.size : p->size;
    // Scene units per picture unit. A picture 2 wide, drawn at size 3 under a scale of 0.5, gives
    // 1.5 / 2 = 0.75. The abs keeps the factor positive for a sprite flipped by a negative scale,
    // so x0 stays left of x1.
    float kx = std::abs(size.x * scale.x) / p->size.x, ky = std::abs(size.y * scale.y) / p->size.y;
    Box ink{-p->size.x / 2, -p->size.y / 2, p->size.x / 2, p->size.y / 2};
    // An inside-out box, so the first real layer replaces every side through min and max. Starting
    // from the full frame would leave the result as large as the frame.
    if (!p->layers.empty()) ink = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const lark::PictureLayer& l : p->layers) {
        if (!l.picture) continue;
        // Layer offsets are taken as layer centres, hence half extents: a picture 1 wide at layer
        // scale 0.5 with offset 0.3 spans 0.05 to 0.55.
        lark::Vec2 half{l.picture->size.x * l.scale.x / 2, l.picture->size.y * l.scale.y / 2};
        ink = {std::min(ink.x0, l.offset.x - half.x), std::min(ink.y0, l.offset.y - half.y),
               std::max(ink.x1, l.offset.x + half.x), std::max(ink.y1, l.offset.y + half.y)};
    }
    return {c.x + ink.x0 * kx, c.y + ink.y0 * ky, c.x + ink.x1 * kx, c.y + ink.y1 * ky};
}
// Inside the fence: within the yard's outline, above the front rail (the yard's lowest wide bar).
Box fenceOf(const lark::SpriteRenderer& pen, const lark::Picture& picture) {
    // The layers are measured in picture units around the picture's centre. These two factors turn
    // the result into scene units, so it can be compared with inkBox.
    Box drawn = drawnBox(pen);
    lark::Vec2 c = pen.boundsCenter();
    float kx = (drawn.x1 - drawn.x0) / picture.size.x, ky = (drawn.y1 - drawn.y0) / picture.size.y;
    std::vector<lark::PictureLayer> layers;
    for (const lark::PictureLayer& l : picture.layers) {
        if (l.picture && l.picture->kind == lark::PictureKind::Composite)
            for (lark::PictureLayer inner : l.picture->layers) {
                // The inner layer is a copy, so shifting it into the outer picture's frame leaves
                // the shared library picture untouched. Only one level of nesting is opened here.
                inner.offset = inner.offset + l.offset;
                layers.push_back(inner);
            }
        else
            layers.push_back(l);
    }
    // The first layer after flattening is taken as the yard's ground. The picture therefore needs
    // at least one layer, and that layer needs a picture of its own.
    const lark::PictureLayer& yard = layers.front();
    Box fence{yard.offset.x - yard.picture->size.x / 2, yard.offset.y - yard.picture->size.y / 2,
              yard.offset.x + yard.picture->size.x / 2, yard.offset.y + yard.picture->size.y / 2};
    // Starts at the yard's bottom edge, so with no matching bar the whole yard counts. For a yard
    // 4 wide, a bar matches when it is over 3.6 wide and under 0.2 high; the highest top edge
    // among the matches becomes the fence's lower limit.
    float rail = fence.y0;
    for (const lark::PictureLayer& l : layers)
        if (l.picture && l.picture->size.x > 0.9f * yard.picture->size.x && l.picture->size.y < 0.2f)
            rail = std::max(rail, l.offset.y + l.picture->size.y / 2);
    fence.y0 = rail;
    return {c.x + fence.x0 * kx, c.y + fence.y0 * ky, c.x + fence.x1 * kx, c.y + fence.y1 * ky};
}

// Every kind of pen keeps each of its animals, and their troughs, inside its fence, and shows no animal
// but its own.
TEST_F(PenTest, EveryAnimalStandsInsideItsPensFence) {
    const GameContent& c = *sharedContent(GameOptions{}.contentDir).content;
    const lark::PictureLibrary& pictures = gamePictures();
    // Each kind gets its own cell from 60 up, so no pen reads keys belonging to another. The x
    // position shifts by 0.37 per kind, which checks the layout at varying places: the first pen
    // stands at 1.97, the second at 2.34.
    int kinds = 0, cell = 60;
    for (const ShopEntry& e : c.nhaEntries) {
        if (e.tag != "chuong") continue;
        ++kinds;
        ChuongController* pen = h.pen(e.obj, cell++, {1.6f + 0.37f * kinds, 0.8f});
        ASSERT_NE(pen, nullptr) << e.obj;
        h.tick(0.5f);
        auto* yard = pen->gameObject()->getComponent<lark::SpriteRenderer>();
        const lark::Picture* picture = pictures.find(yard->picture);
        ASSERT_TRUE(picture && picture->kind == lark::PictureKind::Composite)
            << e.obj << " " << yard->picture;
        Box fence = fenceOf(*yard, *picture);
        ASSERT_FALSE(pen->convat.empty()) << e.obj;
        for (const lark::Handle<MouseDownConvat>& a : pen->convat) {
            auto* body = a->gameObject()->getComponent<lark::SpriteRenderer>();
            // The animal's painted glyphs identify it inside other pictures. If its picture is
            // unknown or has no glyphs, this is empty and the search below passes without
            // comparing.
            std::string painted = pictures.find(body->picture) ? pictures.find(body->picture)->glyphs : "";
            EXPECT_TRUE(fence.holds(inkBox(*body, pictures)))
                << e.obj << " animal " << a->idConvat << " " << show(inkBox(*body, pictures))
                << " outside the fence " << show(fence);
            lark::GameObject* trough = a->gameObject()->find("spThucan");
            ASSERT_NE(trough, nullptr);
            auto* t = trough->getComponent<lark::SpriteRenderer>();
            EXPECT_TRUE(fence.holds(inkBox(*t, pictures)))
                << e.obj << " trough " << a->idConvat << " " << show(inkBox(*t, pictures))
                << " outside the fence " << show(fence);
            // No extra animal painted into the yard.
            std::vector<const lark::Picture*> todo{picture};
            // Walks the yard's picture and its nested layers to any depth with an explicit stack,
            // so an animal painted deep inside a composite is found too.
            while (!todo.empty()) {
                const lark::Picture* p = todo.back();
                todo.pop_back();
                EXPECT_TRUE(painted.empty() || p->glyphs != painted) << e.obj << " paints a " << painted;
                for (const lark::PictureLayer& l : p->layers)
                    if (l.picture) todo.push_back(l.picture);
            }
        }
        // The pen is removed and given a moment to go before the next kind is placed, since
        // neighbouring positions are only 0.37 apart and the pens would overlap.
        lark::destroy(pen->gameObject());
        h.tick(0.1f);
    }
    // Ties the number of pens visited to the pens defined in the content, so a kind that lost its
    // shop entry is noticed rather than skipped silently.
    EXPECT_EQ(kinds, static_cast<int>(c.pens.size()));
}

TEST_F(PenTest, OneTapOnThePenCollectsEveryWaitingProductAFifthOfASecondApart) {
    // A negative age stores start stamp 0 with the fed flag at 1, which the pen reads as a product
    // waiting.
    for (int n = 0; n < 3; ++n) h.fed(40, n, -1);
    ChuongController* pen = h.pen("2.chuonglon", 40);
    ASSERT_NE(pen, nullptr);
    ASSERT_EQ(pen->convat.size(), 3u);
    for (auto& c : pen->convat) EXPECT_EQ(c->trangthai, "thuhoach");
    int before = h.stock(bacon);
    h.tap(h.at(pen->gameObject()) + lark::Vec2{-0.9f, 0.5f});
    h.frame();
    // The first product comes in the frame after the tap, the others at 0.2 s and 0.4 s. The
    // further second afterwards shows that the series stops at three.
    EXPECT_EQ(h.stock(bacon), before + 1);
    h.tick(0.2f);
    EXPECT_EQ(h.stock(bacon), before + 2);
    h.tick(0.2f);
    EXPECT_EQ(h.stock(bacon), before + 3);
    h.tick(1.0f);
    EXPECT_EQ(h.stock(bacon), before + 3);
    // Collecting writes 0 over the flag rather than leaving it at 1, so the animals are hungry
    // again and would not come back as ready.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(choan(40, n), 0);
    for (auto& c : pen->convat) EXPECT_EQ(c->trangthai, "null");
    EXPECT_EQ(h.count("objDragTuithucan"), 0);
}

TEST_F(PenTest, WithOneReadyAndTwoProducingTheTapCollectsOneAndOpensNoFeedPopup) {
    h.fed(41, 0, -1);
    h.fed(41, 1, 60);
    h.fed(41, 2, 60);
    ChuongController* pen = h.pen("2.chuonglon", 41);
    int before = h.stock(bacon);
    h.tap(h.at(pen->gameObject()) + lark::Vec2{-0.9f, 0.5f});
    h.tick(1.0f);
    EXPECT_EQ(h.stock(bacon), before + 1);
    EXPECT_EQ(h.count("objDragTuithucan"), 0);
    EXPECT_EQ(pen->convat[1]->trangthai, "phattrien");
    // The products of the others still come when their time is up, by the wall clock.
    EXPECT_NEAR(pen->convat[1]->timeClock, 1800 - 61, 2);
}

TEST_F(PenTest, APenWithNoProductOpensTheFeedPopupCountingTheFeedInStock) {
    h.prefs().addKho(pigFeed, 7);
    ChuongController* pen = h.pen("2.chuonglon", 42);
    h.tap(h.at(pen->gameObject()) + lark::Vec2{-0.9f, 0.5f});
    h.tick(0.1f);
    lark::GameObject* popup = h.hub().dialogTime.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name(), "objDragTuithucan");
    EXPECT_EQ(h.textOf(popup->find("btnTui/count")), std::to_string(h.stock(pigFeed)));
    // Opening the popup only shows the feed; nothing is spent until an animal eats.
    EXPECT_EQ(h.stock(pigFeed), 7);
}

TEST_F(PenTest, ABagWithTwoFeedFeedsTwoOfThreeHungryAnimalsAndSaysSoOverTheThird) {
    // Adds the difference, so the stock is exactly 2 whatever the farm started with.
    h.prefs().addKho(pigFeed, 2 - h.stock(pigFeed));
    ChuongController* pen = h.pen("2.chuonglon", 43);
    h.tap(h.at(pen->convat[0].get()));
    h.tick(0.1f);
    dragBagOver({pen->convat[0].get(), pen->convat[1].get(), pen->convat[2].get()});
    EXPECT_EQ(h.stock(pigFeed), 0);
    int fed = 0;
    for (int n = 0; n < 3; ++n) {
        // Which two animals eat is left open. Each one's flag is checked against its own state,
        // and an animal that was not fed must still have no stored flag at all.
        bool producing = pen->convat[n]->trangthai == "phattrien";
        EXPECT_EQ(choan(43, n), producing ? 1 : -12345) << n;
        if (producing) {
            ++fed;
            // The tolerance of 3 s covers the two-second drag, during which the first animal is
            // fed before the clock is read here.
            EXPECT_NEAR(h.storedInt("timeStartConvat43" + std::to_string(n)), Until::timeNow(), 3);
        }
    }
    EXPECT_EQ(fed, 2);
    EXPECT_EQ(h.textsReading("Not enough food"), 1);
}

TEST_F(PenTest, ABagOfAnotherFeedIsIgnored) {
    h.prefs().addKho(chickenFeed, 5);
    ChuongController* pen = h.pen("2.chuonglon", 44);
    int feed = h.stock(chickenFeed);
    lark::Vec2 start = h.at(pen->gameObject()) + lark::Vec2{0, 2.0f};
    h.press(start);
    h.frame();
    // The bag is made directly through the hub under the held pointer, because the pen's own popup
    // offers the pigs' feed.
    h.hub()._sinhtuithucan(chickenFeed, start.x, start.y, 0);
    for (int i = 0; i <= 30; ++i) {
        // Moves in 31 small steps, one per frame, from the start (i = 0) through halfway (i = 15)
        // to the animal (i = 30), so the bag is carried there rather than jumping.
        h.move(start + (h.at(pen->convat[0].get()) - start) * (static_cast<float>(i) / 30));
        h.frame();
    }
    h.tick(0.3f);
    h.release();
    h.tick(0.1f);
    EXPECT_EQ(h.stock(chickenFeed), feed);
    EXPECT_EQ(pen->convat[0]->trangthai, "null");
    EXPECT_EQ(h.textsReading("Not enough food"), 0);
}

TEST_F(PenTest, ProductionFinishesWhileTheGameIsClosed) {
    h.prefs().addKho(pigFeed, 3);
    ChuongController* pen = h.pen("2.chuonglon", 45);
    h.tap(h.at(pen->convat[0].get()));
    h.tick(0.1f);
    dragBagOver({pen->convat[0].get()});
    ASSERT_EQ(pen->convat[0]->trangthai, "phattrien");
    h.restart();
    // Five seconds beyond the 1800 s of production, all passing while no pen is placed. The new
    // pen has to work out the result from the stored stamp.
    h.engine().clock().advance(1800 + 5);
    pen = h.pen("2.chuonglon", 45);
    EXPECT_EQ(pen->convat[0]->trangthai, "thuhoach");
    EXPECT_TRUE(pen->convat[0]->objhothuhoach->activeSelf());
    EXPECT_EQ(pen->convat[1]->trangthai, "null");
    // A tap on the ready marker collects it.
    int before = h.stock(bacon);
    h.tap(pen->convat[0]->objhothuhoach.get());
    h.tick(0.1f);
    EXPECT_EQ(h.stock(bacon), before + 1);
}

TEST_F(PenTest, AMovedPenKeepsEveryAnimalsTimeUnderItsNewCell) {
    h.fed(46, 1, 600);
    ChuongController* pen = h.pen("2.chuonglon", 46);
    // About 1200 s: 1800 less the 600 already produced. The move must carry this over, not start
    // the wait again.
    int left = pen->convat[1]->timeClock;
    pen->movePen(47);
    EXPECT_EQ(h.storedInt("timeStartConvat461"), 0);
    EXPECT_EQ(h.storedInt("choan461"), 0);
    EXPECT_EQ(h.storedInt("choan471"), 1);
    h.tick(1.0f);
    EXPECT_NEAR(pen->convat[1]->timeClock, left - 1, 1);
    EXPECT_EQ(pen->convat[1]->idLuoi, 47);
    // Rebuilding the pen on cell 47 proves that the time was stored under the new cell and not
    // just kept in the live animal.
    h.restart();
    pen = h.pen("2.chuonglon", 47);
    EXPECT_NEAR(pen->convat[1]->timeClock, left - 2, 2);
}

TEST_F(PenTest, TheHarvestPopUpShowsTheAnimalsProductAndTheAnimalItsVoice) {
    h.fed(48, 0, -1);
    ChuongController* pen = h.pen("1.chuongga", 48);
    std::uint64_t cluck = h.plays(5);
    h.tap(pen->convat[0]->objhothuhoach.get());
    h.frame();
    lark::GameObject* popup = h.find("objThuhoach");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->find("main/pic")->getComponent<lark::SpriteRenderer>()->picture, "egg");
    h.tap(h.at(pen->convat[1].get()));
    h.frame();
    EXPECT_GT(h.plays(5), cluck);
}

TEST_F(PenTest, APillHalvesTheWaitOnceAndTheStoreKeepsTheCutThenDiamondsFinishIt) {
    h.fed(50, 0, 0);
    ChuongController* pen = h.pen("2.chuonglon", 50);
    MouseDownConvat* pig = pen->convat[0].get();
    h.prefs().addKho(h.hub().idSpeedTime, 1);
    h.tap(h.at(pig));
    h.tick(0.1f);
    // speedTime() and buyKcpt() take no animal, so the tap must first have made this pig the hub's
    // current one.
    ASSERT_EQ(h.hub().mouseDownConvat.get(), pig);
    ASSERT_NE(h.hub().dialogTime.get(), nullptr);
    EXPECT_EQ(h.hub().dialogTime->name(), "canvasTime");
    h.hub().speedTime();
    EXPECT_NEAR(pig->timeClock, 900, 2);
    // The cut is stored by moving the start stamp back: with 900 of 1800 s left, the animal looks
    // as if it was fed 900 s ago. That is why the shorter wait survives the restart below.
    EXPECT_NEAR(h.storedInt("timeStartConvat500"), Until::timeNow() - 900, 2);
    h.tick(3.0f);
    // One countdown: three seconds take three seconds off, not six.
    EXPECT_NEAR(pig->timeClock, 897, 2);
    h.restart();
    pen = h.pen("2.chuonglon", 50);
    pig = pen->convat[0].get();
    EXPECT_NEAR(pig->timeClock, 896, 3);
    h.store().setInt("Diamod", 10);
    h.tap(h.at(pig));
    h.tick(0.1f);
    // Read before buying, while the pig is still producing.
    int price = pig->getKcpt();
    h.hub().buyKcpt();
    h.frame();
    EXPECT_EQ(h.prefs().getDiamod(), 10 - price);
    EXPECT_EQ(pig->trangthai, "thuhoach");
    // Finishing clears the stamp but keeps the fed flag at 1; that pair means ready. Were the flag
    // 0 as well, the animal would be hungry and the product lost.
    EXPECT_EQ(h.storedInt("timeStartConvat500"), 0);
    EXPECT_EQ(h.storedInt("choan500"), 1);
}

TEST(PenFirstFeed, ThePensNameChoosesTheFeedOfItsFirstPlacement) {
    struct Case {
        const char* name;
        int feed;
    };
    // The last case is a well, which eats nothing and so yields -1.
    const Case cases[] = {{"1.chuongga", 19}, {"4.chuongbo", 21}, {"15.chuongbonau", 25}, {"gieng", -1}};
    for (const Case& c : cases) EXPECT_EQ(ChuongController::feedOfName(c.name), c.feed) << c.name;
    LivestockHarness h;
    h.prepare(10, 100);
    h.start();
    int before = h.stock(21);
    ChuongController::choThucan("4.chuongbo");
    // The first placement hands out four units of the pen's own feed, here feed 21 for
    // "4.chuongbo".
    EXPECT_EQ(h.stock(21), before + 4);
}

}  // namespace
}  // namespace lm::test
