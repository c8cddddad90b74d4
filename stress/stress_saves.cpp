// The save's stress programs, run against a built game:
//   larkmeadow_stress kill GAME DIR KILLS SEED      a scripted game through the automation mode,
//                                                   SIGKILLed at random moments; invariants after each
//   larkmeadow_stress hostile GAME DIR COUNT SEED SECONDS
//                                                   stores mutated from a played save, each started
//                                                   for SECONDS of frames (an ASan+UBSan GAME in CI)
// Each prints a table and exits non-zero on any inconsistency, crash or sanitizer report.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One step of the scripted game: a request line for the automation mode. Later features add a line here.
using Step = std::function<std::string(std::mt19937&)>;
std::string tapScreen(std::mt19937& r) {
    return R"({"cmd":"tap","at":{"screen":[)" + std::to_string(r() % 1280) + "," + std::to_string(r() % 720) +
           "]}}";
}
const std::vector<std::pair<const char*, Step>> kSteps = {
    {"tap", tapScreen},  // plots, seed bars, tools, dialogs' buttons: whatever lies there
    {"tap", tapScreen},
    {"tap", tapScreen},
    {"drag",
     [](std::mt19937& r) {
         return R"({"cmd":"drag","path":[{"screen":[)" + std::to_string(r() % 1280) + "," +
                std::to_string(r() % 720) + R"(]},{"screen":[)" + std::to_string(r() % 1280) + "," +
                std::to_string(r() % 720) + R"(]}],"seconds":0.6})";
     }},
    {"wait",
     [](std::mt19937& r) { return R"({"cmd":"wait","seconds":)" + std::to_string(1 + r() % 4) + "}"; }},
    {"grow",
     [](std::mt19937& r) { return R"({"cmd":"clock","advance":)" + std::to_string(60 + r() % 900) + "}"; }},
    {"back", [](std::mt19937&) { return std::string(R"({"cmd":"key","name":"back","seconds":0.1})"); }},
};

struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int err = -1;  // its standard error, read after it ends
};

// Set in the child before it starts the game: a file-size limit (a disk that is full) or another user.
std::function<void()> gChildSetUp;

Child spawn(const std::string& game, const std::string& dir, const std::string& errFile, bool dev) {
    int p[2];
    if (pipe(p) != 0) std::exit(2);
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(p[0], 0);
        close(p[1]);
        int out = ::open("/dev/null", O_WRONLY);
        dup2(out, 1);
        int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(e, 2);
        std::vector<std::string> args{game, "--automation", "--data-dir", dir, "--lang", "en"};
        if (dev) args.push_back("--dev");
        if (gChildSetUp) gChildSetUp();
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        _exit(127);
    }
    close(p[0]);
    c.in = p[1];
    signal(SIGPIPE, SIG_IGN);
    return c;
}

void send(const Child& c, const std::string& line) {
    std::string l = line + "\n";
    (void)!write(c.in, l.data(), l.size());
}

using Rows = std::map<std::string, std::string>;
void sql(const std::string& file, const std::string& q);

// The rows of the save as text, or an error.
std::string readRows(const std::string& file, Rows& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string verdict;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (verdict != "ok") {
        sqlite3_close(db);
        return "integrity check: " + verdict;
    }
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return {};
}

long num(const Rows& r, const std::string& k) {
    auto it = r.find(k);
    return it == r.end() ? 0 : std::atol(it->second.c_str());
}

