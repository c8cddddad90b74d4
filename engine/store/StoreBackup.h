#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/platform/Clock.h"
#include "engine/store/MemoryStore.h"

struct sqlite3;

namespace lark {

// One copy of the save in <data>/backups/. Two kinds share the folder:
//   prefs-YYYY-MM-DD.sqlite           the daily copy of that local date (the newest seven are kept)
//   prefs-YYYYMMDDTHHMMSSZ-<why>.sqlite a copy made for a reason at that UTC time (before a restore or an
//                                     import, before a wipe, a damaged file), never removed by the game
struct BackupCopy {
    std::string path;
    std::string fileName;
    bool daily = false;
    std::string date;           // "2026-12-23"
    std::string time;           // "10:04" (UTC) for a copy made for a reason, empty for a daily copy
    std::string reason;         // empty for a daily copy
    std::int64_t modified = 0;  // unix seconds of the file's last write, for ordering copies of one day
    bool restorable = false;    // a farm save this version can put in place as it is
};

// Copies, checks, lists and restores saves by path. As an engine module it also makes the day's copy on a
// thread of its own, so no frame waits for it, and carries a restore the game asked for to the runtime.
class StoreBackup : public EngineModule {
public:
    static constexpr int dailyKept = 7;
    static constexpr const char* folderName = "backups";

    StoreBackup(std::string dataDirectory, std::ostream& log);
    ~StoreBackup() override;
    StoreBackup(const StoreBackup&) = delete;
    StoreBackup& operator=(const StoreBackup&) = delete;

    const std::string& dataDirectory() const { return dataDir_; }
    std::string storePath() const;
    std::string backupsDirectory() const;

    // Copies that can be restored as they are first, then the others; newest first within each. Daily
    // copies and copies made for a reason share one list.
    std::vector<BackupCopy> list() const;

    // Starts the copy of `today` on a thread when there is none yet and the save holds anything. The copy
    // only reads the save through a connection of its own.
    void startDaily(const LocalDateTime& today);
    // At quit: the day's copy at once when the newest daily copy is from an earlier day.
    void dailyAtQuit(const LocalDateTime& today);
    bool busy() const { return running_.load(); }
    void waitIdle();
    // Removes daily copies beyond the newest seven, and half-written copies left by an interrupted run.
    void prune();

    // The game asks for a restore; the runtime closes the store, restores and starts again.
    // With `repair`, the copy is damaged and comes back rebuilt from its rows (replaceStore).
    void requestRestore(const std::string& copyPath, bool repair = false) {
        pendingRestore_ = copyPath;
        pendingRepair_ = repair;
    }
    std::string takeRestoreRequest() {
        std::string p;
        p.swap(pendingRestore_);
        return p;
    }
    bool takeRepairRequest() { return std::exchange(pendingRepair_, false); }
    // Set by the runtime on the start that follows a restore it could not carry out: why, for the log.
    std::string restoreRefused;
    // Set by the runtime when the save was written by a newer version and is only read this run.
    int newerFormat = 0;
    // Set by the runtime on the start that follows a restore: the copy the farm now comes from.
    std::string restoredFrom;
    // The game has let the restored save stand once as it came (a start after it follows the usual rules).
    bool restoreSeen = false;
    // The game has told the player of the two above in this run.
    bool noticeGiven = false;

    // Why `path` is not a farm save this version can use, or "" when it is: the file must open, pass
    // quick_check, hold only the prefs table with its index and have a format version not above ours.
    static std::string checkSave(const std::string& path);
    // The rows of a save, read without writing anything; null with a reason when it cannot be read.
    static std::unique_ptr<MemoryStore> readCopy(const std::string& path, std::string& error);
    // The rows of a file that is not a sound farm save but still holds the prefs table of ours, read from
    // that table alone with nothing of the file's own run; null with a reason when there are none.
    static std::unique_ptr<MemoryStore> readDamaged(const std::string& path, std::string& error);
    // Copies the database at `from` to `to` with SQLite's backup API: written beside `to`, checked with
    // quick_check, then renamed over it, so `to` is either its old self or a sound copy. `step` runs after
    // each step of pages (tests interrupt there).
    static bool copy(const std::string& from, const std::string& to, std::string& error,
                     const std::function<void()>& step = {});
    // With the store closed: copies the current save aside as prefs-<time>-<reason>.sqlite, then puts
    // `source` (checked first) in its place. Nothing changes when `source` is not a farm save.
    // With `repair`, `source` is a damaged copy: a new file is made from its prefs rows and put in place.
    static bool replaceStore(const std::string& dataDirectory, const std::string& source,
                             const std::string& reason, std::int64_t unixNow, std::string& message,
                             bool repair = false);

    static std::string dailyName(const LocalDateTime& day);
    static std::string reasonName(std::int64_t unixSeconds, const std::string& reason);

    // Tests stop here after each step of the daily copy.
    std::function<void()> stepHook;

private:
    static std::unique_ptr<MemoryStore> readRows(sqlite3* db, const char* sql, std::string& error);
    std::string dailyPath(const LocalDateTime& day) const;
    void makeDaily(const std::string& target);

    std::string dataDir_;
    std::ostream* log_;
    std::mutex logMutex_;
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::string pendingRestore_;
    bool pendingRepair_ = false;
    std::string writing_;  // the daily copy on its way, only touched by the thread making it
};

}  // namespace lark
