/*
 * Checks the event log that Analytics writes, by logging into a temporary directory and reading
 * the file back as text or JSON. A fixture clock set to a known instant makes the time stamps
 * predictable, and a string stream catches what Analytics reports about its own failures, so an
 * empty stream means no complaint.
 */
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Clock.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

// A final newline does not yield an extra empty entry, so the size equals the number of lines
// written.
std::vector<std::string> lines(const std::string& file) {
    std::istringstream in(test::readBytes(file));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { clock_.set(1797994800); }  // 2026-12-23T03:00:00Z
    test::TempDir dir_;
    Clock clock_;
    std::ostringstream log_;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAppended) {
    {
        Analytics analytics(dir_.path(), log_);
        // Analytics is given a pointer to the fixture's clock, so the advance of 61 seconds below
        // shows in the next event as 03:01:01.
        analytics.useClock(&clock_);
        analytics.logEvent("Level Completed", "Level No", 3);
        clock_.advance(61);
        analytics.logEvent("Play Button");
    }
    Analytics later(dir_.path(), log_);  // a later run adds to the same file
    later.useClock(&clock_);
    later.logEvent("Level Selection", "Level NO ", 50);

    std::vector<std::string> got = lines(dir_.file("analytics.log"));
    ASSERT_EQ(got.size(), 3u);
    // Comparing raw text also pins the key order and the lack of blanks; an event logged without a
    // parameter has no params key.
    EXPECT_EQ(got[0], R"({"event":"Level Completed","params":{"Level No":3},"time":"2026-12-23T03:00:00Z"})");
    EXPECT_EQ(got[1], R"({"event":"Play Button","time":"2026-12-23T03:01:01Z"})");
    nlohmann::json third = nlohmann::json::parse(got[2]);
    EXPECT_EQ(third["params"]["Level NO "], 50) << "the trailing blank is part of the name";
    EXPECT_EQ(log_.str(), "");
}

TEST_F(AnalyticsTest, OddNamesStillGiveValidJson) {
    Analytics analytics(dir_.file("not/yet/there"), log_);
    analytics.useClock(&clock_);
    analytics.logEvent("quote \" backslash \\ newline \n end", "Cấp độ", -1);
    // These bytes are not valid UTF-8, which nlohmann::json refuses to dump by default, so the
    // name needs handling before or during output.
    analytics.logEvent("broken \xff\xfe utf-8");
    std::vector<std::string> got = lines(dir_.file("not/yet/there/analytics.log"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(got[0])["event"], "quote \" backslash \\ newline \n end");
    EXPECT_EQ(nlohmann::json::parse(got[0])["params"]["Cấp độ"], -1);
    EXPECT_NO_THROW(nlohmann::json::parse(got[1]));
}

TEST_F(AnalyticsTest, EmptyDirectoryDisablesIt) {
    Analytics analytics("", log_);
    EXPECT_FALSE(analytics.isEnabled());
    analytics.logEvent("Play Button");
    EXPECT_FALSE(std::filesystem::exists("analytics.log"));
    EXPECT_EQ(log_.str(), "");
}

TEST_F(AnalyticsTest, UnwritableFileIsReportedOnceAndNeverStopsTheGame) {
    std::filesystem::create_directory(dir_.file("analytics.log"));  // a folder where the file should be
    Analytics analytics(dir_.path(), log_);
    analytics.logEvent("Play Button");
    analytics.logEvent("Play Button");
    const std::string said = log_.str();
    EXPECT_NE(said.find("cannot write"), std::string::npos);
    // The first and last occurrence coincide only if the message appears once, though two events
    // failed.
    EXPECT_EQ(said.find("cannot write"), said.rfind("cannot write"));
}

}  // namespace
}  // namespace lark