// The game's own invariants over a save; empty when it holds.
std::vector<std::string> invariants(const Rows& r) {
    std::vector<std::string> bad;
    for (const char* k : {"coin", "gem", "Diamod", "level", "exp"})
        if (num(r, k) < 0) bad.push_back(std::string(k) + " is negative");
    if (r.count("Odat datslodat")) {
        const struct {
            const char* group;
            int extra;
        } groups[] = {{"Odat dat", 6}, {"Odat dat 1", 0}, {"Odat dat 2", 0}};
        for (const auto& g : groups) {
            std::string s = g.group;
            if (!r.count(s + "slodat") && !r.count(s + "slodatkhoa")) continue;
            if (num(r, s + "slodat") != num(r, s + "slodatkhoa") + g.extra)
                bad.push_back(s + ": slodat " + std::to_string(num(r, s + "slodat")) + " vs slodatkhoa " +
                              std::to_string(num(r, s + "slodatkhoa")));
        }
    }
    bool claimed = false;
    for (const auto& [k, v] : r)
        if (k.rfind("thanhtich", 0) == 0) claimed = true;
    for (const auto& [k, v] : r) {
        // A planted plot has its stamp.
        if (k.rfind("odat", 0) == 0 && k.find("cay") == std::string::npos && v == "1") {
            std::string rest = k.substr(4);
            if (!r.count("timestartCay" + rest)) bad.push_back(k + " planted without a stamp");
        }
        // Stock never exceeds what was ever received, as long as no achievement was claimed.
        if (!claimed && k.rfind("vpkho", 0) == 0) {
            std::string id = k.substr(5);
            if (num(r, "vpthanhtich" + id) < std::atol(v.c_str()))
                bad.push_back(k + " " + v + " above vpthanhtich" + id + " " +
                              std::to_string(num(r, "vpthanhtich" + id)));
        }
    }
    return bad;
}

// The farm past its tutorial, as a player leaves it after the first minutes: the scripted game then plays
// on a farm that keeps what it does from one start to the next.
void confirmTutorial(const std::string& game, const std::string& dir) {
    Child c = spawn(game, dir, dir + "/first.err", false);
    send(c, R"({"cmd":"wait","seconds":2})");
    send(c, R"({"cmd":"quit"})");
    close(c.in);
    int status = 0;
    waitpid(c.pid, &status, 0);
    sql(dir + "/prefs.sqlite",
        "INSERT OR REPLACE INTO prefs VALUES ('TutCompletd','int',1), ('huongdan','int',1), "
        "('level','int',6),"
        " ('coin','int',5000), ('gem','int',40)");
}

int killTest(const std::string& game, const std::string& dir, int kills, unsigned seed) {
    std::mt19937 rng(seed);
    fs::create_directories(dir);
    const std::string file = dir + "/prefs.sqlite";
    if (!fs::exists(file)) confirmTutorial(game, dir);
    int done = 0, inconsistent = 0, moved = 0;
    std::map<std::string, int> stepsSent;
    for (int k = 0; k < kills; ++k) {
        Child c = spawn(game, dir, dir + "/stderr.txt", false);
        // Kill anywhere from the start-up to a few seconds of play: during the curtain, a plot's opening,
        // a harvest, or while the writer thread commits.
        const int steps = static_cast<int>(rng() % 200);
        for (int s = 0; s < steps; ++s) {
            const auto& [name, make] = kSteps[rng() % kSteps.size()];
            send(c, make(rng));
            ++stepsSent[name];
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000000));
        kill(c.pid, SIGKILL);
        int status = 0;
        waitpid(c.pid, &status, 0);
        close(c.in);
        ++done;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) {
                ++moved;
                fs::remove(e.path());
            }
        if (!fs::exists(file)) continue;
        Rows rows;
        std::string err = readRows(file, rows);
        std::vector<std::string> bad = invariants(rows);
        if (!err.empty()) bad.insert(bad.begin(), err);
        if (!bad.empty()) {
            ++inconsistent;
            std::cout << "kill " << k << ": " << bad.front() << "\n";
        }
    }
    std::cout << "| kills done | inconsistent stores | files moved aside |\n|---|---|---|\n| " << done
              << " | " << inconsistent << " | " << moved << " |\n";
    std::cout << "steps sent:";
    for (const auto& [n, count] : stepsSent) std::cout << " " << n << "=" << count;
    std::cout << "\n";
    return inconsistent || moved ? 1 : 0;
}

// --- hostile saves -------------------------------------------------------------------------------

void sql(const std::string& file, const std::string& q) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, q.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

std::string pickKey(const Rows& rows, std::mt19937& r) {
    auto it = rows.begin();
    std::advance(it, r() % rows.size());
    return it->first;
}

