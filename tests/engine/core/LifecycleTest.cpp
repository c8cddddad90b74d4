/*
 * Checks the order in which the engine calls behaviours and what becomes of objects over a frame.
 * Recorders write their calls into a shared journal, which the tests compare with the expected
 * sequence around calls to Engine::step. Instantiating wakes a tree at once, while start, update,
 * destruction and scene changes wait for the step. The other tests cover handles, lookups by name
 * and tag, sibling order and the fixed-step count, using a new Engine for each scenario.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

using namespace lark;

namespace {

// Shared by the recorders of the whole file and not emptied by an engine, so a test clears it
// before the part it wants to compare.
std::vector<std::string> journal;

struct Recorder : Behaviour {
    std::string label;
    int setBeforeStart = 0;
    // Stays at -1 until start() runs, which tells "not started" from "started with the field still
    // at 0".
    int seenAtStart = -1;
    explicit Recorder(std::string l) : label(std::move(l)) {}
    void awake() override { journal.push_back(label + ":awake"); }
    void onEnable() override { journal.push_back(label + ":enable"); }
    void start() override {
        seenAtStart = setBeforeStart;
        journal.push_back(label + ":start");
    }
    void update() override { journal.push_back(label + ":update"); }
    void onDisable() override { journal.push_back(label + ":disable"); }
    void onDestroy() override { journal.push_back(label + ":destroy"); }
};

// Builds a root with one child. The child is switched off only after its Recorder was added, yet
// an inactive child records no awake: instantiate wakes the tree after the builder has returned,
// so what counts is the state the builder leaves behind.
Prefab pair(bool childActive) {
    return {"pair", [childActive](Scene& s) {
                GameObject* root = s.createObject("root");
                root->addComponent<Recorder>("root");
                GameObject* kid = s.createObject("kid", root);
                kid->addComponent<Recorder>("kid");
                kid->setActive(childActive);
                return root;
            }};
}

struct Case {
    const char* name;
    std::function<void(Engine&)> act;
    std::vector<std::string> expected;
};

class Lifecycle : public ::testing::TestWithParam<Case> {};

TEST_P(Lifecycle, callsComeInOrder) {
    Engine engine;
    journal.clear();
    // The comparison happens while the engine is still alive, so calls made during its teardown
    // cannot enter the result.
    GetParam().act(engine);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Order, Lifecycle,
    ::testing::Values(Case{"instantiateWakesWholeTreeThenStartsBeforeUpdate",
                           [](Engine& e) {
                               instantiate(pair(true), {});
                               // The marker separates what instantiate did by itself from what the
                               // step does; without it a late awake would look the same as an
                               // early one.
                               journal.push_back("--");
                               e.step(0.016f);
                           },
                           {"root:awake", "root:enable", "kid:awake", "kid:enable", "--", "root:start",
                            "kid:start", "root:update", "kid:update"}},
                      Case{"inactiveChildAwakesOnFirstActivation",
                           [](Engine& e) {
                               GameObject* root = instantiate(pair(false), {});
                               e.step(0.016f);
                               journal.push_back("--");
                               // The first activation brings awake and enable, the later one just
                               // enable. No start follows, because the case ends without another
                               // step.
                               root->child(0)->setActive(true);
                               root->child(0)->setActive(false);
                               root->child(0)->setActive(true);
                           },
                           {"root:awake", "root:enable", "root:start", "root:update", "--", "kid:awake",
                            "kid:enable", "kid:disable", "kid:enable"}},
                      Case{"deactivatingParentDisablesChildrenAndStopsUpdates",
                           [](Engine& e) {
                               GameObject* root = instantiate(pair(true), {});
                               e.step(0.016f);
                               journal.clear();
                               // Children are disabled along with the parent though their own
                               // active flag is untouched, and the step after it adds no update.
                               root->setActive(false);
                               e.step(0.016f);
                           },
                           {"root:disable", "kid:disable"}},
                      Case{"destroyRunsAtFrameEndForTheWholeTree",
                           [](Engine& e) {
                               GameObject* root = instantiate(pair(true), {});
                               e.step(0.016f);
                               journal.clear();
                               // Only requests the destruction. Both objects still get their
                               // update in the step and are then disabled and destroyed, the root
                               // before its child.
                               destroy(root);
                               journal.push_back("--");
                               e.step(0.016f);
                           },
                           {"--", "root:update", "kid:update", "root:disable", "root:destroy", "kid:disable",
                            "kid:destroy"}},
                      Case{"componentAddedToLiveObjectWakesAtOnce",
                           [](Engine& e) {
                               GameObject* g = e.scene().createObject("g");
                               // The object is already live in the scene, so its component wakes
                               // inside addComponent; start still waits for the step.
                               g->addComponent<Recorder>("late");
                               journal.push_back("--");
                               e.step(0.016f);
                           },
                           {"late:awake", "late:enable", "--", "late:start", "late:update"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, creatorSetsFieldsBetweenAwakeAndStart) {
    Engine engine;
    GameObject* root = instantiate(pair(true), {});
    // awake has already run inside instantiate, but start comes with the next step, so code that
    // creates an object can still fill in fields for start to use.
    root->getComponent<Recorder>()->setBeforeStart = 7;
    engine.step(0.016f);
    EXPECT_EQ(root->getComponent<Recorder>()->seenAtStart, 7);
}

TEST(Lifecycle, instantiatePlacesRootAtWorldPositionUnderParent) {
    Engine engine;
    GameObject* parent = engine.scene().createObject("parent");
    parent->transform().setLocalPosition({10, 5, 1});
    parent->transform().setLocalScale({2, 2, 1});
    // The position passed is in world space and gets converted to the parent's. For x that is (12
    // - 10) / 2 = 1: the parent's offset comes off first, then its scale is divided out.
    GameObject* obj = instantiate(pair(true), {12, 9, 3}, parent);
    EXPECT_EQ(obj->parent(), parent);
    EXPECT_NEAR(obj->transform().position().x, 12, 1e-5);
    EXPECT_NEAR(obj->transform().position().y, 9, 1e-5);
    EXPECT_NEAR(obj->transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(obj->transform().position().z, 3, 1e-5);
}

TEST(Handles, readNullOnceObjectIsDestroyedNotBefore) {
    Engine engine;
    GameObject* root = instantiate(pair(true), {});
    Handle<GameObject> rootH = root;
    Handle<GameObject> kidH = root->child(0);
    Handle<Recorder> compH = root->child(0)->getComponent<Recorder>();
    // The object stays usable until the frame ends, so the handles still read as set right after
    // this call.
    destroy(root);
    EXPECT_TRUE(rootH);
    EXPECT_EQ(root->childCount(), 1);  // child indices do not shift until the frame ends
    // From here on root is a dangling pointer, and only the handles may be asked. Those to the
    // child and its component go null as well, since the whole tree was destroyed.
    engine.step(0.016f);
    EXPECT_FALSE(rootH);
    EXPECT_FALSE(kidH);
    EXPECT_FALSE(compH);
    EXPECT_EQ(compH.get(), nullptr);
}

TEST(Handles, destroyWithDelayWaitsForGameTime) {
    Engine engine;
    Handle<GameObject> h = engine.scene().createObject("temp");
    destroy(h.get(), 0.5f);
    // 29 frames make about 0.483 s, just short of the delay. The 30th reaches 0.5 only up to
    // rounding of the summed float times, so one more frame is allowed before the check.
    for (int i = 0; i < 29; ++i) engine.step(1.0f / 60);
    EXPECT_TRUE(h) << "gone after " << engine.time();
    engine.step(1.0f / 60);
    engine.step(1.0f / 60);
    EXPECT_FALSE(h);
}

TEST(Handles, destroyingAChildKeepsSiblingsAndParent) {
    Engine engine;
    GameObject* root = engine.scene().createObject("root");
    for (const char* n : {"a", "b", "c"}) engine.scene().createObject(n, root);
    // Removing the middle child closes the gap at the frame's end: "c" moves from index 2 to 1,
    // and the order of the others is kept.
    destroy(root->child(1));
    engine.step(0.016f);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->name(), "a");
    EXPECT_EQ(root->child(1)->name(), "c");
}

TEST(SceneQueries, findByNamePathAndTagSkipInactive) {
    Engine engine;
    Scene& s = engine.scene();
    GameObject* ui = s.createObject("UI");
    GameObject* panel = s.createObject("Panel", ui);
    GameObject* btn = s.createObject("Button", panel);
    btn->setTag("btn");
    EXPECT_EQ(s.find("Button"), btn);
    // A name with slashes is taken as a path: from the top of the scene here, and from the
    // object's own children in ui->find below.
    EXPECT_EQ(s.find("UI/Panel/Button"), btn);
    EXPECT_EQ(ui->find("Panel/Button"), btn);
    EXPECT_EQ(s.findWithTag("btn"), btn);
    EXPECT_EQ(btn->path(), "UI/Panel/Button");
    // The button's own flag stays on; it drops out of the scene-wide searches because an ancestor
    // is inactive.
    panel->setActive(false);
    EXPECT_EQ(s.find("Button"), nullptr);
    EXPECT_EQ(s.findWithTag("btn"), nullptr);
    EXPECT_EQ(ui->find("Panel/Button"), btn);  // relative lookups reach inactive children
}

// The objects of a tag are kept between calls: every change that adds, removes, moves, retags or hides
// one must show in the next answer, in tree order, as a fresh walk of the scene finds them.
TEST(SceneQueries, taggedObjectsFollowEveryChangeOfTheScene) {
    struct Change {
        const char* what;
        void (*apply)(Scene&, std::vector<GameObject*>&);
    };
    // The vector passed in holds farm at 0 and a, b, c, d at 1 to 4. Hiding d must also remove its
    // child chick from the answer, although neither the tag nor the active flag of chick itself
    // changes.
    const Change changes[] = {
        {"retagged", [](Scene&, std::vector<GameObject*>& o) { o[4]->setTag("hen"); }},
        {"untagged", [](Scene&, std::vector<GameObject*>& o) { o[1]->setTag("Untagged"); }},
        {"made", [](Scene& s, std::vector<GameObject*>& o) { s.createObject("new", o[0])->setTag("hen"); }},
        {"reordered", [](Scene&, std::vector<GameObject*>& o) { o[3]->setSiblingIndex(0); }},
        {"moved", [](Scene&, std::vector<GameObject*>& o) { o[1]->setParent(o[4]); }},
        {"hidden", [](Scene&, std::vector<GameObject*>& o) { o[4]->setActive(false); }},
        {"destroyed",
         [](Scene&, std::vector<GameObject*>& o) {
             destroy(o[3]);
             // Destruction waits for the end of the frame, so without this step c would still be
             // found.
             Engine::instance()->step(0.016f);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Engine engine;
        Scene& s = engine.scene();
        std::vector<GameObject*> objects;
        GameObject* farm = s.createObject("farm");
        objects.push_back(farm);
        for (const char* name : {"a", "b", "c", "d"}) {
            GameObject* g = s.createObject(name, farm);
            g->setTag("hen");
            objects.push_back(g);
        }
        // d becomes a "dog" with a "hen" below it, which leaves a, b, c and chick: the four found
        // before the change.
        objects[4]->setTag("dog");
        s.createObject("chick", objects[4])->setTag("hen");
        ASSERT_EQ(s.findGameObjectsWithTag("hen").size(), 4u);  // the list is kept from here
        change.apply(s, objects);
        std::vector<GameObject*> walked;
        // The expected list is built from the tree itself, in walking order, and leaves out
        // objects hidden by an ancestor.
        s.forEach([&](GameObject& g) {
            if (g.tag() == "hen" && g.activeInHierarchy()) walked.push_back(&g);
        });
        EXPECT_EQ(s.findGameObjectsWithTag("hen"), walked);
        EXPECT_EQ(s.findWithTag("hen"), walked.empty() ? nullptr : walked.front());
    }
}

// A child put where it already is moves nothing, so the lists kept of the scene's shape (the interface
// index, the renderer's sprites) stay good; one put elsewhere moves and is counted as a change.
TEST(SceneQueries, reorderingCountsAsAChangeOnlyWhenSomethingMoves) {
    struct Case {
        const char* what;
        int child, to;
        const char* order;
        bool changed;
    };
    // Targets outside the row are brought to its nearest end: 9 means the last place and -3 the
    // first. So "a" sent to 9 gives "bca", while "c" sent to 9 is already there and changes
    // nothing.
    const Case cases[] = {
        {"first to first", 0, 0, "abc", false},    {"middle to its place", 1, 1, "abc", false},
        {"last past the end", 2, 9, "abc", false}, {"first before the start", 0, -3, "abc", false},
        {"last to first", 2, 0, "cab", true},      {"first past the end", 0, 9, "bca", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Scene& s = engine.scene();
        GameObject* row = s.createObject("row");
        for (const char* name : {"a", "b", "c"}) s.createObject(name, row);
        // The serial does not belong to one scene, and building the row may have moved it already,
        // so only the difference across the one call counts.
        const std::uint64_t before = Scene::shapeSerial();
        row->child(c.child)->setSiblingIndex(c.to);
        std::string order;
        for (int i = 0; i < row->childCount(); ++i) order += row->child(i)->name();
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(Scene::shapeSerial() != before, c.changed);
    }
}

TEST(SceneChange, happensAtFrameEndAndKeepsSurvivors) {
    Engine engine;
    engine.scenes().registerScene("A", [](Scene& s) {
        GameObject* music = s.createObject("Music");
        music->addComponent<Recorder>("music");
        // Marks the object to outlive the scene change; Field has no such mark and goes away with
        // scene A.
        music->dontDestroyOnLoad();
        s.createObject("Field")->addComponent<Recorder>("field");
    });
    engine.scenes().registerScene("B", [](Scene& s) { s.createObject("Menu"); });
    ASSERT_TRUE(engine.loadScene("A"));
    engine.step(0.016f);
    Handle<GameObject> field = engine.scene().find("Field");
    Handle<GameObject> music = engine.scene().find("Music");
    // Drops the calls made while A was loading, so the counts below cover the change to B alone.
    journal.clear();
    // Only a request: the scene is still A until the step reaches its end.
    engine.scenes().load("B");
    EXPECT_EQ(engine.scene().name(), "A");
    engine.step(0.016f);
    EXPECT_EQ(engine.scene().name(), "B");
    EXPECT_FALSE(field);
    EXPECT_TRUE(music);
    EXPECT_NE(engine.scene().find("Menu"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "field:destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "music:destroy"), 0);
}

struct FixedCounter : Behaviour {
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
};

TEST(FrameLoop, fixedStepsAccumulateAcrossFrames) {
    Engine engine;
    auto* c = engine.scene().createObject("c")->addComponent<FixedCounter>();
    engine.step(0.016f);  // start runs after fixed steps, so this frame has none for it
    c->fixed = 0;
    for (int i = 0; i < 60; ++i) engine.step(1.0f / 60);
    // Frames of 1/60 s add up to 1 s, which makes 50 fixed steps of 0.02 s. With the 0.016 carried
    // in, the total is 1.016, so 0.016 is again left over.
    EXPECT_EQ(c->fixed, 50);
    c->fixed = 0;
    // 0.016 + 0.05 = 0.066 holds three whole steps of 0.02. Without the carried time there would
    // be only two.
    engine.step(0.05f);
    EXPECT_EQ(c->fixed, 3);  // 0.016 left over + 0.05
}

}  // namespace
