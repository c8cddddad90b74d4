#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>

namespace lark {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 100;
constexpr int kMaxSkipMessages = 10;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float','text')),"
    " value NOT NULL)";

enum class Outcome { Ok, Damaged, Unavailable };

// Failures that say something about the file itself, as opposed to the moment (a lock, a full disk).
bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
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
    if (fs::exists(base, ec)) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(base + suffix, ec)) return true;
    return false;
}

// Renames the file and its companions to <path>.damaged-<stamp>, never overwriting an earlier one.
// A leftover -wal or -journal beside a fresh file would be replayed into it, so those must move too.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    std::string base = path + ".damaged-" + utcStamp();
    std::string target = base;
    for (int n = 2; anyExists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(path, ec)) {
        fs::rename(path, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : kCompanions) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            error = std::string("moving its ") + suffix + " file: " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

std::string columnText(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

}  // namespace

const char* const SqliteStore::schemaSql = kCreateTable;

struct SqliteStore::Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

void SqliteStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqliteStore::SqliteStore(std::ostream& log) : log_(&log), cache_(log) {}

SqliteStore::~SqliteStore() {
    commit();
    detach();
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& directory, std::ostream& log) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(log));
    if (directory.empty()) {
        log << "Save store: no data directory given; this run keeps its save in memory only.\n";
        return store;
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (!fs::is_directory(directory, ec)) {
        log << "Save store: cannot create the data directory " << directory
            << "; this run keeps its save in memory only.\n";
        return store;
    }
    const std::string path = (fs::path(directory) / "prefs.sqlite").string();
    store->path_ = path;

    Attempt first = store->attach();
    if (first.outcome == Outcome::Ok) {
        if (store->newerFormat_) store->detach();
        return store;
    }
    store->detach();
    if (first.outcome == Outcome::Unavailable) {
        // Not the file's fault: leave it where it is, so the next start can read it.
        log << "Save store: " << path << " cannot be used now (" << first.reason
            << "); the file is left as it is and this run keeps its save in memory only.\n";
        return store;
    }

    store->cache_.deleteAll();
    std::string moveError;
    std::optional<std::string> moved = moveAside(path, moveError);
    if (!moved) {
        log << "Save store: " << path << " could not be read (" << first.reason << ") nor moved aside ("
            << moveError << "); this run keeps its save in memory only.\n";
        return store;
    }
    log << "Save store: " << path << " could not be read (" << first.reason << "); moved it to " << *moved
        << " and started with an empty store.\n";

    Attempt second = store->attach();
    if (second.outcome != Outcome::Ok) {
        store->detach();
        store->cache_.deleteAll();
        log << "Save store: cannot create a new " << path << " (" << second.reason
            << "); this run keeps its save in memory only.\n";
    }
    return store;
}

