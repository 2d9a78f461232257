// Kills a writer at random moments and checks that the file always opens cleanly and holds a
// whole flushed state at least as new as the last one the writer confirmed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/crash_child_values.h"

// Each round runs the child on the same file, kills it, then opens that file in this process and
// compares it with the formula the child wrote from. The file is never reset between rounds, so
// the child's counter continues and `confirmed` carries a lower bound from one round to the next.
// Even rounds time the kill from the first printed number, odd ones from the spawn.
extern char** environ;

namespace rodovia {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ChildRun {
    int lastReported = -1;  // -1: the child confirmed no flush
    std::string failure;    // empty when the child ran until killed
};

// Appends what is readable now (or within `waitMs`) to `buffer`; false at end of file.
bool readSome(int fd, std::string& buffer, int waitMs) {
    pollfd pfd{fd, POLLIN, 0};
    int ready = poll(&pfd, 1, waitMs);
    // A timeout or a failed poll counts as "still open", so the caller simply asks again.
    if (ready <= 0) return true;
    char chunk[4096];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return n < 0 && errno == EINTR;
    buffer.append(chunk, static_cast<size_t>(n));
    return true;
}

// Text after the last newline is ignored: "7\n8\n9" gives 8, and output without any newline gives
// -1.
int lastCompleteNumber(const std::string& output) {
    const size_t end = output.rfind('\n');
    if (end == std::string::npos) return -1;
    const size_t start = end == 0 ? std::string::npos : output.rfind('\n', end - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return std::stoi(output.substr(from, end - from));
}

// Starts the child on `path`; kills it `killAfter` after its first confirmed flush, or after
// `killAfter` from the start when `afterFirstFlush` is false.
ChildRun runAndKill(const std::string& path, std::chrono::microseconds killAfter,
                    bool afterFirstFlush) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string program = RODOVIA_PREFS_CRASH_CHILD;
    char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the pipe would never report end of file and the
    // draining loop below would not finish.
    close(fds[1]);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        close(fds[0]);
        return {-1, "cannot start " + program + ": " + std::strerror(spawned)};
    }

    std::string output;
    const auto started = Clock::now();
    // The maximum time point means "not set yet"; the first newline replaces it with a real
    // deadline.
    auto deadline = afterFirstFlush ? Clock::time_point::max() : started + killAfter;
    bool open = true;
    while (open && Clock::now() < deadline) {
        if (Clock::now() - started > std::chrono::seconds(5)) {
            run.failure = "the child confirmed no flush within 5 s";
            break;
        }
        open = readSome(fds[0], output, 1);
        if (afterFirstFlush && deadline == Clock::time_point::max() &&
            output.find('\n') != std::string::npos) {
            deadline = Clock::now() + killAfter;
        }
    }
    // The child has not been waited for yet, so the pid is still its own even if it already ended.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Numbers printed just before the kill may still sit in the pipe; skipping them would make the
    // confirmed counter too low.
    while (readSome(fds[0], output, 100)) {
    }
    close(fds[0]);

    if (run.failure.empty() && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        // This is the raw wait status: on Linux a child that returns 3 shows up as 768.
        run.failure = "the child ended by itself with status " + std::to_string(status);
    }
    run.lastReported = lastCompleteNumber(output);
    return run;
}

TEST(PrefsCrashTest, SigkillAtRandomMomentsNeverLosesAConfirmedFlush) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("rodovia_prefs_crash_" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> fromStartUs(0, 40000);
    std::uniform_int_distribution<int> afterFlushUs(0, 15000);

    constexpr int kRounds = 40;
    int confirmed = -1;
    int roundsWithFlushes = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Odd rounds may land in the child's start-up (open, check, table creation).
        const bool afterFirstFlush = round % 2 == 0;
        const auto delay =
            std::chrono::microseconds(afterFirstFlush ? afterFlushUs(random) : fromStartUs(random));
        const ChildRun run = runAndKill(path, delay, afterFirstFlush);
        ASSERT_EQ(run.failure, "");
        if (run.lastReported >= 0) {
            ASSERT_GE(run.lastReported, confirmed) << "the child counts on from what it read";
            confirmed = run.lastReported;
            ++roundsWithFlushes;
        }

        Log log;
        log.setEcho(false);
        // The store closes at the end of the round, before the next child needs the file for
        // itself.
        auto store = PreferenceStore::open(path, log);
        // Even an info line fails the round.
        for (const auto& line : log.lines()) ADD_FAILURE() << "log: " << line.text;
        ASSERT_TRUE(store->isPersistent());
        // Nothing was ever flushed, so there is nothing to compare. Once a counter is confirmed, a
        // missing key reads as -1 and fails below.
        if (confirmed < 0 && !store->hasKey(crash_child::kCounterKey)) continue;

        const int counter = store->getInt(crash_child::kCounterKey, -1);
        ASSERT_GE(counter, confirmed);
        // A kill can land between a flush and its printout: with 12 reported and 16 in the file,
        // later rounds must hold at least 16.
        confirmed = counter;
        // Every key must come from the same transaction as the counter.
        for (int i = 0; i < crash_child::kFloatKeys; ++i) {
            const float expected = crash_child::floatValue(counter, i);
            const float got = store->getFloat(crash_child::floatKey(i), -1.0f);
            // Comparing bits demands the exact stored value; a missing key reads as -1.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
                << crash_child::floatKey(i) << " for counter " << counter;
        }
    }
    // The 20 even rounds are killed only after a number arrived, so they reach this bound by
    // themselves.
    EXPECT_GE(roundsWithFlushes, kRounds / 2) << "too few kills landed after a flush";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rodovia
