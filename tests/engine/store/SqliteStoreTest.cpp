#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/store/FullDiskVfs.h"
#include "engine/store/NoWalVfs.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

namespace fs = std::filesystem;

// A second program looking at the same file, as other tools may.
class RawDb {
public:
    explicit RawDb(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        // Waits for the store's writer thread as any other tool would, instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDb() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << err;
        sqlite3_free(err);
    }
    std::string text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float','text')),"
    " value NOT NULL)";

[[noreturn]] void crash() {
    raise(SIGKILL);
    _exit(98);
}

class SqliteStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStore> open() {
        log_.str("");
        return SqliteStore::open(dir_.path(), log_);
    }
    std::string file() const { return dir_.file("prefs.sqlite"); }
    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            std::string name = e.path().filename().string();
            if (name.rfind("prefs.sqlite.damaged-", 0) == 0) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Runs body in a child process; body ends with crash(), so no destructor and no final commit run.
    static void inKilledChild(const std::function<void()>& body) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            _exit(99);  // body returned instead of crashing
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child failed before the kill";
    }

    test::TempDir dir_;
    std::ostringstream log_;
};

TEST_F(SqliteStoreTest, CleanDestructionCommitsAndACrashLosesOnlyTheUncommittedFrame) {
    {
        auto store = open();
        store->setInt("coin", 1000);
    }  // no explicit commit
    EXPECT_EQ(open()->getInt("coin"), 1000);

    const std::string dir = dir_.path();
    inKilledChild([&] {
        std::ostringstream quiet;
        auto store = SqliteStore::open(dir, quiet);
        store->setInt("coin", 1200);
        store->setInt("gem", 30);
        store->commit();
        store->flush();  // the writer thread has it on the file
        store->setInt("coin", 5);
        store->setString("pet", "eat");
        store->deleteAll();  // not committed either: everything above survives
        crash();
    });
    auto store = open();
    EXPECT_EQ(store->getInt("coin"), 1200);
    EXPECT_EQ(store->getInt("gem"), 30);
    EXPECT_FALSE(store->hasKey("pet"));
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(SqliteStoreTest, CommittedDeleteAllSurvivesACrash) {
    {
        auto store = open();
        for (int i = 0; i < 50; ++i) store->setInt("vpkho" + std::to_string(i), i);
    }
    const std::string dir = dir_.path();
    inKilledChild([&] {
        std::ostringstream quiet;
        auto store = SqliteStore::open(dir, quiet);
        store->deleteAll();
        store->setInt("level", 1);
        store->commit();
        store->flush();
        crash();
    });
    auto store = open();
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->getInt("level"), 1);
}

// Each frame sets k0..k9 to the frame number and a note whose length follows it; a kill at any moment
// must leave the state after one whole frame.
[[noreturn]] void runFrames(const std::string& dir, int readyFd) {
    std::ostringstream quiet;
    auto store = SqliteStore::open(dir, quiet);
    int frame = store->getInt("k0");
    bool signalled = false;
    for (;;) {
        ++frame;
        for (int k = 0; k < 10; ++k) store->setInt("k" + std::to_string(k), frame);
        store->setString("note", std::string(static_cast<std::size_t>(100 + frame % 900), 'n'));
        store->setFloat("f", static_cast<float>(frame) / 4.0f);
        store->commit();
        if (!signalled) {
            store->flush();
            char c = 1;
            if (write(readyFd, &c, 1) != 1) _exit(98);
            signalled = true;
        }
    }
}

TEST_F(SqliteStoreTest, KillAtAnyMomentLeavesOneWholeFrame) {
    std::mt19937 rng(std::random_device{}());
    int last = 0;
    for (int round = 0; round < 12; ++round) {
        // Odd rounds may kill the child while it is still opening the store.
        const bool waitForFirstCommit = round % 2 == 0;
        const int delayUs = static_cast<int>(rng() % 20000u) + round * 700;
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delayUs) + " us");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runFrames(dir_.path(), fds[1]);
        }
        close(fds[1]);
        if (waitForFirstCommit) {
            char c = 0;
            ASSERT_EQ(read(fds[0], &c, 1), 1) << "the child died before its first commit";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);

        auto store = open();
        ASSERT_TRUE(store->isPersistent());
        EXPECT_EQ(log_.str(), "");
        const int frame = store->getInt("k0");
        for (int k = 1; k < 10; ++k) ASSERT_EQ(store->getInt("k" + std::to_string(k)), frame) << "k" << k;
        if (frame > 0) {
            EXPECT_EQ(store->getString("note").size(), static_cast<std::size_t>(100 + frame % 900));
            EXPECT_EQ(store->getFloat("f"), static_cast<float>(frame) / 4.0f);
        }
        if (waitForFirstCommit)
            EXPECT_GT(frame, last);
        else
            EXPECT_GE(frame, last);
        last = frame;
    }
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_GT(last, 0);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> make;
};

