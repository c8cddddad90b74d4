// A factory's queue rules without the scene: a store, a clock and the production times.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/production/FactoryQueue.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {
namespace {

constexpr int flour = 18, popcorn = 33, sugar = 34;

class FactoryQueueTest : public ::testing::Test {
protected:
    lark::Engine engine;
    PlayerPrefsController store;
    // The queue works on store and the engine's clock, and members are built in the order they are
    // declared, so both must stand above q. The last argument gives a good's production time: 180
    // s for flour, 600 s for any other, and the expected times below are worked out from these two
    // numbers.
    FactoryQueue q{store, engine.clock(), "nhamay", 0, [](int idsp) { return idsp == flour ? 180 : 600; }};
    void SetUp() override {
        engine.setStore(std::make_unique<lark::MemoryStore>());
        ASSERT_TRUE(engine.clock().setIso("2026-06-01T09:00:00Z"));
    }
    std::int64_t now() { return Countdown::stampAt(engine.clock()); }
    void queue(std::initializer_list<int> goods, std::int64_t startedAgo) {
        for (int g : goods) store.addListVp("nhamay", 0, g);
        // A negative startedAgo puts the start ahead of the clock.
        store.setTimeStartSanpham("nhamay", 0, Countdown::stored(now() - startedAgo));
    }
    void finished(int n) {
        for (int i = 0; i < n; ++i) store.setThuhoach("nhamay", 0, flour);
    }
};

TEST_F(FactoryQueueTest, CatchUpFinishesWhatTheClosedGameMadeAndHoldsAtAFullList) {
    struct Case {
        const char* name;
        int waiting;  // finished goods already waiting
        std::int64_t ago;
        std::vector<int> made, left;
        bool held;
        std::int64_t headLeft;
    };
    // The three goods need 180 + 600 + 600 = 1380 s. Started 300 s ago, flour is done and popcorn
    // is 120 s into its 600, so 480 are left. With three goods waiting, flour takes the fourth and
    // last place; popcorn, due at 780 s, then stays at the head, held with 0 left.
    const Case cases[] = {
        {"nothingDue", 0, 100, {}, {flour, popcorn, sugar}, false, 80},
        {"firstDue", 0, 300, {flour}, {popcorn, sugar}, false, 480},
        {"allDue", 0, 2000, {flour, popcorn, sugar}, {}, false, 0},
        {"roomForOne", 3, 2000, {flour}, {popcorn, sugar}, true, 0},
        {"noRoom", 4, 2000, {}, {flour, popcorn, sugar}, true, 0},
        {"startAheadOfTheClock", 0, -500, {flour}, {popcorn, sugar}, false, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store, so it is emptied before the next row is written.
        engine.store()->deleteAll();
        finished(c.waiting);
        queue({flour, popcorn, sugar}, c.ago);
        FactoryQueue::CatchUp done = q.catchUp();
        EXPECT_EQ(done.finished, c.made);
        EXPECT_EQ(done.held, c.held);
        EXPECT_EQ(q.listMake(), c.left);
        EXPECT_EQ(q.headHeld(), c.held);
        EXPECT_EQ(static_cast<int>(q.listThuhoach().size()), c.waiting + static_cast<int>(c.made.size()));
        // An empty queue has no head to time, so headLeft is not compared for it.
        if (!c.left.empty()) {
            EXPECT_EQ(q.head().timeLeft(now()), c.headLeft);
        }
    }
}

TEST_F(FactoryQueueTest, AHeldGoodIsReleasedByACollectionAndTheNextStartsThen) {
    finished(4);
    queue({popcorn, sugar}, 5000);
    ASSERT_TRUE(q.catchUp().held);
    EXPECT_FALSE(q.releaseHeld());
    engine.clock().advance(3600);
    EXPECT_EQ(q.thuhoach(9), flour);  // past the end: the last one waiting
    ASSERT_TRUE(q.releaseHeld());
    EXPECT_EQ(q.listThuhoach(), (std::vector<int>{flour, flour, flour, popcorn}));
    EXPECT_EQ(q.listMake(), std::vector<int>{sugar});
    // Sugar gets its whole 600 s: neither the time overdue before the catch-up nor the 3600 s
    // spent held counts toward it.
    EXPECT_EQ(q.head().timeLeft(now()), 600);
}

TEST_F(FactoryQueueTest, SpeedUpFinishesTheHeadAndAGoodOnAnIdleFactoryStartsNow) {
    store.addListVp("nhamay", 0, popcorn);
    q.startIfIdle();
    EXPECT_EQ(q.head().timeLeft(now()), 600);
    store.addListVp("nhamay", 0, sugar);
    engine.clock().advance(100);
    q.startIfIdle();  // not idle: the head keeps its time
    EXPECT_EQ(q.head().timeLeft(now()), 500);
    q.speedUp();
    EXPECT_TRUE(q.head().finished(now()));
    ASSERT_TRUE(q.finishHead());
    EXPECT_EQ(q.listMake(), std::vector<int>{sugar});
    EXPECT_EQ(q.head().timeLeft(now()), 600);
    EXPECT_EQ(q.thuhoach(0), popcorn);
    // An empty list gives 0 instead of a good's id.
    EXPECT_EQ(q.thuhoach(0), 0);
}

}  // namespace
}  // namespace lm
