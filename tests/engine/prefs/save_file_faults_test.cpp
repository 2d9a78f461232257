// What the store does with saves it cannot use as they are: damaged, read-only, unreadable,
// locked, in use by a second copy, or from a newer version of the game.
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_prefs_file.h"

namespace rodovia {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string linesOf(const Log& log) {
    std::string out;
    for (const auto& line : log.lines()) {
        out += (line.level == LogLevel::Error ? "error: " : "info: ") + line.text + "\n";
    }
    return out;
}

size_t linesWith(const Log& log, const std::string& fragment) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

// Runs SQL on its own connection, as another program would.
void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string pragma(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                out += (out.empty() ? "" : "; ") + std::string(text ? text : "");
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

class SaveFaultTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = fs::path(testing::TempDir()) /
               ("rodovia_savefault_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.setEcho(false);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    [[nodiscard]] std::string path() const { return (dir_ / "prefs.db").string(); }
    std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(path(), log_); }
    [[nodiscard]] std::vector<std::string> filesBeside() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    [[nodiscard]] bool anyMovedAside() const {
        for (const auto& name : filesBeside()) {
            if (name.find(".corrupt-") != std::string::npos) return true;
        }
        return false;
    }
    // A save as the game leaves it: every key flushed, the file closed.
    void writeSave(const std::map<std::string, float>& values) {
        auto store = open();
        ASSERT_TRUE(store->isPersistent()) << linesOf(log_);
        store->setInt("Rodas", 2);
        for (const auto& [key, value] : values) store->setFloat(key, value);
        store->flush();
        ASSERT_EQ(store->pendingCount(), 0u) << linesOf(log_);
        store.reset();
        log_.clear();
    }

    fs::path dir_;
    Log log_;
};

// --- which failures are damage -------------------------------------------------------------

TEST(SaveDamageCodes, OnlyCorruptAndNotADatabaseBlameTheFile) {
    struct Case {
        int code;
        bool damage;
    } cases[] = {
        {SQLITE_CORRUPT, true},      {SQLITE_CORRUPT_INDEX, true},
        {SQLITE_CORRUPT_VTAB, true}, {SQLITE_NOTADB, true},
        {SQLITE_IOERR, false},       {SQLITE_IOERR_SHMSIZE, false},  // 4874: a full disk
        {SQLITE_IOERR_WRITE, false}, {SQLITE_FULL, false},
        {SQLITE_CANTOPEN, false},    {SQLITE_PERM, false},
        {SQLITE_READONLY, false},    {SQLITE_READONLY_CANTINIT, false},
        {SQLITE_AUTH, false},        {SQLITE_BUSY, false},
        {SQLITE_LOCKED, false},      {SQLITE_NOMEM, false},
        {SQLITE_INTERRUPT, false},   {SQLITE_PROTOCOL, false},
        {SQLITE_ERROR, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SqlitePrefsFile::isDamage(c.code), c.damage)
            << c.code << " " << sqlite3_errstr(c.code);
    }
}

// --- a key index out of order ----------------------------------------------------------------

// The table's rows in descending key order while the schema says ascending: quick_check
// passes it, a save of "Rodas" misses the stored row and adds a second one, and a load (a
// scan) reads the old one last.
void makeFileWithKeysOutOfOrder(const std::string& path) {
    exec(path,
         "CREATE TABLE prefs (key TEXT NOT NULL, type TEXT NOT NULL CHECK (type IN ('float', "
         "'int')), value INTEGER NOT NULL, PRIMARY KEY (key DESC)) STRICT, WITHOUT ROWID;"
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19)"
         " INSERT INTO prefs SELECT 'Truck' || i, 'float', 0 FROM n;"
         "INSERT INTO prefs VALUES ('Rodas', 'int', 3), ('Dinheiro', 'float', 1176256512),"
         " ('Px', 'float', 0);"
         "PRAGMA writable_schema = ON;"
         "UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
         " type TEXT NOT NULL CHECK (type IN (''float'', ''int'')), value INTEGER NOT NULL)"
         " STRICT, WITHOUT ROWID' WHERE name = 'prefs';"
         "PRAGMA writable_schema = OFF;"
         "INSERT INTO prefs VALUES ('Rodas', 'int', 5)"
         " ON CONFLICT (key) DO UPDATE SET value = excluded.value;");
}

