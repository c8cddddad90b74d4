/*
 * Checks how AppOptions::parse turns an argument list into fields. It returns true with the
 * options filled in, or false with a message in the string passed last; the tests read the fields
 * in the first case and search the message in the second.
 */
#include <gtest/gtest.h>

#include "engine/automation/AppOptions.h"

namespace lark {
namespace {

TEST(AppOptionsTest, ReadsEveryOptionInBothSpellings) {
    AppOptions o;
    std::string error;
    // Mixes the two spellings, a value as the next argument and a value after "=". The seed is
    // 2^32 - 1, the largest that fits in 32 bits.
    ASSERT_TRUE(
        AppOptions::parse({"--data-dir", "/tmp/d", "--lang=vi", "--clock", "2026-12-23T10:00:00", "--seed",
                           "4294967295", "--screenshot=out.png", "--frames", "30", "--dev", "--content-dir",
                           "/c", "--scene=GamePlay", "--window", "390x844", "--ads", "house"},
                          o, error))
        << error;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.language, "vi");
    EXPECT_EQ(o.clock, "2026-12-23T10:00:00");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.dev);
    EXPECT_FALSE(o.automation);
    EXPECT_EQ(o.contentDir, "/c");
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(o.windowWidth, 390);
    EXPECT_EQ(o.windowHeight, 844);
    EXPECT_TRUE(o.houseAds);

    AppOptions plain;
    ASSERT_TRUE(AppOptions::parse({}, plain, error));
    EXPECT_TRUE(plain.dataDir.empty());
    // The seed is optional rather than zero when absent, so a given seed of 0 stays
    // distinguishable from none.
    EXPECT_FALSE(plain.seed.has_value());
    EXPECT_EQ(plain.frames, 0);
    EXPECT_EQ(plain.windowWidth, 0);
    EXPECT_FALSE(plain.houseAds) << "the desktop shows no house cards unless asked";
}

TEST(AppOptionsTest, RefusesBadArgumentsWithAMessageAndKeepsTheOldValue) {
    struct Case {
        std::vector<std::string> args;
        const char* messagePart;
    };
    // The cases cover values that are malformed, missing or out of range, values given to a flag
    // that takes none, unknown names, and pairs that exclude each other. 99999999999 is all digits
    // but does not fit in 32 bits.
    const Case cases[] = {
        {{"--lang", "fr"}, "--lang"},
        {{"--lang"}, "needs a value"},
        {{"--clock", "tomorrow"}, "--clock"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--data-dir", ""}, "non-empty"},
        {{"--automation=yes"}, "no value"},
        {{"--ads", "loud"}, "--ads"},
        {{"--fly"}, "unknown option"},
        {{"game.sav"}, "unknown option"},
        {{"--automation", "--screenshot", "x.png"}, "do not go together"},
        {{"--export", "a.sqlite", "--import", "b.sqlite"}, "do not go together"},
        {{"--import"}, "needs a value"},
        {{"--export="}, "needs a file"},
        {{"--window", "1280"}, "--window"},
        {{"--window", "1280x"}, "--window"},
        {{"--window", "0x720"}, "--window"},
        {{"--window", "20000x720"}, "--window"},
        {{"--window=1280x720x3"}, "--window"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        // A marker set beforehand: after the refusal it must still be there, even for the case
        // that passes an empty --data-dir.
        o.dataDir = "kept";
        std::string error;
        EXPECT_FALSE(AppOptions::parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
        EXPECT_EQ(o.dataDir, "kept");
    }
    AppOptions o;
    std::string help;
    // Help also comes back as false, with the usage text in place of an error, so a caller cannot
    // take false alone for a mistake.
    EXPECT_FALSE(AppOptions::parse({"--help"}, o, help));
    EXPECT_EQ(help, AppOptions::usage());
}

}  // namespace
}  // namespace lark
