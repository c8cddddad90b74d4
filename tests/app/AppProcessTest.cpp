/*
 * Runs the built program as a child process and judges it by its exit status, its output text and
 * the files it leaves. The automation tests send JSON commands, one per line, on standard input
 * and match the answers on standard output by position, so an answer's index is its command's
 * index. The screenshot tests load the picture the program wrote. The window tests go through
 * runDesktop instead of run, since run removes the video driver, and they seed and reread
 * window.json in the data folder.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/ProgramRun.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test::ProcessResult;
using test::program;
using test::run;

class AppProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(program())) GTEST_SKIP() << "build the larkmeadow program first";
    }
    // GoogleTest builds a new fixture for each test, but two runs inside one test share this
    // folder and the second overwrites the first's output files.
    test::TempDir dir_;
};

// Keeps one element per output line. With exceptions turned off, a line that is not JSON becomes a
// discarded value in its place, so later answers keep their index and the size still counts lines.
std::vector<json> answersOf(const ProcessResult& r) {
    std::vector<json> answers;
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l, nullptr, false));
    return answers;
}

TEST_F(AppProcessTest, AutomationAnswersEveryLineOnStandardOutput) {
    std::string data = dir_.file("data");
    // Eight commands, two of them bad on purpose: a line that is not JSON and an unknown command
    // must each get an error answer without ending the session.
    ProcessResult r =
        run("--automation --data-dir " + data + " --clock 2026-12-23T10:00:00Z --seed 3 --lang vi",
            "{\"cmd\":\"wait\",\"seconds\":0.5}\n"
            "{\"cmd\":\"scene\"}\n"
            "this is not json\n"
            "{\"cmd\":\"teleport\"}\n"
            "{\"cmd\":\"screenshot\",\"file\":\"" +
                dir_.file("shot.png") +
                "\"}\n"
                "{\"cmd\":\"restart\"}\n"
                "{\"cmd\":\"store\"}\n"
                "{\"cmd\":\"quit\"}\n",
            dir_);
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<json> answers;
    for (std::string l; std::getline(lines, l);) {
        json j = json::parse(l, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "stdout carries answers only: " << l;
        answers.push_back(j);
    }
    // Must be an ASSERT: it leaves the test when answers are missing, before the fixed indexes up
    // to 7 run past the end of the vector.
    ASSERT_EQ(answers.size(), 8u) << r.out;
    EXPECT_EQ(answers[0]["clock"], "2026-12-23T10:00:00Z");
    EXPECT_FALSE(answers[1]["objects"].empty());
    EXPECT_FALSE(answers[1]["scene"].get<std::string>().empty());
    EXPECT_TRUE(answers[2].contains("error"));
    EXPECT_TRUE(answers[3].contains("error"));
    EXPECT_TRUE(answers[4]["ok"]) << answers[4].dump();
    EXPECT_TRUE(answers[5]["ok"]);
    EXPECT_TRUE(answers[6]["store"].is_array());
    EXPECT_TRUE(answers[7]["ok"]);
    EXPECT_TRUE(fs::exists(data + "/prefs.sqlite"));
    EXPECT_TRUE(fs::exists(dir_.file("shot.png")));
}

TEST_F(AppProcessTest, ScreenshotModeDrawsWithoutADisplay) {
    // Past the start curtain, which covers the farm for its first 1.1 s.
    ProcessResult r = run("--screenshot " + dir_.file("frame.png") +
                              " --frames 90 --scene GamePlay --data-dir " + dir_.file("data"),
                          "", dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* png = IMG_Load(dir_.file("frame.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    // One known 32-bit format lets each pixel be read as a single Uint32, whatever layout the PNG
    // was loaded in.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    std::set<Uint32> colours;
    // A step of 7 samples 183 columns by 103 rows, 18849 pixels, enough to tell a scene from a
    // flat frame. pitch counts bytes and may include padding, so the row offset is added before
    // the cast to Uint32.
    for (int y = 0; y < rgb->h; y += 7)
        for (int x = 0; x < rgb->w; x += 7)
            colours.insert(reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch)[x]);
    EXPECT_GT(colours.size(), 20u) << "a drawn scene, not a blank frame";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

TEST_F(AppProcessTest, ScreenshotModeDrawsAtTheAskedWindowSize) {
    ProcessResult r =
        run("--screenshot " + dir_.file("phone.png") +
                " --window 390x844 --frames 90 --scene GamePlay --data-dir " + dir_.file("data"),
            "", dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* png = IMG_Load(dir_.file("phone.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 390);
    EXPECT_EQ(png->h, 844);
    SDL_FreeSurface(png);
}

TEST_F(AppProcessTest, AutomationLaysTheInterfaceOutForTheAskedWindow) {
    ProcessResult r =
        run("--automation --window 390x844 --scene GamePlay --data-dir " + dir_.file("data"),
            "{\"cmd\":\"wait\",\"seconds\":1}\n{\"cmd\":\"scene\"}\n{\"cmd\":\"quit\"}\n", dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    // The first line answers the wait and is read only to be passed over; the second is the scene.
    std::getline(lines, line);
    ASSERT_TRUE(std::getline(lines, line));
    json scene = json::parse(line, nullptr, false);
    ASSERT_TRUE(scene.contains("objects")) << line.substr(0, 200);
    bool found = false;
    for (const json& o : scene["objects"]) {
        if (o.value("name", "") != "CanvasUI" || !o.contains("screenRect")) continue;
        // Reference pixels: the interface keeps 960 across and grows in height with the portrait window.
        EXPECT_NEAR(o["screenRect"][2].get<double>(), 960, 0.5);
        // 960.0 makes this a floating-point division: 2077.54. Whole-number arithmetic would give
        // 2077, which is 0.54 off and outside the 0.5 tolerance.
        EXPECT_NEAR(o["screenRect"][3].get<double>(), 960.0 * 844 / 390, 0.5);
        found = true;
    }
    // Without this the test would pass when no CanvasUI with a screenRect is listed, as the loop
    // would check nothing.
    EXPECT_TRUE(found);
}

// The desktop window, on SDL's offscreen display (1024 x 768), remembers where it was in the data folder.
ProcessResult runDesktop(const std::string& args, const test::TempDir& dir) {
    // exec replaces the shell with timeout, so the status read below is the program's exit code,
    // or timeout's 124 or 137 when the 120 s run out. Standard output goes to a file that is not
    // read back, so r.out stays empty and r.timedOut stays false.
    std::string cmd =
        "exec timeout -k 5 120 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
        "SDL_AUDIODRIVER=disk "
        "SDL_DISKAUDIOFILE=/dev/null " +
        program().string() + " --frames 20 --scene GamePlay " + args + " < /dev/null > " +
        dir.file("out.txt") + " 2> " + dir.file("err.txt");
    ProcessResult r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = test::readBytes(dir.file("err.txt"));
    return r;
}

json placeIn(const std::string& data) {
    std::ifstream in(data + "/window.json");
    return json::parse(in, nullptr, false);
}

TEST_F(AppProcessTest, TheWindowOpensWhereTheLastRunLeftIt) {
    std::string data = dir_.file("data");
    fs::create_directories(data);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program starts.
    std::ofstream(data + "/window.json") << R"({"width": 900, "height": 600, "x": 30, "y": 40})";
    ProcessResult r = runDesktop("--data-dir " + data, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    json kept = placeIn(data);
    EXPECT_EQ(kept.value("width", 0), 900) << kept.dump();
    EXPECT_EQ(kept.value("height", 0), 600);
    EXPECT_EQ(kept.value("x", -1), 30);
    EXPECT_EQ(kept.value("y", -1), 40);

    // A place on a display that is gone is dropped, and a size beyond the display is brought within it.
    std::ofstream(data + "/window.json", std::ios::trunc)
        << R"({"width": 5000, "height": 600, "x": 90000, "y": 40})";
    r = runDesktop("--data-dir " + data, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    kept = placeIn(data);
    EXPECT_LE(kept.value("width", 0), 1024) << kept.dump();
    EXPECT_GE(kept.value("x", -1), 0);
    EXPECT_LT(kept.value("x", 99999), 1024);

    // --window sets the size for this run.
    r = runDesktop("--data-dir " + data + " --window 800x500", dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    kept = placeIn(data);
    // The folder still holds the place kept by the run before, so 800x500 shows that the option
    // wins over the file and is itself kept.
    EXPECT_EQ(kept.value("width", 0), 800) << kept.dump();
    EXPECT_EQ(kept.value("height", 0), 500);
}

TEST_F(AppProcessTest, ADamagedWindowFileIsReportedAndReplaced) {
    std::string data = dir_.file("data");
    fs::create_directories(data);
    std::ofstream(data + "/window.json") << "{\"width\": 9";
    ProcessResult r = runDesktop("--data-dir " + data, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("window.json cannot be read"), std::string::npos) << r.err;
    json kept = placeIn(data);
    // The text parses now, so the damaged file was replaced during the run. This has to come
    // first, as value would throw on a discarded result.
    ASSERT_FALSE(kept.is_discarded());
    EXPECT_GE(kept.value("width", 0), 64);
}

TEST_F(AppProcessTest, QuittingTheGameEndsTheAutomationSession) {
    // The closing scene quits 3 s after it thanked the player: the session ends inside the wait.
    ProcessResult thanks = run("--automation --scene Thank --data-dir " + dir_.file("data"),
                               "{\"cmd\":\"wait\",\"seconds\":10}\n{\"cmd\":\"scene\"}\n", dir_);
    EXPECT_EQ(thanks.status, 0) << thanks.err;
    std::vector<json> a = answersOf(thanks);
    ASSERT_EQ(a.size(), 1u) << "nothing is read after the program quit: " << thanks.out;
    EXPECT_EQ(a[0]["quit"], true) << a[0].dump();
    // The wait asked for 10 s; a time under 3.5 shows that the quit cut it short.
    EXPECT_LT(a[0]["time"].get<double>(), 3.5);

    // The menu (with the house cards: close the interstitial first), Exit, Yes.
    ProcessResult menu =
        run("--automation --ads house --scene MainMenu --lang en --data-dir " + dir_.file("data"),
            "{\"cmd\":\"wait\",\"seconds\":2.1}\n"
            "{\"cmd\":\"tap\",\"at\":{\"screen\":[640,520]}}\n"
            "{\"cmd\":\"tap\",\"at\":{\"screen\":[810,430]}}\n"
            "{\"cmd\":\"tap\",\"at\":{\"screen\":[520,470]}}\n",
            dir_);
    EXPECT_EQ(menu.status, 0) << menu.err;
    a = answersOf(menu);
    ASSERT_EQ(a.size(), 4u) << menu.out;
    // The script holds no quit command, so quit in the fourth answer comes from the tap on Yes.
    EXPECT_EQ(a[3]["quit"], true) << menu.out;
}

// A file-size limit (ulimit -f) stops the save's writes, not the game: it goes on as on a full disk.
TEST_F(AppProcessTest, AFileSizeLimitIsAFullDiskNotAKill) {
    std::string data = dir_.file("data");
    // 16 blocks of 512 bytes allow 8192 bytes per file. The limit holds for each file the child
    // writes, out.txt and err.txt included, so the script has to stay short enough for its answers
    // to fit.
    ProcessResult r = run("--automation --scene GamePlay --lang en --data-dir " + data +
                              " --clock 2026-12-23T10:00:00Z --seed 3",
                          "{\"cmd\":\"wait\",\"seconds\":2}\n{\"cmd\":\"store\"}\n{\"cmd\":\"quit\"}\n", dir_,
                          {.seconds = 120, .fileBlocks = 16});
    EXPECT_FALSE(r.timedOut);
    ASSERT_EQ(r.status, 0) << "status " << r.status << " (153 is a kill by SIGXFSZ)\n" << r.err;
    std::vector<json> a = answersOf(r);
    ASSERT_EQ(a.size(), 3u) << r.out;
    bool hasCoins = false;
    for (const json& e : a[1]["store"]) hasCoins = hasCoins || (e["key"] == "coin" && e["value"] == 1000);
    EXPECT_TRUE(hasCoins) << "the first run's farm is kept in memory";
    EXPECT_EQ(a[2]["ok"], true);
    EXPECT_TRUE(r.err.find("could not save") != std::string::npos ||
                r.err.find("cannot be written now") != std::string::npos)
        << r.err;
}

TEST_F(AppProcessTest, TheDesktopMakesEveryAdvertCallButShowsOnlyWhatThePlayerAsksFor) {
    // The menu asks for an interstitial as it opens: only the house cards show one.
    const std::string script =
        "{\"cmd\":\"wait\",\"seconds\":0.5}\n"
        "{\"cmd\":\"scene\"}\n";
    // An object without an active field counts as active; one that is listed but inactive does not
    // count as shown.
    auto shown = [](const json& scene, const std::string& name) {
        for (const json& o : scene["objects"])
            if (o["name"] == name && o.value("active", true)) return true;
        return false;
    };
    struct Case {
        const char* args;
        bool cards;
    };
    // The option is given once with a space and once with an equals sign, so both spellings are
    // parsed. Leaving it out must behave like none.
    for (const Case& c : {Case{"", false}, Case{"--ads house", true}, Case{"--ads=none", false}}) {
        // The first and third cases both use data0, so --ads=none runs on the folder the first
        // case left; the house case has data1 to itself.
        ProcessResult r = run(std::string("--automation --scene MainMenu --lang en ") + c.args +
                                  " --data-dir " + dir_.file(std::string("data") + (c.cards ? "1" : "0")),
                              script, dir_);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<json> a = answersOf(r);
        ASSERT_EQ(a.size(), 2u) << r.out;
        const json& scene = a[1];
        ASSERT_TRUE(scene.contains("adCalls")) << c.args;
        std::vector<std::string> calls = scene["adCalls"];
        EXPECT_NE(std::find(calls.begin(), calls.end(), "interstitial"), calls.end())
            << c.args << ": the call is made at its moment";
        EXPECT_EQ(shown(scene, "houseInterstitial"), c.cards) << c.args;
    }
}

TEST_F(AppProcessTest, BadArgumentsExitWithAMessage) {
    ProcessResult bad = run("--lang klingon", "", dir_);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--lang"), std::string::npos);
    ProcessResult help = run("--help", "", dir_);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage"), std::string::npos);
    // run clears DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER, so this plain start has nothing to
    // open a window on.
    ProcessResult noWindow = run("--data-dir " + dir_.file("data"), "", dir_);
    EXPECT_FALSE(noWindow.timedOut) << "no display and no video driver: the program must not wait for one";
    EXPECT_EQ(noWindow.status, 1) << "no display: a clear failure, not a crash";
    EXPECT_NE(noWindow.err.find("--screenshot"), std::string::npos) << noWindow.err;
}

}  // namespace
}  // namespace lark
