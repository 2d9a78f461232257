/*
 * Exercises PreferenceStore against real files in a temporary folder, plus its in-memory mode and
 * its default path. Most tests set values, let the store go out of scope so that it flushes, then
 * open the same path again and read back. The fixture holds the folder and the log; the log shows
 * whether an open went cleanly or had to recover. The first store must be closed before the second
 * opens, because a second store on a file in use is not persistent. Damage tests plant bad bytes
 * first and check what opening does with them.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace rodovia {
namespace {

namespace fs = std::filesystem;

// Comparing bit patterns tells -0.0f from 0.0f and lets a NaN equal itself, neither of which == on
// floats does.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A file that is missing or can't be opened reads as an empty string, with no error raised.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The parent folder must exist already: if the stream fails to open,
// nothing is written and nothing is reported.
void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returns an empty string when there are no errors, so comparing it with "" both checks the log
// and prints the offending lines on failure.
std::string errorsOf(const Log& log) {
    std::string out;
    for (const auto& line : log.lines()) {
        if (line.level == LogLevel::Error) out += line.text + "\n";
    }
    return out;
}

// Each test gets its own folder under the test temp dir; the store file sits one folder deeper
// so that opening it must create its parent.
class PrefsFileTest : public testing::Test {
  protected:
    // Builds a folder name from suite, test and process id, so tests running in parallel processes
    // don't share files. Parameterised tests have slashes in their names, as in
    // "Damage/PrefsDamagedFileTest", which would turn into nested folders if left in. The folder
    // is removed first in case an earlier run with the same id left one behind.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = fs::path(testing::TempDir()) /
               ("rodovia_prefs_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        log_.setEcho(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    [[nodiscard]] std::string path() const { return (dir_ / "data" / "prefs.db").string(); }
    // The caller owns the store, and destroying it is what writes and closes the file. Tests
    // therefore use inner blocks or reset() before they open the path again.
    std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(path(), log_); }
    // Finds files by the ".corrupt-" in their names. A companion such as a moved "-wal" file is
    // counted too. The "data" folder must exist, or the directory iterator throws.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
    Log log_;
};

// --- values and types ---------------------------------------------------------------------

TEST_F(PrefsFileTest, ValuesSurviveReopenBitForBit) {
    // Picks values that a detour through text or a loose comparison could alter: signed zeros, 0.1
    // (not exact in binary), the smallest denormal, both extremes, infinity and NaN.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       1.0f,
                                       0.1f,
                                       2500.25f,
                                       -123456.78f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    const std::vector<int> ints = {0, -1, 7, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    {
        auto store = open();
        ASSERT_TRUE(store->isPersistent()) << errorsOf(log_);
        for (size_t i = 0; i < floats.size(); ++i)
            store->setFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < ints.size(); ++i) store->setInt("i" + std::to_string(i), ints[i]);
    }  // the destructor flushes
    auto store = open();
    EXPECT_EQ(errorsOf(log_), "");
    for (size_t i = 0; i < floats.size(); ++i) {
        const std::string key = "f" + std::to_string(i);
        // The fallbacks 99 and 42 appear in neither list, so a lost key can't pass for a stored
        // one. Reading with the wrong type must give the fallback, not a converted number.
        EXPECT_EQ(bits(store->getFloat(key, 99.0f)), bits(floats[i])) << key;
        EXPECT_EQ(store->getInt(key, 42), 42) << key << " is a float, not an int";
    }
    for (size_t i = 0; i < ints.size(); ++i) {
        const std::string key = "i" + std::to_string(i);
        EXPECT_EQ(store->getInt(key, 42), ints[i]) << key;
        EXPECT_EQ(store->getFloat(key, 99.0f), 99.0f) << key << " is an int, not a float";
    }
}

// Keys of every length near the hash's word boundaries, differing only in one byte, and
// enough of them to grow the index several times.
TEST_F(PrefsFileTest, ManySimilarKeysStayDistinctAcrossReopen) {
    std::vector<std::string> keys;
    for (size_t length = 1; length <= 26; ++length) {
        for (int variant = 0; variant < 120; ++variant) {
            std::string key(length, 'a');
            // One letter goes in at a position that depends on the variant, then the last byte
            // takes a digit. For length 10 and variant 13 the position is 91 % 10 = 1 and the
            // letter 'A' + 13 = 'N', giving "aNaaaaaaa0". When both land on the last byte the
            // digit wins, so length 1 yields just "0", "1" and "2".
            key[static_cast<size_t>(variant * 7) % length] = static_cast<char>('A' + variant % 50);
            key[length - 1] = static_cast<char>('0' + variant / 50);
            keys.push_back(key);
        }
    }
    // Duplicates must go because each key stores its own index: a repeated key would keep the
    // later index and fail the check for the earlier one.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    ASSERT_GT(keys.size(), 1000u);
    {
        auto store = open();
        for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i));
        // Checked before the store closes, so a fault in the lookup shows here and one in saving
        // or loading shows after the reopen.
        for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(store->getInt(keys[i], -1), int(i));
    }
    auto store = open();
    EXPECT_EQ(store->snapshot().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->getInt(keys[i], -1), int(i)) << keys[i];
    // One byte longer than the longest key, and made of the filler letter alone, so it resembles
    // many stored keys but was never written.
    EXPECT_FALSE(store->hasKey(std::string(27, 'a')));
    EXPECT_FALSE(store->hasKey(""));
    EXPECT_EQ(errorsOf(log_), "");
}

TEST_F(PrefsFileTest, WritingTheOtherTypeReplacesTheKey) {
    {
        auto store = open();
        store->setInt("Rodas", 3);
        store->setFloat("Dinheiro", 1.0f);
        // Flushing puts both keys in the file under their first type, so the later writes must
        // replace saved rows and not just pending values.
        store->flush();
        store->setFloat("Rodas", 1.5f);
        store->setInt("Dinheiro", 1);  // same number, other type: a change
        EXPECT_EQ(store->pendingCount(), 2u);
    }
    auto store = open();
    EXPECT_EQ(store->getFloat("Rodas", -1.0f), 1.5f);
    EXPECT_EQ(store->getInt("Rodas", -1), -1);
    EXPECT_EQ(store->getInt("Dinheiro", -1), 1);
    EXPECT_EQ(store->getFloat("Dinheiro", -1.0f), -1.0f);
    // Two entries, not four: a key holds one value of one type, and the old type leaves nothing
    // behind.
    EXPECT_EQ(store->snapshot().size(), 2u);
}

TEST_F(PrefsFileTest, HasKeySeesWrittenAndReloadedKeysOnly) {
    {
        auto store = open();
        EXPECT_FALSE(store->hasKey("Truck19"));
        store->setFloat("Truck19", 1.0f);
        // A stored zero still counts as present; hasKey must not judge by the value.
        store->setInt("Rodas", 0);
        EXPECT_TRUE(store->hasKey("Truck19"));
        EXPECT_TRUE(store->hasKey("Rodas"));
        // "Truck1" is a prefix of a stored key and "truck19" differs in case alone, so matching
        // has to be exact.
        EXPECT_FALSE(store->hasKey("Truck1"));
        EXPECT_FALSE(store->hasKey("truck19"));
    }
    auto store = open();
    EXPECT_TRUE(store->hasKey("Truck19"));
    EXPECT_TRUE(store->hasKey("Rodas"));
    EXPECT_FALSE(store->hasKey("Truck1"));
}

TEST(PrefsMemoryTest, InMemoryStoreKeepsValuesAndHasNoFile) {
    auto store = PreferenceStore::inMemory();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_FALSE(store->hasKey("Px"));
    EXPECT_EQ(store->getFloat("Px", 0.5f), 0.5f);
    store->setFloat("Px", 1.0f);
    store->setInt("Rodas", 4);
    EXPECT_EQ(store->getFloat("Px"), 1.0f);
    EXPECT_EQ(store->getInt("Rodas"), 4);
    // With no file to write to, flush() must still empty the pending set, or it would grow for as
    // long as the program runs.
    store->flush();
    EXPECT_EQ(store->pendingCount(), 0u);
}

TEST(PrefsMemoryTest, SnapshotIsSortedAndTyped) {
    auto store = PreferenceStore::inMemory();
    // Written out of order on purpose. "Truck1" and "Truck10" share a prefix, and the shorter one
    // must sort first.
    store->setFloat("Truck10", 1.0f);
    store->setInt("Rodas", 2);
    store->setFloat("Adesivo0", 0.0f);
    store->setFloat("Truck1", 0.5f);
    store->setFloat("Dinheiro", 2500.0f);

    const auto snapshot = store->snapshot();
    std::vector<std::string> keys;
    for (const auto& [key, value] : snapshot) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Adesivo0", "Dinheiro", "Rodas", "Truck1", "Truck10"}));
    EXPECT_EQ(snapshot.at("Rodas"), PreferenceStore::Value(2));
    EXPECT_EQ(snapshot.at("Truck1"), PreferenceStore::Value(0.5f));
}

// --- write-behind ---------------------------------------------------------------------------

TEST_F(PrefsFileTest, UnchangedWritesLeaveNothingPending) {
    auto store = open();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    store->setFloat("Dinheiro", 100.0f);
    store->setFloat("Px", 0.0f);
    store->setFloat("Nan", nan);
    store->setInt("Rodas", 2);
    // Pending counts distinct keys that differ from what was last flushed, not calls. The NaN
    // counts like any other new value.
    EXPECT_EQ(store->pendingCount(), 4u);
    store->setFloat("Dinheiro", 150.0f);  // a second change of a pending key counts once
    EXPECT_EQ(store->pendingCount(), 4u);
    store->flush();
    ASSERT_EQ(store->pendingCount(), 0u) << errorsOf(log_);

    // Imitates a game that sets the same values every frame: after a flush, such writes must cost
    // no further disk work.
    for (int frame = 0; frame < 3; ++frame) {
        store->setFloat("Dinheiro", 150.0f);
        store->setFloat("Px", 0.0f);
        store->setFloat("Nan", nan);  // same bits, so unchanged although NaN != NaN
        store->setInt("Rodas", 2);
    }
    EXPECT_EQ(store->pendingCount(), 0u);

    store->setFloat("Px", -0.0f);  // other bits: a change
    EXPECT_EQ(store->pendingCount(), 1u);
}

// Time is passed in as seconds, so the test walks through the interval without sleeping. The first
// call sets the start at 100.0, which makes 100.999 too early and 101.0 due. The next interval
// runs from that flush, so 101.9 is early and 102.0 is due.
TEST_F(PrefsFileTest, FlushIfDueWritesAtMostOncePerSecond) {
    auto store = open();
    ASSERT_TRUE(store->isPersistent());
    store->setFloat("Dinheiro", 1.0f);
    store->flushIfDue(100.0);  // starts the clock
    EXPECT_EQ(store->pendingCount(), 1u);
    store->flushIfDue(100.5);
    store->flushIfDue(100.999);
    EXPECT_EQ(store->pendingCount(), 1u);
    // Readers beside the writer are a second copy of the game: they read, never write, and
    // say so in a log of their own.
    Log readerLog;
    readerLog.setEcho(false);
    {
        auto reader = PreferenceStore::open(path(), readerLog);
        EXPECT_FALSE(reader->isPersistent());
        EXPECT_FALSE(reader->hasKey("Dinheiro")) << "nothing reaches the file before a second";
    }
    store->flushIfDue(101.0);
    EXPECT_EQ(store->pendingCount(), 0u);
    {
        // The writer is still open here, so the value must have reached the file through
        // flushIfDue() and not through the destructor.
        auto reader = PreferenceStore::open(path(), readerLog);
        EXPECT_EQ(reader->getFloat("Dinheiro"), 1.0f);
    }

    store->setFloat("Dinheiro", 2.0f);
    store->flushIfDue(101.9);
    EXPECT_EQ(store->pendingCount(), 1u);
    store->flushIfDue(102.0);
    EXPECT_EQ(store->pendingCount(), 0u);

    // A clock from another origin starts the interval again instead of flushing at once.
    store->setFloat("Dinheiro", 3.0f);
    // 5.0 lies before the last flush at 102.0, so it becomes the new start and the write falls due
    // at 6.0. Waiting for the old clock to catch up would hold the change back until 103.0.
    store->flushIfDue(5.0);
    store->flushIfDue(5.5);
    EXPECT_EQ(store->pendingCount(), 1u);
    store->flushIfDue(6.0);
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(errorsOf(log_), "");
}

// --- damaged files --------------------------------------------------------------------------

enum class Damage { Garbage, TextFile, Truncated, GarbageWithWal };

// The name ends up in the test's own name, so it may hold only letters, digits and underscores.
struct DamageCase {
    const char* name;
    Damage damage;
};

// GoogleTest finds this overload by argument lookup, so it must stay in the namespace of its type.
// Without it, failures would print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class PrefsDamagedFileTest : public PrefsFileTest,
                             public testing::WithParamInterface<DamageCase> {};

// A real store file large enough that cutting it in half loses table pages.
void writeBigStore(const std::string& path, Log& log) {
    // Each key has 49 fixed characters and one to four digits, so the keys alone come to about
    // 158,000 bytes, well above the 100,000 the caller asks for. The rows are flushed when the
    // store is destroyed on return.
    auto store = PreferenceStore::open(path, log);
    for (int i = 0; i < 3000; ++i) {
        store->setFloat("AdesivoP0" + std::to_string(i) + std::string(40, 'x'), float(i));
    }
}

TEST_P(PrefsDamagedFileTest, IsMovedAsideLoggedAndReplacedByAFreshFile) {
    // writeAll() doesn't create folders, and here the damaged file has to be in place before any
    // store is opened.
    fs::create_directories(dir_ / "data");
    std::string original;
    switch (GetParam().damage) {
        case Damage::Garbage:
        case Damage::GarbageWithWal:
            // A repeatable pattern with bytes from 0 to 250. It begins 13, 151, which is not how
            // an SQLite file header starts.
            for (int i = 0; i < 8192; ++i) original.push_back(char((i * 7919 + 13) % 251));
            break;
        case Damage::TextFile:
            original = "Dinheiro=2500\n";
            break;
        case Damage::Truncated: {
            writeBigStore(path(), log_);
            ASSERT_EQ(errorsOf(log_), "");
            original = readAll(path());
            // Also proves that the rows are in the main file and not in a log beside it, so that
            // halving this file really loses data.
            ASSERT_GT(original.size(), 100000u);
            original.resize(original.size() / 2);
            break;
        }
    }
    writeAll(path(), original);
    const std::string walBytes = "not a wal at all";
    if (GetParam().damage == Damage::GarbageWithWal) writeAll(path() + "-wal", walBytes);
    // Building the big store used the same log. Clearing it makes the error count below belong to
    // the open under test.
    log_.clear();

    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->snapshot().empty());

        const auto moved = movedAside();
        // Companions may have been moved as well, so the main file is the one whose name has
        // neither suffix.
        const auto mainFile = std::find_if(moved.begin(), moved.end(), [](const fs::path& p) {
            const std::string name = p.filename().string();
            return name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos;
        });
        ASSERT_NE(mainFile, moved.end()) << errorsOf(log_);
        EXPECT_EQ(readAll(*mainFile), original);
        EXPECT_EQ(log_.errorCount(), 1u) << errorsOf(log_);
        EXPECT_TRUE(log_.contains(path())) << errorsOf(log_);
        EXPECT_TRUE(log_.contains(mainFile->string())) << errorsOf(log_);
        if (GetParam().damage == Damage::GarbageWithWal) {
            // SQLite looks for a log under the database's name plus "-wal". The moved pair must
            // keep that relation, and the old log must not stay beside the new database. The
            // second check also holds if no such file exists, since readAll() then returns an
            // empty string.
            EXPECT_EQ(readAll(mainFile->string() + "-wal"), walBytes);
            EXPECT_NE(readAll(path() + "-wal"), walBytes);
        }

        // Shows that the replacement is a working store: these values must survive a close and a
        // reopen that logs no error.
        store->setFloat("Dinheiro", 2500.0f);
        store->setInt("Rodas", 1);
    }
    log_.clear();
    auto store = open();
    EXPECT_EQ(errorsOf(log_), "");
    EXPECT_EQ(store->getFloat("Dinheiro"), 2500.0f);
    EXPECT_EQ(store->getInt("Rodas"), 1);
}

// The last argument supplies the readable suffix, so a case runs as ".../Garbage" and not as
// ".../0".
INSTANTIATE_TEST_SUITE_P(Damage, PrefsDamagedFileTest,
                         testing::Values(DamageCase{"Garbage", Damage::Garbage},
                                         DamageCase{"TextFile", Damage::TextFile},
                                         DamageCase{"Truncated", Damage::Truncated},
                                         DamageCase{"GarbageWithWal", Damage::GarbageWithWal}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsFileTest, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    fs::create_directories(dir_ / "data");
    writeAll(path(), std::string(4096, '\x5a'));
    // Opening moves the bad file aside and creates a fresh one; reset() closes that at once so the
    // next writeAll() can damage it again. Both rounds normally fall within one second, so a name
    // built from the time alone would clash and one damaged file would be lost.
    open().reset();
    writeAll(path(), std::string(4096, '\x33'));
    open().reset();
    EXPECT_EQ(movedAside().size(), 2u) << errorsOf(log_);
    EXPECT_EQ(log_.errorCount(), 2u) << errorsOf(log_);
}

TEST_F(PrefsFileTest, RunsInMemoryWhenTheFolderCannotBeMade) {
    fs::create_directories(dir_);
    // A plain file takes the folder's name, so creating the folder fails whatever the user's
    // permissions are.
    writeAll(dir_ / "data", "a file where the folder should be");
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(log_.errorCount(), 1u);
    EXPECT_TRUE(log_.contains((dir_ / "data").string())) << errorsOf(log_);
    // The store must go on working for the session after this failure, and the file in its way
    // must keep its content.
    store->setFloat("Dinheiro", 10.0f);
    store->flush();
    EXPECT_EQ(store->getFloat("Dinheiro"), 10.0f);
    EXPECT_EQ(readAll(dir_ / "data"), "a file where the folder should be");
}

TEST_F(PrefsFileTest, RowsOfAnotherTypeAreSkippedAndLogged) {
    // The temporary store lives until the end of this statement, so its destructor has flushed and
    // closed the file before SQLite opens it directly below.
    open()->setFloat("Px", 1.0f);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        // The row is added behind the store's back, and the table itself accepts it, so rejecting
        // it is up to the store when it loads. One bad row must not cost the good ones.
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Bad', 'float', -5)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = open();
    EXPECT_EQ(store->getFloat("Px"), 1.0f);
    EXPECT_FALSE(store->hasKey("Bad"));
    EXPECT_TRUE(log_.contains("Bad")) << errorsOf(log_);
}

// --- default location -----------------------------------------------------------------------

struct PathCase {
    const char* name;
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Environment variables belong to the whole process, so they are saved before each case and put
// back afterwards; otherwise a case would leak into later tests.
class PrefsDefaultPathTest : public testing::TestWithParam<PathCase> {
  protected:
    void SetUp() override {
        saveEnv("XDG_DATA_HOME", xdg_);
        saveEnv("HOME", home_);
    }
    void TearDown() override {
        restoreEnv("XDG_DATA_HOME", xdg_);
        restoreEnv("HOME", home_);
    }
    static void saveEnv(const char* name, std::optional<std::string>& into) {
        const char* v = std::getenv(name);
        // Copied into a string because a later setenv() may invalidate the pointer from getenv().
        // An unset variable leaves the optional empty, which keeps it apart from one set to "".
        if (v != nullptr) into = v;
    }
    static void restoreEnv(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A null value removes the variable, since setenv() has no way to say "unset".
    static void put(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> xdg_, home_;
};

TEST_P(PrefsDefaultPathTest, FollowsTheDataFolderConvention) {
    put("XDG_DATA_HOME", GetParam().xdg);
    put("HOME", GetParam().home);
    EXPECT_EQ(PreferenceStore::defaultPath(), GetParam().expected);
}

// An empty or relative XDG_DATA_HOME is treated like an unset one, as the XDG convention asks, and
// the path falls back to .local/share under HOME.
INSTANTIATE_TEST_SUITE_P(Env, PrefsDefaultPathTest,
                         testing::Values(PathCase{"XdgSet", "/x/data", "/home/ana",
                                                  "/x/data/rodovia/prefs.db"},
                                         PathCase{"XdgUnset", nullptr, "/home/ana",
                                                  "/home/ana/.local/share/rodovia/prefs.db"},
                                         PathCase{"XdgEmpty", "", "/home/ana",
                                                  "/home/ana/.local/share/rodovia/prefs.db"},
                                         PathCase{"XdgRelative", "relative/dir", "/home/ana",
                                                  "/home/ana/.local/share/rodovia/prefs.db"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rodovia