void makeTruncated(const std::string& file) {
    {
        std::ostringstream quiet;
        auto store = SqliteStore::open(fs::path(file).parent_path().string(), quiet);
        for (int i = 0; i < 3000; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

const DamageCase kDamage[] = {
    {"Garbage",
     [](const std::string& f) { test::writeBytes(f, "this is not a database, just some bytes\n"); }},
    {"GarbageWithStaleWal",
     [](const std::string& f) {
         test::writeBytes(f, std::string(4096, '\x5a'));
         test::writeBytes(f + "-wal", std::string(600, '\x17'));
     }},
    {"OtherTable", [](const std::string& f) { RawDb(f).exec("CREATE TABLE scores(name TEXT, points INT)"); }},
    {"PrefsWithOtherColumns",
     [](const std::string& f) { RawDb(f).exec("CREATE TABLE prefs(k TEXT PRIMARY KEY, v)"); }},
    {"PrefsWithTypedValue",
     [](const std::string& f) {
         RawDb(f).exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL)");
     }},
    {"UnknownTypeWord",
     [](const std::string& f) {
         RawDb db(f);
         db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)");
         db.exec("INSERT INTO prefs VALUES('coin','int',5), ('flag','bool',1)");
     }},
    {"Truncated", makeTruncated},
    {"TableWithACheckThatRefusesEveryRow",
     [](const std::string& f) {
         RawDb(f).exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
             " type TEXT NOT NULL CHECK(type IN ('int','float','text')),"
             " value NOT NULL CHECK(0))");
     }},
};

class DamagedFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideUntouchedAndTheStoreStartsEmptyAndWritable) {
    GetParam().make(file());
    const std::string original = test::readBytes(file());
    const bool hadWal = fs::exists(file() + "-wal");
    const std::string originalWal = hadWal ? test::readBytes(file() + "-wal") : "";

    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->entries().empty());
        EXPECT_NE(log_.str().find("could not be read"), std::string::npos) << log_.str();
        EXPECT_NE(log_.str().find("started with an empty store"), std::string::npos) << log_.str();
        store->setInt("coin", 1000);
    }

    std::vector<std::string> moved = damagedFiles();
    ASSERT_GE(moved.size(), 1u);
    const std::string aside = dir_.file(moved[0]);
    EXPECT_NE(log_.str().find(aside), std::string::npos) << "the log names where the file went";
    EXPECT_EQ(test::readBytes(aside), original);
    if (hadWal) {
        EXPECT_EQ(test::readBytes(aside + "-wal"), originalWal);
    }

    auto again = open();
    EXPECT_EQ(again->getInt("coin"), 1000);
    EXPECT_EQ(log_.str(), "");
    EXPECT_EQ(damagedFiles(), moved) << "the new file is sound";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// Our table intact beside things that are not ours: SQL of its own that would run at every commit, or
// other tables and indexes. The farm comes back from the table's rows alone.
const DamageCase kForeign[] = {
    {"AbortingTrigger",
     [](const std::string& f) {
         RawDb(f).exec("CREATE TRIGGER stop BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END");
     }},
    {"DeletingTrigger",
     [](const std::string& f) {
         RawDb(f).exec("CREATE TRIGGER wipe AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END");
     }},
    {"View",
     [](const std::string& f) {
         RawDb(f).exec("CREATE VIEW rich AS SELECT * FROM prefs WHERE key = 'coin'");
     }},
    {"ExtraTable",
     [](const std::string& f) { RawDb(f).exec("CREATE TABLE notes(x); INSERT INTO notes VALUES(1)"); }},
    {"ExtraIndex", [](const std::string& f) { RawDb(f).exec("CREATE INDEX byvalue ON prefs(value)"); }},
    // An index that lies about the rows: the table itself is read, never through it.
    {"LyingIndex",
     [](const std::string& f) {
         RawDb db(f);
         db.exec("CREATE INDEX bytype ON prefs(type, key)");
         db.exec("PRAGMA writable_schema=ON");
         db.exec("UPDATE sqlite_master SET sql = 'CREATE INDEX bytype ON prefs(key)' WHERE name = 'bytype'");
     }},
};

class ForeignFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ForeignFileTest, IsMovedAsideWholeAndTheFarmIsRebuiltFromItsRows) {
    {
        RawDb db(file());
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec(kSchema);
        // A marker row the game cannot read counts as set: it must reach the new file as it was.
        db.exec(
            "INSERT INTO prefs VALUES('coin','int',4321), ('level','int',12), ('farmName','text','Oak'),"
            " ('volumemusic','float',0.5), ('TutCompletd','int','yes')");
    }
    GetParam().make(file());
    const std::string original = test::readBytes(file());
    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->getInt("coin"), 4321);
        EXPECT_EQ(store->getInt("level"), 12);
        EXPECT_EQ(store->getString("farmName"), "Oak");
        EXPECT_EQ(store->getFloat("volumemusic"), 0.5f);
        EXPECT_TRUE(store->isUnreadable("TutCompletd"));
        std::vector<StoreNotice> told = store->takeNotices();
        ASSERT_EQ(told.size(), 1u) << log_.str();
        EXPECT_EQ(told[0].cause, StoreNotice::Cause::Repaired);
        EXPECT_EQ(damagedFiles(), std::vector<std::string>{fs::path(told[0].file).filename().string()});
        // Writes go on into the new file: no trigger of the old one is there to refuse or undo them.
        store->setInt("coin", 5000);
        store->setInt("gem", 7);
        store->commit();
        store->flush();
    }
    std::vector<std::string> moved = damagedFiles();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(test::readBytes(dir_.file(moved[0])), original) << "the original is kept as it was";
    RawDb db(file());
    EXPECT_EQ(db.text("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master ORDER BY name)"),
              "prefs,sqlite_autoindex_prefs_1");
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    auto again = open();
    EXPECT_EQ(again->getInt("coin"), 5000);
    EXPECT_EQ(again->getInt("gem"), 7);
    EXPECT_EQ(again->getInt("level"), 12);
    EXPECT_EQ(damagedFiles(), moved) << "the new file is ours";
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignFileTest, ::testing::ValuesIn(kForeign),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage only the full check sees: the key index of one file put into another of the same shape. The open
// reads the rows and the first frame goes ahead; the check after it moves the file aside before anything is
// written to it, and what was read goes into a new file with the frames since.
TEST_F(SqliteStoreTest, DamageFoundAfterTheOpenMovesTheFileAsideAndKeepsWhatWasRead) {
    const std::string other = dir_.file("other.sqlite");
    for (const std::string& f : {file(), other}) {
        RawDb db(f);
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec(kSchema);
        db.exec(f == other ? "INSERT INTO prefs VALUES('coin','int',1), ('gem','int',2), ('zz','int',3)"
                           : "INSERT INTO prefs VALUES('coin','int',1), ('gem','int',2), ('level','int',3)");
    }
    int root = std::stoi(
        RawDb(file()).text("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
    std::string bytes = test::readBytes(file());
    const std::string donor = test::readBytes(other);
    const std::size_t page = 4096, at = static_cast<std::size_t>(root - 1) * page;
    ASSERT_GE(donor.size(), at + page);
    bytes.replace(at, page, donor.substr(at, page));
    test::writeBytes(file(), bytes);
    ASSERT_EQ(RawDb(file()).text("PRAGMA quick_check"), "ok");
    ASSERT_NE(RawDb(file()).text("PRAGMA integrity_check"), "ok");
    const std::string original = test::readBytes(file());

    auto store = open();
    EXPECT_EQ(store->getInt("level"), 3);
    store->setInt("exp", 9);
    store->commit();
    store->flush();
    std::vector<StoreNotice> told = store->takeNotices();
    ASSERT_EQ(told.size(), 1u) << log_.str();
    EXPECT_EQ(told[0].cause, StoreNotice::Cause::MovedAside);
    ASSERT_EQ(damagedFiles().size(), 1u);
    EXPECT_EQ(test::readBytes(dir_.file(damagedFiles()[0])), original) << "moved aside untouched";
    store.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("coin"), 1);
    EXPECT_EQ(again->getInt("level"), 3);
    EXPECT_EQ(again->getInt("exp"), 9);
    again->flush();
    EXPECT_EQ(damagedFiles().size(), 1u) << "the new file is sound";
}

TEST_F(SqliteStoreTest, TwoDamagedFilesInOneSecondKeepBoth) {
    test::writeBytes(file(), "first garbage");
    open();
    test::writeBytes(file(), "second garbage");
    open();
    std::vector<std::string> moved = damagedFiles();
    ASSERT_EQ(moved.size(), 2u);
    std::set<std::string> contents{test::readBytes(dir_.file(moved[0])),
                                   test::readBytes(dir_.file(moved[1]))};
    EXPECT_EQ(contents, (std::set<std::string>{"first garbage", "second garbage"}));
}

TEST_F(SqliteStoreTest, RowsWhoseValueDoesNotFitTheirTypeAreSkipped) {
    {
        RawDb db(file());
        db.exec(kSchema);
        db.exec(
            "INSERT INTO prefs VALUES ('coin','int',1000), ('bad int','int','abc'), "
            "('huge','int',3000000000),"
            " ('real int','int',2.5), ('bad float','float','x'), ('whole float','float',2),"
            " ('bad text','text',12), ('tag','text','chuong'), (x'6b6579','int',7)");
    }
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(store->getInt("coin"), 1000);
    EXPECT_EQ(store->getFloat("whole float"), 2.0f);
    EXPECT_EQ(store->getString("tag"), "chuong");
    for (const char* key : {"bad int", "huge", "real int", "bad float", "bad text"}) {
        EXPECT_FALSE(store->hasKey(key)) << key;
        EXPECT_NE(log_.str().find(std::string("\"") + key + "\""), std::string::npos) << key;
    }
    EXPECT_FALSE(store->hasKey("key"));
    EXPECT_NE(log_.str().find("key is not text"), std::string::npos);
    store->setInt("bad int", 4);
    store.reset();
    EXPECT_EQ(open()->getInt("bad int"), 4);
}

TEST_F(SqliteStoreTest, FileHasTheSharedSchemaInWalMode) {
    {
        auto store = open();
        store->setInt("level", 3);
        store->setFloat("volumemusic", 0.5f);
        store->setString("tagLuoi0", "chuong");
    }
    RawDb db(file());
    EXPECT_EQ(db.text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"), kSchema);
    EXPECT_EQ(db.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.text("SELECT type || ':' || typeof(value) || ':' || value FROM prefs WHERE key = 'level'"),
              "int:integer:3");
    EXPECT_EQ(
        db.text("SELECT type || ':' || typeof(value) || ':' || value FROM prefs WHERE key = 'volumemusic'"),
        "float:real:0.5");
    EXPECT_EQ(
        db.text("SELECT type || ':' || typeof(value) || ':' || value FROM prefs WHERE key = 'tagLuoi0'"),
        "text:text:chuong");
}

TEST_F(SqliteStoreTest, CommitWritesOnlyTheKeysThatChanged) {
    {
        auto store = open();
        store->setInt("a", 1);
        store->setInt("b", 1);
    }
    auto store = open();
    RawDb(file()).exec("UPDATE prefs SET value = 42 WHERE key = 'b'");
    store->setInt("a", 2);
    store->setInt("b", 1);  // the value it already holds: nothing to write
    store->commit();
    store.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("a"), 2);
    EXPECT_EQ(again->getInt("b"), 42);
}

TEST_F(SqliteStoreTest, FailedCommitKeepsTheFrameAndRetries) {
    auto store = open();
    store->setInt("coin", 1);
    store->commit();
    store->flush();

    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");  // holds the write lock
    store->setInt("coin", 2);
    store->setInt("gem", 3);
    store->commit();
    store->flush();
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_NE(log_.str().find("could not save"), std::string::npos) << log_.str();
    EXPECT_EQ(store->getInt("coin"), 2);
    other.exec("ROLLBACK");

    store->setInt("exp", 4);
    store->commit();
    store->flush();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_NE(log_.str().find("works again"), std::string::npos);
    store.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("coin"), 2);
    EXPECT_EQ(again->getInt("gem"), 3);
    EXPECT_EQ(again->getInt("exp"), 4);
}