TEST_F(SaveFaultTest, AKeyStoredTwiceFailsTheCheckAtOpenAndIsMovedAside) {
    makeFileWithKeysOutOfOrder(path());
    ASSERT_EQ(pragma(path(), "quick_check"), "ok") << "the fixture must pass the quick check";
    ASSERT_NE(pragma(path(), "integrity_check"), "ok");
    const std::string damaged = readAll(path());

    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->hasKey("Rodas"));
    ASSERT_TRUE(anyMovedAside()) << linesOf(log_);
    EXPECT_EQ(log_.errorCount(), 1u) << linesOf(log_);
    EXPECT_EQ(linesWith(log_, "integrity check"), 1u) << linesOf(log_);
    EXPECT_EQ(linesWith(log_, path() + ".corrupt-"), 1u) << linesOf(log_);
    for (const auto& name : filesBeside()) {
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.find(".corrupt-") != std::string::npos && !companion) {
            EXPECT_EQ(readAll(dir_ / name), damaged) << name;
        }
    }
}

TEST_F(SaveFaultTest, AFlushThatDoesNotReadBackIsToldOnce) {
    writeSave({{"Dinheiro", 0.0f}, {"Px", 0.0f}, {"Truck1", 0.0f}, {"Truck2", 0.0f}});
    auto store = open();
    ASSERT_TRUE(store->isPersistent()) << linesOf(log_);
    // Another program turns the key order round under the running game.
    exec(path(),
         "PRAGMA writable_schema = ON;"
         "UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs (key TEXT NOT NULL, type TEXT NOT"
         " NULL CHECK (type IN (''float'', ''int'')), value INTEGER NOT NULL, PRIMARY KEY (key"
         " DESC)) STRICT, WITHOUT ROWID' WHERE name = 'prefs';"
         "PRAGMA schema_version = 1000;");
    for (int round = 1; round <= 3; ++round) {
        for (const char* key : {"Dinheiro", "Px", "Truck1", "Truck2"}) {
            store->setFloat(key, float(round));
        }
        store->setInt("Rodas", round);
        store->flush();
    }
    EXPECT_EQ(linesWith(log_, "does not hold what was saved"), 1u) << linesOf(log_);
    EXPECT_EQ(linesWith(log_, path()), 1u) << linesOf(log_);
    EXPECT_EQ(store->getFloat("Px"), 3.0f) << "memory keeps what the game set";
}

// --- failures after the store is open --------------------------------------------------------

TEST_F(SaveFaultTest, ALockedFileIsToldOnceKeptInMemoryAndSavedWhenFree) {
    writeSave({{"Dinheiro", 100.0f}});
    auto store = open();
    Log worldLog;  // as the World does: later failures go to its log
    worldLog.setEcho(false);
    store->setLog(&worldLog);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int second = 1; second <= 4; ++second) {
        store->setFloat("Dinheiro", 100.0f + float(second));
        store->flushIfDue(double(second));
    }
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_EQ(worldLog.errorCount(), 1u) << linesOf(worldLog);
    EXPECT_EQ(linesWith(worldLog, "cannot save to " + path()), 1u) << linesOf(worldLog);
    EXPECT_EQ(linesWith(worldLog, "locked"), 1u) << linesOf(worldLog);
    EXPECT_EQ(log_.lines().size(), 0u) << "the opening log is not used after setLog";
    EXPECT_EQ(store->getFloat("Dinheiro"), 104.0f);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Retries back off while saving fails (tries at 2 and 4: the next is due at 8).
    store->flushIfDue(7.5);
    EXPECT_EQ(store->pendingCount(), 1u);
    store->flushIfDue(8.0);
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(linesWith(worldLog, "works again"), 1u) << linesOf(worldLog);
    store.reset();

    auto reopened = open();
    EXPECT_EQ(reopened->getFloat("Dinheiro"), 104.0f);
    EXPECT_EQ(reopened->getInt("Rodas"), 2);
}

