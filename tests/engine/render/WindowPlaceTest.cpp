/*
 * Saves a window's place to a JSON file and loads it back, each test in a temporary folder of its
 * own. Both calls report through a stream the test passes in, so the checks cover two outcomes at
 * once: whether a place came back and what was said. A good round trip and an absent file stay
 * silent; damaged text and an unwritable target must fail with a telling word in the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/WindowPlace.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

// The values differ from one another, so swapped fields would show. An empty log and no leftover
// window.json.part are part of success too.
TEST(WindowPlaceTest, ComesBackAsItWasSaved) {
    test::TempDir dir;
    WindowPlace p;
    p.width = 1000;
    p.height = 900;
    p.positioned = true;
    p.x = -1200;  // a display left of the main one
    p.y = 40;
    p.maximized = true;
    std::ostringstream log;
    ASSERT_TRUE(p.save(dir.file("window.json"), log)) << log.str();
    std::optional<WindowPlace> back = WindowPlace::load(dir.file("window.json"), log);
    ASSERT_TRUE(back.has_value()) << log.str();
    EXPECT_EQ(back->width, 1000);
    EXPECT_EQ(back->height, 900);
    EXPECT_TRUE(back->positioned);
    EXPECT_EQ(back->x, -1200);
    EXPECT_EQ(back->y, 40);
    EXPECT_TRUE(back->maximized);
    EXPECT_FALSE(back->fullscreen);
    EXPECT_EQ(log.str(), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("window.json.part")));
}

TEST(WindowPlaceTest, NoFileIsNoPlaceAndNoMessage) {
    test::TempDir dir;
    std::ostringstream log;
    EXPECT_FALSE(WindowPlace::load(dir.file("window.json"), log).has_value());
    EXPECT_EQ(log.str(), "");
}

TEST(WindowPlaceTest, ADamagedOrHandEditedFileIsRefusedWithAMessage) {
    struct Case {
        const char* text;
        const char* messagePart;
    };
    // The first three rows are not a complete JSON object; the others parse but break one rule
    // each. For example, x 5 without y is refused as a position, and fullscreen 1 because it is a
    // number, not a boolean.
    const Case cases[] = {
        {"{\"width\": 1000", "cannot be read"},
        {"[1000, 900]", "cannot be read"},
        {"", "cannot be read"},
        {"{\"height\": 900}", "size"},
        {"{\"width\": 10, \"height\": 900}", "size"},
        {"{\"width\": 1000, \"height\": 99999999999}", "size"},
        {"{\"width\": 1000.5, \"height\": 900}", "size"},
        {"{\"width\": \"big\", \"height\": 900}", "size"},
        {"{\"width\": 1000, \"height\": 900, \"x\": 5}", "position"},
        {"{\"width\": 1000, \"height\": 900, \"x\": 5, \"y\": 1e12}", "position"},
        {"{\"width\": 1000, \"height\": 900, \"fullscreen\": 1}", "fullscreen"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before load opens it.
        std::ofstream(dir.file("window.json")) << c.text;
        std::ostringstream log;
        EXPECT_FALSE(WindowPlace::load(dir.file("window.json"), log).has_value()) << c.text;
        EXPECT_NE(log.str().find(c.messagePart), std::string::npos) << c.text << ": " << log.str();
    }
}

TEST(WindowPlaceTest, AFolderThatCannotTakeTheFileGivesAMessage) {
    test::TempDir dir;
    std::ostringstream log;
    WindowPlace p;
    // The parent folder does not exist, and save must fail rather than create it.
    EXPECT_FALSE(p.save(dir.file("missing/window.json"), log));
    EXPECT_NE(log.str().find("not kept"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace lark
