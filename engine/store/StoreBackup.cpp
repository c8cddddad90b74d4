/*
 * Makes, lists, checks and restores copies of the SQLite save prefs.sqlite. The daily copies, made
 * at start or at quit, go through copy(), which fills a .part file with SQLite's backup API,
 * checks it and renames it into place last; prune() then drops surplus dailies. list() turns file
 * names back into dates and reasons and has checkSave() judge each copy, and both prune() and
 * dailyAtQuit() depend on the order it returns. replaceStore() brings a copy back in: it copies
 * the incoming file first, sets the current save aside, clears its companions and renames last.
 * One worker thread runs at a time, and waitIdle() must join it before another starts or the
 * object goes away.
 */
#include "engine/store/StoreBackup.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "engine/platform/FilePath.h"
#include "engine/store/SqliteStore.h"

namespace lark {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "prefs.sqlite";
constexpr const char* kPartSuffix = ".part";
// The size of one backup step. With 4096-byte pages, 64 pages are 256 KiB copied before the lock
// on the source is let go; a larger value makes the save's writer wait longer.
constexpr int kPagesPerStep = 64;
// What SQLite may keep beside a database: the write-ahead log, its shared-memory index and the
// rollback journal. They belong to the file whose name they carry, so they are moved or removed
// together with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Owns one connection and closes it at the end of the scope. It also covers a failed open, since
// SQLite usually hands back a handle along with the error and that handle needs closing too.
// Closing null does nothing, so code that closes early sets db to null afterwards. Copying is off
// because two owners would close the same handle twice.
struct Db {
    sqlite3* db = nullptr;
    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() { sqlite3_close_v2(db); }
};

// Opens read-only without creating anything; a missing file is an error rather than a new database.
int openReadOnly(const std::string& path, Db& out) {
    return sqlite3_open_v2(path.c_str(), &out.db, SQLITE_OPEN_READONLY, nullptr);
}

// SQLite leaves the handle null when it could not even allocate one; the text then comes from the
// result code alone.
std::string errorOf(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The first column of the first row of `sql`, as text; false when the statement fails.
bool scalar(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    // A statement that runs but yields no row counts as a failure too, so callers can tell a
    // missing row from an empty value.
    bool ok = sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // A NULL column becomes an empty string with a true result. The text is copied here
        // because SQLite's pointer dies with the finalize below.
        out = p ? p : "";
    }
    sqlite3_finalize(st);
    return ok;
}

// quick_check for a copy the backup API just wrote page by page; the full check, indexes against their
// tables, for a file that comes from elsewhere.
std::string checkOf(sqlite3* db, const char* pragma) {
    std::string verdict;
    if (!scalar(db, pragma, verdict)) return std::string("cannot be read: ") + sqlite3_errmsg(db);
    return verdict == "ok" ? "" : "it fails its integrity check (" + verdict + ")";
}
std::string quickCheck(sqlite3* db) {
    return checkOf(db, "PRAGMA quick_check");
}
std::string fullCheck(sqlite3* db) {
    return checkOf(db, "PRAGMA integrity_check(1)");
}

// A half-written copy (<name>.part) or one of its companions, judged by the file's name alone: the folders
// above may hold ".part" in their own names.
bool isPartName(const std::string& name) {
    auto endsWith = [&](const std::string& tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith(kPartSuffix)) return true;
    // Catches names such as prefs-2024-03-07.sqlite.part-wal, which an interrupted copy can leave
    // next to the .part file itself.
    for (const char* c : kCompanions)
        if (endsWith(std::string(kPartSuffix) + c)) return true;
    return false;
}

// Errors are dropped, so this may be called for a path where some or all of the files do not
// exist.
void removeWithCompanions(const std::string& path) {
    std::error_code ec;
    fs::remove(filePath(path), ec);
    for (const char* s : kCompanions) fs::remove(filePath(path + s), ec);
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool allDigits(const std::string& s, std::size_t from, std::size_t count) {
    // A range that runs past the end is simply not a match, so callers can test a position without
    // checking the length first.
    if (from + count > s.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// prefs-YYYY-MM-DD.sqlite or prefs-YYYYMMDDTHHMMSSZ-<reason>.sqlite; false for anything else.
bool parseName(const std::string& name, BackupCopy& out) {
    const std::string prefix = "prefs-", suffix = ".sqlite";
    // The name has to be longer than prefix and suffix together, 6 + 7 = 13 characters; that
    // leaves a stem of at least one character and keeps the subtraction below from wrapping
    // around.
    if (!startsWith(name, prefix) || name.size() <= prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string stem = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (stem.size() == 10 && allDigits(stem, 0, 4) && stem[4] == '-' && allDigits(stem, 5, 2) &&
        stem[7] == '-' && allDigits(stem, 8, 2)) {
        out.daily = true;
        out.date = stem;
        return true;
    }
    // The stamp and its dash take 17 characters, so the reason has at least one. For
    // prefs-20240307T142530Z-restore.sqlite the date becomes 2024-03-07, the time 14:25 and the
    // reason "restore"; the seconds are not kept in the fields. A "-2" added by uniquePath() reads
    // as part of the reason.
    if (stem.size() > 17 && allDigits(stem, 0, 8) && stem[8] == 'T' && allDigits(stem, 9, 6) &&
        stem[15] == 'Z' && stem[16] == '-') {
        out.daily = false;
        out.date = stem.substr(0, 4) + "-" + stem.substr(4, 2) + "-" + stem.substr(6, 2);
        out.time = stem.substr(9, 2) + ":" + stem.substr(11, 2);
        out.reason = stem.substr(17);
        return true;
    }
    return false;
}

// Keeps an earlier copy from being overwritten when two get the same name, for example two
// replacements within one second: the second becomes name-2.sqlite, the next name-3.sqlite. The
// name must end in ".sqlite", whose 7 characters are cut off before the number is added.
std::string uniquePath(const std::string& dir, const std::string& name) {
    std::string base = (filePath(dir) / name).string();
    std::error_code ec;
    if (!fs::exists(filePath(base), ec)) return base;
    std::string stem = base.substr(0, base.size() - 7);  // without ".sqlite"
    for (int n = 2;; ++n) {
        std::string candidate = stem + "-" + std::to_string(n) + ".sqlite";
        if (!fs::exists(filePath(candidate), ec)) return candidate;
    }
}

// The copies the save store itself leaves beside the file: prefs.sqlite.damaged-<stamp> (a file it could not
// use, moved aside) and prefs.sqlite.kept-<stamp> (what a file held before a wipe or a repair). Their -wal
// and -shm companions are not copies of their own.
bool parseStoreCopy(const std::string& name, BackupCopy& out) {
    struct Kind {
        const char* prefix;
        const char* reason;
    };
    for (Kind k : {Kind{"prefs.sqlite.damaged-", "damaged"}, Kind{"prefs.sqlite.kept-", "kept"}}) {
        std::string prefix = k.prefix;
        // The stamp is 16 characters: 8 digits, T, 6 digits, Z. A name that does not fit this
        // prefix may still fit the other one, so the loop goes on; once a prefix has matched, a
        // bad stamp ends the search.
        if (!startsWith(name, prefix) || name.size() < prefix.size() + 16) continue;
        std::string stamp = name.substr(prefix.size(), 16);
        if (!(allDigits(stamp, 0, 8) && stamp[8] == 'T' && allDigits(stamp, 9, 6) && stamp[15] == 'Z'))
            return false;
        std::string rest = name.substr(prefix.size() + 16);
        // After the stamp only a numbered ending is accepted: "-2" passes, while "-wal" and "-shm"
        // fail at their first letter.
        if (!rest.empty() && !(rest[0] == '-' && allDigits(rest, 1, rest.size() - 1))) return false;
        out.daily = false;
        out.date = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2);
        out.time = stamp.substr(9, 2) + ":" + stamp.substr(11, 2);
        out.reason = k.reason;
        return true;
    }
    return false;
}

}  // namespace

StoreBackup::StoreBackup(std::string dataDirectory, std::ostream& log)
    : dataDir_(std::move(dataDirectory)), log_(&log) {}

StoreBackup::~StoreBackup() {
    // The worker uses this object's members, and destroying a std::thread that is still joinable
    // ends the program, so it is joined first.
    waitIdle();
}

std::string StoreBackup::storePath() const {
    return (filePath(dataDir_) / kStoreFile).string();
}

std::string StoreBackup::backupsDirectory() const {
    return (filePath(dataDir_) / folderName).string();
}

// The date is zero-padded, as in prefs-2024-03-07.sqlite, because parseName() accepts only that
// width and dates are compared as text.
std::string StoreBackup::dailyName(const LocalDateTime& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "prefs-%04d-%02d-%02d.sqlite", d.year, d.month, d.day);
    return buf;
}

// The stamp is in UTC, whatever the local time zone: second 0 with the reason "restore" gives
// prefs-19700101T000000Z-restore.sqlite. parseName() has to be able to read this form back.
std::string StoreBackup::reasonName(std::int64_t unixSeconds, const std::string& reason) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return std::string("prefs-") + buf + "-" + reason + ".sqlite";
}

std::string StoreBackup::dailyPath(const LocalDateTime& day) const {
    return (filePath(backupsDirectory()) / dailyName(day)).string();
}

std::vector<BackupCopy> StoreBackup::list() const {
    std::vector<BackupCopy> out;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(filePath(backupsDirectory()), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // The save store's own copies beside the file count as backups too.
    ec.clear();
    // The dot at the end of the prefix leaves out the live prefs.sqlite and its own -wal and -shm;
    // parseStoreCopy() then sorts out the companions of the damaged and kept files.
    for (fs::directory_iterator it(filePath(storePath()).parent_path(), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec) && startsWith(it->path().filename().string(), "prefs.sqlite."))
            files.push_back(it->path());
    for (const fs::path& file : files) {
        BackupCopy c;
        c.fileName = file.filename().string();
        // Names of neither form are passed over, which includes unfinished copies, since they end
        // in .part and not in .sqlite.
        if (!parseName(c.fileName, c) && !parseStoreCopy(c.fileName, c)) continue;
        std::error_code ec;
        c.path = file.string();
        // The file clock may count from another epoch than the system clock, so the time is
        // carried over by age: a file written 90 seconds ago gets the system time of now minus 90
        // seconds. If the time cannot be read, the field keeps its default.
        auto written = fs::last_write_time(file, ec);
        if (!ec)
            c.modified = std::chrono::duration_cast<std::chrono::seconds>(
                             (written - fs::file_time_type::clock::now() + std::chrono::system_clock::now())
                                 .time_since_epoch())
                             .count();
        // This opens the copy and runs the full integrity check, so the cost of a listing grows
        // with the number and size of the copies.
        c.restorable = checkSave(c.path).empty();
        out.push_back(std::move(c));
    }
    // Restorable copies come first, then the newest date, then the latest write; the file name
    // settles ties so the order is the same on each call. Changing this order changes which
    // dailies prune() deletes and which one dailyAtQuit() looks at.
    std::sort(out.begin(), out.end(), [](const BackupCopy& a, const BackupCopy& b) {
        if (a.restorable != b.restorable) return a.restorable;
        if (a.date != b.date) return a.date > b.date;
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.fileName > b.fileName;
    });
    return out;
}

void StoreBackup::waitIdle() {
    // A thread that has finished its work stays joinable until it is joined, so this is needed
    // even when running_ is already false.
    if (worker_.joinable()) worker_.join();
    running_ = false;
}

void StoreBackup::startDaily(const LocalDateTime& today) {
    // Assigning to worker_ while it still holds a joinable thread would end the program.
    waitIdle();
    std::string target = dailyPath(today);
    std::error_code ec;
    // Nothing to do when the day already has its copy or there is no save yet. Only the file's
    // existence counts here, so later starts on the same day cost no check.
    if (fs::exists(filePath(target), ec) || !fs::exists(filePath(storePath()), ec)) return;
    // Set before the thread starts; set afterwards, it could overwrite the false of a worker that
    // had already finished and stay true.
    running_ = true;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: the copy is made here, before the first frame.
    makeDaily(target);
    running_ = false;
    return;
#endif
    worker_ = std::thread([this, target] {
        makeDaily(target);
        running_ = false;
    });
}

void StoreBackup::dailyAtQuit(const LocalDateTime& today) {
    waitIdle();
    // Cuts the date out of the file name: from position 6, 10 characters of
    // prefs-2024-03-07.sqlite give 2024-03-07, the same form as BackupCopy::date. Text in this
    // form sorts by time.
    std::string todays = dailyName(today).substr(6, 10);
    for (const BackupCopy& c : list())
        if (c.daily) {
            // The first daily in the list is the newest restorable one, if there is one. Today's
            // date, or a later one after the clock was set back, means no copy is needed. When
            // today's copy is not restorable but an older one is, the older one is seen here and
            // today's is made again.
            if (c.date >= todays) return;
            break;
        }
    std::error_code ec;
    if (!fs::exists(filePath(storePath()), ec)) return;
    makeDaily(dailyPath(today));
}

void StoreBackup::makeDaily(const std::string& target) {
    // A save with no rows has nothing to lose; its copies would only push real ones out.
    {
        Db db;
        std::string rows;
        // A save that cannot be opened or has no prefs table also ends here, without a log line.
        // The block closes this connection before the copy opens its own.
        if (openReadOnly(storePath(), db) != SQLITE_OK ||
            !scalar(db.db, "SELECT count(*) FROM prefs", rows) || rows == "0")
            return;
    }
    std::error_code ec;
    fs::create_directories(filePath(backupsDirectory()), ec);
    std::string error;
    writing_ = target;
    bool ok = copy(storePath(), target, error, stepHook);
    writing_.clear();
    std::lock_guard<std::mutex> lock(logMutex_);
    if (!ok) {
        *log_ << "Backups: the daily copy " << target << " was not made (" << error << ").\n";
        return;
    }
    // Reached only after a good copy, so a day on which copying fails does not cost an older
    // backup.
    prune();
}

void StoreBackup::prune() {
    int kept = 0;
    // Only dailies are counted; copies made for a reason or left by the store stay. Restorable
    // ones are counted first, so if dailyKept good copies exist, a broken one is over the limit
    // and goes before any of them, even when its date is newer.
    for (const BackupCopy& c : list())
        if (c.daily && ++kept > dailyKept) removeWithCompanions(c.path);
    // What an interrupted copy left behind; the copy being written now is not among them.
    std::vector<std::string> remains;
    std::error_code ec;
    for (fs::directory_iterator it(filePath(backupsDirectory()), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string path = it->path().string();
        if (isPartName(it->path().filename().string()) &&
            (writing_.empty() || path.rfind(writing_ + kPartSuffix, 0) != 0))
            remains.push_back(path);
    }
    for (const std::string& path : remains) fs::remove(filePath(path), ec);
}

bool StoreBackup::copy(const std::string& from, const std::string& to, std::string& error,
                       const std::function<void()>& step) {
    Db src;
    int rc = openReadOnly(from, src);
    if (rc != SQLITE_OK) {
        error = "cannot open " + from + ": " + errorOf(src.db, rc);
        return false;
    }
    const std::string part = to + kPartSuffix;
    // A .part left by an interrupted copy would otherwise be opened as an existing database,
    // perhaps with an old journal beside it.
    removeWithCompanions(part);
    {
        Db dst;
        rc = sqlite3_open_v2(part.c_str(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = "cannot create " + part + ": " + errorOf(dst.db, rc);
            removeWithCompanions(part);
            return false;
        }
        // When this fails, SQLite records the reason on the destination connection, which is why
        // the message is read from dst.
        sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
        if (!b) {
            error = std::string("cannot start the copy: ") + sqlite3_errmsg(dst.db);
            removeWithCompanions(part);
            return false;
        }
        // Small steps: the save's own writer waits at most one step for a lock.
        while ((rc = sqlite3_backup_step(b, kPagesPerStep)) == SQLITE_OK || rc == SQLITE_BUSY ||
               rc == SQLITE_LOCKED) {
            // BUSY and LOCKED mean another connection holds the lock, not that the copy has
            // failed; the same step is tried again after 5 ms.
            if (rc != SQLITE_OK) sqlite3_sleep(5);
            // Runs between steps, after a retried one as well as a copied one, but not after the
            // step that completes the copy.
            if (step) step();
        }
        // Needed after a failure as well, to release the backup object. rc keeps the last step's
        // result, which is what decides below.
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            error = std::string("the copy failed: ") + sqlite3_errstr(rc);
            // Closed by hand so the files are released before they are removed; the null keeps the
            // destructor from closing the handle again.
            sqlite3_close_v2(dst.db);
            dst.db = nullptr;
            removeWithCompanions(part);
            return false;
        }
        // A copy is kept only when it proves sound.
        std::string bad = quickCheck(dst.db);
        if (!bad.empty()) {
            error = "the copy " + bad;
            sqlite3_close_v2(dst.db);
            dst.db = nullptr;
            removeWithCompanions(part);
            return false;
        }
        // The backup copies the header too, so a copy of a save in WAL mode would be in WAL mode
        // itself. Rollback mode lets it stand as one file that can be renamed without companions.
        // The end of the block then closes the connection before the rename.
        sqlite3_exec(dst.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    std::error_code ec;
    // The final name appears only now, so a copy cut short at any earlier point is left under the
    // .part name.
    fs::rename(filePath(part), filePath(to), ec);
    if (ec) {
        error = "cannot put the copy in place: " + ec.message();
        removeWithCompanions(part);
        return false;
    }
    return true;
}

// Returns an empty string for a usable save, otherwise the reason it is refused. The tests run
// from cheap to costly and each relies on the ones before it: the schema is read only from a file
// that has passed its integrity check.
std::string StoreBackup::checkSave(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(filePath(path), ec)) return "there is no file " + path;
    // SQLite opens a file of zero bytes as a valid, empty database, so this case is named here.
    if (fs::file_size(filePath(path), ec) == 0) return "the file is empty";
    Db db;
    int rc = openReadOnly(path, db);
    if (rc != SQLITE_OK) return "it cannot be opened (" + errorOf(db.db, rc) + ")";
    std::string bad = fullCheck(db.db);
    if (!bad.empty()) return "it is not a farm save: " + bad;

    sqlite3_stmt* st = nullptr;
    // The index SQLite makes by itself has a NULL sql column; coalesce turns that into text, since
    // a std::string cannot be built from a null pointer.
    if (sqlite3_prepare_v2(db.db, "SELECT type, name, coalesce(sql, '') FROM sqlite_master", -1, &st,
                           nullptr) != SQLITE_OK)
        return std::string("it is not a farm save: ") + sqlite3_errmsg(db.db);
    bool hasTable = false;
    std::string stranger;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        // The table's SQL must match schemaSql character for character, so editing that text makes
        // existing copies fail here. Anything else except the table's automatic index is a
        // stranger, and the first one is named in the message: an added view v gives "view 'v'".
        if (type == "table" && name == "prefs" && sql == SqliteStore::schemaSql)
            hasTable = true;
        else if (!(type == "index" && name == "sqlite_autoindex_prefs_1") && stranger.empty())
            stranger = type + " '" + name + "'";
    }
    sqlite3_finalize(st);
    if (!stranger.empty())
        return "it is not a farm save: it holds the " + stranger + ", which a farm save never has";
    if (!hasTable) return "it is not a farm save: it has no prefs table of the farm's layout";

    std::string version;
    if (!scalar(db.db, "PRAGMA user_version", version)) return "its format version cannot be read";
    // With formatVersion at 1, a file marked 0 or 1 passes and one marked 2 is refused.
    if (std::stoll(version) > SqliteStore::formatVersion)
        return "it was saved by a newer version of the game (format " + version + "; this one reads up to " +
               std::to_string(SqliteStore::formatVersion) + ")";
    return "";
}

// For copies that must be whole: checkSave() has to pass before a row is read. Null comes with the
// reason in error.
std::unique_ptr<MemoryStore> StoreBackup::readCopy(const std::string& path, std::string& error) {
    error = checkSave(path);
    if (!error.empty()) return nullptr;
    Db db;
    int rc = openReadOnly(path, db);
    if (rc != SQLITE_OK) {
        error = errorOf(db.db, rc);
        return nullptr;
    }
    return readRows(db.db, "SELECT key, type, value FROM prefs", error);
}

// For files that checkSave() would refuse because of damage or additions: there is no integrity
// check and other objects are tolerated, but the prefs table must still have the exact layout and
// a format no newer than ours.
std::unique_ptr<MemoryStore> StoreBackup::readDamaged(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(filePath(path), ec)) {
        error = "there is no file " + path;
        return nullptr;
    }
    Db db;
    int rc = openReadOnly(path, db);
    if (rc != SQLITE_OK) {
        error = errorOf(db.db, rc);
        return nullptr;
    }
    // Nothing of the file's own runs: no schema function, trigger or view.
    sqlite3_db_config(db.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db.db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    std::string layout;
    if (!scalar(db.db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", layout) ||
        layout != SqliteStore::schemaSql) {
        error = "it holds no prefs table of the farm's layout";
        return nullptr;
    }
    // A newer game's rows are not ours to rewrite.
    std::string version;
    if (!scalar(db.db, "PRAGMA user_version", version) || std::stoll(version) > SqliteStore::formatVersion) {
        error = "it was saved by a newer version of the game";
        return nullptr;
    }
    // NOT INDEXED makes SQLite walk the table itself, so a damaged index cannot hide rows or end
    // the read.
    auto rows = readRows(db.db, "SELECT key, type, value FROM prefs NOT INDEXED", error);
    if (rows && rows->entries().empty()) {
        error = "its prefs table holds no rows that can be read";
        return nullptr;
    }
    return rows;
}

// Keeps only rows whose type name and stored value agree and skips the others without an error. A
// read error partway is different: it discards the rows gathered so far and returns null, so a
// caller does not take a part for the whole.
std::unique_ptr<MemoryStore> StoreBackup::readRows(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    auto out = std::make_unique<MemoryStore>();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string type = sqlite3_column_type(st, 1) == SQLITE_TEXT
                               ? reinterpret_cast<const char*>(sqlite3_column_text(st, 1))
                               : "";
        // The stored type is taken before the value is fetched, because fetching may convert it.
        int vt = sqlite3_column_type(st, 2);
        if (type == "int" && vt == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // SQLite integers have 64 bits; a value such as 3000000000 does not fit an int and is
            // skipped, not cut down to a wrong number.
            if (v >= INT32_MIN && v <= INT32_MAX) out->setInt(key, static_cast<int>(v));
        } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER)) {
            out->setFloat(key, static_cast<float>(sqlite3_column_double(st, 2)));
        } else if (type == "text" && vt == SQLITE_TEXT) {
            out->setString(key, reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = std::string("it cannot be read whole: ") + sqlite3_errmsg(db);
        return nullptr;
    }
    return out;
}

// Returns true once the new file is in place; message is filled in either way. With repair set,
// the source goes through salvage() first and the rebuilt file takes its place in the later steps.
bool StoreBackup::replaceStore(const std::string& dataDirectory, const std::string& source,
                               const std::string& reason, std::int64_t unixNow, std::string& message,
                               bool repair) {
    const std::string store = (filePath(dataDirectory) / kStoreFile).string();
    const std::string backups = (filePath(dataDirectory) / folderName).string();
    // Kept beside the store, so the final step is a rename within one directory and not a copy
    // that could stop halfway.
    const std::string incoming = store + ".incoming";
    std::error_code ec;
    // A damaged copy comes in as a new file built from its rows alone.
    std::string from = source;
    const std::string repaired = store + ".repaired";
    // Removes the rebuilt file on each way out of the function. The path stays empty, and the
    // destructor idle, until salvage has succeeded.
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            if (!path.empty()) removeWithCompanions(path);
        }
    } repairedFile;
    if (repair) {
        std::string error;
        if (!SqliteStore::salvage(source, repaired, error)) {
            message = source + " was not used: " + error + ". The farm is unchanged.";
            return false;
        }
        repairedFile.path = repaired;
        from = repaired;
    }
    // The rebuilt file has to pass the same test as an ordinary copy; the message names the
    // source, which is the file the caller knows.
    std::string why = checkSave(from);
    if (!why.empty()) {
        message = source + " was not used: " + why + ". The farm is unchanged.";
        return false;
    }
    // The new farm is copied in first: a copy that fails leaves nothing behind, not even the copy aside.
    std::string error;
    if (!copy(from, incoming, error)) {
        removeWithCompanions(incoming);
        message = source + " could not be copied (" + error + "). The farm is unchanged.";
        return false;
    }

    // The farm being replaced goes aside next, so the change can be undone from the list.
    std::string aside;
    bool movedAside = false;
    // Drops the incoming file and then deals with the one aside: a save that was moved is renamed
    // back with its companions, while a mere copy is deleted because the store file is still in
    // its place. It returns false so that callers can return its result directly.
    auto undo = [&](const std::string& why) {
        removeWithCompanions(incoming);
        if (movedAside) {
            std::error_code back;
            fs::rename(filePath(aside), filePath(store), back);
            for (const char* s : kCompanions)
                if (fs::exists(filePath(aside + s), back))
                    fs::rename(filePath(aside + s), filePath(store + s), back);
        } else if (!aside.empty()) {
            removeWithCompanions(aside);
        }
        message = why + " The farm is unchanged.";
        return false;
    };
    if (fs::exists(filePath(store), ec)) {
        fs::create_directories(filePath(backups), ec);
        aside = uniquePath(backups, reasonName(unixNow, reason));
        if (!copy(store, aside, error)) {
            // A save the backup API cannot read still keeps its bytes: move the files themselves.
            fs::rename(filePath(store), filePath(aside), ec);
            if (ec) {
                // Nothing was put aside, so the name is cleared to keep undo from treating it as a
                // copy to delete.
                aside.clear();
                return undo("The current farm could not be copied aside (" + error + ").");
            }
            movedAside = true;
            // Changes not yet checkpointed exist only in the -wal file, so the companions follow
            // the moved save under its new name, where SQLite looks for them.
            for (const char* s : kCompanions)
                if (fs::exists(filePath(store + s), ec))
                    fs::rename(filePath(store + s), filePath(aside + s), ec);
        }
    }
    // The old file's log would be replayed into the new one: it must be gone before the new file is there.
    for (const char* s : kCompanions) {
        fs::remove(filePath(store + s), ec);
        if (fs::exists(filePath(store + s), ec))
            return undo("The old farm's " + std::string(s) + " file could not be removed (" + ec.message() +
                        ").");
    }
    fs::rename(filePath(incoming), filePath(store), ec);
    if (ec) return undo("The copy could not be put in place (" + ec.message() + ").");
    message = "the farm now comes from " + source + (repair ? ", repaired" : "") +
              (aside.empty() ? "" : "; the farm it replaced is kept as " + aside) + ".";
    return true;
}

}  // namespace lark
