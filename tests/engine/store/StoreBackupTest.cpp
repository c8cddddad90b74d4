/*
 * Runs StoreBackup against real SQLite files in a temporary folder: daily copies and their
 * pruning, the list, the check of a save, putting a copy in the store's place, and reading rows
 * out of damaged files. The fixture writes a farm through SqliteStore; a test then copies, damages
 * or replaces the file and compares bytes or rows with those it read before. Helpers that use
 * sqlite3 directly give files shapes the store would not write. startDaily is followed by waitIdle
 * before a test looks at the result.
 */
#include "engine/store/StoreBackup.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

namespace fs = std::filesystem;

// Opens the file for writing, creating it when it is missing, and runs the statements of sql in
// order; sqlite3_exec stops at the first one that fails. The ASSERT leaves only this helper, so a
// test that calls it goes on after a failed open.
void exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << sql << ": " << (err ? err : "");
    // The message was allocated by sqlite3_exec. It stays null when the statements succeed, and
    // sqlite3_free accepts null.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Reads the version through a read-only connection, so that looking at a file neither creates nor
// changes it. -1 means that no row came back.
int userVersion(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// Turns the rows into one text, so that two farms compare in a single EXPECT_EQ and a mismatch
// prints the rows themselves. The order of the entries counts in the comparison.
std::string describe(const std::vector<StoreEntry>& entries) {
    std::ostringstream out;
    for (const StoreEntry& e : entries)
        out << e.key << ':' << valueKindName(e.kind) << '=' << e.intValue << '/' << e.floatValue << '/'
            << e.textValue << '\n';
    return out.str();
}

// Gives the first column of the first row as text. A query that cannot be prepared or has no row
// gives "(nothing)", which equals none of the values the tests expect.
std::string scalarOf(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "(nothing)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text was copied into out before this, because finalizing the statement frees the buffer
    // behind sqlite3_column_text. The statement must also go before the connection: sqlite3_close
    // refuses to close while one is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A farm whose key index came from another file of the same shape: quick_check passes, the full check
// does not.
void makeIndexDamaged(const std::string& file) {
    // The donor gets the same statements and the same number of rows, and differs only in its
    // third key, 'zz' for 'level'. Its index page is therefore well formed by itself, but the
    // table's row 'level' has no entry in it. quick_check does not compare indexes with their
    // tables, so only integrity_check sees the mismatch.
    const std::string other = file + ".donor";
    for (const std::string& f : {file, other}) {
        // Without a write-ahead log the rows are in the main file once exec returns, so the bytes
        // read below are the whole database.
        exec(f, "PRAGMA journal_mode=DELETE");
        exec(f, std::string(SqliteStore::schemaSql) + "; PRAGMA user_version=1");
        exec(f, f == other ? "INSERT INTO prefs VALUES('coin','int',1), ('gem','int',2), ('zz','int',3)"
                           : "INSERT INTO prefs VALUES('coin','int',1), ('gem','int',2), ('level','int',3)");
    }
    // SQLite gives this name to the index it builds itself for the table's key. Its root page is
    // asked for rather than assumed, since it depends on the schema.
    const int root = std::stoi(
        scalarOf(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
    std::string bytes = test::readBytes(file);
    const std::string donor = test::readBytes(other);
    // SQLite numbers pages from 1, so a root page of 3 would begin at byte 2 * 4096 = 8192. The
    // same offset is right for the donor because both files were built by the same steps with the
    // default page size.
    const std::size_t page = 4096, at = static_cast<std::size_t>(root - 1) * page;
    bytes.replace(at, page, donor.substr(at, page));
    test::writeBytes(file, bytes);
    fs::remove(other);
}

class StoreBackupTest : public ::testing::Test {
protected:
    // A farm on disk, written through the store as the game writes it.
    void writeFarm(int level, int coin, int extraRows = 0) {
        // The store lives only as long as this call, so the test that follows works on a file it
        // no longer holds open. A second call writes the same keys again and so changes the farm
        // in place. Within this method the local hides the store() path helper.
        auto store = SqliteStore::open(dir_.path(), log_);
        store->setInt("level", level);
        store->setInt("coin", coin);
        store->setFloat("volumemusic", 0.25f);
        store->setString("name", "Lark farm");
        // Each extra row carries 200 bytes of text, so 3000 of them make a file of more than
        // 600000 bytes, with many pages to copy or damage.
        for (int i = 0; i < extraRows; ++i)
            store->setString("row" + std::to_string(i), std::string(200, 'x'));
        store->commit();
    }
    std::string store() const { return dir_.file("prefs.sqlite"); }
    // A copy that cannot be read fails the test with its error and gives an empty list, so the
    // caller can still compare without touching a null pointer.
    std::vector<StoreEntry> rowsOf(const std::string& file) {
        std::string error;
        auto copy = StoreBackup::readCopy(file, error);
        EXPECT_TRUE(copy) << error;
        return copy ? copy->entries() : std::vector<StoreEntry>{};
    }

    test::TempDir dir_;
    std::ostringstream log_;
};

// Eight days are copied and seven may stay, so day 1 is the one that goes. The list is expected
// newest first, from day 8 down to day 2.
TEST_F(StoreBackupTest, AWeekOfDailyCopiesKeepsTheNewestSeven) {
    writeFarm(4, 120);
    StoreBackup backups(dir_.path(), log_);
    for (int day = 1; day <= 8; ++day) {
        backups.startDaily({2026, 12, day, 9, 0, 0});
        backups.waitIdle();
        // A second start on the same day makes no second copy.
        backups.startDaily({2026, 12, day, 18, 0, 0});
        backups.waitIdle();
    }
    std::vector<std::string> names;
    for (const BackupCopy& c : backups.list()) names.push_back(c.fileName);
    std::vector<std::string> want;
    // The copies were started at nine, yet their names are built here with midnight: the name
    // depends on the day, not on the hour.
    for (int day = 8; day >= 2; --day) want.push_back(StoreBackup::dailyName({2026, 12, day, 0, 0, 0}));
    EXPECT_EQ(names, want);
    for (const BackupCopy& c : backups.list()) EXPECT_EQ(StoreBackup::checkSave(c.path), "") << c.fileName;
    EXPECT_EQ(describe(rowsOf(backups.list().front().path)), describe(rowsOf(store())));
}

TEST_F(StoreBackupTest, CopiesMadeForAReasonAreListedAndNeverPruned) {
    writeFarm(4, 120);
    StoreBackup backups(dir_.path(), log_);
    std::string message;
    // No daily copy has run yet, so the test makes the folder itself before it writes a copy into
    // it.
    fs::create_directories(backups.backupsDirectory());
    // 1798020000 seconds are 20810 days and 10 hours after the epoch. That is 10:00 UTC, so the
    // day would be the same in time zones from 10 hours behind to 13 hours ahead.
    ASSERT_TRUE(StoreBackup::copy(
        store(), backups.backupsDirectory() + "/" + StoreBackup::reasonName(1798020000, "damaged"), message));
    for (int day = 1; day <= 9; ++day) {
        backups.startDaily({2026, 11, day, 9, 0, 0});
        backups.waitIdle();
    }
    std::vector<BackupCopy> all = backups.list();
    // Nine daily copies are cut to seven, and the one made for a reason stays beside them: 7 + 1 =
    // 8.
    ASSERT_EQ(all.size(), 8u);
    int daily = 0;
    for (const BackupCopy& c : all) daily += c.daily;
    EXPECT_EQ(daily, 7);
    auto damaged = std::find_if(all.begin(), all.end(), [](const BackupCopy& c) { return !c.daily; });
    ASSERT_NE(damaged, all.end());
    EXPECT_EQ(damaged->reason, "damaged");
    EXPECT_EQ(damaged->date, "2026-12-23");
}

// For these copies reason, date and time come from the file name: the stamp 20261223T101500Z is
// listed as a day and "10:15", without its seconds.
TEST_F(StoreBackupTest, TheCopiesTheStoreLeavesBesideTheFileAreListedToo) {
    writeFarm(4, 120);
    StoreBackup backups(dir_.path(), log_);
    std::string message;
    ASSERT_TRUE(StoreBackup::copy(store(), dir_.file("prefs.sqlite.kept-20261223T101500Z"), message))
        << message;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // list is read. The name goes on after its stamp with "-2" and must still be listed as
    // damaged.
    std::ofstream(dir_.file("prefs.sqlite.damaged-20261222T080000Z-2"), std::ios::binary) << "not a farm";
    // A log beside a damaged file is not a copy of its own. It is left out of the list, which is
    // why two entries are expected and not three.
    std::ofstream(dir_.file("prefs.sqlite.damaged-20261222T080000Z-2-wal"), std::ios::binary) << "its log";
    std::vector<BackupCopy> all = backups.list();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].reason, "kept");
    EXPECT_EQ(all[0].date, "2026-12-23");
    EXPECT_EQ(all[0].time, "10:15");
    EXPECT_EQ(StoreBackup::checkSave(all[0].path), "") << "a kept copy can be restored";
    EXPECT_EQ(all[1].reason, "damaged");
    EXPECT_NE(StoreBackup::checkSave(all[1].path), "") << "a damaged one is listed, not restorable";
}

TEST_F(StoreBackupTest, AnEmptyFarmMakesNoCopy) {
    // The returned store is dropped at once, before any key is set, so what remains holds no rows.
    SqliteStore::open(dir_.path(), log_);
    StoreBackup backups(dir_.path(), log_);
    backups.startDaily({2026, 12, 23, 9, 0, 0});
    backups.waitIdle();
    EXPECT_TRUE(backups.list().empty());
}

// The backup's process dies between two steps: the farm and the earlier copies keep their bytes, no
// half-written copy is listed, and the next backup clears the remains.
TEST_F(StoreBackupTest, AKillDuringABackupLeavesTheFarmAndEarlierCopiesIntact) {
    // The 3000 extra rows make the copy long enough to take more than one step; a small farm could
    // be done before the second step, where the kill comes.
    writeFarm(12, 5000, 3000);
    StoreBackup backups(dir_.path(), log_);
    backups.startDaily({2026, 12, 22, 9, 0, 0});
    backups.waitIdle();
    ASSERT_EQ(backups.list().size(), 1u);
    const std::string earlier = backups.list().front().path;
    const std::string earlierBytes = test::readBytes(earlier);
    const std::string farmBytes = test::readBytes(store());

    // A real process is killed, so that no destructor or cleanup can tidy up and the files stay as
    // a sudden end leaves them.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream quiet;
        // fork carries over only the calling thread, so the child builds its own StoreBackup
        // instead of using the parent's.
        StoreBackup inChild(dir_.path(), quiet);
        int steps = 0;
        inChild.stepHook = [&] {
            // The hook is set before startDaily so that it sees the first step. SIGKILL cannot be
            // caught and ends the whole process, whichever thread raises it.
            if (++steps == 2) raise(SIGKILL);
        };
        inChild.startDaily({2026, 12, 23, 9, 0, 0});
        inChild.waitIdle();
        // Reached only when the copy took fewer than two steps. _exit skips destructors and the
        // rest of the test run; a normal return would let the child's TempDir delete the folder
        // the parent still needs.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before the kill";

    EXPECT_EQ(test::readBytes(store()), farmBytes);
    EXPECT_EQ(test::readBytes(earlier), earlierBytes);
    ASSERT_EQ(backups.list().size(), 1u);
    EXPECT_EQ(backups.list().front().path, earlier);
    // The remains must be there now, otherwise finding no ".part" file at the end of the test
    // would prove nothing.
    EXPECT_TRUE(fs::exists(backups.backupsDirectory() + "/" +
                           StoreBackup::dailyName({2026, 12, 23, 0, 0, 0}) + ".part"));

    // The next copy is of another day: it still clears what the killed one left.
    backups.startDaily({2026, 12, 24, 9, 5, 0});
    backups.waitIdle();
    // The copies of the 22nd and the 24th. The killed one of the 23rd never got its final name, so
    // it does not count.
    ASSERT_EQ(backups.list().size(), 2u);
    EXPECT_EQ(StoreBackup::checkSave(backups.list().front().path), "");
    for (const auto& entry : fs::directory_iterator(backups.backupsDirectory()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(StoreBackupTest, ACopyThatFailsItsCheckNeverReplacesAGoodOne) {
    writeFarm(3, 90, 2000);
    const std::string target = dir_.file("good-copy.sqlite");
    std::string error;
    ASSERT_TRUE(StoreBackup::copy(store(), target, error)) << error;
    const std::string goodBytes = test::readBytes(target);

    // Damage a page in the middle of the source: the copy goes through, its check fails.
    std::string bytes = test::readBytes(store());
    // Eight pages are 32768 bytes. The loop below writes bytes 16384 to 16983, the start of the
    // fifth page, so it stays inside the string and leaves the file header alone.
    ASSERT_GT(bytes.size(), 4096u * 8);
    for (std::size_t i = 4096 * 4; i < 4096 * 4 + 600; ++i) bytes[i] = static_cast<char>(0x5a);
    const std::string damaged = dir_.file("damaged.sqlite");
    test::writeBytes(damaged, bytes);

    // The target is the good copy made above. Its unchanged bytes show that the new copy is
    // checked before it takes the target's name.
    EXPECT_FALSE(StoreBackup::copy(damaged, target, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::readBytes(target), goodBytes);
    EXPECT_FALSE(fs::exists(target + ".part"));
}

TEST_F(StoreBackupTest, ReplacingTheStoreBringsBackTheCopyExactlyAndKeepsTheFarmItReplaced) {
    writeFarm(6, 700);
    const std::string copy = dir_.file("copy.sqlite");
    std::string message;
    ASSERT_TRUE(StoreBackup::copy(store(), copy, message));
    // Both farms are kept as text: this one before the store is written again, the other after.
    // The restore must bring back the first, and the copy set aside must hold the second.
    const std::string copied = describe(rowsOf(copy));
    writeFarm(9, 99999);
    const std::string replaced = describe(rowsOf(store()));

    ASSERT_TRUE(StoreBackup::replaceStore(dir_.path(), copy, "before-restore", 1798020000, message))
        << message;
    EXPECT_EQ(describe(rowsOf(store())), copied);
    StoreBackup backups(dir_.path(), log_);
    // Only the farm set aside is listed. copy.sqlite lies in the same folder, but its name is not
    // one the list takes up.
    ASSERT_EQ(backups.list().size(), 1u);
    const BackupCopy aside = backups.list().front();
    EXPECT_EQ(aside.reason, "before-restore");
    EXPECT_EQ(describe(rowsOf(aside.path)), replaced);
    EXPECT_NE(message.find(aside.path), std::string::npos) << message;

    // The store opens the restored file as its own.
    auto reopened = SqliteStore::open(dir_.path(), log_);
    EXPECT_EQ(describe(reopened->entries()), copied);
}

// Files that are not a farm save are refused with their reason, and nothing in the data folder changes.
TEST_F(StoreBackupTest, ReplacingWithAFileThatIsNotAFarmSaveChangesNothing) {
    writeFarm(5, 300);
    // make builds the file to bring in, or leaves it out, and reason is a piece of text the
    // refusal must contain, so a case cannot pass by being refused for something else.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& f) { test::writeBytes(f, std::string(5000, '\x7f') + "not a farm"); },
         "cannot"},
        {"empty", [](const std::string& f) { test::writeBytes(f, ""); }, "empty"},
        {"unknown table",
         [](const std::string& f) {
             exec(f, std::string(SqliteStore::schemaSql) + "; CREATE TABLE cheats(x); PRAGMA user_version=1");
         },
         "cheats"},
        {"other layout", [](const std::string& f) { exec(f, "CREATE TABLE prefs(key, value)"); }, "layout"},
        {"newer version",
         [](const std::string& f) {
             exec(f, std::string(SqliteStore::schemaSql) + "; PRAGMA user_version=7");
         },
         "newer version"},
        {"missing", [](const std::string&) {}, "no file"},
        // Index damage that only the full check finds: the next start would move the file aside.
        {"index damage", makeIndexDamaged, "integrity"},
        // A sound file that cannot be copied in (here the name the copy is written under is taken): the
        // farm is not even copied aside.
        {"copy fails",
         [this](const std::string& f) {
             exec(f, std::string(SqliteStore::schemaSql) + "; INSERT INTO prefs VALUES('coin','int',3)");
             // A folder with something in it can neither be opened for writing as a file nor be
             // removed as a single one, so the copy cannot start under this name.
             fs::create_directories(dir_.file("prefs.sqlite.incoming.part/taken"));
         },
         "could not be copied"},
    };
    // One snapshot serves the whole table: each case must leave the store as it was, so the next
    // one starts from the same farm.
    const std::string farmBytes = test::readBytes(store());
    for (const Case& c : cases) {
        const std::string file = dir_.file(std::string("incoming-") + c.name + ".sqlite");
        c.make(file);
        std::string message;
        EXPECT_FALSE(StoreBackup::replaceStore(dir_.path(), file, "before-import", 1798020000, message))
            << c.name;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find("unchanged"), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(test::readBytes(store()), farmBytes) << c.name;
        // No backups folder may appear either: the old farm is set aside only once the incoming
        // file is known to be good and copied in.
        EXPECT_FALSE(fs::exists(dir_.file("backups"))) << c.name;
        // Clears what the "copy fails" case puts in the way. For the other cases there is nothing
        // to remove, which remove_all accepts.
        fs::remove_all(dir_.file("prefs.sqlite.incoming.part"));
    }
}

// What a damaged copy offers to be repaired from: the rows of our table when it is there and can be read.
TEST_F(StoreBackupTest, ADamagedCopyIsReadFromItsTableAlone) {
    const std::string schema = std::string(SqliteStore::schemaSql) + "; PRAGMA user_version=1; ";
    const std::string rows = "INSERT INTO prefs VALUES('coin','int',77), ('level','int',6); ";
    struct Case {
        const char* name;
        std::string sql;  // empty: garbage bytes
        int coin;         // -1: nothing to repair from
    };
    const Case cases[] = {
        {"trigger", schema + rows + "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
         77},
        {"view", schema + rows + "CREATE VIEW v AS SELECT * FROM prefs", 77},
        {"extra table", schema + rows + "CREATE TABLE notes(x)", 77},
        {"newer version", schema + rows + "PRAGMA user_version=9; CREATE TABLE notes(x)", -1},
        {"other layout", "CREATE TABLE prefs(key, value); INSERT INTO prefs VALUES('coin', 77)", -1},
        {"no rows", schema + "CREATE TABLE notes(x)", -1},
        {"garbage", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_.file(std::string(c.name) + ".sqlite");
        if (c.sql.empty())
            test::writeBytes(file, std::string(8192, 'g'));
        else
            exec(file, c.sql);
        // Each of these files must fail the check for a restore, even those whose rows can be
        // read; that is what sets readDamaged apart from checkSave.
        EXPECT_NE(StoreBackup::checkSave(file), "") << "not restorable as it is";
        std::string error;
        auto found = StoreBackup::readDamaged(file, error);
        EXPECT_EQ(found ? found->getInt("coin") : -1, c.coin) << error;
        if (!found) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST_F(StoreBackupTest, TheFullCheckJudgesASave) {
    const std::string file = dir_.file("damaged.sqlite");
    makeIndexDamaged(file);
    // Confirms that the damage is of the kind the quick check misses, so the next line can only
    // pass through the full one.
    ASSERT_EQ(scalarOf(file, "PRAGMA quick_check"), "ok");
    EXPECT_NE(StoreBackup::checkSave(file).find("integrity"), std::string::npos)
        << StoreBackup::checkSave(file);
}

// The farm it replaces left frames in its log: they belong to the old file and must never reach the new.
TEST_F(StoreBackupTest, ReplacingAFarmWithANonEmptyLogOpensWithTheNewValuesAndPassesItsCheck) {
    writeFarm(5, 300);
    {
        // Another program leaves later frames of the old farm in its -wal, as a kill would.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
        // The last connection to close normally moves the log into the main file and deletes it.
        // With this switch the -wal stays behind as it is.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // With automatic checkpoints off, 999999 and the row 'stale' exist only in the log, while
        // the main file still says 300.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                               " UPDATE prefs SET value = 999999 WHERE key = 'coin';"
                               " INSERT OR REPLACE INTO prefs VALUES('stale','int',1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(fs::file_size(store() + "-wal"), 0u);
    const std::string incoming = dir_.file("incoming.sqlite");
    exec(incoming,
         std::string(SqliteStore::schemaSql) +
             "; PRAGMA user_version=1; INSERT INTO prefs VALUES('coin','int',42), ('level','int',9)");
    std::string message;
    ASSERT_TRUE(StoreBackup::replaceStore(dir_.path(), incoming, "before-import", 1798020000, message))
        << message;
    // Looked at before anything opens the new file, since a connection could create these files
    // again. Frames left here could otherwise be taken for the new file's own.
    EXPECT_FALSE(fs::exists(store() + "-wal"));
    EXPECT_FALSE(fs::exists(store() + "-shm"));
    EXPECT_EQ(StoreBackup::checkSave(store()), "");
    auto farm = SqliteStore::open(dir_.path(), log_);
    EXPECT_EQ(farm->getInt("coin"), 42);
    EXPECT_EQ(farm->getInt("level"), 9);
    EXPECT_FALSE(farm->hasKey("stale"));
    // The farm it replaced is kept with its last frames.
    std::vector<BackupCopy> all = StoreBackup(dir_.path(), log_).list();
    ASSERT_EQ(all.size(), 1u);
    std::string error;
    auto replaced = StoreBackup::readCopy(all[0].path, error);
    ASSERT_TRUE(replaced) << error;
    // 999999 was only in the old log, so finding it in the copy set aside shows that the log was
    // taken along; the main file alone would give 300.
    EXPECT_EQ(replaced->getInt("coin"), 999999);
}

// Folders above the save may carry ".part" in their names; only a half-written copy's own name counts.
TEST_F(StoreBackupTest, ADataFolderNamedLikeAHalfWrittenCopyKeepsEveryBackup) {
    for (const char* folder : {"farm.part", "my.party", "x.part-wal"}) {
        SCOPED_TRACE(folder);
        const std::string data = dir_.file(std::string(folder) + "/data");
        {
            // The block closes the store before backups are made. The row reaches the file without
            // a call to commit.
            auto farm = SqliteStore::open(data, log_);
            farm->setInt("coin", 10);
        }
        StoreBackup backups(data, log_);
        // What an interrupted copy left goes; the copies themselves stay.
        fs::create_directories(backups.backupsDirectory());
        test::writeBytes(backups.backupsDirectory() + "/prefs-2026-12-01.sqlite.part", "half");
        test::writeBytes(backups.backupsDirectory() + "/prefs-2026-12-01.sqlite.part-journal", "half");
        // Four days stay below the limit of seven, so a copy missing at the end was not pruned but
        // mistaken for a leftover.
        for (int day = 20; day <= 23; ++day) {
            backups.startDaily({2026, 12, day, 9, 0, 0});
            backups.waitIdle();
        }
        std::vector<std::string> names;
        // Reads the folder itself and not list(), so that leftovers the list would pass over show
        // up too. The names are sorted because a directory iterator has no fixed order.
        for (const auto& e : fs::directory_iterator(backups.backupsDirectory()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"prefs-2026-12-20.sqlite", "prefs-2026-12-21.sqlite",
                                                   "prefs-2026-12-22.sqlite", "prefs-2026-12-23.sqlite"}));
    }
}

// The list has two groups, copies that can be restored and then damaged files, each newest first:
// the 21st before the 20th, then the 23rd before the 22nd.
TEST_F(StoreBackupTest, CopiesThatCanBeRestoredAreListedBeforeDamagedFiles) {
    writeFarm(4, 120);
    StoreBackup backups(dir_.path(), log_);
    backups.startDaily({2026, 12, 20, 9, 0, 0});
    backups.waitIdle();
    // Newer than the copy, yet after it in the list.
    test::writeBytes(dir_.file("prefs.sqlite.damaged-20261223T080000Z"), "not a farm");
    // The name says "kept", but the content fails the full check. The file must land among the
    // damaged ones, so the group comes from the check and not from the name.
    const std::string torn = dir_.file("prefs.sqlite.kept-20261222T080000Z");
    makeIndexDamaged(torn);
    std::string error;
    ASSERT_TRUE(StoreBackup::copy(store(), dir_.file("prefs.sqlite.kept-20261221T101500Z"), error)) << error;
    std::vector<std::string> order;
    for (const BackupCopy& c : backups.list())
        order.push_back(c.fileName + (c.restorable ? " ok" : " damaged"));
    EXPECT_EQ(order,
              (std::vector<std::string>{"prefs.sqlite.kept-20261221T101500Z ok", "prefs-2026-12-20.sqlite ok",
                                        "prefs.sqlite.damaged-20261223T080000Z damaged",
                                        "prefs.sqlite.kept-20261222T080000Z damaged"}));
}

TEST_F(StoreBackupTest, ASaveFromANewerVersionIsReadButNeverWritten) {
    writeFarm(7, 450);
    EXPECT_EQ(userVersion(store()), SqliteStore::formatVersion);
    // Only the version is raised. The rows keep their layout, so they can still be read.
    exec(store(), "PRAGMA user_version=" + std::to_string(SqliteStore::formatVersion + 1));
    const std::string bytes = test::readBytes(store());
    {
        auto s = SqliteStore::open(dir_.path(), log_);
        EXPECT_EQ(s->newerFormat(), SqliteStore::formatVersion + 1);
        EXPECT_EQ(s->getInt("level"), 7);
        EXPECT_EQ(s->getInt("coin"), 450);
        s->setInt("coin", 1);
        s->deleteAll();
        s->commit();
        // Changes act on the values in memory, so a deleted key reads as 0 for the rest of this
        // session, while the file must keep its bytes.
        EXPECT_EQ(s->getInt("level"), 0);
    }
    EXPECT_EQ(test::readBytes(store()), bytes);
    // A log may be there as long as it is empty; frames in it would be a write that the main
    // file's bytes do not show.
    EXPECT_FALSE(fs::exists(store() + "-wal") && fs::file_size(store() + "-wal") > 0);
    EXPECT_NE(log_.str().find("newer version"), std::string::npos) << log_.str();
    auto again = SqliteStore::open(dir_.path(), log_);
    EXPECT_EQ(again->getInt("coin"), 450);
}

}  // namespace
}  // namespace lark