// The writer falls behind: another program holds the write lock while frames pile up. Each frame changes one
// key and adds one of its own; once the lock is free the file holds every frame's writes and the last
// value, and never an older one on the way.
TEST_F(SqliteStoreTest, FramesQueuedBehindAStalledWriterReachTheFileInOrder) {
    auto store = open();
    store->setInt("k", 0);
    store->commit();
    store->flush();

    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");
    store->setInt("k", 1);
    store->setInt("f1", 1);
    store->commit();
    // The writer now waits for the lock inside its first try; the next frames queue behind it, more of them
    // than it writes one by one.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (int frame = 2; frame <= 8; ++frame) {
        store->setInt("k", frame);
        store->setInt("f" + std::to_string(frame), frame);
        store->commit();
    }
    other.exec("ROLLBACK");

    std::vector<int> seen;
    for (int i = 0; i < 100 && (seen.empty() || seen.back() != 8); ++i) {
        store->commit();
        seen.push_back(std::stoi(other.text("SELECT value FROM prefs WHERE key = 'k'")));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    store->flush();
    EXPECT_FALSE(store->hasPendingWrites());
    for (int v : seen) EXPECT_TRUE(v == 0 || v == 8) << "the file held an older frame's value " << v;
    EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'k'"), "8");
    EXPECT_EQ(other.text("SELECT group_concat(value, ',') FROM (SELECT value FROM prefs WHERE key GLOB 'f*' "
                         "ORDER BY value)"),
              "1,2,3,4,5,6,7,8");
}