// The save before an exit while another program holds the write lock: released within the
// retry window, the money reaches the file; held throughout, every final try says why.
TEST_F(SaveFaultTest, TheSaveBeforeAnExitRetriesWhileTheFileIsLocked) {
    struct Case {
        const char* name;
        int releaseAfterWaits;  // 0: never
        double budget;          // seconds
        bool saved;
    };
    for (const Case c : {Case{"released on the second retry", 2, 5.0, true},
                         Case{"held throughout", 0, 0.4, false}}) {
        SCOPED_TRACE(c.name);
        writeSave({{"Dinheiro", 100.0f}});
        auto store = open();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        store->setFloat("Dinheiro", 2500.0f);
        store->flush();  // during play: told once, kept for later
        ASSERT_EQ(store->pendingCount(), 1u);

        int waits = 0;
        auto waiting = [&] {
            if (++waits == c.releaseAfterWaits) {
                EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            }
        };
        const std::optional<std::string> failure = store->flushBeforeExit(c.budget, waiting);
        EXPECT_GE(waits, c.saved ? 2 : 1) << "the store waited and tried again";
        EXPECT_EQ(failure.has_value(), !c.saved) << linesOf(log_);
        EXPECT_EQ(linesWith(log_, "saving is retried"), 1u) << "only the timed flush says it";
        if (!c.saved) {
            ASSERT_TRUE(failure);
            EXPECT_NE(failure->find("cannot save to " + path()), std::string::npos) << *failure;
            EXPECT_NE(failure->find("locked"), std::string::npos) << *failure;
            EXPECT_EQ(failure->find("retried"), std::string::npos) << *failure;
            // Told again however often it is asked, though the reason is the same.
            EXPECT_TRUE(store->flushBeforeExit(0, {}));
            EXPECT_EQ(linesWith(log_, "not in the file"), 2u) << linesOf(log_);
            EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(other);
        store.reset();
        // Held throughout, the lock went before the store did: its own last try saved it.
        EXPECT_EQ(open()->getFloat("Dinheiro"), 2500.0f);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.clear();
    }
}

// --- two copies of the game ------------------------------------------------------------------

TEST_F(SaveFaultTest, ASecondStoreOnTheSameSaveReadsButNeverWrites) {
    writeSave({{"Dinheiro", 500.0f}});
    auto first = open();
    ASSERT_TRUE(first->isPersistent());
    Log secondLog;
    secondLog.setEcho(false);
    auto second = PreferenceStore::open(path(), secondLog);
    EXPECT_FALSE(second->isPersistent());
    EXPECT_EQ(second->getFloat("Dinheiro"), 500.0f);
    EXPECT_EQ(secondLog.lines().size(), 1u) << linesOf(secondLog);
    EXPECT_EQ(linesWith(secondLog, "another copy of the game"), 1u) << linesOf(secondLog);

    second->setFloat("Dinheiro", 9999.0f);
    second->setFloat("Truck5", 1.0f);
    second->flush();
    first->setFloat("Dinheiro", 600.0f);
    first.reset();
    second.reset();
    auto after = open();
    EXPECT_EQ(after->getFloat("Dinheiro"), 600.0f);
    EXPECT_FALSE(after->hasKey("Truck5"));
    EXPECT_EQ(log_.errorCount(), 0u) << linesOf(log_);
}

// --- the layout version ----------------------------------------------------------------------

TEST_F(SaveFaultTest, EveryWrittenSaveCarriesTheLayoutVersion) {
    writeSave({{"Dinheiro", 1.0f}});
    EXPECT_EQ(pragma(path(), "user_version"), std::to_string(SqlitePrefsFile::kLayoutVersion));
    // A save from before versioning (user_version 0) is stamped by its next save.
    exec(path(), "PRAGMA user_version = 0");
    auto store = open();
    EXPECT_EQ(store->getFloat("Dinheiro"), 1.0f);
    store->setFloat("Dinheiro", 2.0f);
    store->flush();
    EXPECT_EQ(pragma(path(), "user_version"), std::to_string(SqlitePrefsFile::kLayoutVersion));
    EXPECT_EQ(store->snapshot().size(), 2u) << "no extra key";
    EXPECT_EQ(pragma(path(), "table_list").find("version"), std::string::npos);
}

TEST_F(SaveFaultTest, ASaveFromANewerGameIsPlayedReadOnlyAndNeverRewritten) {
    writeSave({{"Dinheiro", 7000.0f}, {"Truck3", 1.0f}});
    exec(path(), "PRAGMA user_version = " + std::to_string(SqlitePrefsFile::kLayoutVersion + 1));
    const std::string before = readAll(path());

    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getFloat("Dinheiro"), 7000.0f);
    EXPECT_EQ(store->getFloat("Truck3"), 1.0f);
    EXPECT_EQ(log_.errorCount(), 1u) << linesOf(log_);
    EXPECT_EQ(linesWith(log_, "newer version of the game"), 1u) << linesOf(log_);
    EXPECT_EQ(linesWith(log_, path()), 1u) << linesOf(log_);
    store->setFloat("Dinheiro", 1.0f);
    store->flush();
    store.reset();
    EXPECT_EQ(readAll(path()), before);
    EXPECT_FALSE(anyMovedAside());
}

