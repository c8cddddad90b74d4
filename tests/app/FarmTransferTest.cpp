// Moving a farm between computers: larkmeadow --export FILE and --import FILE.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/ProgramRun.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreBackup.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a file, which sqlite3_open creates when it is missing. A failed ASSERT leaves only
// this helper, so the calling test goes on.
void exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

class FarmTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(test::program())) GTEST_SKIP() << "build the larkmeadow program first";
    }
    // farmName is built from the level, so farms written with different levels differ in every
    // value but TutCompletd. The store goes out of scope at the end, before a test starts the
    // program on the same folder.
    void writeFarm(const std::string& dir, int level, int coin) {
        auto store = SqliteStore::open(dir, quiet_);
        store->setInt("TutCompletd", 1);
        store->setInt("level", level);
        store->setInt("coin", coin);
        store->setString("farmName", "farm at level " + std::to_string(level));
        store->commit();
    }
    // The fixed clock makes backup file names predictable. args reaches a shell as it stands, so
    // callers must quote a path that holds spaces.
    test::ProcessResult larkmeadow(const std::string& dataDir, const std::string& args) {
        return test::run("--data-dir " + dataDir + " --clock 2026-12-23T10:00:00Z " + args, "", dir_);
    }

    test::TempDir dir_;
    std::ostringstream quiet_;
};

TEST_F(FarmTransferTest, AnExportedFarmImportsOnAnotherComputerAndTheReplacedFarmIsKept) {
    // The space in the exported file's name makes the quotes around it in both commands necessary.
    const std::string home = dir_.file("home"), away = dir_.file("away"), file = dir_.file("my farm.sqlite");
    writeFarm(home, 14, 7300);
    writeFarm(away, 2, 50);

    test::ProcessResult out = larkmeadow(home, "--export '" + file + "'");
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_NE(out.out.find("exported"), std::string::npos) << out.out;
    // An empty string means checkSave found no reason to refuse the file.
    EXPECT_EQ(StoreBackup::checkSave(file), "");

    test::ProcessResult in = larkmeadow(away, "--import '" + file + "'");
    ASSERT_EQ(in.status, 0) << in.err;
    auto farm = SqliteStore::open(away, quiet_);
    EXPECT_EQ(farm->getInt("level"), 14);
    EXPECT_EQ(farm->getInt("coin"), 7300);

    StoreBackup backups(away, quiet_);
    std::vector<BackupCopy> all = backups.list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].reason, "before-import");
    // The name is built from --clock: 2026-12-23T10:00:00Z becomes 20261223T100000Z, followed by
    // the reason.
    EXPECT_EQ(all[0].fileName, "prefs-20261223T100000Z-before-import.sqlite");
    std::string error;
    auto replaced = StoreBackup::readCopy(all[0].path, error);
    ASSERT_TRUE(replaced) << error;
    // Level 2 is the away farm as writeFarm left it, so the copy was taken before the new save
    // went in.
    EXPECT_EQ(replaced->getInt("level"), 2);
}

TEST_F(FarmTransferTest, AnImportOfAFileThatIsNotAFarmSaveChangesNothingAndSaysWhy) {
    const std::string home = dir_.file("home");
    writeFarm(home, 9, 900);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"garbage", [](const std::string& f) { test::writeBytes(f, std::string(3000, 'g')); },
         "not a database"},
        {"empty", [](const std::string& f) { test::writeBytes(f, ""); }, "empty"},
        {"unknown table",
         [](const std::string& f) {
             // The schema itself is the store's own, so only the extra table can be the cause of
             // the refusal.
             exec(f, std::string(SqliteStore::schemaSql) + "; CREATE TABLE inventory(id)");
         },
         "inventory"},
        {"newer",
         [](const std::string& f) {
             exec(f, std::string(SqliteStore::schemaSql) + "; PRAGMA user_version=9");
         },
         "newer version"},
    };
    // Read once before the loop, so every case is compared with the farm as first written and a
    // change made by an earlier import stays visible.
    const std::string before = test::readBytes(home + "/prefs.sqlite");
    for (const Case& c : cases) {
        const std::string file = dir_.file(std::string(c.name) + ".sqlite");
        c.make(file);
        test::ProcessResult r = larkmeadow(home, "--import '" + file + "'");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("The farm is unchanged"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(test::readBytes(home + "/prefs.sqlite"), before) << c.name;
        // A refused import must stop before it makes the before-import copy.
        EXPECT_FALSE(fs::exists(home + "/backups")) << c.name;
    }
}

TEST_F(FarmTransferTest, ExportWithoutAFarmSaysSo) {
    test::ProcessResult r = larkmeadow(dir_.file("nobody"), "--export " + dir_.file("out.sqlite"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no farm to export"), std::string::npos) << r.err;
    // A failed export must not leave a file behind that could be taken for a saved farm.
    EXPECT_FALSE(fs::exists(dir_.file("out.sqlite")));
}

}  // namespace
}  // namespace lark
