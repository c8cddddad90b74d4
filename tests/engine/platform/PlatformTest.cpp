#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/EnvOverride.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

TEST(PlatformTest, DataDirectoryIsThePerUserFolderWithoutTrailingSlash) {
    test::TempDir home;
    test::EnvOverride env;
    env.set("XDG_DATA_HOME", home.path().c_str());
    const std::string dir = defaultDataDirectory();
    EXPECT_EQ(dir, home.path() + "/Larkmeadow/Larkmeadow");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(PlatformTest, BesideProgramFindsOnlyWhatIsThere) {
    // The test program's own folder holds the build's files; an installed game's data is found the same way.
    const std::string here = besideProgram(".");
    ASSERT_FALSE(here.empty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(here) / "CMakeCache.txt")) << here;
    EXPECT_FALSE(besideProgram("CMakeCache.txt").empty());
    EXPECT_EQ(besideProgram("no-such-folder/pictures.json"), "");
    EXPECT_EQ(besideProgram("../no-such-folder"), "");
}

TEST(PlatformTest, OnlyWebLinksAreOpened) {
    // All of these are refused before anything is started.
    const char* refused[] = {
        "",
        "https://",
        "http://",
        "file:///etc/passwd",
        "/usr/bin/xterm",
        "javascript:alert(1)",
        "ftp://example.org/",
        "mailto:someone@example.org",
        "https://example.org/\n--new-window",
        "https://example.org/\x7f",
        " https://example.org/",
    };
    for (const char* url : refused) EXPECT_FALSE(openUrl(url)) << url;
}

}  // namespace
}  // namespace lark