// Where WAL is not available the store keeps the rollback journal, and there a reader makes COMMIT itself
// busy without SQLite rolling the transaction back: the store must, keep the frame, and write it once the
// reader is done.
TEST_F(SqliteStoreTest, ACommitBusyUnderAReaderInRollbackModeIsRetriedAndSavingGoesOn) {
    test::NoWalVfs noWal;
    auto store = open();
    store->setInt("coin", 1);
    store->commit();
    store->flush();
    ASSERT_NE(log_.str().find("stays in journal mode"), std::string::npos) << log_.str();

    RawDb reader(file());
    reader.exec("BEGIN");
    EXPECT_EQ(reader.text("SELECT value FROM prefs WHERE key = 'coin'"), "1");  // holds its shared lock
    store->setInt("coin", 2);
    store->setInt("gem", 3);
    store->commit();
    store->flush();
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_NE(log_.str().find("could not save"), std::string::npos) << log_.str();
    reader.exec("COMMIT");

    for (int frame = 0; frame < 3; ++frame) {
        store->setInt("exp", frame);
        store->commit();
        store->flush();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // past the writer's retry
    store->commit();
    store->flush();
    EXPECT_FALSE(store->hasPendingWrites()) << log_.str();
    EXPECT_NE(log_.str().find("works again"), std::string::npos) << log_.str();
    store.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("coin"), 2);
    EXPECT_EQ(again->getInt("gem"), 3);
    EXPECT_EQ(again->getInt("exp"), 2);
}

// Writing an int 0 over a row of another kind changes the row, though the cached int of that entry reads 0.
TEST_F(SqliteStoreTest, AnIntZeroOverARowOfAnotherKindIsWritten) {
    struct Case {
        const char* name;
        std::function<void(SqliteStore&)> before;
    };
    const Case cases[] = {
        {"text", [](SqliteStore& s) { s.setString("x", "abc"); }},
        {"empty text", [](SqliteStore& s) { s.setString("x", ""); }},
        {"float", [](SqliteStore& s) { s.setFloat("x", 2.5f); }},
        {"float zero", [](SqliteStore& s) { s.setFloat("x", 0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto store = open();
            c.before(*store);
            store->commit();
            store->flush();
            store->setInt("x", 0);
            EXPECT_EQ(store->getInt("x", -1), 0);
        }
        auto again = open();
        std::vector<StoreEntry> rows = again->entries();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].kind, ValueKind::Int);
        EXPECT_EQ(again->getInt("x", -1), 0);
        EXPECT_EQ(RawDb(file()).text("SELECT type FROM prefs WHERE key = 'x'"), "int");
        again->deleteAll();
    }
}

