/*
 * Drives a small game through AutomationSession, which takes one JSON request per line and gives
 * one JSON line back. The fixture starts an AppRuntime on a temporary data directory with a fixed
 * clock and seed, and its helpers send requests and look up objects and component fields in the
 * scene listing. The test components count the input that reaches them and publish the counts
 * through describe(), while the button counts its clicks in the store. A request either succeeds
 * with "ok" or answers "error" and leaves the game as it was; the tests compare listings to prove
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/AppRuntime.h"
#include "engine/automation/AutomationSession.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lark {
namespace {

using nlohmann::json;

// A world object that counts what the pointer does to it.
class Pressable : public Behaviour {
public:
    int downs = 0, drags = 0, ups = 0;
    void onMouseDown() override { ++downs; }
    void onMouseDrag() override { ++drags; }
    void onMouseUp() override { ++ups; }
    // What is written here shows up under the component's "fields" in the answer to the scene
    // request, where fieldsOf() reads it.
    void describe(json& out) const override {
        out["downs"] = downs;
        out["drags"] = drags;
        out["ups"] = ups;
    }
};

// Counts back-key presses and frames.
class Watcher : public Behaviour {
public:
    int backs = 0, frames = 0;
    float wheel = 0;
    void update() override {
        ++frames;
        if (Input::backKeyDown()) ++backs;
        // Summed over the frames, so a turn of the wheel reported in more than one frame would
        // come out too large.
        wheel += Input::wheelDelta();
    }
    void describe(json& out) const override {
        out["backs"] = backs;
        out["wheel"] = wheel;
        out["frames"] = frames;
    }
};

// The fixture sets this to zero before starting the runtime, so it reads 1 after the start and 2
// after a restart.
int registrations = 0;

// The returned name is the scene the runtime opens first and again after a restart.
std::string registerTestScenes(SceneManager& scenes, const AppOptions&) {
    ++registrations;
    scenes.registerScene("Test", [](Scene& s) {
        GameObject* cam = s.createObject("Main Camera");
        cam->transform().setPosition({0, 0, -40});
        cam->addComponent<Camera>()->orthographicSize = 5;
        GameObject* box = s.createObject("Box");
        box->transform().setPosition({2, 1, 0});
        box->addComponent<SpriteRenderer>("box");
        // The collider is one unit wide and high around (2, 1), reaching from 1.5 to 2.5 across
        // and 0.5 to 1.5 up. A tap at (2.4, 1.4) therefore still hits the box.
        box->addComponent<BoxCollider2D>(Vec2{1, 1});
        box->addComponent<Pressable>();
        s.createObject("Watcher")->addComponent<Watcher>();

        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace, "UI", 0);
        RectTransform::of(*canvas);
        GameObject* button = s.createObject("Button", canvas);
        RectTransform& rt = RectTransform::of(*button);
        // With anchors and pivot at the top left, the anchored position is the offset of the
        // button's own top left corner. Its y axis points up, hence the negative value for a place
        // further down.
        rt.setAnchors({0, 1}, {0, 1});
        rt.pivot = {0, 1};
        rt.sizeDelta = {200, 100};
        rt.setAnchoredPosition({100, -100});  // reference pixels 100..300 across, 100..200 down
        button->addComponent<Image>();
        button->addComponent<Text>("Bấm", 30);
        button->addComponent<Button>()->addListener([] {
            // Looked up at the time of the click, so the listener keeps no pointer to an engine or
            // store that a restart might replace.
            KeyValueStore* store = Engine::instance()->store();
            store->setInt("clicks", store->getInt("clicks") + 1);
        });
    });
    return "Test";
}

class AutomationSessionTest : public ::testing::Test {
protected:
    AutomationSessionTest() {
        AppOptions o;
        o.dataDir = dir_.path();
        o.automation = true;
        // A fixed clock and seed let the tests compare answers with literal times.
        o.clock = "2026-12-23T10:00:00Z";
        o.seed = 7;
        o.contentDir = dir_.file("no-content");
        runtime_ = std::make_unique<AppRuntime>(o, registerTestScenes, log_);
        std::string error;
        registrations = 0;
        // ASSERT macros return from the function and cannot be used in a constructor, so a failed
        // start is recorded with ADD_FAILURE.
        if (!runtime_->start(error)) ADD_FAILURE() << error;
        session_ = std::make_unique<AutomationSession>(*runtime_);
    }

    json ask(const std::string& line) {
        std::string answer = session_->handle(line);
        EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line per answer";
        // Parsing without exceptions turns a malformed answer into a discarded value, which the
        // next line reports along with the text.
        json j = json::parse(answer, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << answer;
        return j;
    }

    // Asks for a new listing at each call and returns a copy, so a result does not follow later
    // requests and has to be fetched again.
    json fieldsOf(const std::string& objectName, const std::string& type) {
        json scene = ask(R"({"cmd":"scene"})");
        for (const json& o : scene["objects"])
            if (o["name"] == objectName)
                for (const json& c : o["components"])
                    if (c["type"] == type) return c.value("fields", json::object());
        ADD_FAILURE() << "no " << type << " on " << objectName;
        return {};
    }

    // Ids come from the current listing. The first object with the name wins, so names looked up
    // here should be unique in the scene.
    int idOf(const std::string& objectName) {
        json scene = ask(R"({"cmd":"scene"})");
        for (const json& o : scene["objects"])
            if (o["name"] == objectName) return o["id"];
        ADD_FAILURE() << "no object " << objectName;
        return -1;
    }

    // Everything a request could change: the scene listing (time, objects, fields), the store, the clock.
    std::string snapshot() { return ask(R"({"cmd":"scene"})").dump() + ask(R"({"cmd":"store"})").dump(); }

    // Members are destroyed in reverse order: first the session, which refers to the runtime, then
    // the runtime, then the log it was given, and last the directory that holds its data.
    test::TempDir dir_;
    std::ostringstream log_;
    std::unique_ptr<AppRuntime> runtime_;
    std::unique_ptr<AutomationSession> session_;
};

TEST_F(AutomationSessionTest, EveryRequestAnswersOnOneLine) {
    int box = idOf("Box");
    std::string shot = dir_.file("shot.png");
    struct Case {
        std::string line;
        // May be null, in which case only the "ok" of the answer is checked.
        std::function<void(const json&)> check;
    };
    // The requests run in this order in one session and build on each other: the clock is advanced
    // from the time just set, move and release need the press before them, and quit has to come
    // last. The drag of 0.25 s is 15 frames long at 60 a second, and its answer counts 17.
    const std::vector<Case> cases = {
        {R"({"cmd":"wait","seconds":0.5,"id":1})",
         [](const json& a) {
             // Half a second makes 30 frames, so automation runs 60 frames to the second.
             EXPECT_EQ(a["frames"], 30);
             EXPECT_NEAR(a["time"].get<double>(), 0.5, 1e-6);
             EXPECT_EQ(a["clock"], "2026-12-23T10:00:00Z");
             EXPECT_EQ(a["id"], 1);
         }},
        {R"({"cmd":"clock","set":"2026-12-24T08:30:00Z"})",
         [](const json& a) { EXPECT_EQ(a["clock"], "2026-12-24T08:30:00Z"); }},
        {R"({"cmd":"clock","advance":90})",
         [](const json& a) { EXPECT_EQ(a["clock"], "2026-12-24T08:31:30Z"); }},
        {R"({"cmd":"tap","at":{"world":[2,1]}})", nullptr},
        {R"({"cmd":"tap","at":{"object":)" + std::to_string(box) + "}}", nullptr},
        {R"({"cmd":"tap","at":{"screen":[200,150]}})", nullptr},
        {R"({"cmd":"drag","path":[{"world":[2,1]},{"world":[0,0]},{"screen":[640,360]}],"seconds":0.25})",
         [](const json& a) { EXPECT_EQ(a["frames"], 17); }},
        {R"({"cmd":"press","at":{"world":[2,1]}})", nullptr},
        {R"({"cmd":"move","at":{"world":[2.2,1]}})", nullptr},
        {R"({"cmd":"release"})", nullptr},
        {R"({"cmd":"key","name":"back","seconds":0.1})", nullptr},
        {R"({"cmd":"wheel","at":{"screen":[640,360]},"notches":-1.5})", nullptr},
        {R"({"cmd":"scene"})",
         [](const json& a) {
             EXPECT_EQ(a["scene"], "Test");
             ASSERT_TRUE(a["objects"].is_array());
             bool sawButton = false;
             for (const json& o : a["objects"]) {
                 for (const char* k : {"id", "name", "path", "tag", "active", "position", "components"})
                     EXPECT_TRUE(o.contains(k)) << k << " in " << o.dump();
                 if (o["name"] == "Button") {
                     sawButton = true;
                     EXPECT_EQ(o["text"], "Bấm");
                     EXPECT_EQ(o["path"], "Canvas/Button");
                     // Reference pixels, top left first.
                     EXPECT_NEAR(o["screenRect"][0].get<double>(), 100, 0.5);
                     EXPECT_NEAR(o["screenRect"][1].get<double>(), 100, 0.5);
                     EXPECT_NEAR(o["screenRect"][2].get<double>(), 200, 0.5);
                 }
             }
             EXPECT_TRUE(sawButton);
         }},
        {R"({"cmd":"store"})",
         [](const json& a) {
             // Of the taps above, only the one at screen [200,150] lies on the button, which gives
             // a single key with the value 1.
             ASSERT_EQ(a["store"].size(), 1u);
             EXPECT_EQ(a["store"][0], (json{{"key", "clicks"}, {"kind", "int"}, {"value", 1}}));
         }},
        {R"({"cmd":"screenshot","file":")" + shot + R"("})",
         [&](const json& a) {
             EXPECT_EQ(a["file"], shot);
             // The file must already be written when the answer arrives.
             EXPECT_GT(std::filesystem::file_size(shot), 500u);
         }},
        {R"({"cmd":"restart"})", [](const json& a) { EXPECT_EQ(a["scene"], "Test"); }},
        {R"({"cmd":"quit"})", nullptr},
    };
    for (const Case& c : cases) {
        json a = ask(c.line);
        // value() supplies false when "ok" is absent, so an error answer fails here with its text
        // instead of throwing.
        EXPECT_EQ(a.value("ok", false), true) << c.line << " -> " << a.dump();
        if (c.check) c.check(a);
    }
    // Quit marks the session as finished but leaves it able to answer; whoever feeds it lines has
    // to check finished().
    EXPECT_TRUE(session_->finished());
    EXPECT_TRUE(ask(R"({"cmd":"scene"})").contains("error")) << "nothing runs after quit";
}

TEST_F(AutomationSessionTest, PointerRequestsReachTheirTargets) {
    int box = idOf("Box");
    ask(R"({"cmd":"tap","at":{"object":)" + std::to_string(box) + "}}");
    // Off centre but still on the collider, so this counts as the second press; the tap after it
    // does not.
    ask(R"({"cmd":"tap","at":{"world":[2.4,1.4]}})");
    ask(R"({"cmd":"tap","at":{"world":[-3,-3]}})");  // empty ground
    json f = fieldsOf("Box", "Pressable");
    EXPECT_EQ(f["downs"], 2);
    EXPECT_EQ(f["ups"], 2);

    ask(R"({"cmd":"drag","path":[{"world":[2,1]},{"world":[-2,-1]}],"seconds":0.5})");
    f = fieldsOf("Box", "Pressable");
    EXPECT_EQ(f["downs"], 3);
    // Half a second is 30 frames. The lower limit leaves room for the frames at either end of the
    // drag.
    EXPECT_GE(f["drags"].get<int>(), 25);
    EXPECT_EQ(f["ups"], 3) << "the release reaches the pressed object wherever the pointer is";

    ask(R"({"cmd":"press","at":{"world":[2,1]}})");
    EXPECT_TRUE(ask(R"({"cmd":"tap","at":{"world":[2,1]}})").contains("error")) << "no tap while held";
    ask(R"({"cmd":"move","at":{"world":[0,0]}})");
    // Moving off the box while holding does not end the press, so the count stays at 3 until the
    // release request.
    EXPECT_EQ(fieldsOf("Box", "Pressable")["ups"], 3);
    ask(R"({"cmd":"release"})");
    EXPECT_EQ(fieldsOf("Box", "Pressable")["ups"], 4);

    // The button spans 100..300 x 100..200 reference pixels from the top left.
    ask(R"({"cmd":"tap","at":{"screen":[150,150]}})");
    ask(R"({"cmd":"tap","at":{"object":)" + std::to_string(idOf("Button")) + "}}");
    ask(R"({"cmd":"tap","at":{"screen":[350,150]}})");
    // Two of the three taps count: x = 350 lies beyond the button's right edge at 300.
    EXPECT_EQ(runtime_->engine().store()->getInt("clicks"), 2);

    ask(R"({"cmd":"key","name":"back","seconds":0.5})");
    ask(R"({"cmd":"key","name":"back"})");
    // The first key is held for many frames and still counts once, since backKeyDown() reports the
    // press and not the holding.
    EXPECT_EQ(fieldsOf("Watcher", "Watcher")["backs"], 2);

    ask(R"({"cmd":"wheel","at":{"world":[1,1]},"notches":2})");
    EXPECT_EQ(fieldsOf("Watcher", "Watcher")["wheel"], 2);
    EXPECT_NEAR(Input::pointerWorldPosition().x, 1, 1e-3) << "the cursor went where the wheel turned";
}

TEST_F(AutomationSessionTest, BadRequestsAnswerAnErrorAndChangeNothing) {
    // Gives the box and the clock of frames values other than zero before the snapshot, so a reset
    // would be noticed as well as an advance.
    ask(R"({"cmd":"tap","at":{"world":[2,1]}})");
    ask(R"({"cmd":"wait","seconds":0.2})");
    // Covers broken JSON, wrong types, missing or contradictory fields, numbers out of range,
    // places outside the view and unknown names. The drag whose second point is at x = 900 matters
    // most: it has to be refused before its valid first point presses the box.
    const char* bad[] = {
        "not json",
        "{\"cmd\":\"wait\",\"seconds\":1",
        "[1,2,3]",
        "42",
        R"({"seconds":1})",
        R"({"cmd":7})",
        R"({"cmd":"dance"})",
        R"({"cmd":"WAIT","seconds":1})",
        R"({"cmd":"wait"})",
        R"({"cmd":"wait","seconds":-1})",
        R"({"cmd":"wait","seconds":"1"})",
        R"({"cmd":"wait","seconds":1e9})",
        R"({"cmd":"clock","set":"yesterday"})",
        R"({"cmd":"clock","set":"2026-13-01T00:00:00"})",
        R"({"cmd":"clock","set":"2026-12-23T10:00:00","advance":5})",
        R"({"cmd":"clock","advance":"5"})",
        R"({"cmd":"tap"})",
        R"({"cmd":"tap","at":[2,1]})",
        R"({"cmd":"tap","at":{"world":[2]}})",
        R"({"cmd":"tap","at":{"world":[2,1],"screen":[1,1]}})",
        R"({"cmd":"tap","at":{"planet":[2,1]}})",
        R"({"cmd":"tap","at":{"object":99999}})",
        R"({"cmd":"tap","at":{"object":"Box"}})",
        R"({"cmd":"tap","at":{"world":[500,0]}})",
        R"({"cmd":"tap","at":{"screen":[-5,10]}})",
        R"({"cmd":"drag","path":[{"world":[2,1]}]})",
        R"({"cmd":"drag","path":[{"world":[2,1]},{"world":[900,1]}],"seconds":0.2})",
        R"({"cmd":"drag","path":[{"world":[2,1]},{"world":[0,1]}],"seconds":-2})",
        R"({"cmd":"press","at":{"object":-1}})",
        R"({"cmd":"release"})",
        R"({"cmd":"key","name":"home"})",
        R"({"cmd":"key"})",
        R"({"cmd":"wheel","notches":1})",
        R"({"cmd":"wheel","at":{"world":[2,1]}})",
        R"({"cmd":"wheel","at":{"world":[2,1]},"notches":0})",
        R"({"cmd":"wheel","at":{"world":[2,1]},"notches":"in"})",
        R"({"cmd":"wheel","at":{"world":[2,1]},"notches":1e9})",
        R"({"cmd":"screenshot"})",
        R"({"cmd":"screenshot","file":""})",
        R"({"cmd":"screenshot","file":"/nonexistent-dir/shot.png"})",
        // A picture whose bytes do not reach the disk is no picture.
        R"({"cmd":"screenshot","file":"/dev/full"})",
    };
    // Taking a snapshot runs no frame itself. Watcher's frame count is part of the listing, so
    // even one frame run by a refused request would make the strings differ.
    std::string before = snapshot();
    for (const char* line : bad) {
        json a = ask(line);
        ASSERT_TRUE(a.contains("error")) << line << " -> " << a.dump();
        EXPECT_TRUE(a["error"].is_string());
        EXPECT_FALSE(a.contains("ok")) << line;
        EXPECT_EQ(snapshot(), before) << "changed by " << line;
    }
    // The listing does not include the pointer, so a press left behind is looked for separately.
    EXPECT_FALSE(Input::pointerHeld());
    // A script's empty line is no request; a line of blanks alone is one that cannot be understood.
    EXPECT_EQ(session_->handle(""), "");
    // A lone "\r" is what remains of an empty line that ends in CR LF once the line feed is taken
    // off.
    EXPECT_EQ(session_->handle("\r"), "");
    for (const char* blank : {"   ", "\t", " \r"}) {
        json a = json::parse(session_->handle(blank), nullptr, false);
        EXPECT_TRUE(a.contains("error")) << "[" << blank << "] -> " << a.dump();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_NE(ask(R"({"cmd":"dance"})")["error"].get<std::string>().find("unknown command"),
              std::string::npos);
}

// Lines a hostile or broken client could send: each gets an error, the process lives and nothing moves.
TEST_F(AutomationSessionTest, DeepNestingAndOversizedIdsAreRefused) {
    // Code that recurses once per level, as json's own dump() does, could run out of stack at such
    // a depth.
    std::string deep = std::string(50000, '[') + std::string(50000, ']');
    std::string deepObject;
    for (int i = 0; i < 20000; ++i) deepObject += "{\"a\":";
    // The closing braces match the opening ones, so the text is valid JSON and its depth is the
    // only ground for refusing it.
    deepObject += "1" + std::string(20000, '}');
    int box = idOf("Box");
    // Cut to 32 bits this is the box's id again: for an id of 3 it is 4294967299, whose low half
    // is 3. Such a number must be refused and not tap the box.
    long long wrapsToBox = box + (1LL << 32);
    struct Case {
        std::string line;
        const char* says;
    } cases[] = {
        {R"({"cmd":"wait","seconds":0.1,"extra":)" + deep + "}", "nested deeper"},
        {R"({"cmd":"tap","at":)" + deep + "}", "nested deeper"},
        {R"({"cmd":"scene","id":)" + deepObject + "}", "nested deeper"},
        {deep, "nested deeper"},
        {R"({"cmd":"tap","at":{"object":)" + std::to_string(wrapsToBox) + "}}", "not an object id"},
        {R"({"cmd":"tap","at":{"object":18446744073709551615}})", "not an object id"},
        {R"({"cmd":"tap","at":{"object":-9223372036854775807}})", "not an object id"},
    };
    std::string before = snapshot();
    for (const Case& c : cases) {
        json a = ask(c.line);
        // The lines can exceed 100000 characters, so the failure text quotes just the beginning.
        ASSERT_TRUE(a.contains("error")) << c.line.substr(0, 80) << " -> " << a.dump();
        EXPECT_NE(a["error"].get<std::string>().find(c.says), std::string::npos) << a.dump();
        EXPECT_EQ(snapshot(), before) << "changed by " << c.line.substr(0, 80);
    }
    // Brackets inside a text are not nesting, and ordinary requests still work.
    EXPECT_TRUE(ask(R"({"cmd":"wait","seconds":0,"id":")" + std::string(100, '[') + R"("})").contains("ok"));
    ask(R"({"cmd":"tap","at":{"object":)" + std::to_string(box) + "}}");
    // Exactly one press: this tap worked, and none of the refused ones reached the box.
    EXPECT_EQ(fieldsOf("Box", "Pressable")["downs"], 1);
}

TEST_F(AutomationSessionTest, RestartKeepsTheStoreAndResetsTheRest) {
    // Clicks the button once, then moves the clock, game time and pointer away from their starting
    // values, so that the checks after the restart can tell what was kept from what was reset.
    ask(R"({"cmd":"tap","at":{"screen":[150,150]}})");
    ask(R"({"cmd":"clock","advance":3600})");
    ask(R"({"cmd":"wait","seconds":1})");
    ask(R"({"cmd":"press","at":{"world":[2,1]}})");
    int oldBox = idOf("Box");
    std::string clock = ask(R"({"cmd":"clock"})")["clock"];
    ASSERT_EQ(fieldsOf("Box", "Pressable")["downs"], 1);
    // The one-second wait alone makes 60 frames, and the tap and the press add more.
    ASSERT_GT(fieldsOf("Watcher", "Watcher")["frames"].get<int>(), 60);

    ASSERT_EQ(ask(R"({"cmd":"restart"})").value("ok", false), true);
    EXPECT_EQ(registrations, 2) << "the game registers its scenes again, resetting its own state";
    json scene = ask(R"({"cmd":"scene"})");
    EXPECT_EQ(scene["time"], 0.0);
    EXPECT_EQ(scene["frame"], 0);
    EXPECT_EQ(scene["clock"], clock) << "the wall clock goes on where it was";
    EXPECT_EQ(fieldsOf("Box", "Pressable")["downs"], 0);
    EXPECT_EQ(fieldsOf("Watcher", "Watcher")["frames"], 0);
    EXPECT_EQ(idOf("Box"), oldBox) << "ids are handed out afresh, as in a new process";
    EXPECT_FALSE(Input::pointerHeld()) << "the held pointer is let go";
    // Releasing is an error because the press from before the restart no longer counts as held.
    EXPECT_TRUE(ask(R"({"cmd":"release"})").contains("error"));
    EXPECT_EQ(ask(R"({"cmd":"store"})")["store"][0]["value"], 1);

    // The kept store is the one on disk, committed before the restart.
    ask(R"({"cmd":"tap","at":{"screen":[150,150]}})");
    ask(R"({"cmd":"quit"})");
    // The runtime is stopped before the same directory is opened again, so the value comes from
    // what reached the disk and not from the running game.
    runtime_->stop();
    std::ostringstream log;
    auto store = SqliteStore::open(dir_.path(), log);
    // One click from before the restart and one from after it.
    EXPECT_EQ(store->getInt("clicks"), 2);
}

TEST_F(AutomationSessionTest, RunReadsLinesUntilQuit) {
    std::istringstream in(
        "{\"cmd\":\"wait\",\"seconds\":0.1}\n\nbad\n{\"cmd\":\"quit\"}\n{\"cmd\":\"wait\",\"seconds\":1}\n");
    std::ostringstream out;
    // The result is 0 although one line was bad: a refused request does not end the run or make it
    // fail.
    EXPECT_EQ(session_->run(in, out), 0);
    std::istringstream lines(out.str());
    std::vector<json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l));
    // Five lines go in and three answers come out: the empty line gets none, and the line after
    // quit is not carried out.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_TRUE(answers[1].contains("error"));
    EXPECT_TRUE(answers[2]["ok"]);
    // The first wait alone leads to 0.1 s; had the last one run too, the time would be near 1.1.
    EXPECT_NEAR(runtime_->engine().time(), 0.1, 0.01) << "nothing after quit ran";
}

}  // namespace
}  // namespace lark
