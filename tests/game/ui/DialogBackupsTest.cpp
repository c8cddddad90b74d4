// The backups list and restore, driven through the automation mode as a script would drive the program.
#include "game/ui/DialogBackups.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/AppRuntime.h"
#include "engine/automation/AutomationSession.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreBackup.h"
#include "engine/store/TempDir.h"
#include "game/content/ContentLoader.h"
#include "game/scenes/GameScenes.h"

namespace lm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Matches the callback shape AppRuntime takes in start(): the runtime gets the game's scenes
// through this function, and the returned string goes back to it unchanged.
std::string registerScenes(lark::SceneManager& scenes, const lark::AppOptions& options) {
    return registerGameScenes(scenes, options);
}

// Each test lays its files out on disk first, then calls start(), then talks to the running game
// through JSON requests alone. That order matters: starting the game opens the save in data_ and
// makes the day's copy, so a farm written later would be missing from row0. Tests that look at the
// files afterwards first send "quit" and drop the runtime.
class DialogBackupsTest : public ::testing::Test {
protected:
    // A farm past the tutorial, with today's reward taken so no dialog covers it at start.
    void writeFarm(const std::string& dir, int level, int coin, const std::string& name) {
        // The store lives until the function returns, so the writer is gone before start() opens
        // the same directory.
        auto store = lark::SqliteStore::open(dir, quiet_);
        for (const char* key : {"TutCompletd", "firstApp0", "huongdan"}) store->setInt(key, 1);
        store->setInt("level", level);
        store->setInt("coin", coin);
        // The key carries month and year, 12 and 2026, and the value the day, 23. It has to agree
        // with the clock set in start(); change one without the other and the reward dialog is no
        // longer held back.
        store->setInt("daygame122026", 23);
        store->setFloat("volumemusic", 0.5f);
        store->setString("farmName", name);
        store->commit();
    }

    // A copy in backups/ made from these rows, under `name`.
    void writeCopy(const std::string& name, const std::vector<std::pair<std::string, int>>& rows) {
        // Each copy name gets its own scratch store, so the rows of one copy never show up in
        // another. A second call with the same name writes over the rows already there.
        const std::string dir = elsewhere_.file(name + ".farm");
        {
            // The block ends the store's life before its file is copied. There is no commit()
            // here, so the copy holds what is on disk once the store is gone.
            auto store = lark::SqliteStore::open(dir, quiet_);
            for (const auto& [key, value] : rows) store->setInt(key, value);
        }
        std::string error;
        fs::create_directories(data_.path() + "/backups");
        // A fatal assertion in a helper returns from the helper only: the failure is recorded and
        // the calling test runs on.
        ASSERT_TRUE(lark::StoreBackup::copy(dir + "/prefs.sqlite", data_.path() + "/backups/" + name, error))
            << error;
    }

    // Starts the game over whatever data_ holds at this moment. Clock and seed are fixed, so dates
    // in the list can be compared as literal text.
    void start(const std::string& lang, const std::string& scene = "GamePlay") {
        lark::AppOptions options;
        options.automation = true;
        options.dataDir = data_.path();
        options.language = lang;
        // This is "today" for the tests: the copy made at start is listed as 2026-12-23, ahead of
        // the older ones.
        options.clock = "2026-12-23T10:00:00";
        options.seed = 1;
        options.contentDir = defaultContentDir();
        options.scene = scene;
        // The new runtime is built before the assignment lets go of an old one. A test that starts
        // the game several times therefore resets runtime_ itself at the end of each pass.
        runtime_ = std::make_unique<lark::AppRuntime>(options, registerScenes, log_);
        std::string error;
        ASSERT_TRUE(runtime_->start(error)) << error;
        session_ = std::make_unique<lark::AutomationSession>(*runtime_);
        // Past the start curtain, which holds the first taps.
        ask({{"cmd", "wait"}, {"seconds", 3}});
    }