// The disk fills in the middle of a frame's transaction: some of its pages reached the log, the rest did not.
TEST_F(SqliteStoreTest, DiskFullInsideATransactionRollsBackAndTheNextCommitHoldsEverythingSince) {
    test::FullDiskVfs disk;
    auto store = open();
    store->setInt("coin", 1);
    store->commit();
    store->flush();
    ASSERT_TRUE(store->takeNotices().empty());

    test::FullDiskVfs::writesLeft = 1;  // one page goes out, then the disk is full
    for (int i = 0; i < 300; ++i)
        store->setString("note" + std::to_string(i), std::string(500, 'a' + i % 26));
    store->setInt("coin", 2);
    store->commit();
    store->flush();
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_NE(log_.str().find("could not save"), std::string::npos) << log_.str();
    std::vector<StoreNotice> told = store->takeNotices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].cause, StoreNotice::Cause::CannotSave);
    {
        RawDb other(file());  // the file holds the last whole frame, sound
        EXPECT_EQ(other.text("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'coin'"), "1");
        EXPECT_EQ(other.text("SELECT count(*) FROM prefs"), "1");
    }
    store->setInt("gem", 3);  // still full: held with the rest, told only once
    store->commit();
    store->flush();
    EXPECT_TRUE(store->takeNotices().empty());

    test::FullDiskVfs::writesLeft = -1;  // space is free again
    store->setInt("exp", 4);
    store->commit();
    store->flush();
    EXPECT_FALSE(store->hasPendingWrites());
    told = store->takeNotices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].cause, StoreNotice::Cause::SavingAgain);
    store.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("coin"), 2);
    EXPECT_EQ(again->getInt("gem"), 3);
    EXPECT_EQ(again->getInt("exp"), 4);
    EXPECT_EQ(again->getString("note299"), std::string(500, 'a' + 299 % 26));
    EXPECT_EQ(again->entries().size(), 303u);
}

// A folder the game may not write to: the farm goes on in memory and is saved once the folder opens up.
TEST_F(SqliteStoreTest, ReadOnlyFolderRunsInMemoryTellsOnceAndSavesWhenItCan) {
    const std::string sub = dir_.file("ro");
    fs::create_directories(sub);
    fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
    if (test::writable(sub)) GTEST_SKIP() << "this user writes into read-only folders (root)";
    std::ostringstream log;
    auto store = SqliteStore::open(sub, log);
    EXPECT_FALSE(store->isPersistent());
    store->setInt("coin", 10);
    store->commit();
    store->flush();
    auto told = store->takeNotices();
    ASSERT_EQ(told.size(), 1u) << log.str();
    EXPECT_EQ(told[0].cause, StoreNotice::Cause::CannotSave);
    fs::permissions(sub, fs::perms::owner_all);
    store->setInt("gem", 5);
    store.reset();  // the last attempt at the end finds the folder writable
    std::ostringstream again;
    auto reopened = SqliteStore::open(sub, again);
    EXPECT_EQ(reopened->getInt("coin"), 10);
    EXPECT_EQ(reopened->getInt("gem"), 5);
}

TEST_F(SqliteStoreTest, FileLockedByAnotherProgramIsLeftInPlace) {
    {
        RawDb db(file());
        db.exec(kSchema);
        db.exec("INSERT INTO prefs VALUES('coin','int',700)");
    }
    {
        RawDb holder(file());  // rollback journal: a pending write shuts readers out
        holder.exec("BEGIN EXCLUSIVE");
        holder.exec("UPDATE prefs SET value = 701");
        auto store = open();
        EXPECT_FALSE(store->isPersistent());
        EXPECT_NE(log_.str().find("left as it is"), std::string::npos) << log_.str();
        store->setInt("coin", 1);  // the game goes on, in memory
        EXPECT_EQ(store->getInt("coin"), 1);
        store.reset();
        holder.exec("ROLLBACK");
    }
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(open()->getInt("coin"), 700);
}

TEST_F(SqliteStoreTest, MissingDirectoriesAreCreated) {
    const std::string nested = dir_.file("a/b/c");
    {
        std::ostringstream log;
        auto store = SqliteStore::open(nested, log);
        ASSERT_TRUE(store->isPersistent()) << log.str();
        store->setInt("coin", 9);
    }
    EXPECT_TRUE(fs::exists(nested + "/prefs.sqlite"));
    std::ostringstream log;
    EXPECT_EQ(SqliteStore::open(nested, log)->getInt("coin"), 9);
}

