#pragma once

#include <iostream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lark {

// The desktop save: every value cached in memory, each frame's writes committed to prefs.sqlite together.
class SqliteStore : public KeyValueStore {
public:
    // Opens directory/prefs.sqlite, creating the directory and the file as needed. Never returns null:
    // a damaged file is moved aside and the store starts empty; a file that can't be used at all
    // (held by another program, disk full) leaves the store running in memory only. Both are logged.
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
    // A failed commit keeps the pending writes and tries them again at the next commit.
    void commit() override;
    std::vector<StoreEntry> entries() const override;

    // The save format this version writes, kept in SQLite's user_version.
    static constexpr int formatVersion = 1;
    // The prefs table exactly as this version creates it.
    static const char* const schemaSql;
    // The format version of a file written by a newer game, 0 otherwise. Such a file is read and never
    // written: the run keeps its changes in memory only.
    int newerFormat() const { return newerFormat_; }

    // False when the store runs in memory only and nothing reaches the disk.
    bool isPersistent() const { return db_ != nullptr; }
    // The database file, empty when there is none.
    const std::string& path() const { return path_; }
    // Writes waiting for the next commit.
    bool hasPendingWrites() const { return cleared_ || !dirty_.empty(); }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    struct Attempt;

    explicit SqliteStore(std::ostream& log);
    Attempt attach();
    Attempt loadRows();
    void detach();
    bool writePending();
    void markDirty(const std::string& key);

    std::ostream* log_;
    std::string path_;
    MemoryStore cache_;
    std::set<std::string> dirty_;
    bool cleared_ = false;
    bool failing_ = false;
    int newerFormat_ = 0;
    // Statements are declared after the connection so they are finalized before it closes.
    std::unique_ptr<sqlite3, DbCloser> db_;
    Statement begin_, commitTx_, rollback_, wipe_, upsert_;
};

}  // namespace lark