    // An answer with an error fails the test without stopping it, and the message shows both
    // request and answer. The answer is still returned, so callers may go on with incomplete data.
    json ask(const json& request) {
        json answer = json::parse(session_->handle(request.dump()));
        EXPECT_FALSE(answer.contains("error")) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    // The active object whose path ends with `suffix`.
    json object(const std::string& suffix) {
        // The scene is fetched anew on each call, so the ids and texts are those of this moment
        // and not of an earlier dialog or an earlier generation of the game.
        const json scene = ask({{"cmd", "scene"}});
        for (const json& o : scene["objects"]) {
            std::string path = o.value("path", "");
            // The length check comes first because the subtraction is unsigned and would wrap for
            // a path shorter than the suffix. The first match wins, so a suffix must be long
            // enough to be unique: "row1/btnRestore" names the row, "btnRestore" alone would take
            // whichever row comes first.
            if (o.value("active", false) && path.size() >= suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return o;
        }
        ADD_FAILURE() << "no active " << suffix;
        return json{{"id", -1}, {"text", ""}};
    }
    void tap(const std::string& suffix) {
        // The wait after the tap gives the dialog time to open or change before the next lookup,
        // which sees active objects only.
        ask({{"cmd", "tap"}, {"at", {{"object", object(suffix)["id"]}}}});
        ask({{"cmd", "wait"}, {"seconds", 0.3}});
    }
    // The same search as object(), but a missing object is an ordinary answer here. Use it where
    // absence is expected or allowed, since object() would fail the test.
    bool shown(const std::string& suffix) {
        const json scene = ask({{"cmd", "scene"}});
        for (const json& o : scene["objects"]) {
            std::string path = o.value("path", "");
            if (o.value("active", false) && path.size() >= suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    }
    std::string textOf(const std::string& suffix) { return object(suffix).value("text", ""); }
    // Asks the running game and not the file on disk. A missing key gives null, which equals no
    // number or text, so a comparison with an expected value fails.
    json storeValue(const std::string& key) {
        const json store = ask({{"cmd", "store"}});
        for (const json& e : store["store"])
            if (e["key"] == key) return e["value"];
        return nullptr;
    }

    // Members are destroyed in reverse order: the session before the runtime it refers to, the
    // runtime before the directories it works in, and the log streams last.
    std::ostringstream quiet_, log_;
    lark::test::TempDir data_, elsewhere_;
    std::unique_ptr<lark::AppRuntime> runtime_;
    std::unique_ptr<lark::AutomationSession> session_;
};

TEST_F(DialogBackupsTest, RestoreFromTheListBringsBackTheCopyAndKeepsTheFarmItReplaced) {
    struct Case {
        const char* lang;
        const char* level;
        const char* kind;
        const char* notice;
    };
    for (const Case& c : {Case{"en", "Level 8", "Daily copy", "The farm was restored"},
                          Case{"vi", "Cấp 8", "Bản sao hằng ngày", "Nông trại đã được khôi phục"}}) {
        SCOPED_TRACE(c.lang);
        // The first pass leaves a restored farm and extra copies behind; without clearing them the
        // second language would find other rows in the list.
        fs::remove_all(data_.path());
        fs::create_directories(data_.path() + "/backups");
        // The two farms differ in level, coins and name, so each later check can tell which of
        // them it is looking at.
        writeFarm(elsewhere_.path(), 8, 2210, "the copy");
        std::string error;
        ASSERT_TRUE(lark::StoreBackup::copy(elsewhere_.file("prefs.sqlite"),
                                            data_.path() + "/backups/prefs-2026-12-20.sqlite", error))
            << error;
        writeFarm(data_.path(), 15, 9000, "the farm now");
        start(c.lang);

        tap("btnSetting");
        tap("btnBackups");
        // Today's copy of the current farm first, then the older copy, each read from the copy itself.
        EXPECT_EQ(textOf("DialogBackups/panel/row0/txtDate"), "2026-12-23");
        EXPECT_EQ(textOf("DialogBackups/panel/row0/txtCoin"), "9000");
        EXPECT_EQ(textOf("DialogBackups/panel/row1/txtDate"), "2026-12-20");
        EXPECT_EQ(textOf("DialogBackups/panel/row1/txtKind"), c.kind);
        EXPECT_EQ(textOf("DialogBackups/panel/row1/txtLevel"), c.level);
        EXPECT_EQ(textOf("DialogBackups/panel/row1/txtCoin"), "2210");

        tap("row1/btnRestore");
        EXPECT_EQ(textOf("DialogBackupConfirm/panel/txtWhich"), std::string("2026-12-20 - ") + c.level);
        // Closing the confirmation restores nothing.
        tap("DialogBackupConfirm/panel/btnClose");
        ask({{"cmd", "wait"}, {"seconds", 0.5}});
        // The real check is inside object(), which records a failure if the list is no longer on
        // screen behind the closed confirmation.
        EXPECT_FALSE(object("DialogBackups/panel").is_null());
        EXPECT_EQ(storeValue("level"), 15);
        tap("row1/btnRestore");
        tap("DialogBackupConfirm/panel/btnYes");
        ask({{"cmd", "wait"}, {"seconds", 0.5}});

        // The generation is 1 after the first start and goes up with a restart, so 2 means exactly
        // one restart took place.
        EXPECT_EQ(runtime_->generation(), 2) << "the game starts again on the restored farm";
        EXPECT_EQ(storeValue("level"), 8);
        EXPECT_EQ(storeValue("coin"), 2210);
        EXPECT_EQ(storeValue("farmName"), "the copy");
        EXPECT_NE(textOf("DialogSaveNotice/panel/txtNotice").find(c.notice), std::string::npos);

        // The replaced farm is in the list, marked as the copy made before the restore.
        ask({{"cmd", "quit"}});
        // With the game told to quit, the folder is read through a separate StoreBackup, so the
        // result does not depend on what the dialog displayed.
        lark::StoreBackup backups(data_.path(), quiet_);
        std::vector<lark::BackupCopy> all = backups.list();
        auto found = std::find_if(all.begin(), all.end(),
                                  [](const lark::BackupCopy& b) { return b.reason == "before-restore"; });
        ASSERT_NE(found, all.end());
        // The copy is opened and its rows read, which proves that it holds the replaced farm and
        // not merely that a file with the right reason exists.
        auto replaced = lark::StoreBackup::readCopy(found->path, error);
        ASSERT_TRUE(replaced) << error;
        EXPECT_EQ(replaced->getInt("level"), 15);
        EXPECT_EQ(replaced->getString("farmName"), "the farm now");
        runtime_.reset();
    }
}

// A copy made while its farm was still in the tutorial (a daily copy, or the one kept before a wipe) holds
// "TutCompletd" 0: restored, it is the farm the list showed, not a new one.
TEST_F(DialogBackupsTest, ACopyFromTheTutorialComesBackAsTheListShowedIt) {
    // "TutCompletd" is not among the rows, so nothing marks this farm as finished. Level 2, 1730
    // coins and step 4 are all values a fresh farm does not start with.
    writeCopy("prefs-2026-12-20.sqlite", {{"firstApp0", 1},
                                          {"level", 2},
                                          {"coin", 1730},
                                          {"huongdan", 0},
                                          {"buochuongdan", 4},
                                          {"thoathuongdan", 1},
                                          {"chat", 6}});
    writeFarm(data_.path(), 15, 9000, "the farm now");
    start("en");
    tap("btnSetting");
    tap("btnBackups");
    EXPECT_EQ(textOf("DialogBackups/panel/row1/txtLevel"), "Level 2");
    EXPECT_EQ(textOf("DialogBackups/panel/row1/txtCoin"), "1730");
    tap("row1/btnRestore");
    tap("DialogBackupConfirm/panel/btnYes");
    ask({{"cmd", "wait"}, {"seconds", 2}});
    EXPECT_EQ(runtime_->generation(), 2);
    EXPECT_EQ(storeValue("level"), 2);
    EXPECT_EQ(storeValue("coin"), 1730);
    // A wiped farm would begin its tutorial again at step 1, so 4 shows that the restart kept the
    // restored rows.
    EXPECT_EQ(storeValue("buochuongdan"), 4) << "its tutorial goes on where it was";
}

// More copies than rows: the list pages through all of them, and the oldest can be restored.
TEST_F(DialogBackupsTest, TheListPagesThroughEveryCopy) {
    // Copies made before restores are never pruned, so there can be any number of them.
    for (int day = 1; day <= 11; ++day)
        writeCopy("prefs-202612" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                      "T100000Z-before-restore.sqlite",
                  {{"TutCompletd", 1}, {"firstApp0", 1}, {"huongdan", 1}, {"level", 4}, {"coin", 100 + day}});
    writeFarm(data_.path(), 15, 9000, "the farm now");
    start("en");
    tap("btnSetting");
    tap("btnBackups");
    // Today's copy and the eleven older ones: twelve, eight a page.
    EXPECT_EQ(textOf("DialogBackups/panel/txtPage"), "1 / 2");
    EXPECT_FALSE(shown("DialogBackups/panel/btnPrev"));
    // Row0 is today's copy, so row k on this page is day 12 - k: row7 is day 5. The hour comes
    // from the "T100000Z" in the file name.
    EXPECT_EQ(textOf("DialogBackups/panel/row7/txtDate"), "2026-12-05 10:00");
    tap("DialogBackups/panel/btnNext");
    EXPECT_EQ(textOf("DialogBackups/panel/txtPage"), "2 / 2");
    EXPECT_FALSE(shown("DialogBackups/panel/btnNext"));
    // Page two goes on at the ninth entry, day 4, and ends with the twelfth, day 1, in row3. The
    // rows after it stay hidden.
    EXPECT_EQ(textOf("DialogBackups/panel/row0/txtDate"), "2026-12-04 10:00");
    EXPECT_EQ(textOf("DialogBackups/panel/row3/txtDate"), "2026-12-01 10:00");
    EXPECT_FALSE(shown("DialogBackups/panel/row4"));
    tap("row3/btnRestore");
    tap("DialogBackupConfirm/panel/btnYes");
    ask({{"cmd", "wait"}, {"seconds", 0.5}});
    // The coins tell the copies apart: day 1 has 100 + 1 = 101. If the button ignored the page,
    // row3 would restore day 9 and give 109.
    EXPECT_EQ(storeValue("coin"), 101);
}

// The copy is damaged after the list was drawn: "Yes" restores nothing, and the player hears why.
TEST_F(DialogBackupsTest, ARestoreRefusedAtYesSaysWhyInThePlayersLanguage) {
    // The damage is a function because it has to be done in the middle of the test, after the list
    // has read the copy.
    struct Case {
        const char* lang;
        std::function<void(const std::string&)> spoil;
        const char* says;
    };
    // Two kinds of failure in two languages: a file that is gone, and a file that exists but whose
    // 8192 bytes are not a database.
    const Case cases[] = {
        {"en", [](const std::string& f) { fs::remove(f); }, "This copy is no longer there."},
        {"vi", [](const std::string& f) { fs::remove(f); }, "Bản sao này không còn nữa."},
        {"en", [](const std::string& f) { lark::test::writeBytes(f, std::string(8192, 'x')); },
         "The copy is damaged and can no longer be read."},
        {"vi", [](const std::string& f) { lark::test::writeBytes(f, std::string(8192, 'x')); },
         "Bản sao đã bị hỏng và không đọc được nữa."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.says);
        fs::remove_all(data_.path());
        writeCopy("prefs-2026-12-20.sqlite",
                  {{"TutCompletd", 1}, {"firstApp0", 1}, {"level", 8}, {"coin", 2210}});
        writeFarm(data_.path(), 15, 9000, "the farm now");
        start(c.lang);
        tap("btnSetting");
        tap("btnBackups");
        tap("row1/btnRestore");
        // The confirmation is already open here, so the list's earlier reading of the copy is out
        // of date and the file must be checked again at "Yes".
        c.spoil(data_.path() + "/backups/prefs-2026-12-20.sqlite");
        tap("DialogBackupConfirm/panel/btnYes");
        ask({{"cmd", "wait"}, {"seconds", 0.5}});
        // Still 1: the refusal comes before any restart, unlike a restore that fails inside the
        // runtime, where the game does start again.
        EXPECT_EQ(runtime_->generation(), 1) << "the game goes on";
        EXPECT_EQ(storeValue("level"), 15);
        const std::string said = textOf("DialogSaveNotice/panel/txtNotice");
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        ask({{"cmd", "quit"}});
        runtime_.reset();
    }
}

// The copy goes between "Yes" and the restore itself: the game starts again on the farm it had, and says so.
TEST_F(DialogBackupsTest, ARestoreTheRuntimeCannotCarryOutLeavesTheFarmAndSaysSo) {
    writeFarm(data_.path(), 15, 9000, "the farm now");
    start("vi");
    // Going straight to the module skips the dialog and its check at "Yes", so the missing file is
    // met only when the runtime carries out the request.
    runtime_->engine().module<lark::StoreBackup>()->requestRestore(data_.path() + "/backups/gone.sqlite");
    ask({{"cmd", "wait"}, {"seconds", 3}});
    EXPECT_EQ(runtime_->generation(), 2);
    EXPECT_EQ(storeValue("level"), 15);
    EXPECT_NE(textOf("DialogSaveNotice/panel/txtNotice").find("Không khôi phục được bản sao"),
              std::string::npos)
        << textOf("DialogSaveNotice/panel/txtNotice");
}

// A damaged copy whose table can still be read is listed after the sound ones and restored repaired.
TEST_F(DialogBackupsTest, ADamagedCopyIsOfferedRepairedAfterTheSoundOnes) {
    writeCopy("prefs-2026-12-20.sqlite",
              {{"TutCompletd", 1}, {"firstApp0", 1}, {"level", 8}, {"coin", 2210}});
    // This copy is newer than the sound one, so by date alone it would come first. Row2 below
    // shows that being damaged outweighs the date.
    writeCopy("prefs-2026-12-22.sqlite",
              {{"TutCompletd", 1}, {"firstApp0", 1}, {"huongdan", 1}, {"level", 11}, {"coin", 3300}});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data_.path() + "/backups/prefs-2026-12-22.sqlite").c_str(), &db), SQLITE_OK);
        // Creating the trigger leaves the rows as they are, so they can still be read. It would
        // empty the table at the next insert into prefs, which is why the file cannot simply be
        // put in place as the save.
        EXPECT_EQ(sqlite3_exec(db, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken after the trigger is added and before the game starts, to show later that the repair
    // did not touch the copy itself.
    const std::string damaged = lark::test::readBytes(data_.path() + "/backups/prefs-2026-12-22.sqlite");
    writeFarm(data_.path(), 15, 9000, "the farm now");
    start("vi");
    tap("btnSetting");
    tap("btnBackups");
    EXPECT_EQ(textOf("DialogBackups/panel/row1/txtDate"), "2026-12-20");
    EXPECT_EQ(textOf("DialogBackups/panel/row1/btnRestore/label"), "Khôi phục");
    EXPECT_EQ(textOf("DialogBackups/panel/row2/txtDate"), "2026-12-22");
    EXPECT_EQ(textOf("DialogBackups/panel/row2/txtLevel"), "Cấp 11");
    EXPECT_EQ(textOf("DialogBackups/panel/row2/btnRestore/label"), "Sửa và khôi phục");
    tap("row2/btnRestore");
    tap("DialogBackupConfirm/panel/btnYes");
    ask({{"cmd", "wait"}, {"seconds", 0.5}});
    EXPECT_EQ(runtime_->generation(), 2);
    EXPECT_EQ(storeValue("level"), 11);
    EXPECT_EQ(storeValue("coin"), 3300);
    ask({{"cmd", "quit"}});
    runtime_.reset();
    EXPECT_EQ(lark::test::readBytes(data_.path() + "/backups/prefs-2026-12-22.sqlite"), damaged)
        << "kept as it was";
    // The rows come over but the trigger must not: the restored save has to pass the check with
    // nothing to report.
    EXPECT_EQ(lark::StoreBackup::checkSave(data_.file("prefs.sqlite")), "") << "the new file is ours alone";
}

// A player whose farm was just wiped cannot open the settings during the new tutorial: the main menu
// offers the same list.
TEST_F(DialogBackupsTest, TheMainMenuOffersTheBackupsToo) {
    // No farm is written beside it, so this copy stands in row0 and not in row1 as in the tests
    // that start from a farm.
    writeCopy("prefs-2026-12-20.sqlite",
              {{"TutCompletd", 1}, {"firstApp0", 1}, {"huongdan", 1}, {"level", 8}, {"coin", 2210}});
    start("en", "MainMenu");
    // The house advert the menu opens with goes first.
    if (shown("houseInterstitial/card/close")) tap("houseInterstitial/card/close");
    tap("btnSetting");
    tap("btnBackups");
    EXPECT_EQ(textOf("DialogBackups/panel/row0/txtLevel"), "Level 8");
    tap("row0/btnRestore");
    tap("DialogBackupConfirm/panel/btnYes");
    ask({{"cmd", "wait"}, {"seconds", 0.5}});
    EXPECT_EQ(runtime_->generation(), 2);
    EXPECT_EQ(storeValue("level"), 8);
    EXPECT_EQ(storeValue("coin"), 2210);
}

// The start on the 23rd and seven restarts, each a day later, make eight daily copies up to the
// 30th. Seven are kept, so the one from the 23rd is gone.
TEST_F(DialogBackupsTest, AWeekOfDailyStartsLeavesSevenCopies) {
    writeFarm(data_.path(), 5, 800, "weekly");
    start("en");
    for (int day = 1; day < 8; ++day) {
        // The clock has to move before the restart, because the copy is made at start and dated by
        // the clock.
        ask({{"cmd", "clock"}, {"advance", 86400}});
        ask({{"cmd", "restart"}});
    }
    ask({{"cmd", "quit"}});
    runtime_.reset();
    lark::StoreBackup backups(data_.path(), quiet_);
    std::vector<std::string> dates;
    // The dates are kept in the order list() gives them, so the comparison also checks that the
    // newest comes first.
    for (const lark::BackupCopy& c : backups.list()) dates.push_back(c.date);
    EXPECT_EQ(dates, (std::vector<std::string>{"2026-12-30", "2026-12-29", "2026-12-28", "2026-12-27",
                                               "2026-12-26", "2026-12-25", "2026-12-24"}));
}

TEST_F(DialogBackupsTest, ASaveFromANewerVersionIsShownWithAMessageAndNotWritten) {
    writeFarm(data_.path(), 11, 4321, "from the future");
    // As a later game would leave it: its own format version.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(data_.file("prefs.sqlite").c_str(), &db), SQLITE_OK);
    // One above the format this build knows is enough to count as newer, and the test stays valid
    // when formatVersion is raised.
    const std::string later = "PRAGMA user_version=" + std::to_string(lark::SqliteStore::formatVersion + 1);
    EXPECT_EQ(sqlite3_exec(db, later.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Read after the version is changed and the database closed, so these are the exact bytes the
    // game finds.
    const std::string bytes = lark::test::readBytes(data_.file("prefs.sqlite"));
    start("vi");
    EXPECT_NE(textOf("DialogSaveNotice/panel/txtNotice").find("phiên bản Larkmeadow mới hơn"),
              std::string::npos);
    // The values can still be read, so the player sees the farm even though it is not saved.
    EXPECT_EQ(storeValue("coin"), 4321);
    tap("DialogSaveNotice/panel/btnClose");
    ask({{"cmd", "wait"}, {"seconds", 2}});
    ask({{"cmd", "quit"}});
    runtime_.reset();
    // Compared after closing the notice, two seconds of play and a quit, so a write at any of
    // these moments would show as a difference.
    EXPECT_EQ(lark::test::readBytes(data_.file("prefs.sqlite")), bytes);
}

}  // namespace
}  // namespace lm
