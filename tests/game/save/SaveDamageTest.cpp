// The farm started from a save file whose rows were damaged or edited by hand.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"
#include "engine/store/StoreBackup.h"
#include "engine/store/TempDir.h"
#include "game/core/FarmHarness.h"

namespace lm {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps whatever storage class is written: 'yes'
// in an int row stays text and 1.0 stays a real. The CHECK covers only the word in the type
// column. That gap lets the cases below store a row whose type and value disagree.
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float','text')),"
    " value NOT NULL)";

// Opens and closes its own connection on each call, so no handle of the test's is left on the file
// when the game's store opens it. The ASSERT on the open leaves only this helper, not the calling
// test.
void exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // EXPECT rather than ASSERT, so failed SQL still reaches the free and the close below. err
    // stays null on success, and sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << sql << ": " << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Returns full paths, in whatever order the directory gives them, so callers check the count
// before they use the first entry.
std::vector<std::string> filesStarting(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // rfind with position 0 matches only at the start of the name. SQLite's -wal and -shm side
        // files carry the same prefix and are skipped, otherwise one kept copy could be counted as
        // two or three.
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

// The writer thread has done its work and a frame has shown what it reported.
void settle(test::FarmHarness& h) {
    // The cast is unchecked, so this may be called only after a SqliteStore was installed with
    // setStore. The flush comes before the frame because the frame shows what the writer has
    // reported by then.
    static_cast<lark::SqliteStore&>(PlayerPrefsController::store()).flush();
    h.frame();
}

// A farm in progress: level 7, 4,321 coins, 55 gems, the tutorial confirmed and the first run done.
std::string farmRows(const std::string& tut, const std::string& first) {
    // Both arguments are complete (key, type, value) tuples without a comma of their own; the
    // commas around them are added here. They are pasted in as SQL, which lets a case use an
    // expression such as a CAST for its key.
    return "INSERT INTO prefs VALUES ('level','int',7), ('coin','int',4321), ('gem','int',55), "
           "('exp','int',40),"
           " ('huongdan','int',1), ('volumemusic','float',1.0), ('volumesound','float',1.0), " +
           tut + ", " + first;
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, and it must be unique within the table.
struct MarkerCase {
    const char* name;
    const char* tutRow;
    const char* firstRow;
};

// Each row is there but cannot be read as the int 1 the game wrote.
const MarkerCase kMarkers[] = {
    {"TutAsText", "('TutCompletd','text','1')", "('firstApp0','int',1)"},
    {"TutAsFloat", "('TutCompletd','float',1.0)", "('firstApp0','int',1)"},
    {"TutIntHoldingText", "('TutCompletd','int','yes')", "('firstApp0','int',1)"},
    {"TutTooBig", "('TutCompletd','int',5000000000)", "('firstApp0','int',1)"},
    {"FirstAsText", "('TutCompletd','int',1)", "('firstApp0','text','1')"},
    {"FirstAsBlobKey", "('TutCompletd','int',1)", "(CAST('firstApp0' AS BLOB),'int',1)"},
    {"BothUnreadable", "('TutCompletd','float',0.5)", "('firstApp0','int',2.5)"},
};

// GoogleTest builds a new fixture for each case, so the cases share no directory and no log. Both
// members outlive the harness and the stores that the test body creates.
class UnreadableMarker : public ::testing::TestWithParam<MarkerCase> {
protected:
    lark::test::TempDir dir_;
    std::ostringstream log_;
};

// Seeds the file through plain SQLite, starts the farm on it, then looks at three things in turn:
// the running store, the copy kept aside, and the save reopened from disk. The wallet of 4321
// coins shows both faults at once, since a wipe or a second first-run grant would change it.
TEST_P(UnreadableMarker, neitherWipesTheFarmNorGrantsAgainAndACopyIsKept) {
    const std::string file = dir_.file("prefs.sqlite");
    exec(file, kSchema);
    exec(file, farmRows(GetParam().tutRow, GetParam().firstRow));
    {
        // The harness lives in its own block so that the game has let go of the save before the
        // files are listed, copied and reopened below.
        test::FarmHarness h;
        // The store goes in before startFarm, because the start is what reads the markers and
        // decides whether the farm is wiped or repaired.
        h.engine().setStore(lark::SqliteStore::open(dir_.path(), log_));
        h.startFarm();
        h.tick(1);
        lark::KeyValueStore& s = PlayerPrefsController::store();
        settle(h);
        EXPECT_EQ(s.getInt("coin"), 4321);
        EXPECT_EQ(s.getInt("gem"), 55);
        EXPECT_EQ(s.getInt("level"), 7);
        EXPECT_EQ(s.getInt("TutCompletd"), 1) << "written back as set";
        EXPECT_EQ(s.getInt("firstApp0"), 1);
        EXPECT_TRUE(PlayerPrefsController::tutCompleted());
        EXPECT_NE(h.prefs().lastNotice.find("could not be read"), std::string::npos) << h.prefs().lastNotice;
        EXPECT_EQ(h.prefs().noticesShown, 1);
        h.tick(1);
        // The count is still 1 after another tick, so the notice is not raised again on later
        // frames.
        EXPECT_EQ(h.prefs().noticesShown, 1) << "once";
    }
    // The copy holds the rows as they were; the save itself now reads plainly.
    auto kept = filesStarting(dir_.path(), "prefs.sqlite.kept-");
    // ASSERT, because kept[0] is used right after and would be out of range on an empty list.
    ASSERT_EQ(kept.size(), 1u);
    std::ostringstream quiet;
    {
        // Opening a store here and dropping it at once leaves the copy folder ready with a
        // database in it, which is why the file copy below has to overwrite. The block closes that
        // store before its file is replaced.
        auto copy = lark::SqliteStore::open(fs::path(kept[0]).parent_path().string() + "/copy", quiet);
        (void)copy;
    }
    // The kept file gets the plain name prefs.sqlite because the store is opened by folder, not by
    // file name.
    fs::copy_file(kept[0], dir_.file("copy/prefs.sqlite"), fs::copy_options::overwrite_existing);
    // In WAL mode, committed rows may still sit in the side file, and SQLite looks for it under
    // the database's name plus -wal. It therefore has to be renamed along with the database, or
    // those rows would be missing from the copy.
    if (fs::exists(kept[0] + "-wal")) fs::copy_file(kept[0] + "-wal", dir_.file("copy/prefs.sqlite-wal"));
    // The -shm file is only an index of the WAL, which SQLite rebuilds. One left from the
    // throwaway store would not describe the WAL just copied. Removing a file that is not there is
    // no error.
    fs::remove(dir_.file("copy/prefs.sqlite-shm"));
    auto copy = lark::SqliteStore::open(dir_.file("copy"), quiet);
    EXPECT_EQ(copy->getInt("coin"), 4321);
    // A case damages one marker or both, so it is enough that either of them does not read as 1.
    // TutAsText, for example, still has firstApp0 at 1 in its copy.
    EXPECT_TRUE(copy->getInt("TutCompletd") != 1 || copy->getInt("firstApp0") != 1) << "as it was";

    // Reads the save from disk again, which shows that the repair was written and not just held in
    // memory. isUnreadable must be false too: the rows themselves are now sound ints.
    auto again = lark::SqliteStore::open(dir_.path(), log_);
    EXPECT_EQ(again->getInt("TutCompletd"), 1);
    EXPECT_EQ(again->getInt("firstApp0"), 1);
    EXPECT_EQ(again->getInt("coin"), 4321);
    EXPECT_FALSE(again->isUnreadable("TutCompletd"));
    EXPECT_FALSE(again->isUnreadable("firstApp0"));
}

// Names each instance after its case, so a failure reads as TutTooBig rather than as a number.
INSTANTIATE_TEST_SUITE_P(Save, UnreadableMarker, ::testing::ValuesIn(kMarkers),
                         [](const auto& info) { return std::string(info.param.name); });

// The wipe stays for a tutorial never confirmed, but the farm it empties is copied first.
TEST(UnconfirmedTutorial, wipesAfterKeepingACopy) {
    lark::test::TempDir dir;
    const std::string file = dir.file("prefs.sqlite");
    exec(file, kSchema);
    exec(file, "INSERT INTO prefs VALUES ('level','int',2), ('coin','int',777), ('firstApp0','int',1)");
    std::ostringstream log;
    {
        test::FarmHarness h;
        h.engine().setStore(lark::SqliteStore::open(dir.path(), log));
        h.startFarm();
        h.tick(1);
        EXPECT_EQ(PlayerPrefsController::store().getInt("coin"), 1000) << "the first run's wallet";
    }
    auto kept = filesStarting(dir.path(), "prefs.sqlite.kept-");
    ASSERT_EQ(kept.size(), 1u) << log.str();
    // The copy is read with plain SQLite, so the result does not depend on how the store loads or
    // repairs a file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(kept[0].c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coin'", -1, &st, nullptr),
              SQLITE_OK);
    // Anything but a row here means that the copy lacks the coin entry, and the column read below
    // would have nothing to read.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 777);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A farm played well past the tutorial: level 12, its wallet, seven open plots and corn on the first plot.
std::string playedFarm(const std::string& markers) {
    return "INSERT INTO prefs VALUES ('level','int',12), ('exp','int',5), ('coin','int',5000), "
           "('gem','int',40),"
           " ('Diamod','int',20), ('Odat datslodat','int',7), ('odatOdat dat0','int',1),"
           " ('odatOdat dat0cay','int',2), ('timestartCayOdat dat0','int',1), ('volumemusic','float',1.0),"
           " ('volumesound','float',1.0)" +
           markers;
}

struct PlayedMarkerCase {
    const char* name;
    const char* markers;   // rows added to the played farm
    // The copy is checked for this one marker only. AllMissing has three to repair and names
    // TutCompletd for them.
    const char* repaired;  // the marker the start writes back
};

// Each marker a played farm can lose or hold wrongly; the others as the game writes them.
const PlayedMarkerCase kPlayedMarkers[] = {
    {"TutCompletdMissing", ", ('firstApp0','int',1), ('huongdan','int',1)", "TutCompletd"},
    {"TutCompletdZero", ", ('TutCompletd','int',0), ('firstApp0','int',1), ('huongdan','int',1)",
     "TutCompletd"},
    {"FirstAppMissing", ", ('TutCompletd','int',1), ('huongdan','int',1)", "firstApp0"},
    {"FirstAppZero", ", ('TutCompletd','int',1), ('firstApp0','int',0), ('huongdan','int',1)", "firstApp0"},
    {"HuongdanMissing", ", ('TutCompletd','int',1), ('firstApp0','int',1)", "huongdan"},
    {"HuongdanUnreadable", ", ('TutCompletd','int',1), ('firstApp0','int',1), ('huongdan','int','done')",
     "huongdan"},
    {"HuongdanZero", ", ('TutCompletd','int',1), ('firstApp0','int',1), ('huongdan','int',0)", "huongdan"},
    {"AllMissing", "", "TutCompletd"},
};

class PlayedFarmMarker : public ::testing::TestWithParam<PlayedMarkerCase> {
protected:
    lark::test::TempDir dir_;
    std::ostringstream log_;
};

// Runs each damaged marker once per language, with a save and a harness of its own each time.
// Level, wallet, plots and crop must all stay, because a wipe, a first-run grant and a tutorial
// restart would each disturb a different one of them.
TEST_P(PlayedFarmMarker, isNeverWipedGrantedOrPutBackInTheTutorial) {
    for (const char* lang : {"en", "vi"}) {
        SCOPED_TRACE(lang);
        // A folder per language keeps the runs apart; in a shared one the second run would start
        // from a repaired save and find the first run's copy.
        const std::string dir = dir_.file(lang);
        fs::create_directories(dir);
        exec(dir + "/prefs.sqlite", kSchema);
        exec(dir + "/prefs.sqlite", playedFarm(GetParam().markers));
        test::FarmHarness h;
        h.engine().clock().setLanguageOverride(lang);
        h.engine().setStore(lark::SqliteStore::open(dir, log_));
        // Today's reward taken, so its dialog does not cover the notice.
        const lark::LocalDateTime today = h.engine().clock().now();
        // The key joins month and year with nothing between them: month 3 of year 2000 gives
        // daygame32000. Its value is the day of the month. It is written before the start, so the
        // farm comes up with the reward already taken.
        h.engine().store()->setInt("daygame" + std::to_string(today.month) + std::to_string(today.year),
                                   today.day);
        h.engine().store()->setInt("ngaydanhan1", 1);
        h.startFarm();
        h.tick(4);
        settle(h);
        lark::KeyValueStore& s = PlayerPrefsController::store();
        EXPECT_EQ(s.getInt("level"), 12) << "no wipe and no first-run level";
        EXPECT_EQ(s.getInt("coin"), 5000);
        EXPECT_EQ(s.getInt("gem"), 40);
        EXPECT_EQ(s.getInt("Diamod"), 20);
        EXPECT_EQ(s.getInt("Odat datslodat"), 7) << "the first run's six plots are not put back";
        EXPECT_EQ(s.getInt("odatOdat dat0cay"), 2) << "the corn stays corn, not the tutorial's wheat";
        EXPECT_FALSE(h.prefs().checkHuongdan());
        EXPECT_EQ(s.getInt("TutCompletd"), 1);
        EXPECT_EQ(s.getInt("firstApp0"), 1);
        EXPECT_EQ(s.getInt("huongdan"), 1);
        if (std::string(lang) == "en") {
            EXPECT_NE(h.textOf("txtNotice").find("marks were missing or wrong; they were repaired"),
                      std::string::npos)
                << h.textOf("txtNotice");
        } else {
            EXPECT_NE(h.textOf("txtNotice").find("đã được sửa lại"), std::string::npos)
                << h.textOf("txtNotice");
        }
        // A copy of the save as it was, before the repair, and only on the start that repaired it.
        const auto kept = filesStarting(dir, "prefs.sqlite.kept-");
        ASSERT_EQ(kept.size(), 1u) << log_.str();
        std::string error;
        // The harness is still running here, so the copy is read while the game has its own save
        // open in the same folder.
        auto copy = lark::StoreBackup::readCopy(kept[0], error);
        ASSERT_TRUE(copy) << error;
        EXPECT_EQ(copy->getInt("coin"), 5000);
        // The default of 0 makes a missing row pass like a zero one; what must not appear in the
        // copy is the repaired value 1.
        EXPECT_NE(copy->getInt(GetParam().repaired, 0), 1) << "as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Save, PlayedFarmMarker, ::testing::ValuesIn(kPlayedMarkers),
                         [](const auto& info) { return std::string(info.param.name); });

// What counts as played past the tutorial: each kind of progress alone keeps a farm whose tutorial marker
// was lost; a farm only as far as the tutorial takes it is still started over.
TEST(LostTutorialMarker, keepsAFarmWithProgressTheTutorialDoesNotMake) {
    struct Case {
        const char* name;
        const char* rows;
        bool kept;
    };
    // The last case marks the limit that the others step over: level 3 against 4, seven plots
    // against eight, two buildings against three, lockmap2 at 0 against 1. When the tutorial gives
    // the player more, that last row and the limits have to move together.
    const Case cases[] = {
        {"level 4", "('level','int',4)", true},
        {"a decoration", "('level','int',2), ('luoisinhvat5','int',1), ('luoinameobj5','text','trangtri')",
         true},
        {"three buildings",
         "('level','int',3), ('luoisinhvat1','int',1), ('luoinameobj1','text','maythucan'),"
         " ('luoisinhvat2','int',1), ('luoinameobj2','text','chuong'), ('luoisinhvat3','int',1),"
         " ('luoinameobj3','text','chuong')",
         true},
        {"an eighth plot", "('level','int',3), ('Odat datslodat','int',8)", true},
        {"a plot of the second group", "('level','int',3), ('Odat dat 1slodat','int',1)", true},
        {"an opened area", "('level','int',3), ('lockmap2','int',1)", true},
        {"cleared debris", "('level','int',3), ('xoarac13','int',1)", true},
        {"the tutorial's own farm",
         "('level','int',3), ('Odat datslodat','int',7), ('luoisinhvat1','int',1), "
         "('luoinameobj1','text','maythucan'),"
         " ('luoisinhvat2','int',1), ('luoinameobj2','text','chuong'), ('lockmap2','int',0)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lark::test::TempDir dir;
        const std::string file = dir.file("prefs.sqlite");
        exec(file, kSchema);
        // The text ends in a comma, so the rows of a case start with a bare tuple.
        exec(file,
             std::string("INSERT INTO prefs VALUES ('coin','int',4444), ('firstApp0','int',1), ") + c.rows);
        std::ostringstream log;
        test::FarmHarness h;
        h.engine().setStore(lark::SqliteStore::open(dir.path(), log));
        h.startFarm();
        h.tick(1);
        EXPECT_EQ(PlayerPrefsController::store().getInt("coin"), c.kept ? 4444 : 1000);
        EXPECT_EQ(PlayerPrefsController::tutCompleted(), c.kept);
    }
}

// A save with things of its own beside the game's table is not ours: it is kept aside as it was, the farm
// comes back from the table's rows, and the player hears where the original lies, in their language.
TEST(ForeignSave, keepsTheFarmFromItsRowsAndTellsThePlayerWhereTheOriginalLies) {
    const char* extras[] = {
        "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
        "CREATE VIEW rich AS SELECT * FROM prefs WHERE key = 'coin'",
        "CREATE TABLE notes(x)",
        "CREATE INDEX byvalue ON prefs(value)",
    };
    for (const char* extra : extras)
        for (const char* lang : {"en", "vi"}) {
            SCOPED_TRACE(std::string(extra) + " / " + lang);
            lark::test::TempDir dir;
            const std::string file = dir.file("prefs.sqlite");
            exec(file, kSchema);
            exec(file, farmRows("('TutCompletd','int',1)", "('firstApp0','int',1)"));
            // The extra is added after the rows. The other way round, the wipe trigger would fire
            // on the farm's own insert and leave an empty table to start from.
            exec(file, extra);
            std::ostringstream log;
            test::FarmHarness h;
            h.engine().clock().setLanguageOverride(lang);
            h.engine().setStore(lark::SqliteStore::open(dir.path(), log));
            h.startFarm();
            h.tick(2);
            settle(h);
            const auto moved = filesStarting(dir.path(), "prefs.sqlite.damaged-");
            ASSERT_EQ(moved.size(), 1u) << log.str();
            lark::KeyValueStore& s = PlayerPrefsController::store();
            EXPECT_EQ(s.getInt("coin"), 4321) << "the farm, not a new one";
            EXPECT_EQ(s.getInt("level"), 7);
            EXPECT_EQ(s.getInt("gem"), 55);
            // Only the file name is looked for in the notice, not the whole path of the temporary
            // folder.
            const std::string name = fs::path(moved[0]).filename().string();
            const std::string said = h.textOf("txtNotice");
            EXPECT_NE(
                said.find(std::string(lang) == "vi" ? "nông trại đã được sửa lại" : "the farm was repaired"),
                std::string::npos)
                << said;
            EXPECT_NE(said.find(name), std::string::npos) << "where the original lies: " << said;
            // The repair and the place of the original must share one notice, so the player is not
            // shown two in a row.
            EXPECT_EQ(h.prefs().noticesShown, 1) << h.prefs().lastNotice;
        }
}

}  // namespace
}  // namespace lm
