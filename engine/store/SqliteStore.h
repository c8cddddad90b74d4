#pragma once

#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

namespace lark {

// The desktop save: every value cached in memory, each frame's writes committed to prefs.sqlite together.
// The commits run on a writer thread of their own, one transaction per frame and in order, so the frame
// never waits for the disk; a crash loses only the frames still on their way (a commit takes well under a
// millisecond, so in practice the last frame or two).
class SqliteStore : public KeyValueStore {
public:
    // Opens directory/prefs.sqlite, creating the directory and the file as needed. Never returns null:
    // a damaged file is moved aside and the store starts empty; one holding anything besides our intact
    // table is moved aside too, and the store goes on in a new file made from that table's rows; a
    // file that can't be used now (held by another program, a read-only folder, a full disk) leaves the
    // store in memory, retrying the file while the game runs when that cannot overwrite a farm it never
    // read. Each of these is logged and reported once through takeNotices().
    // The full integrity check runs on the writer thread after the open, before anything is written.
    static std::unique_ptr<SqliteStore> open(const std::string& directory, std::ostream& log = std::cerr);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int getInt(const std::string& key, int def = 0) const override;
    float getFloat(const std::string& key, float def = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& def = "") const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteAll() override;
    // Hands this frame's writes to the writer thread. A transaction that fails is rolled back and its
    // writes go out with the next one that succeeds.
    void commit() override;
    std::vector<StoreEntry> entries() const override;
    bool isUnreadable(const std::string& key) const override;
    std::vector<StoreNotice> takeNotices() override;
    void keepCopyBeforeChange() override { copyRequested_ = true; }

    // The save format this version writes, kept in SQLite's user_version.
    static constexpr int formatVersion = 1;
    // The prefs table exactly as this version creates it.
    static const char* const schemaSql;
    // The format version of a file written by a newer game, 0 otherwise. Such a file is read and never
    // written: the run keeps its changes in memory only.
    int newerFormat() const { return newerFormat_; }

    // Writes a new save at `to` from the prefs rows of `from` alone, copied as they stand: nothing else of
    // `from` is read or run (its triggers, views and schema functions are switched off), and `from` is
    // only read. False with the reason when `from` holds no prefs table of ours or cannot be read.
    static bool salvage(const std::string& from, const std::string& to, std::string& error);

    // Waits until everything committed so far has been written, or has failed to be.
    void flush();
    // False while the store runs in memory only and nothing reaches the disk.
    bool isPersistent() const;
    // The database file, empty when there is none.
    const std::string& path() const { return path_; }
    // Writes not yet on the file: this frame's, queued ones, and ones a failure holds back.
    bool hasPendingWrites() const;

    // The writer's own figures, for the benchmarks.
    struct Stats {
        long transactions = 0;
        double totalSeconds = 0;  // inside BEGIN..COMMIT, checkpoints included
        double maxSeconds = 0;
    };
    Stats stats() const;

    class Disk;

private:
    explicit SqliteStore(std::ostream& log);
    void noteKindChange(const StoreEntry* e, ValueKind kind);
    void markDirty(const StoreEntry& e);

    std::ostream* log_;
    std::string path_;
    MemoryStore cache_;
    // Positions in the cache of the keys this frame changed, each once: no allocation per write.
    std::vector<std::uint32_t> dirty_;
    std::vector<std::uint8_t> isDirty_;
    std::set<std::string, std::less<>> unreadable_;
    bool cleared_ = false;
    bool firstCommit_ = true;
    bool copyRequested_ = false;
    int newerFormat_ = 0;
    std::unique_ptr<Disk> disk_;
};

}  // namespace lark
