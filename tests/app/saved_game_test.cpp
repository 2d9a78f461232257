// The saved game as a player meets it: faults of the file while the game runs, the orderly ways
// out, two copies of the game on one save, and a locale the game does not know.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/runner/script_runner.h"
#include "game/state/DataGame.h"
#include "tests/app/child_process.h"

namespace rodovia {
namespace {

using nlohmann::json;
using testing::freshDir;
using testing::readFile;

void writeJson(const std::filesystem::path& p, const json& j) { std::ofstream(p) << j.dump(); }

size_t countOf(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1)) {
        ++n;
    }
    return n;
}

size_t linesWith(const Log& log, const std::string& fragment) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

// Waits until the child's output holds `fragment` `times` times; false after 30 s.
bool waitForOutput(const std::string& logPath, const std::string& fragment, size_t times = 1) {
    for (int i = 0; i < 3000; ++i) {
        if (countOf(readFile(logPath), fragment) >= times) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A frame of no time never makes a flush due: whatever the script changes stays pending until
// the game leaves.
json pressesThenForever(int presses) {
    json script = json::array({{{"frames", 1}}});
    for (int i = 0; i < presses; ++i) {
        script.push_back({{"press", "e"}});
        script.push_back({{"frames", 1}, {"dt", 0}});
    }
    // As long as a test will ever wait: steps of the most frames one step may run.
    for (int i = 0; i < 2000; ++i) script.push_back({{"frames", 1000000}, {"dt", 0}});
    return script;
}

TEST(SavedGame, AFailedSaveAfterSetUpIsInTheWorldsLogAndTheNextRunHasTheLastValues) {
    auto dir = freshDir("savefail");
    const std::string prefs = (dir / "save.db").string();
    DataGame::Dinheiro = 0.0f;  // class-wide: another test in this process may have left money
    {
        GameOptions options;
        options.prefsPath = prefs;
        options.locale = "en_US";
        options.echoLog = false;
        auto world = makeGameWorld(options);
        ASSERT_EQ(world->loadSceneNow("garage"), std::nullopt);
        ScriptRunner runner(*world);
        ASSERT_EQ(runner.run(json::array({{{"frames", 70}}})), std::nullopt);
        ASSERT_EQ(world->prefs().pendingCount(), 0u);

        // Another program holds the save while the player earns money for two seconds.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(runner.run(json::array({{{"press", "e"}}, {{"frames", 130}}})), std::nullopt);
        EXPECT_EQ(linesWith(world->log(), "cannot save to " + prefs), 1u);
        EXPECT_GT(world->prefs().pendingCount(), 0u);

        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // Retries back off while saving fails; eight seconds cover the longest wait.
        ASSERT_EQ(runner.run(json::array({{{"press", "e"}}, {{"frames", 500}}})), std::nullopt);
        EXPECT_EQ(linesWith(world->log(), "works again"), 1u);
    }  // the game quits normally
    Log log;
    log.setEcho(false);
    auto store = PreferenceStore::open(prefs, log);
    EXPECT_EQ(log.errorCount(), 0u);
    EXPECT_EQ(store->getFloat("Dinheiro"), 20000.0f);
    std::filesystem::remove_all(dir);
}

TEST(SavedGame, QuittingWhileAnotherProgramHoldsTheSaveSaysSoAndKeepsTheLastSave) {
    auto dir = freshDir("quitheld");
    const std::string prefs = (dir / "save.db").string();
    DataGame::Dinheiro = 0.0f;  // class-wide: another test in this process may have left money
    sqlite3* other = nullptr;
    {
        GameOptions options;
        options.prefsPath = prefs;
        options.locale = "en_US";
        options.echoLog = false;
        options.saveWaitSeconds = 0.2;
        auto world = makeGameWorld(options);
        ASSERT_EQ(world->loadSceneNow("garage"), std::nullopt);
        ScriptRunner runner(*world);
        ASSERT_EQ(runner.run(json::array({{{"press", "e"}}, {{"frames", 70}}})), std::nullopt);
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(runner.run(json::array({{{"press", "e"}}, {{"frames", 2}}})), std::nullopt);
        const std::optional<std::string> failure = world->shutdown();
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find("cannot save to " + prefs), std::string::npos) << *failure;
        EXPECT_EQ(linesWith(world->log(), "cannot save to " + prefs), 1u);
        EXPECT_EQ(linesWith(world->log(), "retried"), 0u) << "no retry will come";
    }  // the World ends: its store's last try fails the same way
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    Log log;
    log.setEcho(false);
    auto store = PreferenceStore::open(prefs, log);
    EXPECT_EQ(store->getFloat("Dinheiro"), 10000.0f) << "the last save that could be made";
    std::filesystem::remove_all(dir);
}

// Another program takes the save's write lock while the game plays; the player quits.
// Released within the retry window, the money reaches the file and the game ends normally;
// held throughout, the game says why, naming the file, and exits non-zero.
TEST(SavedGame, TheFinalSaveRetriesWhileAnotherProgramHoldsTheLock) {
    struct Case {
        const char* name;
        bool release;
        const char* saveWait;
        int code;
        float moneySaved;
    };
    for (const Case c : {Case{"released", true, "20", 0, 10000.0f},
                         Case{"held", false, "0.3", 1, 0.0f}}) {
        SCOPED_TRACE(c.name);
        auto dir = freshDir(std::string("finalsave-") + c.name);
        const std::string prefs = (dir / "save.db").string();
        const std::string out = (dir / "out.log").string();
        writeJson(dir / "play.json", pressesThenForever(1));
        const pid_t pid = testing::spawnGame(
            {"--headless", "--scene", "garage", "--script", (dir / "play.json").string(),
             "--prefs", prefs, "--locale", "en_US", "--save-wait", c.saveWait},
            out);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForOutput(out, "ran 1 frames", 2)) << readFile(out);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 5000);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ::kill(pid, SIGTERM);
        if (c.release) {
            // Inside the window: the game has begun to retry by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_EQ(testing::waitGame(pid), c.code) << readFile(out);
        if (!c.release) {
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(other);
        const std::string said = readFile(out);
        EXPECT_EQ(countOf(said, "SIGTERM: saved the game"), c.release ? 1u : 0u) << said;
        EXPECT_EQ(countOf(said, "SIGTERM: could not save the game"), c.release ? 0u : 1u)
            << said;
        if (!c.release) {
            // The last line of the run names the file and the reason.
            EXPECT_EQ(countOf(said, "rodovia: prefs: cannot save to " + prefs), 1u) << said;
            EXPECT_NE(said.find("locked"), std::string::npos) << said;
            EXPECT_EQ(countOf(said, "retried"), 0u) << said;
        }
        Log log;
        log.setEcho(false);
        auto store = PreferenceStore::open(prefs, log);
        EXPECT_EQ(store->getFloat("Dinheiro"), c.moneySaved);
        store.reset();
        std::filesystem::remove_all(dir);
    }
}

struct QuitSignal {
    int signal;
    const char* name;
};

class SavedGameOnSignal : public ::testing::TestWithParam<QuitSignal> {};

TEST_P(SavedGameOnSignal, SavesEverythingAndExitsNormally) {
    auto dir = freshDir(std::string("signal-") + GetParam().name);
    const std::string prefs = (dir / "save.db").string();
    const std::string dump = (dir / "dump.json").string();
    const std::string out = (dir / "out.log").string();
    writeJson(dir / "play.json", pressesThenForever(5));
    const pid_t pid = testing::spawnGame(
        {"--headless", "--scene", "garage", "--script", (dir / "play.json").string(), "--prefs",
         prefs, "--dump", dump, "--locale", "en_US"},
        out);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForOutput(out, "pressed key e", 5)) << readFile(out);
    ASSERT_TRUE(waitForOutput(out, "ran 1 frames", 6)) << readFile(out);
    ::kill(pid, GetParam().signal);
    EXPECT_EQ(testing::waitGame(pid), 0) << readFile(out);
    EXPECT_EQ(countOf(readFile(out), std::string(GetParam().name) + ": saved the game"), 1u)
        << readFile(out);

    // What the game held when the signal came is what the file holds.
    const json d = json::parse(readFile(dump));
    Log log;
    log.setEcho(false);
    auto store = PreferenceStore::open(prefs, log);
    EXPECT_EQ(store->getFloat("Dinheiro"), 50000.0f);
    ASSERT_EQ(d["prefs"].size(), 108u);
    EXPECT_EQ(store->snapshot().size(), 108u);
    for (const auto& [key, value] : d["prefs"].items()) {
        if (key == "Rodas") {
            EXPECT_EQ(store->getInt(key, -1), value.get<int>());
        } else {
            EXPECT_EQ(store->getFloat(key, -1.0f), value.get<float>()) << key;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(SavedGame, ASecondQuitSignalEndsAGameThatDoesNotGetToItsFrameEnd) {
    // A frame that takes its time (here a paced frame of 30 s; in play a hung disk or
    // network): the first signal waits for the frame's end, a second one ends the game now.
    auto dir = freshDir("second-signal");
    const std::string out = (dir / "out.log").string();
    writeJson(dir / "play.json", json::array({{{"frames", 1}}, {{"frames", 1}, {"dt", 30}}}));
    const pid_t pid = testing::spawnGame(
        {"--scene", "garage", "--script", (dir / "play.json").string(), "--prefs", ":memory:"},
        out);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForOutput(out, "ran 1 frames")) << readFile(out);
    // Into the long frame's wait: a signal that comes before its frame has run would end the
    // game normally at that frame's end, which is not what this test is about.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ::kill(pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(testing::waitGame(pid), -SIGTERM) << readFile(out);
    std::filesystem::remove_all(dir);
}

TEST(SavedGame, AReaderThatStopsReadingDoesNotEndTheGameUnsaved) {
    // `rodovia ... | head -1`, or a tool that follows the run and goes away: the step reports
    // go nowhere, the game plays to its end and saves.
    auto dir = freshDir("closed-pipe");
    const std::string prefs = (dir / "save.db").string();
    const std::string err = (dir / "err.log").string();
    writeJson(dir / "play.json", json::array({{{"frames", 1}},
                                              {{"press", "e"}},
                                              {{"frames", 1}},
                                              {{"frames", 1}},
                                              {{"frames", 1}}}));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // nobody reads
    std::vector<std::string> all = {
        RODOVIA_EXE, "--headless", "--scene",  "garage", "--script", (dir / "play.json").string(),
        "--prefs",   prefs,        "--locale", "en_US"};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // As a shell starts it, whatever this test process does with SIGPIPE.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &pipeOnly);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, RODOVIA_EXE, &actions, &attr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    EXPECT_EQ(testing::waitGame(pid), 0) << readFile(err);
    Log log;
    log.setEcho(false);
    EXPECT_EQ(PreferenceStore::open(prefs, log)->getFloat("Dinheiro"), 10000.0f);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, SavedGameOnSignal,
                         ::testing::Values(QuitSignal{SIGINT, "SIGINT"},
                                           QuitSignal{SIGTERM, "SIGTERM"},
                                           QuitSignal{SIGHUP, "SIGHUP"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SavedGame, ASecondCopyOnTheSameSaveSaysSoAndNeverWrites) {
    auto dir = freshDir("twocopies");
    const std::string prefs = (dir / "save.db").string();
    const std::string firstOut = (dir / "first.log").string();
    writeJson(dir / "first.json", pressesThenForever(0));
    const pid_t first =
        testing::spawnGame({"--headless", "--scene", "garage", "--script",
                            (dir / "first.json").string(), "--prefs", prefs, "--locale", "en_US"},
                           firstOut);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(waitForOutput(firstOut, "ran 1 frames")) << readFile(firstOut);

    // The second copy earns money of its own and quits.
    writeJson(dir / "second.json",
              json::array({{{"frames", 1}}, {{"press", "e"}}, {{"frames", 70}}}));
    const std::string secondOut = (dir / "second.log").string();
    const std::string dump = (dir / "second.json.dump").string();
    EXPECT_EQ(testing::runGame(
                  {"--headless", "--scene", "garage", "--script", (dir / "second.json").string(),
                   "--prefs", prefs, "--dump", dump, "--locale", "en_US"},
                  secondOut),
              0)
        << readFile(secondOut);
    EXPECT_EQ(countOf(readFile(secondOut), "another copy of the game"), 1u) << readFile(secondOut);
    EXPECT_EQ(json::parse(readFile(dump))["prefs"]["Dinheiro"], 10000.0);

    ::kill(first, SIGTERM);
    EXPECT_EQ(testing::waitGame(first), 0) << readFile(firstOut);
    Log log;
    log.setEcho(false);
    auto store = PreferenceStore::open(prefs, log);
    EXPECT_EQ(store->getFloat("Dinheiro", -1.0f), 0.0f) << "the save is the first copy's";
    EXPECT_EQ(store->snapshot().size(), 108u);
    std::filesystem::remove_all(dir);
}

TEST(SavedGame, AnUnknownLocaleShowsMoneyInTheDefaultCultureWithOneWarning) {
    auto dir = freshDir("locale");
    writeJson(dir / "look.json", json::array({{{"frames", 2}}}));
    const std::string dump = (dir / "dump.json").string();
    const std::string out = (dir / "out.log").string();
    ASSERT_EQ(testing::runGame(
                  {"--headless", "--scene", "garage", "--script", (dir / "look.json").string(),
                   "--prefs", ":memory:", "--dump", dump, "--locale", "xx_YY"},
                  out),
              0)
        << readFile(out);
    const json d = json::parse(readFile(dump));
    const std::string wallet = d["objects"]["wallet"]["components"]["Text"]["text"];
    EXPECT_EQ(wallet, "$0");
    EXPECT_EQ(readFile(out).find("¤"), std::string::npos) << readFile(out);
    EXPECT_EQ(countOf(readFile(out), "xx_YY"), 1u) << readFile(out);
    EXPECT_EQ(countOf(d["errors"].dump(), "xx_YY"), 1u) << d["errors"].dump();
    std::filesystem::remove_all(dir);
}

// True when every folder from the root down to `path` lets others in: the user `nobody` must
// reach the game it starts and the files it is given.
bool othersMayEnter(const std::filesystem::path& path) {
    for (auto p = std::filesystem::absolute(path);; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
        if (p == p.parent_path()) return true;
    }
}

// The program and the assets copied into `dir`, readable by anyone: the clone may sit under a
// folder only its owner may enter (one made by `mktemp -d`), which `nobody` cannot exec from.
struct GameCopy {
    std::string exe;
    std::string assets;
};

GameCopy copyGameInto(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const fs::path exe = dir / "rodovia";
    const fs::path assets = dir / "assets";
    fs::copy_file(RODOVIA_EXE, exe, fs::copy_options::overwrite_existing);
    fs::copy(defaultAssetsDir(), assets, fs::copy_options::recursive);
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(exe, readable | enterable, fs::perm_options::add);
    fs::permissions(assets, readable | enterable, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        fs::permissions(entry.path(), entry.is_directory() ? readable | enterable : readable,
                        fs::perm_options::add);
    }
    return {exe.string(), assets.string()};
}

// Starts `exe` as a user without root's power over file permissions (tests often run as root;
// otherwise as the user running them).
pid_t spawnGameUnprivileged(const std::string& exe, const std::vector<std::string>& args,
                            const std::string& logPath) {
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Only async-signal-safe calls between fork and exec.
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(120);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        _exit(121);
    execve(exe.c_str(), argv.data(), environ);
    _exit(122);
}

TEST(SavedGame, AReadOnlySaveIsPlayedWithItsProgressAndLeftUntouched) {
    auto dir = freshDir("readonly");
    const auto saves = dir / "saves";
    std::filesystem::create_directories(saves);
    const std::string prefs = (saves / "save.db").string();
    {
        Log log;
        log.setEcho(false);
        auto store = PreferenceStore::open(prefs, log);
        store->setFloat("Dinheiro", 25000.0f);
        store->setFloat("Truck3", 1.0f);
    }
    std::filesystem::remove(prefs + ".lock");
    // The save and its folder belong to someone else (root) or are read-only; the dump and the
    // log go to a folder anyone may write.
    if (geteuid() != 0) {
        std::filesystem::permissions(prefs, std::filesystem::perms(0444));
        std::filesystem::permissions(saves, std::filesystem::perms(0555));
    }
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    const std::string saved = readFile(prefs);
    writeJson(dir / "look.json",
              json::array({{{"frames", 2}}, {{"press", "e"}}, {{"frames", 70}}}));
    const std::string dump = (dir / "dump.json").string();
    const std::string out = (dir / "out.log").string();
    GameCopy game{RODOVIA_EXE, defaultAssetsDir()};
    if (geteuid() == 0) {
        if (!othersMayEnter(dir)) {
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "no temporary folder the user nobody may enter ("
                         << std::filesystem::temp_directory_path().string()
                         << " or a folder above it is closed to others): set TMPDIR to one";
        }
        game = copyGameInto(dir);
    }
    const pid_t pid = spawnGameUnprivileged(
        game.exe,
        {"--headless", "--scene", "garage", "--script", (dir / "look.json").string(), "--prefs",
         prefs, "--dump", dump, "--locale", "en_US", "--assets", game.assets},
        out);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testing::waitGame(pid), 0) << readFile(out);
    const json d = json::parse(readFile(dump));
    EXPECT_EQ(d["statics"]["DataGame"]["Dinheiro"], 35000.0) << "loaded, then earned";
    EXPECT_EQ(d["statics"]["DataGame"]["TrucksFloat"][3], 1.0);
    EXPECT_EQ(countOf(readFile(out), "cannot save to " + prefs), 1u) << readFile(out);
    EXPECT_EQ(countOf(readFile(out), "is not writable"), 1u) << readFile(out);
    std::filesystem::permissions(saves, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(readFile(prefs), saved);
    for (const auto& entry : std::filesystem::directory_iterator(saves)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    }
    std::filesystem::permissions(prefs, std::filesystem::perms(0644));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rodovia
