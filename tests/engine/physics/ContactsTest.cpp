/*
 * Checks when overlapping areas report stays and exits, to which objects, and that point queries
 * agree with the contacts. ContactRecorder behaviours write each call into a Log kept outside the
 * scene, and ContactWorld supplies a standard pair that overlaps from the start. A typical test
 * lets the contact settle, clears the log, makes one change, advances time and compares the
 * counts. The later tests step the engine by chosen times, to catch changes made after a rest,
 * inside a long frame or on an ancestor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "support/Harness.h"

using namespace lark;

namespace {

// Contact calls per receiving object, kept outside the behaviours so they survive a destroyed object.
struct Log {
    // Keyed by the receiver's label. Reading a label that was never written yields 0, so a silent
    // object needs no special handling.
    std::map<std::string, int> stays, exits;
    // Set by stays and exits alike, so it names the partner of the latest call of either kind.
    std::map<std::string, std::string> lastOther;
    void clear() { *this = {}; }
};

// Records under a label instead of the object's name, so different objects can share one entry:
// the fence and a pen made later both count as "other".
struct ContactRecorder : Behaviour {
    Log* log;
    std::string label;
    ContactRecorder(Log* l, std::string s) : log(l), label(std::move(s)) {}
    void onTriggerStay(Collider2D& other) override {
        ++log->stays[label];
        log->lastOther[label] = other.gameObject()->name();
    }
    void onTriggerExit(Collider2D& other) override {
        ++log->exits[label];
        log->lastOther[label] = other.gameObject()->name();
    }
};

// A plot-like area without a body and a dragged tool with a body, overlapping at the start.
struct ContactWorld {
    Log log;  // outlives the scene, whose teardown still reports exits
    Harness h;
    // Handles rather than raw pointers, because the ending cases run twice and the second run
    // comes after the object may have been destroyed.
    Handle<GameObject> plot, tool;
    ContactWorld() {
        h.build([&](Scene& s) {
            plot = s.createObject("plot");
            // Reaches 0.8 along x and 0.5 along y. With the tool's radius of 0.2, a tool beyond x
            // 1.0 is clear of it.
            plot->addComponent<BoxCollider2D>(Vec2{1.6f, 1.0f}, true);
            plot->addComponent<ContactRecorder>(&log, "plot");
            tool = s.createObject("tool");
            tool->addComponent<ContactRecorder>(&log, "tool");
            tool->addComponent<CircleCollider2D>(0.2f, true);
            // The pair's only body. One is enough for both sides to be told, and without it the
            // overlap would go unreported.
            tool->addComponent<Rigidbody2D>();
        });
    }
    // Writes the transform, not the body, so physics has to pick the new pose up by itself.
    void moveTool(Vec2 p) { tool->transform().setPosition({p, 0}); }
};

// Gives the number of fixed steps that really ran, so stays can be compared with it instead of
// with a guessed step count.
struct StepCounter : Behaviour {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

TEST(ContactsTest, anOverlapReportsOnEveryFixedStepToBothSides) {
    ContactWorld w;
    StepCounter* counter = nullptr;
    w.h.build([&](Scene& s) { counter = s.createObject("counter")->addComponent<StepCounter>(); });
    w.h.tick(0.5f);
    // Stops the test if hardly any steps ran, since the near-equality below would also hold for
    // two zeros.
    ASSERT_GE(counter->steps, 20);
    // the counter starts one frame late, so the contacts may be one step ahead
    EXPECT_NEAR(w.log.stays["plot"], counter->steps, 1);
    EXPECT_EQ(w.log.stays["plot"], w.log.stays["tool"]);
    EXPECT_EQ(w.log.lastOther["plot"], "tool");
    EXPECT_EQ(w.log.lastOther["tool"], "plot");
    w.moveTool({0.5f, 0.3f});  // still inside
    w.h.tick(0.1f);
    EXPECT_EQ(w.log.exits["plot"], 0);
}

// The exit itself, for each way a contact can end: both sides hear it exactly once, at once or at the next
// step.
struct EndCase {
    const char* name;
    std::function<void(ContactWorld&)> end;
    int plotExits = 1;  // an inactive object gets no contact calls, not even this one
};

class ContactEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ContactEnds, bothSidesGetOneExit) {
    ContactWorld w;
    w.h.tick(0.1f);
    // Drops the stays from settling, so any stay counted at the end came after the contact was
    // ended.
    w.log.clear();
    GetParam().end(w);
    w.h.tick(0.1f);
    GetParam().end(w);  // ending it again changes nothing
    w.h.tick(0.2f);
    // Checked only after the second ending and more steps, so a repeated or late exit would show
    // up as 2.
    EXPECT_EQ(w.log.exits["plot"], GetParam().plotExits);
    EXPECT_EQ(w.log.exits["tool"], 1);
    EXPECT_EQ(w.log.lastOther["tool"], "plot");
    EXPECT_EQ(w.log.stays["plot"], 0) << "no stay after the exit";
}

// In most cases both sides get one exit. Deactivating the area is the exception with 0 for the
// plot, while the tool still hears its own. Removing the body moves nothing: the shapes go on
// overlapping, but a pair without a body no longer counts as a contact.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactEnds,
    ::testing::Values(EndCase{"leaving",
                              [](ContactWorld& w) {
                                  w.moveTool({5, 0});
                              }},
                      EndCase{"disablingTheArea",
                              [](ContactWorld& w) { w.plot->getComponent<Collider2D>()->setEnabled(false); }},
                      EndCase{"disablingTheTool",
                              [](ContactWorld& w) { w.tool->getComponent<Collider2D>()->setEnabled(false); }},
                      EndCase{"deactivatingTheArea", [](ContactWorld& w) { w.plot->setActive(false); }, 0},
                      EndCase{"destroyingTheTool", [](ContactWorld& w) { destroy(w.tool.get()); }},
                      EndCase{"destroyingTheArea", [](ContactWorld& w) { destroy(w.plot.get()); }},
                      EndCase{
                          "removingTheBody",
                          [](ContactWorld& w) { w.h.scene().destroy(w.tool->getComponent<Rigidbody2D>()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactsTest, movingIntoAnAreaStartsReportsOnTheNextStep) {
    ContactWorld w;
    w.moveTool({5, 0});
    w.h.tick(0.1f);
    w.log.clear();
    // The circle spans x 0.5 to 0.9 and the box ends at 0.8, so they overlap by 0.3 although the
    // circle's far edge is outside.
    w.moveTool({0.7f, 0});  // circle edge inside the box edge
    w.h.tick(0.05f);
    EXPECT_GT(w.log.stays["plot"], 0);
    EXPECT_GT(w.log.stays["tool"], 0);
    EXPECT_EQ(w.log.exits["plot"], 0);
}

TEST(ContactsTest, reEnablingAnAreaReportsAgain) {
    ContactWorld w;
    w.h.tick(0.1f);
    auto* box = w.plot->getComponent<Collider2D>();
    box->setEnabled(false);
    w.h.tick(0.1f);
    // Also drops the exit caused by disabling, so the zero below speaks only for the time after
    // enabling.
    w.log.clear();
    box->setEnabled(true);
    w.h.tick(0.1f);
    EXPECT_GT(w.log.stays["plot"], 0);
    EXPECT_EQ(w.log.exits["plot"], 0);
}

TEST(ContactsTest, pairsWithoutAnyBodyReportNothingUntilOneGetsABody) {
    Log log;
    Harness h;
    GameObject *a = nullptr, *b = nullptr;
    h.build([&](Scene& s) {
        a = s.createObject("a");
        a->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
        a->addComponent<ContactRecorder>(&log, "a");
        b = s.createObject("b");
        b->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
        b->addComponent<ContactRecorder>(&log, "b");
        b->transform().setPosition({0.3f, 0, 0});
    });
    h.tick(0.2f);
    // Counts cannot be negative, so a sum of zero means that each of the four is zero.
    EXPECT_EQ(log.stays["a"] + log.stays["b"] + log.exits["a"] + log.exits["b"], 0);

    // Nothing moves here: an overlap that already exists has to be noticed because of the new body
    // alone, and a body on one side serves both.
    b->addComponent<Rigidbody2D>();  // a moved object gets its body at run time
    h.tick(0.1f);
    EXPECT_GT(log.stays["a"], 0);
    EXPECT_GT(log.stays["b"], 0);
}

TEST(ContactsTest, aBodyOnTheParentMakesChildAreasReportToBothObjects) {
    Log log;
    Harness h;
    GameObject* mover = nullptr;
    h.build([&](Scene& s) {
        GameObject* fence = s.createObject("fence");
        fence->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
        fence->addComponent<ContactRecorder>(&log, "fence");
        mover = s.createObject("mover");
        // The mover has the body but no collider of its own. It hears of contacts made by its
        // child's area, while the fence is called once per step, not once for each listener on the
        // other side.
        mover->addComponent<Rigidbody2D>();
        mover->addComponent<ContactRecorder>(&log, "mover");
        mover->transform().setPosition({4, 0, 0});
        GameObject* foot = s.createObject("foot", mover);
        foot->addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f}, true);
        foot->addComponent<ContactRecorder>(&log, "foot");
        foot->transform().setLocalPosition({0, 0, 0});
    });
    h.tick(0.1f);
    EXPECT_EQ(log.stays["fence"], 0);
    // The foot is 0.5 wide and now spans x -0.05 to 0.45, inside the fence's -0.5 to 0.5; at x 4
    // it was far away.
    mover->transform().setPosition({0.2f, 0, 0});
    h.tick(0.1f);
    EXPECT_GT(log.stays["fence"], 0);
    EXPECT_EQ(log.stays["foot"], log.stays["fence"]);
    EXPECT_EQ(log.stays["mover"], log.stays["fence"]);
    EXPECT_EQ(log.lastOther["mover"], "fence");
}

TEST(ContactsTest, aResizedAreaIsRebuilt) {
    ContactWorld w;
    w.moveTool({1.5f, 0});
    w.h.tick(0.1f);
    EXPECT_EQ(w.log.stays["plot"], 0);
    // A plain field write with no call to announce it. The edge moves from 0.8 to 1.5, while the
    // circle at 1.5 begins at 1.3.
    w.plot->getComponent<BoxCollider2D>()->size = {3, 1};
    w.h.tick(0.1f);
    EXPECT_GT(w.log.stays["plot"], 0);
    w.log.clear();
    // Scaling counts as well: half of 3 times 0.5 puts the edge at 0.75, so the circle is clear
    // again and one exit follows.
    w.plot->transform().setLocalScale({0.5f, 1, 1});
    w.h.tick(0.1f);
    EXPECT_EQ(w.log.exits["plot"], 1);
}

// An area whose scale changes from step to step (a pulsing pen) has its pieces set again in place rather
// than rebuilt: contacts and taps must follow the scale exactly, through a scale of zero (every piece
// degenerate) and a mirrored one.
struct ScaledShape {
    const char* name;
    std::function<void(GameObject&)> add;  // half a unit across along x at scale 1
};

class ScaledAreas : public ::testing::TestWithParam<ScaledShape> {};

TEST_P(ScaledAreas, followTheirScaleInContactsAndTaps) {
    Log log;
    Harness h;
    GameObject *area = nullptr, *tool = nullptr;
    h.build([&](Scene& s) {
        area = s.createObject("area");
        GetParam().add(*area);
        area->addComponent<ContactRecorder>(&log, "area");
        tool = s.createObject("tool");
        tool->addComponent<CircleCollider2D>(0.05f, true);
        tool->addComponent<Rigidbody2D>();
        tool->addComponent<ContactRecorder>(&log, "tool");
        tool->transform().setPosition({0.8f, 0, 0});
    });
    Collider2D* col = area->getComponent<Collider2D>();
    // Searches all areas at the point, because the tool's own circle covers it too and a single
    // result could be the tool.
    auto under = [&](Vec2 p) {
        auto all = Physics2D::overlapPointAll(p);
        return std::find(all.begin(), all.end(), col) != all.end();
    };
    // At scale s the area ends at 0.5 * s, and the point at 0.8 is covered from 1.6 upwards: 1.9
    // reaches 0.95, while 1 stops at 0.5.
    struct Step {
        float scale;
        bool reaches;  // past 0.8 from the centre, where the tool sits (on the mirrored side when mirrored)
    };
    // Expected running total, compared with exits that are not cleared between steps. It grows
    // when a reaching scale is followed by one that does not reach: at 1.9 to 1 and at -2 to 0.5,
    // so it ends at 2.
    int exits = 0;
    bool was = false;
    for (Step st : {Step{1, false}, Step{2, true}, Step{2.5f, true}, Step{1.9f, true}, Step{1, false},
                    Step{0, false}, Step{2, true}, Step{-2, true}, Step{0.5f, false}, Step{3, true}}) {
        SCOPED_TRACE(st.scale);
        float side = st.scale < 0 ? -1 : 1;
        // Only x is mirrored, and the tool changes sides with it before the step runs. Going from
        // 2 to -2 therefore ends nothing, as both have moved across by the time contacts are
        // looked at.
        area->transform().setLocalScale({st.scale, std::abs(st.scale), 1});
        tool->transform().setPosition({0.8f * side, 0, 0});
        log.stays.clear();
        h.tick(0.05f);
        exits += was && !st.reaches;
        was = st.reaches;
        EXPECT_EQ(log.stays["area"] > 0, st.reaches);
        EXPECT_EQ(log.stays["tool"], log.stays["area"]);
        EXPECT_EQ(log.exits["area"], exits) << "one exit each time it shrinks away, none while it pulses";
        EXPECT_EQ(under({0.8f * side, 0}), st.reaches);
        // Even at scale 0.5 the area reaches 0.25, so 0.15 is covered at each scale but zero,
        // where no shape is left to hit.
        EXPECT_EQ(under({0.15f * side, 0}), st.scale != 0) << "near the centre";
    }
    // a pulse every frame, as the pens do: the contact never breaks
    log.clear();
    for (int i = 0; i < 60; ++i) {
        // The x scale swings between 2.0 and 2.4, an edge from 1.0 to 1.2, so the tool, ending at
        // 0.85, stays inside throughout.
        area->transform().setLocalScale({2.2f + 0.2f * std::sin(i * 0.3f), 2, 1});
        h.frame();
    }
    // A floor rather than an exact number, because frames and fixed steps need not run one for
    // one.
    EXPECT_GE(log.stays["area"], 45);
    EXPECT_EQ(log.exits["area"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaledAreas,
    ::testing::Values(
        ScaledShape{"box",
                    [](GameObject& g) {
                        g.addComponent<BoxCollider2D>(Vec2{1, 1}, true);
                    }},
        ScaledShape{"circle", [](GameObject& g) { g.addComponent<CircleCollider2D>(0.5f, true); }},
        ScaledShape{"offsetTriangle",
                    [](GameObject& g) {
                        auto* c = g.addComponent<PolygonCollider2D>(
                            std::vector<Vec2>{{-0.2f, -0.4f}, {0.3f, 0}, {-0.2f, 0.4f}}, true);
                        // Shifts the triangle from x -0.2..0.3 to 0..0.5, so it lies on one side
                        // of the pivot only. The mirrored step then fails unless the offset is
                        // flipped together with the points: at -2 the area must cover -1 to 0.
                        c->offset = {0.2f, 0};
                    }},
        ScaledShape{"twelveSidedRing",
                    [](GameObject& g) {
                        // Corners 30 degrees apart, the first at (0.5, 0) so that the reach along
                        // x is exactly half a unit. Twelve corners are more than the eight Box2D
                        // allows in one polygon by default, so this shape needs several pieces.
                        std::vector<Vec2> ring;
                        for (int i = 0; i < 12; ++i)
                            ring.push_back({0.5f * std::cos(i * 0.5236f), 0.5f * std::sin(i * 0.5236f)});
                        g.addComponent<PolygonCollider2D>(ring, true);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactsTest, anExitHandlerMayDisableOtherAreasSafely) {
    // a tool that, on leaving one plot, switches off another plot it also touches
    struct Switcher : Behaviour {
        Collider2D* other = nullptr;
        int exits = 0;
        void onTriggerExit(Collider2D&) override {
            ++exits;
            // This causes another exit while the first is being handled, and that one disables the
            // same area again. The repeat must not add a third exit.
            if (other) other->setEnabled(false);
        }
    };
    Harness h;
    Switcher* sw = nullptr;
    GameObject* tool = nullptr;
    h.build([&](Scene& s) {
        GameObject* p1 = s.createObject("p1");
        p1->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
        GameObject* p2 = s.createObject("p2");
        auto* c2 = p2->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
        // p2 spans x 0.3 to 1.3 and p1 -0.5 to 0.5; the tool at 0.4 with radius 0.3 covers 0.1 to
        // 0.7 and so touches both.
        p2->transform().setPosition({0.8f, 0, 0});
        tool = s.createObject("tool");
        tool->addComponent<Rigidbody2D>();
        tool->addComponent<CircleCollider2D>(0.3f, true);
        sw = tool->addComponent<Switcher>();
        sw->other = c2;
        tool->transform().setPosition({0.4f, 0, 0});
    });
    h.tick(0.1f);
    h.find("p1")->getComponent<Collider2D>()->setEnabled(false);
    h.tick(0.1f);
    EXPECT_EQ(sw->exits, 2) << "one exit from p1, one from p2 switched off inside the first";
}

}  // namespace

// A farm left alone steps at a slower pace, and Box2D itself is stepped only after something moved, came or
// went: an overlap at rest must go on reporting on every fixed step, and each kind of change after the rest
// must be found on the next step, in contacts and in taps.
struct AfterRest {
    const char* name;
    std::function<void(ContactWorld&, GameObject& fence)> change;
    // Exits the plot hears on the first step after the change; the long run that follows must add
    // none.
    int plotExits;
    bool otherTouched;  // the fence, or an area made under the tool
    bool toolAtOrigin;  // a tap where the tool rested finds it
};

class ChangesAfterRest : public ::testing::TestWithParam<AfterRest> {};

TEST_P(ChangesAfterRest, areFoundOnTheNextStep) {
    ContactWorld w;
    StepCounter* counter = nullptr;
    GameObject* fence = nullptr;
    w.h.build([&](Scene& s) {
        counter = s.createObject("counter")->addComponent<StepCounter>();
        fence = s.createObject("fence");
        // The fence spans x 4.5 to 5.5, away from the tool, so "other" stays silent until a case
        // brings them together.
        fence->transform().setPosition({5, 0, 0});
        fence->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
        fence->addComponent<ContactRecorder>(&w.log, "other");
    });
    // Lets the contact form and the late counter start, so the counts below can be compared
    // exactly and not just within one.
    w.h.tick(0.1f);
    w.log.clear();
    counter->steps = 0;
    for (int i = 0; i < 24; ++i) w.h.engine().step(1.0f / 12);  // two seconds at the calm pace
    ASSERT_GE(counter->steps, 99);
    // Nothing moves during these two seconds, so the stays have to come from the remembered
    // contact and not from fresh Box2D results.
    EXPECT_EQ(w.log.stays["plot"], counter->steps) << "a stay on every step of the rest";
    EXPECT_EQ(w.log.stays["tool"], counter->steps);
    EXPECT_EQ(w.log.exits["plot"] + w.log.exits["tool"], 0);

    w.log.clear();
    GetParam().change(w, *fence);
    // Just one fixed step's worth of time, which gives the change no second step in which to be
    // noticed.
    w.h.engine().step(Time::fixedDeltaTime);
    EXPECT_EQ(w.log.exits["plot"], GetParam().plotExits);
    EXPECT_EQ(w.log.stays["other"] > 0, GetParam().otherTouched);
    Collider2D* tool = w.tool->getComponent<Collider2D>();
    std::vector<Collider2D*> atOrigin = Physics2D::overlapPointAll({0, 0});
    EXPECT_EQ(std::find(atOrigin.begin(), atOrigin.end(), tool) != atOrigin.end(), GetParam().toolAtOrigin);
    // Asks where the tool is now. Together with the query at the origin this catches a shape left
    // behind at the old place; a disabled tool must be found at neither.
    std::vector<Collider2D*> atTool = Physics2D::overlapPointAll(w.tool->transform().position().xy());
    EXPECT_EQ(std::find(atTool.begin(), atTool.end(), tool) != atTool.end(), tool->enabled())
        << "the tool answers a tap where it is now";

    w.log.clear();
    // A further second at the calm pace shows that the exit is not repeated and that a new contact
    // goes on reporting.
    for (int i = 0; i < 12; ++i) w.h.engine().step(1.0f / 12);
    EXPECT_EQ(w.log.exits["plot"] + w.log.exits["tool"] + w.log.exits["other"], 0) << "nothing ends twice";
    EXPECT_EQ(w.log.stays["other"] > 0, GetParam().otherTouched);
}

INSTANTIATE_TEST_SUITE_P(
    ContactsTest, ChangesAfterRest,
    ::testing::Values(AfterRest{"toolMovedAway",
                                [](ContactWorld& w, GameObject&) {
                                    // The circle spans x 2.3 to 2.7, between the plot's edge at
                                    // 0.8 and the fence's at 4.5, so it touches neither.
                                    w.moveTool({2.5f, 0});
                                },
                                1, false, false},
                      AfterRest{"toolMovedOntoTheFence",
                                [](ContactWorld& w, GameObject&) {
                                    w.moveTool({5.2f, 0});
                                },
                                1, true, false},
                      AfterRest{"fenceMovedUnderTheTool",
                                [](ContactWorld&, GameObject& f) {
                                    // The tool now touches both areas, so the plot gets no exit.
                                    // Plot and fence overlap each other too, but neither has a
                                    // body, so that pair stays silent.
                                    f.transform().setPosition({0.3f, 0, 0});
                                },
                                0, true, true},
                      AfterRest{"areaShiftedAwayFromTheTool",
                                [](ContactWorld& w, GameObject&) {
                                    // No transform changes, only the collider's own field. The box
                                    // moves to x 2.2 to 3.8 and the tool is left alone at the
                                    // origin.
                                    w.plot->getComponent<BoxCollider2D>()->offset = {3, 0};
                                },
                                1, false, true},
                      AfterRest{"toolDisabled",
                                [](ContactWorld& w, GameObject&) {
                                    w.tool->getComponent<Collider2D>()->setEnabled(false);
                                },
                                1, false, false},
                      AfterRest{"newAreaMadeUnderTheTool",
                                [](ContactWorld& w, GameObject&) {
                                    // Made while the rest is on, at the origin where the tool
                                    // sits, and it must report within the single step that
                                    // follows.
                                    GameObject* pen = w.h.scene().createObject("pen");
                                    pen->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
                                    pen->addComponent<ContactRecorder>(&w.log, "other");
                                },
                                0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Within one long frame the fixed steps follow each other with nothing but fixed updates between them: an
// area a fixed update carries away is found at the very next step.
struct MovesOnItsSecondStep : Behaviour {
    int steps = 0;
    void fixedUpdate() override {
        // The move comes before the contacts of the same step are looked at: step 1 gives a stay,
        // step 2 the exit, steps 3 and 4 nothing.
        if (++steps == 2) transform().setPosition({3, 0, 0});
    }
};

TEST(ContactsTest, anAreaMovedByAFixedUpdateInALongFrameIsFoundAtTheNextStep) {
    ContactWorld w;
    w.h.tick(0.1f);
    MovesOnItsSecondStep* mover = w.tool->addComponent<MovesOnItsSecondStep>();
    w.h.frame();  // its start
    // The frame above may already have run fixed updates, so counting starts afresh and the move
    // falls on step 2 of the long frame.
    mover->steps = 0;
    w.log.clear();
    // The extra millisecond keeps rounding from losing the fourth step, which the assertion below
    // insists on.
    w.h.engine().step(4 * Time::fixedDeltaTime + 0.001f);  // four fixed steps, as at the calm pace
    ASSERT_EQ(mover->steps, 4);
    EXPECT_EQ(w.log.exits["plot"], 1) << "left on the second step";
    EXPECT_EQ(w.log.stays["plot"], 1) << "one stay before it left";
    // The tap must follow as well: at x 3 only the tool is present, the plot ending at 0.8.
    EXPECT_EQ(Physics2D::overlapPoint({3, 0}), w.tool->getComponent<Collider2D>());
}

// Box2D is told of a pose only when the area's transform or one above it changed: every way an area can be
// carried away by an ancestor must still reach it, and a value set again must end nothing.
struct CarriedAway {
    const char* name;
    std::function<void(GameObject& grandparent, GameObject& elsewhere)> move;
    // Whether the leaf ends up outside the fence, which selects one exit and no stays, or no exit
    // and further stays.
    bool leaves;
};

class CarriedAreas : public ::testing::TestWithParam<CarriedAway> {};

TEST_P(CarriedAreas, followEveryAncestorInContactsAndTaps) {
    Log log;
    Harness h;
    GameObject *grandparent = nullptr, *elsewhere = nullptr, *leaf = nullptr;
    h.build([&](Scene& s) {
        GameObject* fence = s.createObject("fence");
        fence->addComponent<BoxCollider2D>(Vec2{1, 1}, true);
        fence->addComponent<ContactRecorder>(&log, "fence");
        fence->transform().setPosition({0.5f, 0, 0});  // from 0 to 1 along x
        elsewhere = s.createObject("elsewhere");
        elsewhere->transform().setPosition({20, 0, 0});
        // Grandparent and parent both stand at the origin, so turning or scaling the grandparent
        // acts about that point.
        grandparent = s.createObject("grandparent");
        GameObject* parent = s.createObject("parent", grandparent);
        leaf = s.createObject("leaf", parent);
        leaf->transform().setLocalPosition({0.5f, 0, 0});  // off the pivot, so a turn moves it
        // Spans x 0.4 to 0.6, inside the fence. Being so small, it is clear of the fence after
        // each of the real moves.
        leaf->addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f}, true);
        leaf->addComponent<Rigidbody2D>();
    });
    h.tick(0.1f);
    ASSERT_GT(log.stays["fence"], 0);
    log.clear();
    GetParam().move(*grandparent, *elsewhere);
    h.tick(0.1f);
    // Taken from the transform, so the query compares where the scene puts the leaf with where
    // physics has it.
    Vec2 at = leaf->transform().position().xy();
    Collider2D* found = Physics2D::overlapPoint(at);
    EXPECT_EQ(found, leaf->getComponent<BoxCollider2D>());
    if (GetParam().leaves) {
        EXPECT_EQ(log.exits["fence"], 1);
        EXPECT_EQ(log.stays["fence"], 0);
    } else {
        EXPECT_EQ(log.exits["fence"], 0);
        EXPECT_GT(log.stays["fence"], 0);
    }
}

// The leaf starts at x 0.5. Moving by 5 puts it at 5.5, a half turn at -0.5, and scaling by 10 at
// 5 with a width of 2, from 4 to 6. All of these lie outside the fence's 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    ContactsTest, CarriedAreas,
    ::testing::Values(CarriedAway{"grandparentMoved",
                                  [](GameObject& g, GameObject&) {
                                      g.transform().setPosition({5, 0, 0});
                                  },
                                  true},
                      CarriedAway{"grandparentTurned",
                                  [](GameObject& g, GameObject&) { g.transform().setLocalRotation(180); },
                                  true},
                      CarriedAway{"grandparentScaled",
                                  [](GameObject& g, GameObject&) {
                                      g.transform().setLocalScale({10, 1, 1});
                                  },
                                  true},
                      CarriedAway{"grandparentMovedUnderAnotherObject",
                                  [](GameObject& g, GameObject& e) { g.setParent(&e, false); }, true},
                      CarriedAway{"grandparentSetWhereItIs",
                                  [](GameObject& g, GameObject&) {
                                      // Writes the current values back. Even if that counts as a
                                      // change to the transform, the pose is the same and the
                                      // contact must go on without an exit.
                                      g.transform().setPosition(g.transform().position());
                                      g.transform().setLocalRotation(g.transform().localRotation());
                                  },
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });
