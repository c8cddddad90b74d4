#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/platform/FilePath.h"

namespace lark {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 100;
constexpr int kMaxSkipMessages = 10;
// Without shared memory a browser has no threads: the writer's rounds run on the frame thread, at each
// frame's hand-over, in the same order.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LARK_INLINE_WRITER 1
#else
#define LARK_INLINE_WRITER 0
#endif

// A store that cannot reach its file tries again this often, on the writer thread.
constexpr auto kRetryInterval = std::chrono::seconds(2);

// The one table a save of ours holds, written exactly so; anything else in the file is not ours.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float','text')),"
    " value NOT NULL)";
constexpr const char* kTableIndex = "sqlite_autoindex_prefs_1";

// Foreign: our table is there, beside things that are not ours; its rows can be salvaged.
enum class Outcome { Ok, Damaged, Unavailable, Foreign };

// Failures that say something about the file itself, as opposed to the moment (a lock, a full disk, a
// folder it may not write to). Reading a file may need to write its shared-memory index, so an I/O error
// counts as damage only when it came from reading the file's own bytes.
bool isDamage(int rc) {
    switch (rc) {
        case SQLITE_IOERR_READ:
        case SQLITE_IOERR_SHORT_READ:
            return true;
        default:
            break;
    }
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

std::string utcStamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool anyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(filePath(base), ec)) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(filePath(base + suffix), ec)) return true;
    return false;
}

std::string freeName(const std::string& path, const char* kind) {
    std::string base = path + kind + utcStamp();
    std::string target = base;
    for (int n = 2; anyExists(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

// Renames the file and its companions to <path>.damaged-<stamp>, never overwriting an earlier one.
// A leftover -wal or -journal beside a fresh file would be replayed into it, so those must move too.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    std::string target = freeName(path, ".damaged-");
    std::error_code ec;
    if (fs::exists(filePath(path), ec)) {
        fs::rename(filePath(path), filePath(target), ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : kCompanions) {
        if (!fs::exists(filePath(path + suffix), ec)) continue;
        fs::rename(filePath(path + suffix), filePath(target + suffix), ec);
        if (ec) {
            error = std::string("moving its ") + suffix + " file: " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

// Copies the file and its log to <path>.kept-<stamp>; the copy opens as the store stood.
std::optional<std::string> keepCopy(const std::string& path, std::string& error) {
    std::string target = freeName(path, ".kept-");
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) {
        if (!fs::exists(filePath(path + suffix), ec)) continue;
        fs::copy_file(filePath(path + suffix), filePath(target + suffix), ec);
        if (ec) {
            error = ec.message();
            fs::remove(filePath(target), ec);
            fs::remove(filePath(target + "-wal"), ec);
            return std::nullopt;
        }
    }
    return target;
}

// file:<path>?<query>, the path's own '%', '?' and '#' escaped.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(ch));
            uri += buf;
        } else {
            uri += ch;
        }
    }
    return uri + "?" + query;
}

std::string immutableUri(const std::string& path) {
    return fileUri(path, "immutable=1");
}

// Reading the database file alone gives the farm as it stands only when no log holds later frames.
bool fileAloneIsWhole(const std::string& path) {
    std::error_code ec;
    if (fs::exists(filePath(path + "-journal"), ec)) return false;
    if (!fs::exists(filePath(path + "-wal"), ec)) return true;
    return fs::file_size(filePath(path + "-wal"), ec) == 0 && !ec;
}

std::string columnText(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Reads the prefs table's rows into the cache, called by SQLite for each row of one statement. A row that
// cannot be used is left out and remembered as unreadable.
struct RowLoader {
    MemoryStore* cache;
    std::set<std::string, std::less<>>* unreadable;
    std::ostream* log;
    const std::string* path;
    long rows = 0;
    int skipped = 0;

    static std::string_view text(sqlite3_value* v) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
    }

    void skip(std::string_view key, const std::string& why) {
        unreadable->emplace(key);
        if (++skipped <= kMaxSkipMessages)
            *log << "Save store: skipped the stored row \"" << key << "\" of " << *path << ": " << why
                 << "; it reads as unset.\n";
    }

    void row(sqlite3_value** col) {
        ++rows;
        // Types first: reading a value as text converts it in place.
        const bool textKey = sqlite3_value_type(col[0]) == SQLITE_TEXT;
        const bool textType = sqlite3_value_type(col[1]) == SQLITE_TEXT;
        const int valueType = sqlite3_value_type(col[2]);
        // Views of SQLite's own bytes: each is copied once, into the cache's entry.
        const std::string_view key = text(col[0]);
        if (!textKey) return skip(key, "its key is not text");
        const std::string_view type = textType ? text(col[1]) : std::string_view("?");
        if (type == "int") {
            sqlite3_int64 v = sqlite3_value_int64(col[2]);
            if (valueType != SQLITE_INTEGER)
                skip(key, "an int row whose value is not an integer");
            else if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                skip(key, "an int row whose value does not fit 32 bits");
            else
                cache->put(key, ValueKind::Int).intValue = static_cast<int>(v);
        } else if (type == "float") {
            double v = sqlite3_value_double(col[2]);
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER)
                skip(key, "a float row whose value is not a number");
            else if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
                skip(key, "a float row whose value does not fit 32 bits");
            else
                cache->put(key, ValueKind::Float).floatValue = static_cast<float>(v);
        } else if (type == "text") {
            if (valueType != SQLITE_TEXT)
                skip(key, "a text row whose value is not text");
            else
                cache->put(key, ValueKind::Text).textValue = text(col[2]);
        } else {
            skip(key, "a row of the unknown type '" + std::string(type) + "'");
        }
    }

    static void step(sqlite3_context* ctx, int, sqlite3_value** col) {
        static_cast<RowLoader*>(sqlite3_user_data(ctx))->row(col);
    }
    static void done(sqlite3_context* ctx) { sqlite3_result_null(ctx); }
};
// Registered on the connection only while the rows are read.
constexpr const char* kLoadFunction = "lark_load_row";

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

struct Change {
    StoreEntry entry;
    bool erase = false;  // drop the row (one that could not be read) instead of writing it
};

// One frame's writes; a snapshot carries the whole cache for a new file.
struct Batch {
    bool cleared = false;
    bool snapshot = false;
    bool keepCopy = false;
    bool tellCopy = false;  // the copy is for rows that could not be read, which the player hears of
    std::vector<Change> changes;
};

// Frames waiting for the writer, written together in one transaction: the file still only ever holds the
// state after a whole frame, and a disk that falls behind does not pile up a queue.
constexpr std::size_t kMaxQueuedFrames = 4;

// Copies rather than moves: the frames' batches go back whole to the frame thread that made them.
Batch coalesce(const std::vector<Batch>& work) {
    Batch out;
    std::map<std::string, Change> changes;
    for (const Batch& b : work) {
        if (b.cleared) {
            changes.clear();
            out.cleared = true;
        }
        out.snapshot = out.snapshot || b.snapshot;
        out.keepCopy = out.keepCopy || b.keepCopy;
        out.tellCopy = out.tellCopy || b.tellCopy;
        for (const Change& c : b.changes) changes[c.entry.key] = c;
    }
    out.changes.reserve(changes.size());
    for (auto& [key, c] : changes) out.changes.push_back(std::move(c));
    return out;
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

}  // namespace

const char* const SqliteStore::schemaSql = kCreateTable;

// The file side of the store: the connection, and the thread that writes the frames' batches to it. Up to
// start() it is used by the opening thread alone; after it, by the writer thread alone, except for the
// queue, the notices and the figures, which the mutex guards.
class SqliteStore::Disk {
public:
    Disk(std::string path, bool fileExisted) : path_(std::move(path)), fileExisted_(fileExisted) {}
    ~Disk() { stop(); }

    // PRAGMA user_version of the attached file, 0 when it cannot be read.
    long long userVersion() {
        sqlite3_stmt* st = nullptr;
        long long v = 0;
        if (sqlite3_prepare_v2(db_.get(), "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    }
    // immutable: reads the database file alone, with no lock, log or shared-memory index, as a fallback for
    // a file that cannot be opened the usual way now (that index needs room on the disk).
    Attempt attach(MemoryStore* loadInto, std::set<std::string, std::less<>>* unreadable, std::ostream* log,
                   bool immutable = false);
    // The full integrity check on the attached file: "ok" or what it found.
    std::string integrityVerdict();
    void detach();
    // quickCheck: the integrity check the open left for the writer thread.
    void start(bool quickCheck, bool mayRetry);
    void stop();

    // The frame thread's side: none of these waits for the writer, which may be in the middle of a commit.
    // A batch the queue's lock is not free for waits beside it until the next frame's hand-over.
    void push(Batch b);
    void handOver();
    // A batch to fill, made from one the writer is done with when there is one: its changes are old ones
    // for the caller to size and write over.
    Batch freshBatch();
    void waitIdle();
    bool busy();
    bool takeSnapshotRequest() { return snapshotWanted_.exchange(false); }
    bool persistent() const { return persistent_.load(); }
    std::vector<StoreNotice> takeNotices();
    void drainLog(std::ostream& out);
    Stats stats();
    void notice(StoreNotice::Cause cause, const std::string& file);
    void say(const std::string& line);

    bool hadRows = false;
    bool persistentAtOpen = false;

private:
    void run();
    void step(std::vector<Batch>& work, bool last);
    void finishCheck();
    Attempt setUp();
    void reattach();
    bool write(const Batch& b);
    void hold(const Batch& b);
    Batch heldBatch() const;

    std::string path_;
    bool fileExisted_;
    std::unique_ptr<sqlite3, DbCloser> db_;
    Statement begin_, commitTx_, rollback_, wipe_, upsert_, erase_;

    // Writer thread only.
    bool setUpPending_ = false;
    bool quickCheck_ = false;
    bool mayRetry_ = false;
    bool failing_ = false;
    bool copyKept_ = false;
    bool holding_ = false;  // writes a failure holds back, merged in order
    bool heldCleared_ = false, heldKeepCopy_ = false, heldTellCopy_ = false;
    std::map<std::string, Change> held_;
    std::chrono::steady_clock::time_point nextAttach_{};

    bool dropping_ = false;  // batches older than the snapshot are dropped

    // Frame thread only: batches whose hand-over found the queue's lock taken, and written ones to reuse.
    // Batches are made and freed on the frame thread alone, and the vectors that carry them swap between
    // the threads instead of being freed, so neither thread's allocator waits on the other's.
    std::vector<Batch> pending_, reuse_, returned_;
    std::vector<Batch> work_;  // writer thread only

    std::mutex m_;
    std::condition_variable cv_, idleCv_;
    std::vector<Batch> queue_;
    std::vector<Batch> spent_;  // written, on their way back to the frame thread
    bool stop_ = false;
    bool working_ = false;
    bool settled_ = false;  // the writer's first round (check and set-up) is done
    bool heldVisible_ = false;
    Stats stats_;

    // What the player and the log hear of, under a lock of its own that is only held to add or take a line;
    // the flag spares the frame thread the lock while there is nothing to take.
    std::mutex mailM_;
    std::atomic<bool> mail_{false};
    std::vector<StoreNotice> notices_;
    std::set<StoreNotice::Cause> told_;
    std::vector<std::string> log_;

    std::atomic<bool> snapshotWanted_{false};  // the file was replaced: the next batch must carry everything
    std::atomic<bool> persistent_{false};
    std::thread thread_;
#if LARK_INLINE_WRITER
    void runInline(bool last);
    bool inlineStarted_ = false;
#endif
};

Attempt SqliteStore::Disk::attach(MemoryStore* loadInto, std::set<std::string, std::less<>>* unreadable,
                                  std::ostream* log, bool immutable) {
    sqlite3* raw = nullptr;
    // One thread at a time uses the connection (the opener, then the writer), so it needs no mutex of its
    // own.
    int rc = immutable
                 ? sqlite3_open_v2(immutableUri(path_).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                 : sqlite3_open_v2(path_.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    auto fail = [&](int code, const std::string& what) {
        std::string detail = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return Attempt{isDamage(code) ? Outcome::Damaged : Outcome::Unavailable, what + ": " + detail};
    };
    if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
    sqlite3_extended_result_codes(raw, 1);
    // Until the file proved sound, closing must not checkpoint: a damaged file keeps its bytes.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // Everything here is read-only, so a file judged damaged is moved aside untouched.
    bool hasTable = false;
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(raw, "SELECT type, name, sql FROM sqlite_master", -1, &st, nullptr);
        Statement master(st);
        if (rc != SQLITE_OK) return fail(rc, "cannot read its schema");
        std::string stranger;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string type = columnText(st, 0), name = columnText(st, 1);
            if (type == "table" && name == "prefs") {
                if (columnText(st, 2) != kCreateTable)
                    return {Outcome::Damaged, "its prefs table has another layout"};
                hasTable = true;
            } else if (!(type == "index" && name == kTableIndex) && stranger.empty()) {
                // Triggers and views would run SQL of their own at every commit.
                stranger = "it holds the " + type + " \"" + name + "\", which is not ours";
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot read its schema");
        if (!stranger.empty()) return {hasTable ? Outcome::Foreign : Outcome::Damaged, stranger};
    }
    if (hasTable && loadInto) {
        sqlite3_stmt* st = nullptr;
        // The count sizes the cache once instead of growing it row by row. Counted on the table itself, not
        // its smaller index: the pages it reads are the ones the rows are read from next.
        rc = sqlite3_prepare_v2(raw, "SELECT count(*) FROM prefs NOT INDEXED", -1, &st, nullptr);
        Statement count(st);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) return fail(rc, "cannot read it");
        loadInto->reserve(static_cast<std::size_t>(sqlite3_column_int64(st, 0)));
        count.reset();

        RowLoader loader{loadInto, unreadable, log, &path_};
        // The rows reach the loader inside one step of the statement: a step per row would cost more than
        // reading the row itself.
        rc = sqlite3_create_function_v2(raw, kLoadFunction, 3, SQLITE_UTF8, &loader, nullptr,
                                        &RowLoader::step, &RowLoader::done, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot read it");
        const std::string sql = std::string("SELECT ") + kLoadFunction + "(key, type, value) FROM prefs";
        rc = sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr);
        Statement rows(st);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) rc = sqlite3_step(st);
        rows.reset();
        sqlite3_create_function_v2(raw, kLoadFunction, 3, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
        if (rc != SQLITE_DONE) return fail(rc, "cannot read it");
        hadRows = loader.rows > 0;
        if (loader.skipped > kMaxSkipMessages)
            *log << "Save store: skipped " << loader.skipped << " stored rows of " << path_ << " in all.\n";
    }
    return {};
}

// The writes that change the file; run on the writer thread once the file proved sound.
Attempt SqliteStore::Disk::setUp() {
    sqlite3* raw = db_.get();
    auto fail = [&](int code, const std::string& what) {
        return Attempt{Outcome::Unavailable,
                       what + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code))};
    };
    int rc;
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(raw, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        Statement mode(st);
        if (rc != SQLITE_OK || (rc = sqlite3_step(st)) != SQLITE_ROW)
            return fail(rc, "cannot switch it to WAL mode");
        std::string journal = columnText(st, 0);
        if (journal != "wal")
            say("Save store: " + path_ + " stays in journal mode '" + journal +
                "' (WAL is not available here); commits remain atomic.");
    }
    if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot set its sync mode");
    std::string create = std::string(kCreateTable);
    create.insert(std::string("CREATE TABLE ").size(), "IF NOT EXISTS ");
    if ((rc = sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot create the prefs table");
    {
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(formatVersion);
        if ((rc = sqlite3_exec(raw, setVersion.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "cannot record its format version");
    }

    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* st = nullptr;
        int code = sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        out.reset(st);
        return code;
    };
    if ((rc = prepare("BEGIN IMMEDIATE", begin_)) != SQLITE_OK ||
        (rc = prepare("COMMIT", commitTx_)) != SQLITE_OK ||
        (rc = prepare("ROLLBACK", rollback_)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM prefs", wipe_)) != SQLITE_OK ||
        (rc = prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsert_)) !=
            SQLITE_OK ||
        (rc =
             prepare("DELETE FROM prefs WHERE key = ?1 OR (typeof(key) != 'text' AND CAST(key AS TEXT) = ?1)",
                     erase_)) != SQLITE_OK)
        return fail(rc, "cannot prepare its statements");
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

void SqliteStore::Disk::detach() {
    begin_.reset();
    commitTx_.reset();
    rollback_.reset();
    wipe_.reset();
    upsert_.reset();
    erase_.reset();
    db_.reset();
    persistent_ = false;
}

void SqliteStore::Disk::say(const std::string& line) {
    std::lock_guard lk(mailM_);
    log_.push_back(line);
    mail_ = true;
}

void SqliteStore::Disk::notice(StoreNotice::Cause cause, const std::string& file) {
    std::lock_guard lk(mailM_);
    if (cause == StoreNotice::Cause::SavingAgain) {
        // Only worth telling after the player heard that saving stopped; then those may be told again.
        if (!told_.erase(StoreNotice::Cause::CannotSave) && !told_.erase(StoreNotice::Cause::MemoryOnly))
            return;
    } else if (cause != StoreNotice::Cause::MovedAside && cause != StoreNotice::Cause::CopyKept) {
        if (!told_.insert(cause).second) return;
    }
    notices_.push_back({cause, file});
    mail_ = true;
}

std::vector<StoreNotice> SqliteStore::Disk::takeNotices() {
    if (!mail_) return {};
    std::lock_guard lk(mailM_);
    mail_ = !log_.empty();
    return std::exchange(notices_, {});
}

void SqliteStore::Disk::drainLog(std::ostream& out) {
    if (!mail_) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lk(mailM_);
        lines.swap(log_);
        mail_ = !notices_.empty();
    }
    for (const auto& l : lines) out << l << "\n";
}

SqliteStore::Stats SqliteStore::Disk::stats() {
    std::lock_guard lk(m_);
    return stats_;
}

void SqliteStore::Disk::start(bool quickCheck, bool mayRetry) {
    setUpPending_ = db_ != nullptr;
    quickCheck_ = quickCheck;
    mayRetry_ = mayRetry;
    persistent_ = db_ != nullptr;
    persistentAtOpen = persistent_;
#if LARK_INLINE_WRITER
    inlineStarted_ = true;
    runInline(false);
    return;
#endif
    thread_ = std::thread([this] { run(); });
}

void SqliteStore::Disk::stop() {
#if LARK_INLINE_WRITER
    if (inlineStarted_) {
        inlineStarted_ = false;
        runInline(true);
    }
    return;
#endif
    if (!thread_.joinable()) return;
    {
        std::lock_guard lk(m_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

Batch SqliteStore::Disk::freshBatch() {
    Batch fresh;
    if (!reuse_.empty()) {
        // The old changes stay, to be written over: their strings keep their room.
        fresh.changes = std::move(reuse_.back().changes);
        reuse_.pop_back();
    }
    return fresh;
}

void SqliteStore::Disk::push(Batch b) {
    pending_.push_back(std::move(b));
    handOver();
}

void SqliteStore::Disk::handOver() {
    if (pending_.empty()) return;
    std::unique_lock lk(m_, std::try_to_lock);
    if (!lk.owns_lock()) return;  // the writer holds it this very moment: the next frame tries again
    for (Batch& p : pending_) queue_.push_back(std::move(p));
    pending_.clear();
#if LARK_INLINE_WRITER
    lk.unlock();
    runInline(false);
    lk.lock();
#endif
    returned_.swap(spent_);
    lk.unlock();
    cv_.notify_one();
    for (Batch& r : returned_)
        if (reuse_.size() < kMaxQueuedFrames) reuse_.push_back(std::move(r));
    returned_.clear();  // the rest is freed here, where it was made
}

void SqliteStore::Disk::waitIdle() {
    std::unique_lock lk(m_);
    for (Batch& p : pending_) queue_.push_back(std::move(p));
    pending_.clear();
#if LARK_INLINE_WRITER
    lk.unlock();
    if (inlineStarted_) runInline(false);
    return;
#endif
    cv_.notify_one();
    idleCv_.wait(lk, [&] { return (settled_ && queue_.empty() && !working_) || !thread_.joinable(); });
}

bool SqliteStore::Disk::busy() {
    std::lock_guard lk(m_);
    return !pending_.empty() || !queue_.empty() || working_ || heldVisible_ || snapshotWanted_;
}

void SqliteStore::Disk::run() {
#ifdef __linux__
    // Named, so profilers and debuggers tell the save's thread from the frame thread.
    pthread_setname_np(pthread_self(), "lark-save");
    // Waking this thread must never put the frame thread off its core: a batch thread waits for its turn
    // instead of taking the waker's place, yet keeps its full share of the processor.
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
#endif
    std::unique_lock lk(m_);
    for (;;) {
        auto ready = [&] { return stop_ || !queue_.empty(); };
        if (setUpPending_ || !settled_) {
            // the first round (check and set-up) goes first, before the first frame's batch arrives
        } else if (holding_ || (!db_ && mayRetry_)) {
            cv_.wait_for(lk, kRetryInterval / 4, ready);
        } else {
            cv_.wait(lk, ready);
        }
        work_.swap(queue_);
        const bool last = stop_;
        working_ = true;
        lk.unlock();
        step(work_, last);
        lk.lock();
        for (Batch& b : work_) spent_.push_back(std::move(b));
        work_.clear();
        working_ = false;
        settled_ = true;
        heldVisible_ = holding_;
        idleCv_.notify_all();
        if (last && queue_.empty()) break;
    }
}

#if LARK_INLINE_WRITER
// One round of run()'s loop, on the frame thread, for a build without threads.
void SqliteStore::Disk::runInline(bool last) {
    {
        std::lock_guard lk(m_);
        work_.swap(queue_);
        working_ = true;
    }
    step(work_, last);
    std::lock_guard lk(m_);
    for (Batch& b : work_) spent_.push_back(std::move(b));
    work_.clear();
    working_ = false;
    settled_ = true;
    heldVisible_ = holding_;
}
#endif

void SqliteStore::Disk::step(std::vector<Batch>& work, bool last) {
    if (setUpPending_) finishCheck();
    if (!db_ && mayRetry_ && (last || std::chrono::steady_clock::now() >= nextAttach_)) reattach();
    bool failedNow = false;
    std::vector<Batch> all;
    if (work.size() > kMaxQueuedFrames && !dropping_) all.push_back(coalesce(work));
    for (Batch& b : all.empty() ? work : all) {
        if (dropping_) {
            if (!b.snapshot) continue;  // the snapshot holds everything these had
            dropping_ = false;
        }
        if (!db_ && !mayRetry_) continue;  // memory only for good
        if (holding_ || !db_) {
            hold(b);
        } else if (!write(b)) {
            hold(b);
            failedNow = true;
        }
    }
    if (holding_ && db_ && !dropping_ && !failedNow && write(heldBatch())) {
        holding_ = false;
        held_.clear();
    }
}

std::string SqliteStore::Disk::integrityVerdict() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA integrity_check(1)", -1, &st, nullptr);
    Statement check(st);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) return columnText(st, 0);
    return sqlite3_errmsg(db_.get());
}

// The integrity check the open left for later, then the set-up: nothing is written to the file before them.
void SqliteStore::Disk::finishCheck() {
    setUpPending_ = false;
    if (!db_) return;
    std::string verdict = "ok";
    // The full check, indexes against their tables too: it runs off the frame thread, so it can afford to.
    if (quickCheck_) verdict = integrityVerdict();
    if (verdict == "ok") {
        Attempt a = setUp();
        if (a.outcome == Outcome::Ok) {
            persistent_ = true;
            return;
        }
        detach();
        say("Save store: " + path_ + " cannot be written now (" + a.reason +
            "); the game keeps its changes and tries again while it runs.");
        notice(StoreNotice::Cause::CannotSave, path_);
        nextAttach_ = std::chrono::steady_clock::now() + kRetryInterval;
        return;
    }
    detach();
    std::string error;
    std::optional<std::string> moved = moveAside(path_, error);
    if (!moved) {
        say("Save store: " + path_ + " failed its integrity check (" + verdict +
            ") and could not be moved aside (" + error + "); this run keeps its save in memory only.");
        mayRetry_ = false;
        notice(StoreNotice::Cause::MemoryOnly, path_);
        return;
    }
    say("Save store: " + path_ + " failed its integrity check (" + verdict + "); moved it to " + *moved +
        " and wrote what could be read into a new file.");
    notice(StoreNotice::Cause::MovedAside, *moved);
    snapshotWanted_ = true;
    dropping_ = true;
    holding_ = false;
    held_.clear();
    if (attach(nullptr, nullptr, nullptr).outcome != Outcome::Ok || setUp().outcome != Outcome::Ok) {
        detach();
        notice(StoreNotice::Cause::CannotSave, path_);
        nextAttach_ = std::chrono::steady_clock::now() + kRetryInterval;
    } else {
        persistent_ = true;
    }
}

void SqliteStore::Disk::reattach() {
    nextAttach_ = std::chrono::steady_clock::now() + kRetryInterval;
    fs::path dir = filePath(path_).parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    Attempt a = attach(nullptr, nullptr, nullptr);
    if (a.outcome == Outcome::Ok) a = setUp();
    if (a.outcome != Outcome::Ok) {
        detach();
        return;
    }
    persistent_ = true;
    say("Save store: " + path_ + " can be used again.");
    // With writes held back, saving works again only once they are on the file.
    if (holding_)
        failing_ = true;
    else
        notice(StoreNotice::Cause::SavingAgain, path_);
}

void SqliteStore::Disk::hold(const Batch& b) {
    if (!holding_) {
        held_.clear();
        heldCleared_ = heldKeepCopy_ = heldTellCopy_ = false;
        holding_ = true;
    }
    if (b.cleared) {
        held_.clear();
        heldCleared_ = true;
    }
    heldKeepCopy_ = heldKeepCopy_ || b.keepCopy;
    heldTellCopy_ = heldTellCopy_ || b.tellCopy;
    for (const Change& c : b.changes) held_[c.entry.key] = c;
}

Batch SqliteStore::Disk::heldBatch() const {
    Batch b;
    b.cleared = heldCleared_;
    b.keepCopy = heldKeepCopy_;
    b.tellCopy = heldTellCopy_;
    b.changes.reserve(held_.size());
    for (const auto& [key, c] : held_) b.changes.push_back(c);
    return b;
}

bool SqliteStore::Disk::write(const Batch& b) {
    sqlite3* db = db_.get();
    if (b.keepCopy && !copyKept_) {
        std::string error;
        std::optional<std::string> copy = keepCopy(path_, error);
        if (!copy) {
            // Without the copy the change would be the only version left: hold it back.
            if (!failing_) {
                say("Save store: could not keep a copy of " + path_ + " (" + error +
                    ") before changing rows it could not read; the changes wait until it can.");
                notice(StoreNotice::Cause::CannotSave, path_);
            }
            failing_ = true;
            return false;
        }
        copyKept_ = true;
        say("Save store: kept a copy of " + path_ + " as " + *copy + " before changing it.");
        if (b.tellCopy) notice(StoreNotice::Cause::CopyKept, *copy);
    }
    std::string error;
    auto run = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && error.empty()) error = sqlite3_errmsg(db);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = run(begin_.get());
    if (ok && b.cleared) ok = run(wipe_.get());
    sqlite3_stmt* up = upsert_.get();
    for (auto it = b.changes.begin(); ok && it != b.changes.end(); ++it) {
        const StoreEntry& e = it->entry;
        if (it->erase) {
            sqlite3_bind_text(erase_.get(), 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
            ok = run(erase_.get());
            sqlite3_clear_bindings(erase_.get());
            continue;
        }
        sqlite3_bind_text(up, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(up, 2, valueKindName(e.kind), -1, SQLITE_STATIC);
        switch (e.kind) {
            case ValueKind::Int:
                sqlite3_bind_int(up, 3, e.intValue);
                break;
            case ValueKind::Float:
                sqlite3_bind_double(up, 3, static_cast<double>(e.floatValue));
                break;
            case ValueKind::Text:
                sqlite3_bind_text(up, 3, e.textValue.data(), static_cast<int>(e.textValue.size()),
                                  SQLITE_STATIC);
                break;
        }
        ok = run(up);
        sqlite3_clear_bindings(up);
    }
    if (ok) ok = run(commitTx_.get());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
        // A failure between BEGIN and COMMIT leaves nothing half-written: the whole frame goes back.
        if (!sqlite3_get_autocommit(db)) run(rollback_.get());
        // One message per run of failures: the retry comes with every frame.
        if (!failing_) {
            say("Save store: could not save to " + path_ + " (" + error +
                "); the changes are kept and saved at the next commit that succeeds.");
            notice(StoreNotice::Cause::CannotSave, path_);
        }
        failing_ = true;
        return false;
    }
    {
        std::lock_guard lk(m_);
        ++stats_.transactions;
        stats_.totalSeconds += seconds;
        stats_.maxSeconds = std::max(stats_.maxSeconds, seconds);
    }
    if (failing_) {
        say("Save store: saving to " + path_ + " works again.");
        notice(StoreNotice::Cause::SavingAgain, path_);
    }
    failing_ = false;
    return true;
}

SqliteStore::SqliteStore(std::ostream& log) : log_(&log), cache_(log) {}

SqliteStore::~SqliteStore() {
    flush();
    disk_->stop();
    disk_->drainLog(*log_);
    disk_->detach();
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& directory, std::ostream& log) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(log));
    using Cause = StoreNotice::Cause;
    auto memoryOnly = [&](const std::string& why) {
        store->disk_ = std::make_unique<Disk>(std::string(), false);
        log << "Save store: " << why << "; this run keeps its save in memory only.\n";
        store->disk_->notice(Cause::MemoryOnly, std::string());
        store->disk_->start(false, false);
        return std::move(store);
    };
    if (directory.empty()) return memoryOnly("no data directory given");
    std::error_code ec;
    fs::create_directories(filePath(directory), ec);
    if (!fs::is_directory(filePath(directory), ec))
        return memoryOnly("cannot create the data directory " + directory);
    const std::string path = (filePath(directory) / "prefs.sqlite").string();
    store->path_ = path;
    const bool existed = anyExists(path);
    store->disk_ = std::make_unique<Disk>(path, existed);
    Disk& disk = *store->disk_;

    Attempt first = disk.attach(&store->cache_, &store->unreadable_, &log);
    if (first.outcome == Outcome::Ok) {
        const long long found = disk.userVersion();
        if (found > formatVersion) {
            // A newer game may have changed what the rows mean: read them, but never write the file.
            store->newerFormat_ =
                static_cast<int>(std::min<long long>(found, std::numeric_limits<int>::max()));
            log << "Save store: " << path << " was saved by a newer version of the game (format " << found
                << ", this one writes " << formatVersion
                << "); it is read but not written, and this run's changes are not kept.\n";
            disk.detach();
            disk.notice(Cause::MemoryOnly, path);
            disk.start(false, false);
            return store;
        }
        disk.start(true, true);
        return store;
    }
    disk.detach();
    store->cache_.deleteAll();
    store->unreadable_.clear();
    disk.hadRows = false;
    if (first.outcome == Outcome::Foreign) {
        // Our table is intact beside things that are not ours: a new file is made from its rows alone, the
        // file goes aside as it is, and the new one takes its place. A stop at any point leaves either the
        // file as found or the farm in its new file.
        const std::string rebuilt = path + ".rebuilt";
        std::string salvageError;
        const bool salvaged = salvage(path, rebuilt, salvageError);
        std::string moveError;
        std::optional<std::string> moved = moveAside(path, moveError);
        if (!moved) {
            std::error_code removeEc;
            fs::remove(filePath(rebuilt), removeEc);
            log << "Save store: " << path << " is not ours alone (" << first.reason
                << ") and could not be moved aside (" << moveError
                << "); this run keeps its save in memory only.\n";
            disk.notice(Cause::MemoryOnly, path);
            disk.start(false, false);
            return store;
        }
        if (salvaged) {
            std::error_code renameEc;
            fs::rename(filePath(rebuilt), filePath(path), renameEc);
            Attempt again = renameEc ? Attempt{Outcome::Unavailable, renameEc.message()}
                                     : disk.attach(&store->cache_, &store->unreadable_, &log);
            if (again.outcome == Outcome::Ok) {
                log << "Save store: " << path << " was not ours alone (" << first.reason << "); moved it to "
                    << *moved << " and rebuilt the save from its prefs rows.\n";
                disk.notice(Cause::Repaired, *moved);
                disk.start(true, true);
                return store;
            }
            salvageError = again.reason;
            disk.detach();
            store->cache_.deleteAll();
            store->unreadable_.clear();
            disk.hadRows = false;
            std::error_code removeEc;
            fs::remove(filePath(rebuilt), removeEc);
            fs::remove(filePath(path), removeEc);
        }
        log << "Save store: " << path << " was not ours alone (" << first.reason
            << ") and its rows could not be kept (" << salvageError << "); moved it to " << *moved
            << " and started with an empty store.\n";
        disk.notice(Cause::MovedAside, *moved);
        Attempt fresh = disk.attach(&store->cache_, &store->unreadable_, &log);
        if (fresh.outcome != Outcome::Ok) {
            disk.detach();
            store->cache_.deleteAll();
            disk.notice(Cause::CannotSave, path);
        }
        disk.start(false, true);
        return store;
    }
    if (first.outcome == Outcome::Unavailable || !existed) {
        if (!existed) {
            // Nothing to lose: the file is created as soon as it can be.
            log << "Save store: cannot create " << path << " (" << first.reason
                << "); the game keeps its changes and tries again while it runs.\n";
            disk.notice(Cause::CannotSave, path);
            disk.start(false, true);
            return store;
        }
        // A full disk leaves no room for the shared-memory index the usual open needs. The file on its own
        // still holds the farm when no log lies beside it: read that, keep this run's changes, and write
        // them into the same file once it opens the usual way.
        if (fileAloneIsWhole(path)) {
            Attempt alone = disk.attach(&store->cache_, &store->unreadable_, &log, true);
            const std::string verdict = alone.outcome == Outcome::Ok ? disk.integrityVerdict() : alone.reason;
            const long long found = alone.outcome == Outcome::Ok ? disk.userVersion() : 0;
            disk.detach();
            if (verdict == "ok" && found <= formatVersion) {
                log << "Save store: " << path << " cannot be written now (" << first.reason
                    << "); the farm was read from it, and the game keeps its changes and tries again while "
                       "it runs.\n";
                disk.notice(Cause::CannotSave, path);
                disk.start(false, true);
                return store;
            }
            store->cache_.deleteAll();
            store->unreadable_.clear();
            disk.hadRows = false;
        }
        // Not the file's fault: leave it where it is, so the next start can read it.
        log << "Save store: " << path << " cannot be used now (" << first.reason
            << "); the file is left as it is and this run keeps its save in memory only.\n";
        disk.notice(Cause::MemoryOnly, path);
        disk.start(false, false);
        return store;
    }

    std::string moveError;
    std::optional<std::string> moved = moveAside(path, moveError);
    if (!moved) {
        log << "Save store: " << path << " could not be read (" << first.reason << ") nor moved aside ("
            << moveError << "); this run keeps its save in memory only.\n";
        disk.notice(Cause::MemoryOnly, path);
        disk.start(false, false);
        return store;
    }
    log << "Save store: " << path << " could not be read (" << first.reason << "); moved it to " << *moved
        << " and started with an empty store.\n";
    disk.notice(Cause::MovedAside, *moved);

    Attempt second = disk.attach(&store->cache_, &store->unreadable_, &log);
    if (second.outcome != Outcome::Ok) {
        disk.detach();
        store->cache_.deleteAll();
        log << "Save store: cannot create a new " << path << " (" << second.reason
            << "); the game keeps its changes and tries again while it runs.\n";
        disk.notice(Cause::CannotSave, path);
        disk.start(false, true);
        return store;
    }
    disk.start(false, true);
    return store;
}

bool SqliteStore::salvage(const std::string& from, const std::string& to, std::string& error) {
    const std::string part = to + ".salvage";
    std::error_code ec;
    auto removePart = [&] {
        fs::remove(filePath(part), ec);
        for (const char* suffix : kCompanions) fs::remove(filePath(part + suffix), ec);
    };
    removePart();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(
        part.c_str(), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, DbCloser> db(raw);
    auto failed = [&](const std::string& why) {
        error = why;
        db.reset();
        removePart();
        return false;
    };
    if (rc != SQLITE_OK) return failed("cannot create " + part + ": " + sqlite3_errmsg(raw));
    // Nothing of the other file may run: no schema function, trigger or view of its own.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    auto exec = [&](const std::string& sql) {
        return sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, "ATTACH ?1 AS old", -1, &st, nullptr) != SQLITE_OK)
        return failed(sqlite3_errmsg(raw));
    const std::string uri = fileUri(from, "mode=ro");
    sqlite3_bind_text(st, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failed("cannot read it: " + std::string(sqlite3_errmsg(raw)));
    bool ours = false;
    long long version = 0;
    if (sqlite3_prepare_v2(raw, "SELECT sql FROM old.sqlite_master WHERE type = 'table' AND name = 'prefs'",
                           -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) ours = columnText(st, 0) == kCreateTable;
    }
    sqlite3_finalize(st);
    if (!ours) return failed("it holds no prefs table of the game's layout");
    if (sqlite3_prepare_v2(raw, "PRAGMA old.user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // A newer game may mean something else by its rows: they are not rewritten in our format.
    if (version > formatVersion) return failed("it was saved by a newer version of the game");
    // The rows as they stand, unreadable ones too, so the new file reads as the old one did. The table is
    // read itself, never through an index of the other file's.
    if (exec(kCreateTable) != SQLITE_OK ||
        exec("PRAGMA user_version=" + std::to_string(formatVersion)) != SQLITE_OK ||
        exec("BEGIN") != SQLITE_OK ||
        exec("INSERT OR IGNORE INTO main.prefs(key, type, value) SELECT key, type, value FROM old.prefs NOT "
             "INDEXED") != SQLITE_OK ||
        exec("COMMIT") != SQLITE_OK)
        return failed("cannot copy its rows: " + std::string(sqlite3_errmsg(raw)));
    exec("DETACH old");
    db.reset();
    fs::rename(filePath(part), filePath(to), ec);
    if (ec) return failed("cannot put the new file in place: " + ec.message());
    return true;
}

int SqliteStore::getInt(const std::string& key, int def) const {
    return cache_.getInt(key, def);
}
float SqliteStore::getFloat(const std::string& key, float def) const {
    return cache_.getFloat(key, def);
}
std::string SqliteStore::getString(const std::string& key, const std::string& def) const {
    return cache_.getString(key, def);
}
bool SqliteStore::hasKey(const std::string& key) const {
    return cache_.hasKey(key);
}
bool SqliteStore::isUnreadable(const std::string& key) const {
    return !cache_.hasKey(key) && unreadable_.count(key) > 0;
}
std::vector<StoreEntry> SqliteStore::entries() const {
    return cache_.entries();
}

// Writing back the value a key already holds costs nothing at the commit: the game sets some keys every
// frame.
// A key written as another kind than it holds was unreadable to whoever read it: the file as it stood is
// copied aside before the first such change.
void SqliteStore::noteKindChange(const StoreEntry* e, ValueKind kind) {
    if (e && e->kind != kind) copyRequested_ = true;
}

void SqliteStore::setInt(const std::string& key, int value) {
    const StoreEntry* e = cache_.find(key);
    if (e && e->kind == ValueKind::Int && e->intValue == value) return;
    noteKindChange(e, ValueKind::Int);
    StoreEntry& set = cache_.put(key, ValueKind::Int);
    set.intValue = value;
    markDirty(set);
}

void SqliteStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        cache_.setFloat(key, value);  // refuses it with a message
        return;
    }
    const StoreEntry* e = cache_.find(key);
    if (e && e->kind == ValueKind::Float && e->floatValue == value &&
        std::signbit(e->floatValue) == std::signbit(value))
        return;
    noteKindChange(e, ValueKind::Float);
    StoreEntry& set = cache_.put(key, ValueKind::Float);
    set.floatValue = value;
    markDirty(set);
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
    const StoreEntry* e = cache_.find(key);
    if (e && e->kind == ValueKind::Text && e->textValue == value) return;
    noteKindChange(e, ValueKind::Text);
    StoreEntry& set = cache_.put(key, ValueKind::Text);
    set.textValue = value;
    markDirty(set);
}

void SqliteStore::markDirty(const StoreEntry& e) {
    const std::size_t at = cache_.position(e);
    if (at >= isDirty_.size()) isDirty_.resize(std::max(cache_.size(), at + 1) * 2);
    if (isDirty_[at]) return;
    isDirty_[at] = 1;
    dirty_.push_back(static_cast<std::uint32_t>(at));
}

void SqliteStore::deleteAll() {
    cache_.deleteAll();
    for (std::uint32_t at : dirty_) isDirty_[at] = 0;
    dirty_.clear();
    cleared_ = true;
}

void SqliteStore::commit() {
    disk_->drainLog(*log_);
    const bool snapshot = disk_->takeSnapshotRequest();
    if (!snapshot && !cleared_ && dirty_.empty() && !(firstCommit_ && !unreadable_.empty())) {
        disk_->handOver();  // a frame whose hand-over found the writer's lock taken
        return;
    }
    Batch b = disk_->freshBatch();
    b.cleared = cleared_ || snapshot;
    b.snapshot = snapshot;
    if (snapshot) {
        b.changes.clear();
        for (StoreEntry& e : cache_.entries()) b.changes.push_back({std::move(e), false});
    } else {
        b.changes.resize(dirty_.size());
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            Change& c = b.changes[i];
            c.entry = cache_.at(dirty_[i]);
            c.erase = false;
        }
    }
    // The first change to a file with rows it could not read, or one that empties it, comes after a copy.
    if (firstCommit_) {
        b.tellCopy = !unreadable_.empty();
        b.keepCopy = b.tellCopy;
        if (!b.cleared)
            for (const std::string& key : unreadable_)
                if (!cache_.hasKey(key)) {
                    StoreEntry e;
                    e.key = key;
                    e.kind = ValueKind::Int;
                    b.changes.push_back({std::move(e), true});
                }
        firstCommit_ = false;
    }
    if (copyRequested_) b.keepCopy = b.tellCopy = true;
    if (cleared_ && disk_->hadRows) b.keepCopy = true;  // emptying what the file held
    copyRequested_ = false;
    for (std::uint32_t at : dirty_) isDirty_[at] = 0;
    dirty_.clear();
    cleared_ = false;
    disk_->push(std::move(b));
}

void SqliteStore::flush() {
    // A file replaced on the writer thread asks for the whole cache once more.
    for (int round = 0; round < 3; ++round) {
        commit();
        disk_->waitIdle();
        if (!disk_->busy() || round == 2) break;
    }
    disk_->drainLog(*log_);
}

bool SqliteStore::isPersistent() const {
    return disk_->persistent();
}

bool SqliteStore::hasPendingWrites() const {
    return cleared_ || !dirty_.empty() || disk_->busy();
}

SqliteStore::Stats SqliteStore::stats() const {
    return disk_->stats();
}

std::vector<StoreNotice> SqliteStore::takeNotices() {
    disk_->drainLog(*log_);
    return disk_->takeNotices();
}

}  // namespace lark