TEST_F(SqliteStoreTest, UnusableDirectoryRunsInMemoryAndSaysSo) {
    test::writeBytes(dir_.file("plainfile"), "x");
    std::ostringstream log;
    auto store = SqliteStore::open(dir_.file("plainfile/sub"), log);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_NE(log.str().find("memory only"), std::string::npos);
    store->setInt("coin", 3);
    store->commit();
    EXPECT_EQ(store->getInt("coin"), 3);
    EXPECT_EQ(test::readBytes(dir_.file("plainfile")), "x");
}

}  // namespace
}  // namespace lark

namespace lark {
namespace {

// A disk already full when the game starts: the farm goes on in memory and reaches the file once there is
// room, with everything done meanwhile.
TEST(FullDiskAtStart, theFarmIsSavedOnceThereIsRoom) {
    test::TempDir dir;
    test::FullDiskVfs disk;
    test::FullDiskVfs::writesLeft = 0;
    std::ostringstream log;
    auto store = SqliteStore::open(dir.path(), log);
    store->deleteAll();
    store->setInt("coin", 1000);
    store->commit();
    store->flush();
    store->setInt("gem", 30);
    store->commit();
    store->flush();
    test::FullDiskVfs::writesLeft = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));  // the writer's next attempt
    store->setInt("level", 1);
    store->commit();
    store->flush();
    store.reset();
    std::ostringstream again;
    auto reopened = SqliteStore::open(dir.path(), again);
    EXPECT_EQ(reopened->getInt("coin"), 1000) << log.str();
    EXPECT_EQ(reopened->getInt("gem"), 30);
    EXPECT_EQ(reopened->getInt("level"), 1);
}

}  // namespace
}  // namespace lark

namespace lark {
namespace {

// A played farm on a disk so full that even the file's shared-memory index cannot be made: the farm is
// read from the file alone, the player hears it once, and what the game does meanwhile goes into that same
// file once there is room.
TEST(FullDiskUnderAPlayedFarm, theFarmIsReadAndItsChangesReachTheSameFileOnceThereIsRoom) {
    test::TempDir dir;
    {
        std::ostringstream log;
        auto farm = SqliteStore::open(dir.path(), log);
        farm->setInt("coin", 5000);
        farm->setInt("level", 6);
        farm->setString("name", "Lark");
    }
    test::FullDiskVfs disk;
    test::FullDiskVfs::writesLeft = 0;
    test::FullDiskVfs::indexNeedsRoom = true;
    std::ostringstream log;
    auto store = SqliteStore::open(dir.path(), log);
    EXPECT_EQ(store->getInt("coin"), 5000) << log.str();
    EXPECT_EQ(store->getInt("level"), 6);
    EXPECT_FALSE(store->isPersistent());
    store->setInt("level", 7);
    store->commit();
    store->flush();
    store->setInt("gem", 3);
    store->commit();
    store->flush();
    std::vector<StoreNotice> told = store->takeNotices();
    ASSERT_EQ(told.size(), 1u) << log.str();
    EXPECT_EQ(told[0].cause, StoreNotice::Cause::CannotSave);

    test::FullDiskVfs::writesLeft = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));  // the writer's next attempt
    store->setInt("exp", 40);
    store->commit();
    store->flush();
    EXPECT_TRUE(store->isPersistent()) << log.str();
    EXPECT_FALSE(store->hasPendingWrites());
    told = store->takeNotices();
    ASSERT_EQ(told.size(), 1u) << log.str();
    EXPECT_EQ(told[0].cause, StoreNotice::Cause::SavingAgain);
    store.reset();

    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    std::ostringstream again;
    auto reopened = SqliteStore::open(dir.path(), again);
    EXPECT_EQ(reopened->getInt("coin"), 5000) << again.str();
    EXPECT_EQ(reopened->getString("name"), "Lark");
    EXPECT_EQ(reopened->getInt("level"), 7);
    EXPECT_EQ(reopened->getInt("gem"), 3);
    EXPECT_EQ(reopened->getInt("exp"), 40);
}

}  // namespace
}  // namespace lark