std::string quote(const std::string& s) {
    std::string o = "'";
    for (char ch : s) o += ch == '\'' ? std::string("''") : std::string(1, ch);
    return o + "'";
}

using Mutation = std::function<void(const std::string& file, const Rows& rows, std::mt19937& r)>;
void update(const std::string& f, const std::string& key, const std::string& type, const std::string& value) {
    sql(f, "UPDATE prefs SET type = " + quote(type) + ", value = " + value + " WHERE key = " + quote(key));
}
const std::vector<std::pair<const char*, Mutation>> kMutations = {
    {"wrong kind: text", [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "text", "'1'"); }},
    {"wrong kind: float", [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "float", "1.5"); }},
    {"int holding text", [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "int", "'abc'"); }},
    {"negative", [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "int", "-1000000"); }},
    {"huge", [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "int", "2147483647"); }},
    {"INT32_MIN", [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "int", "-2147483648"); }},
    {"beyond 32 bits",
     [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "int", "99999999999"); }},
    {"out-of-range id",
     [](auto& f, auto&, auto& r) {
         const char* k[] = {"odatOdat dat", "vpkho", "odatOdat dat0cay", "thanhtich", "timestartCayOdat dat"};
         sql(f, "INSERT OR REPLACE INTO prefs VALUES(" +
                    quote(std::string(k[r() % 5]) + std::to_string(900 + r() % 99999)) + ",'int'," +
                    std::to_string(static_cast<int>(r())) + ")");
         sql(f, "UPDATE prefs SET value = 99999 WHERE key LIKE 'odatOdat dat%cay'");
     }},
    {"very long text",
     [](auto& f, auto& rows, auto& r) {
         update(f, pickKey(rows, r), "text", quote(std::string(1 << 20, 'x')));
     }},
    {"empty text", [](auto& f, auto& rows, auto& r) { update(f, pickKey(rows, r), "text", "''"); }},
    {"unknown key",
     [](auto& f, auto&, auto& r) {
         sql(f, "INSERT INTO prefs VALUES('zz" + std::to_string(r()) + "','int',7)");
     }},
    {"renamed row",
     [](auto& f, auto& rows, auto& r) {
         std::string k = pickKey(rows, r);
         sql(f, "UPDATE prefs SET key = " + quote(k + "_") + " WHERE key = " + quote(k));
     }},
    {"deleted row", [](auto& f, auto& rows,
                       auto& r) { sql(f, "DELETE FROM prefs WHERE key = " + quote(pickKey(rows, r))); }},
    {"trigger", [](auto& f, auto&,
                   auto&) { sql(f, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END"); }},
    {"view", [](auto& f, auto&, auto&) { sql(f, "CREATE VIEW v AS SELECT * FROM prefs"); }},
    {"garbage -wal",
     [](auto& f, auto&, auto& r) {
         std::ofstream o(f + "-wal", std::ios::binary);
         for (int i = 0; i < 5000; ++i) o.put(static_cast<char>(r()));
     }},
    {"garbage -shm",
     [](auto& f, auto&, auto& r) {
         std::ofstream o(f + "-shm", std::ios::binary);
         for (int i = 0; i < 32768; ++i) o.put(static_cast<char>(r()));
     }},
    {"truncated", [](auto& f, auto&, auto& r) { fs::resize_file(f, fs::file_size(f) * (r() % 100) / 100); }},
    {"flipped bytes",
     [](auto& f, auto&, auto& r) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         auto size = static_cast<long>(fs::file_size(f));
         for (int i = 0; i < 1 + static_cast<int>(r() % 8); ++i) {
             io.seekg(static_cast<long>(r() % size));
             char b = 0;
             io.get(b);
             io.seekp(io.tellg() - std::streamoff(1));
             io.put(static_cast<char>(b ^ (1 << (r() % 8))));
         }
     }},
};

bool anyCopy(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (n.find(".damaged-") != std::string::npos || n.find(".kept-") != std::string::npos) return true;
    }
    return false;
}