SqliteStore::Attempt SqliteStore::attach() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* st = nullptr;
        int code = sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        out.reset(st);
        return code;
    };

    // Everything up to the rows is read-only, so a file judged damaged is moved aside untouched.
    {
        Statement check;
        if ((rc = prepare("PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc, "cannot read it");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, "cannot read it");
        std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") return {Outcome::Damaged, "integrity check: " + verdict};
    }

    bool hasTable = false;
    {
        Statement master;
        if ((rc = prepare(
                 "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs'), 0) FROM sqlite_master",
                 master)) != SQLITE_OK ||
            (rc = sqlite3_step(master.get())) != SQLITE_ROW)
            return fail(rc, "cannot read its schema");
        hasTable = sqlite3_column_int(master.get(), 1) > 0;
        if (!hasTable && sqlite3_column_int(master.get(), 0) > 0)
            return {Outcome::Damaged, "it is a database without a prefs table"};
    }

    if (hasTable) {
        struct Column {
            const char* name;
            const char* type;
            bool primaryKey;
        };
        static constexpr Column kExpected[] = {
            {"key", "TEXT", true}, {"type", "TEXT", false}, {"value", "", false}};
        Statement info;
        if ((rc = prepare("PRAGMA table_info(prefs)", info)) != SQLITE_OK)
            return fail(rc, "cannot read its schema");
        std::size_t n = 0;
        bool matches = true;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            if (n >= std::size(kExpected)) {
                matches = false;
                ++n;
                continue;
            }
            const Column& want = kExpected[n++];
            matches = matches && columnText(info.get(), 1) == want.name &&
                      sqlite3_stricmp(columnText(info.get(), 2).c_str(), want.type) == 0 &&
                      sqlite3_column_int(info.get(), 3) == 1 &&
                      (sqlite3_column_int(info.get(), 5) > 0) == want.primaryKey;
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot read its schema");
        if (!matches || n != std::size(kExpected))
            return {Outcome::Damaged, "its prefs table has another layout"};

        Attempt rows = loadRows();
        if (rows.outcome != Outcome::Ok) return rows;
    }

    {
        Statement version;
        if ((rc = prepare("PRAGMA user_version", version)) != SQLITE_OK ||
            (rc = sqlite3_step(version.get())) != SQLITE_ROW)
            return fail(rc, "cannot read its format version");
        sqlite3_int64 found = sqlite3_column_int64(version.get(), 0);
        if (found > formatVersion) {
            // A newer game may have changed what the rows mean: read them, but never write the file.
            newerFormat_ = static_cast<int>(std::min<sqlite3_int64>(found, std::numeric_limits<int>::max()));
            *log_ << "Save store: " << path_ << " was saved by a newer version of the game (format " << found
                  << ", this one writes " << formatVersion
                  << "); it is read but not written, and this run's changes are not kept.\n";
            return {};
        }
    }

    {
        Statement mode;
        if ((rc = prepare("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK ||
            (rc = sqlite3_step(mode.get())) != SQLITE_ROW)
            return fail(rc, "cannot switch it to WAL mode");
        std::string journal = columnText(mode.get(), 0);
        if (journal != "wal")
            *log_ << "Save store: " << path_ << " stays in journal mode '" << journal
                  << "' (WAL is not available here); commits remain atomic.\n";
    }
    if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot set its sync mode");
    if (!hasTable && (rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot create the prefs table");
    {
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(formatVersion);
        if ((rc = sqlite3_exec(raw, setVersion.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "cannot record its format version");
    }

    if ((rc = prepare("BEGIN IMMEDIATE", begin_)) != SQLITE_OK ||
        (rc = prepare("COMMIT", commitTx_)) != SQLITE_OK ||
        (rc = prepare("ROLLBACK", rollback_)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM prefs", wipe_)) != SQLITE_OK ||
        (rc = prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsert_)) !=
            SQLITE_OK)
        return fail(rc, "cannot prepare its statements");

    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

SqliteStore::Attempt SqliteStore::loadRows() {
    sqlite3* db = db_.get();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK)
        return {isDamage(rc) ? Outcome::Damaged : Outcome::Unavailable,
                std::string("cannot read it: ") + sqlite3_errmsg(db)};

    int skipped = 0;
    auto skip = [&](const std::string& key, const char* why) {
        if (++skipped <= kMaxSkipMessages)
            *log_ << "Save store: skipped the stored row \"" << key << "\" of " << path_ << ": " << why
                  << "; it reads as unset.\n";
    };
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        // Types first: reading a column as text converts it in place.
        const bool textKey = sqlite3_column_type(raw, 0) == SQLITE_TEXT;
        std::string key = columnText(raw, 0);
        if (!textKey) {
            skip(key, "its key is not text");
            continue;
        }
        std::string type = sqlite3_column_type(raw, 1) == SQLITE_TEXT ? columnText(raw, 1) : std::string("?");
        int valueType = sqlite3_column_type(raw, 2);
        if (type == "int") {
            sqlite3_int64 v = sqlite3_column_int64(raw, 2);
            if (valueType != SQLITE_INTEGER)
                skip(key, "an int row whose value is not an integer");
            else if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                skip(key, "an int row whose value does not fit 32 bits");
            else
                cache_.setInt(key, static_cast<int>(v));
        } else if (type == "float") {
            double v = sqlite3_column_double(raw, 2);
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER)
                skip(key, "a float row whose value is not a number");
            else if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
                skip(key, "a float row whose value does not fit 32 bits");
            else
                cache_.setFloat(key, static_cast<float>(v));
        } else if (type == "text") {
            if (valueType != SQLITE_TEXT)
                skip(key, "a text row whose value is not text");
            else
                cache_.setString(key, columnText(raw, 2));
        } else {
            return {Outcome::Damaged, "the row \"" + key + "\" has the unknown type '" + type + "'"};
        }
    }
    if (rc != SQLITE_DONE)
        return {isDamage(rc) ? Outcome::Damaged : Outcome::Unavailable,
                std::string("cannot read it: ") + sqlite3_errmsg(db)};
    if (skipped > kMaxSkipMessages)
        *log_ << "Save store: skipped " << skipped << " stored rows of " << path_ << " in all.\n";
    return {};
}

void SqliteStore::detach() {
    begin_.reset();
    commitTx_.reset();
    rollback_.reset();
    wipe_.reset();
    upsert_.reset();
    db_.reset();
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
std::vector<StoreEntry> SqliteStore::entries() const {
    return cache_.entries();
}

void SqliteStore::markDirty(const std::string& key) {
    dirty_.insert(key);
}

// Writing back the value a key already holds costs nothing at the commit: the game sets some keys every
// frame.
void SqliteStore::setInt(const std::string& key, int value) {
    const StoreEntry* e = cache_.find(key);
    if (e && e->kind == ValueKind::Int && e->intValue == value) return;
    cache_.setInt(key, value);
    markDirty(key);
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
    cache_.setFloat(key, value);
    markDirty(key);
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
    const StoreEntry* e = cache_.find(key);
    if (e && e->kind == ValueKind::Text && e->textValue == value) return;
    cache_.setString(key, value);
    markDirty(key);
}

void SqliteStore::deleteAll() {
    cache_.deleteAll();
    dirty_.clear();
    cleared_ = true;
}

void SqliteStore::commit() {
    if (!hasPendingWrites()) return;
    if (!db_) {
        dirty_.clear();
        cleared_ = false;
        return;
    }
    if (!writePending()) return;
    if (failing_) *log_ << "Save store: saving to " << path_ << " works again.\n";
    failing_ = false;
    dirty_.clear();
    cleared_ = false;
}

bool SqliteStore::writePending() {
    sqlite3* db = db_.get();
    std::string error;
    auto run = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && error.empty()) error = sqlite3_errmsg(db);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };

    bool ok = run(begin_.get());
    if (ok && cleared_) ok = run(wipe_.get());
    sqlite3_stmt* up = upsert_.get();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const StoreEntry* e = cache_.find(*it);
        if (!e) continue;
        sqlite3_bind_text(up, 1, e->key.data(), static_cast<int>(e->key.size()), SQLITE_STATIC);
        sqlite3_bind_text(up, 2, valueKindName(e->kind), -1, SQLITE_STATIC);
        switch (e->kind) {
            case ValueKind::Int:
                sqlite3_bind_int(up, 3, e->intValue);
                break;
            case ValueKind::Float:
                sqlite3_bind_double(up, 3, static_cast<double>(e->floatValue));
                break;
            case ValueKind::Text:
                sqlite3_bind_text(up, 3, e->textValue.data(), static_cast<int>(e->textValue.size()),
                                  SQLITE_STATIC);
                break;
        }
        ok = run(up);
        sqlite3_clear_bindings(up);
    }
    if (ok) ok = run(commitTx_.get());
    if (!ok) {
        if (!sqlite3_get_autocommit(db)) run(rollback_.get());
        // One message per run of failures: the retry happens every frame.
        if (!failing_)
            *log_ << "Save store: could not save to " << path_ << " (" << error
                  << "); the changes are kept and saved at the next commit that succeeds.\n";
        failing_ = true;
    }
    return ok;
}

}  // namespace lark