// --- saves the player may read but not write ----------------------------------------------

// Runs `body` in a child process without root's power to override file permissions (tests
// often run as root), and returns what it reports: empty when every check held. With
// `fileSizeLimit`, no file of the child grows past it, as on a full disk.
std::string runUnprivileged(const std::function<std::string()>& body, rlim_t fileSizeLimit = 0) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string report;
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            report = "cannot drop root";
        } else if (fileSizeLimit > 0 &&
                   (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)) {
            report = "cannot limit file sizes";
        } else {
            report = body();
        }
        if (!report.empty() && write(fds[1], report.data(), report.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) report.append(chunk, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child failed)";
    return report;
}

enum class Refused { Folder, File, Reading, DiskFull };

struct RefusedCase {
    const char* name;
    Refused refused;
    bool loads;        // every saved key comes back
    const char* says;  // in the one error line
    const char* why;   // the system's reason, which a player can act on
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SaveRefusedTest : public SaveFaultTest, public testing::WithParamInterface<RefusedCase> {
  protected:
    // Who may do what, for the unprivileged child: as root by owner, otherwise by mode.
    void refuse(Refused refused) {
        const bool root = geteuid() == 0;
        const uid_t nobody = 65534;
        const auto own = [&](const fs::path& p) {
            ASSERT_EQ(chown(p.c_str(), nobody, gid_t(-1)), 0);
        };
        switch (refused) {
            case Refused::Folder:  // the file could be written, its folder not
                if (root) {
                    own(path());
                } else {
                    fs::permissions(dir_, fs::perms(0555));
                }
                break;
            case Refused::File:
                if (root) {
                    own(dir_);
                } else {
                    fs::permissions(path(), fs::perms(0444));
                }
                break;
            case Refused::DiskFull:  // SQLite's -shm (32 KiB) cannot be made
                if (root) {          // and nothing else stands in the way
                    own(dir_);
                    own(path());
                }
                break;
            case Refused::Reading:  // and the folder open, so the file could be moved away
                fs::permissions(path(), fs::perms(0600));
                if (root) {
                    own(dir_);
                } else {
                    fs::permissions(path(), fs::perms(0));
                }
                break;
        }
    }
};

TEST_P(SaveRefusedTest, IsLoadedWhereReadableKeptUntouchedAndToldOnce) {
    writeSave({{"Dinheiro", 2500.0f}, {"Truck4", 1.0f}});
    const std::string saved = readAll(path());
    refuse(GetParam().refused);
    const RefusedCase c = GetParam();
    const std::string file = path();
    const rlim_t sizeLimit = c.refused == Refused::DiskFull ? 16384 : 0;
    const std::string report = runUnprivileged(
        [&] {
            std::string fails;
            Log log;
            log.setEcho(false);
            {
                auto store = PreferenceStore::open(file, log);
                if (store->isPersistent()) fails += "it claims to save; ";
                const bool loaded = store->getFloat("Dinheiro") == 2500.0f &&
                                    store->getFloat("Truck4") == 1.0f &&
                                    store->getInt("Rodas") == 2;
                if (loaded != c.loads) fails += loaded ? "it loaded; " : "it did not load; ";
                store->setFloat("Dinheiro", 1.0f);
                store->flush();
                if (store->getFloat("Dinheiro") != 1.0f) fails += "memory lost a value; ";
            }
            if (log.errorCount() != 1 || linesWith(log, file) != 1 || linesWith(log, c.says) != 1 ||
                linesWith(log, c.why) != 1) {
                fails += "log: " + linesOf(log);
            }
            return fails;
        },
        sizeLimit);
    EXPECT_EQ(report, "");
    fs::permissions(path(), fs::perms(0644));
    EXPECT_EQ(readAll(path()), saved);
    EXPECT_FALSE(anyMovedAside());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, SaveRefusedTest,
    testing::Values(
        RefusedCase{"ReadOnlyFolder", Refused::Folder, true, "is not writable",
                    "Permission denied"},
        RefusedCase{"ReadOnlyFile", Refused::File, true, "is not writable", "Permission denied"},
        RefusedCase{"Unreadable", Refused::Reading, false, "cannot use", "Permission denied"},
        // 4874: SQLITE_IOERR_SHMSIZE, what a full disk gives at start (here a file size limit)
        RefusedCase{"DiskFull", Refused::DiskFull, true, "4874", "File too large"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveFaultTest, AFolderWhereNoSaveCanBeMadeIsNamedAsTheReason) {
    // The first run, with a data folder the player may not write in: SQLite's last word is
    // about the file that is not there, the player's fault is the folder.
    if (geteuid() != 0) fs::permissions(dir_, fs::perms(0555));
    const std::string file = path();
    const std::string folder = dir_.string();
    const std::string report = runUnprivileged([&] {
        Log log;
        log.setEcho(false);
        auto store = PreferenceStore::open(file, log);
        store->setFloat("Dinheiro", 1.0f);
        store->flush();
        const std::string want = "the folder " + folder + " is not writable (Permission denied";
        if (store->isPersistent() || log.errorCount() != 1 || linesWith(log, file) != 1 ||
            linesWith(log, want) != 1) {
            return "log: " + linesOf(log);
        }
        return std::string();
    });
    EXPECT_EQ(report, "");
    EXPECT_FALSE(fs::exists(path()));
}

// --- a save written by an earlier build ------------------------------------------------------

// The save keys in the order the store object loads them; "Rodas" is the one int.
std::vector<std::string> saveKeys() {
    std::vector<std::string> keys = {"Rodas", "Dinheiro"};
    auto family = [&](const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    };
    family("Truck", 20);
    family("Roda", 5);
    family("EquiparRoda", 5);
    keys.push_back("Aerofolio");
    keys.push_back("Px");
    family("Adesivo", 9);
    family("UsarAdesivo", 9);
    keys.push_back("UsarPx0");
    keys.push_back("UsarAerofolio0");
    for (int p = 1; p <= 3; ++p) {
        family("AdesivoP0" + std::to_string(p), 9);
        family("UsarAdesivoP0" + std::to_string(p), 9);
    }
    return keys;
}

// fixtures/save_2026-12.db was written by the game of December 2026 (before saves carried a
// layout version) after buying truck 1, some wheels, stickers and the Px part. Every later
// build must load it whole.
TEST_F(SaveFaultTest, ASaveFromDecember2026LoadsWithAllItsKeysAndValues) {
    fs::copy_file(fs::path(RODOVIA_PREFS_FIXTURES) / "save_2026-12.db", path());
    const std::map<std::string, float> set = {
        {"Dinheiro", 15000.0f},   {"Truck1", 1.0f},       {"Roda0", 1.0f},
        {"Roda2", 1.0f},          {"EquiparRoda2", 1.0f}, {"Px", 1.0f},
        {"AdesivoP021", 1.0f},    {"AdesivoP028", 1.0f},  {"UsarAdesivoP028", 1.0f},
        {"UsarAerofolio0", 0.5f},
    };
    for (int run = 0; run < 2; ++run) {  // as found, then after a save stamped it
        SCOPED_TRACE(run == 0 ? "as written in 2026" : "after a save by this build");
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(log_.errorCount(), 0u) << linesOf(log_);
        const auto keys = saveKeys();
        ASSERT_EQ(keys.size(), 108u);
        EXPECT_EQ(store->snapshot().size(), 108u);
        EXPECT_EQ(store->getInt("Rodas", -1), 0);
        for (size_t i = 1; i < keys.size(); ++i) {
            const auto it = set.find(keys[i]);
            const float expected = it == set.end() ? 0.0f : it->second;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat(keys[i], -1.0f)),
                      std::bit_cast<std::uint32_t>(expected))
                << keys[i];
        }
        store->setFloat("Truck1", 0.0f);
        store->flush();
        store->setFloat("Truck1", 1.0f);
    }
}

}  // namespace
}  // namespace rodovia