int hostile(const std::string& game, const std::string& dir, int count, unsigned seed, int seconds) {
    std::mt19937 rng(seed);
    const std::string base = dir + "/played";
    fs::remove_all(dir);
    fs::create_directories(base);
    confirmTutorial(game, base);
    {
        // A played save: past the tutorial, a few minutes of taps and growing.
        Child c = spawn(game, base, dir + "/played.err", false);
        for (int s = 0; s < 120; ++s) send(c, kSteps[rng() % kSteps.size()].second(rng));
        send(c, R"({"cmd":"quit"})");
        close(c.in);
        int status = 0;
        waitpid(c.pid, &status, 0);
    }
    Rows played;
    if (!readRows(base + "/prefs.sqlite", played).empty() || played.empty()) {
        std::cout << "no played save to mutate\n";
        return 2;
    }
    struct Tally {
        int runs = 0, crashes = 0, sanitizer = 0, lost = 0, kept = 0, intact = 0, changed = 0;
    };
    std::map<std::string, Tally> table;
    int failures = 0;
    for (int n = 0; n < count; ++n) {
        const auto& [kind, mutate] = kMutations[n % kMutations.size()];
        const std::string run = dir + "/run";
        fs::remove_all(run);
        fs::create_directories(run);
        fs::copy_file(base + "/prefs.sqlite", run + "/prefs.sqlite");
        mutate(run + "/prefs.sqlite", played, rng);
        Child c = spawn(game, run, run + "/stderr.txt", false);
        send(c, R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}");
        for (int s = 0; s < 10; ++s) send(c, kSteps[rng() % kSteps.size()].second(rng));
        send(c, R"({"cmd":"quit"})");
        close(c.in);
        int status = 0;
        waitpid(c.pid, &status, 0);
        Tally& t = table[kind];
        ++t.runs;
        std::ifstream e(run + "/stderr.txt");
        std::string err((std::istreambuf_iterator<char>(e)), {});
        const bool crashed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        const bool reported =
            err.find("runtime error") != std::string::npos || err.find("Sanitizer") != std::string::npos;
        Rows after;
        const std::string unreadable = readRows(run + "/prefs.sqlite", after);
        const bool copy = anyCopy(run);
        // The farm is lost when it went back to a first run's. A flipped bit inside a value changes that
        // value alone (SQLite keeps no checksums of rows): counted apart.
        // The farm is lost when the game emptied it: the first run's wallet again. A row the mutation itself
        // changed, deleted or renamed is not the game's doing.
        const bool reset = after.count("coin") && after.at("coin") == "1000" && played.at("coin") != "1000";
        t.changed += !reset && after["level"] != played.at("level");
        t.crashes += crashed;
        t.sanitizer += reported;
        t.kept += copy;
        t.lost += reset && !copy;
        t.intact += !reset;
        if (crashed || reported || (reset && !copy)) {
            ++failures;
            std::cout << "run " << n << " (" << kind << "): " << (crashed ? "crashed " : "")
                      << (reported ? "sanitizer " : "") << (reset && !copy ? "farm lost without a copy " : "")
                      << unreadable << "\n";
            if (reported) std::cout << err.substr(0, 2000) << "\n";
        }
    }
    std::cout
        << "| mutation | runs | crashes | sanitizer reports | farm kept | its level changed | copy kept "
           "aside | farm lost without a copy |\n|---|---|---|---|---|---|---|---|\n";
    for (const auto& [kind, t] : table)
        std::cout << "| " << kind << " | " << t.runs << " | " << t.crashes << " | " << t.sanitizer << " | "
                  << t.intact << " | " << t.changed << " | " << t.kept << " | " << t.lost << " |\n";
    return failures ? 1 : 0;
}

// --- disks ---------------------------------------------------------------------------------------

std::string readAll(const std::string& f) {
    std::ifstream in(f);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A full disk is a file-size limit on the game (writes past it fail with EFBIG, as past a full disk's end);
// a read-only folder is the folder's mode with the game run as another user (root writes anywhere). The limit
// or the mode is lifted while the game runs, then the game quits; the save must hold the farm and what the
// game did once it could save again.
int disks(const std::string& game, const std::string& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* name;
        bool playedSave;  // an existing farm, or a first start
        bool readOnly;
    };
    const Case cases[] = {{"full disk at a first start", false, false},
                          {"full disk under a played farm", true, false},
                          {"read-only folder, first start", false, true},
                          {"read-only folder under a played farm", true, true}};
    std::cout << "| case | game ran on | told (log) | farm kept | saved once free |\n|---|---|---|---|---|\n";
    int failures = 0;
    for (const Case& c : cases) {
        const std::string d = dir + "/" + std::to_string(&c - cases);
        fs::create_directories(d);
        if (c.playedSave) confirmTutorial(game, d);
        Rows before;
        if (c.playedSave) readRows(d + "/prefs.sqlite", before);
        const bool ro = c.readOnly;
        if (ro) {
            // Another user may neither write the folder nor the file: the folder belongs to root.
            fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        }
        gChildSetUp = [ro] {
            if (ro) {
                if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
            } else {
                signal(SIGXFSZ, SIG_IGN);
                rlimit lim{4096, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &lim);
            }
        };
        Child ch = spawn(game, d, dir + "/err" + std::to_string(&c - cases), false);
        gChildSetUp = nullptr;
        send(ch, R"({"cmd":"wait","seconds":3})");
        send(ch, R"({"cmd":"clock","advance":90000})");  // a new day: the daily reward writes
        send(ch, R"({"cmd":"wait","seconds":3})");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Space is freed / the folder opens up.
        if (ro) {
            fs::permissions(d, fs::perms::all);
            if (fs::exists(d + "/prefs.sqlite")) fs::permissions(d + "/prefs.sqlite", fs::perms::all);
            for (const char* x : {"-wal", "-shm"})
                if (fs::exists(d + "/prefs.sqlite" + x))
                    fs::permissions(d + "/prefs.sqlite" + x, fs::perms::all);
        } else {
            rlimit lim{RLIM_INFINITY, RLIM_INFINITY};
            prlimit(ch.pid, RLIMIT_FSIZE, &lim, nullptr);
        }
        send(ch, R"({"cmd":"wait","seconds":3})");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the writer's retry
        send(ch, R"({"cmd":"wait","seconds":1})");
        send(ch, R"({"cmd":"quit"})");
        close(ch.in);
        int status = 0;
        waitpid(ch.pid, &status, 0);
        const std::string log = readAll(dir + "/err" + std::to_string(&c - cases));
        const bool ranOn = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        const bool told =
            log.find("cannot") != std::string::npos || log.find("could not") != std::string::npos;
        Rows after;
        std::string err = readRows(d + "/prefs.sqlite", after);
        bool kept = err.empty();
        for (const auto& [k, v] : before)
            if (k != "coin" && k != "exp" && after.count(k) == 0) kept = false;
        const bool saved = err.empty() && after.count("firstApp0") &&
                           (!c.playedSave || after.at("level") == before.at("level"));
        std::cout << "| " << c.name << " | " << (ranOn ? "yes" : "NO") << " | " << (told ? "yes" : "NO")
                  << " | " << (kept ? "yes" : "NO") << " | " << (saved ? "yes" : "NO") << " |\n";
        if (!(ranOn && told && kept && saved)) {
            ++failures;
            std::cout << log.substr(0, 1500) << "\n" << err << "\n";
        }
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 5 && a[0] == "kill")
        return killTest(a[1], a[2], std::stoi(a[3]), static_cast<unsigned>(std::stoul(a[4])));
    if (a.size() == 3 && a[0] == "disk") return disks(a[1], a[2]);
    if (a.size() == 6 && a[0] == "hostile")
        return hostile(a[1], a[2], std::stoi(a[3]), static_cast<unsigned>(std::stoul(a[4])), std::stoi(a[5]));
    std::cerr << "usage: larkmeadow_stress kill GAME DIR KILLS SEED\n"
                 "       larkmeadow_stress hostile GAME DIR COUNT SEED SECONDS\n"
                 "       larkmeadow_stress disk GAME DIR\n";
    return 2;
}
