// The store the game uses: values live in a PrefTable; changed keys go to the SQLite file in
// one transaction per flush.
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <variant>

#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/pref_table.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/save_lock.h"
#include "engine/prefs/sqlite_prefs_file.h"

namespace rodovia {

namespace {

constexpr double kFlushInterval = 1.0;
// While saving fails, timed retries back off to this: each try may wait out SQLite's busy
// timeout (0.1 s) on the main thread, a hitch the player would feel every second.
constexpr double kLongestRetryInterval = 8.0;
// The save before an exit retries quickly at first (a lock another program holds for a moment)
// and then less often; each try may wait out the busy timeout as well.
constexpr double kFirstExitPause = 0.05;
constexpr double kLongestExitPause = 0.8;

using Access = SqlitePrefsFile::Access;

class WriteBehindStore final : public PreferenceStore {
  public:
    // `file` is writable, or null for a store that keeps everything in memory.
    WriteBehindStore(std::unique_ptr<SqlitePrefsFile> file, SaveLock lock, Log* log)
        : lock_(std::move(lock)), file_(std::move(file)), log_(log) {}
    // The last chance: one try, and a failure is told as final (no retry will come).
    ~WriteBehindStore() override { flushBeforeExit(0, {}); }

    PrefTable& table() { return table_; }

    void setLog(Log* log) override { log_ = log; }

    bool hasKey(std::string_view key) const override { return table_.find(key) != nullptr; }

    float getFloat(std::string_view key, float fallback) const override {
        const Value* v = table_.find(key);
        const float* f = v != nullptr ? std::get_if<float>(v) : nullptr;
        return f != nullptr ? *f : fallback;
    }

    int getInt(std::string_view key, int fallback) const override {
        const Value* v = table_.find(key);
        const int* i = v != nullptr ? std::get_if<int>(v) : nullptr;
        return i != nullptr ? *i : fallback;
    }

    void setFloat(std::string_view key, float value) override { table_.setFloat(key, value); }
    void setInt(std::string_view key, int value) override { table_.setInt(key, value); }

    void flushIfDue(double now) override {
        if (!std::isfinite(now)) return;
        // A clock that went back (another origin) starts the interval again.
        if (!lastFlushAt_ || now < *lastFlushAt_) {
            lastFlushAt_ = now;
            return;
        }
        if (now - *lastFlushAt_ < interval_ || table_.pending().empty()) return;
        lastFlushAt_ = now;
        flush();
    }

    void flush() override {
        const std::string error = writePending();
        if (error.empty()) return;
        interval_ = std::min(interval_ * 2.0, kLongestRetryInterval);
        // The game flushes every second: each reason is told once until saving works again.
        if (failuresTold_.insert(error).second) {
            say(true, "cannot save to {}: {}; changes are kept in memory and saving is retried",
                file_->path(), error);
        }
    }

    std::optional<std::string> flushBeforeExit(double budgetSeconds,
                                               const std::function<void()>& waiting) override {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const double budget = std::isfinite(budgetSeconds) ? std::max(0.0, budgetSeconds) : 0.0;
        double pause = kFirstExitPause;
        int tries = 0;
        std::string error;
        for (;;) {
            ++tries;
            error = writePending();
            if (error.empty()) return std::nullopt;
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            if (spent + pause > budget) break;
            if (waiting) waiting();
            std::this_thread::sleep_for(std::chrono::duration<double>(pause));
            pause = std::min(pause * 2.0, kLongestExitPause);
        }
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        // Said every time: this may be the last thing the game says before it ends.
        std::string line = fmt::format(
            "cannot save to {}: {}; {} in {:.1f} s, so the progress since the last save is not "
            "in the file",
            file_->path(), error,
            tries == 1 ? std::string("tried once") : fmt::format("tried {} times", tries), spent);
        failuresTold_.insert(error);
        say(true, "{}", line);
        return "prefs: " + line;
    }

    size_t pendingCount() const override { return table_.pending().size(); }
    bool isPersistent() const override { return file_ != nullptr; }
    std::map<std::string, Value> snapshot() const override { return table_.snapshot(); }

  private:
    // One try at writing the pending keys; the reason it failed, or empty.
    std::string writePending() {
        if (table_.pending().empty()) return {};
        if (!file_) {
            table_.clearPending();
            return {};
        }
        SqlitePrefsFile::WriteResult written = file_->write(table_);
        if (!written.error.empty()) return written.error;
        table_.clearPending();
        if (!failuresTold_.empty()) say(false, "saving to {} works again", file_->path());
        failuresTold_.clear();
        interval_ = kFlushInterval;
        // A damaged file stays damaged: one line says so for the whole run.
        if (!written.mismatch.empty() && !damageTold_) {
            damageTold_ = true;
            say(true,
                "{} does not hold what was saved ({}): the file is damaged and will be moved "
                "aside at the next start",
                file_->path(), written.mismatch);
        }
        return {};
    }

    template <class... Args>
    void say(bool error, fmt::format_string<Args...> format, Args&&... args) {
        if (log_ == nullptr) return;
        std::string line = "prefs: " + fmt::format(format, std::forward<Args>(args)...);
        error ? log_->error(std::move(line)) : log_->info(std::move(line));
    }

    PrefTable table_;
    SaveLock lock_;  // released only after the file is closed
    std::unique_ptr<SqlitePrefsFile> file_;
    Log* log_;
    std::optional<double> lastFlushAt_;
    double interval_ = kFlushInterval;
    std::set<std::string> failuresTold_;
    bool damageTold_ = false;
};

std::unique_ptr<PreferenceStore> inMemoryBecause(Log& log, const std::string& why) {
    log.error(
        fmt::format("prefs: {}; preferences are kept in memory only and will not be saved", why));
    return std::make_unique<WriteBehindStore>(nullptr, SaveLock(), &log);
}

void tellProblems(const SqlitePrefsFile::OpenResult& opened, Log& log) {
    for (const std::string& problem : opened.problems) {
        log.error(
            fmt::format("prefs: {}: skipped unreadable row: {}", opened.file->path(), problem));
    }
}

std::unique_ptr<PreferenceStore> storeFor(SqlitePrefsFile::OpenResult opened, SaveLock lock,
                                          Log& log) {
    const std::string path = opened.file->path();
    if (opened.journalMode != "wal") {
        log.info(fmt::format("prefs: {} is in journal mode \"{}\" (WAL not available)", path,
                             opened.journalMode));
    }
    if (lock.state() == SaveLock::State::Unavailable) {
        log.info(fmt::format("prefs: {} is not locked against a second copy of the game: {}", path,
                             lock.problem()));
    }
    tellProblems(opened, log);
    auto store = std::make_unique<WriteBehindStore>(std::move(opened.file), std::move(lock), &log);
    for (auto& [key, value] : opened.rows) store->table().load(std::move(key), value);
    return store;
}

// Every saved value is loaded and play goes on; nothing will be written to the file.
std::unique_ptr<PreferenceStore> readOnlyStore(SqlitePrefsFile::OpenResult opened,
                                               const std::string& why, Log& log) {
    log.error(fmt::format(
        "prefs: cannot save to {}: {}; the saved game is loaded but progress from now on is "
        "kept in memory only",
        opened.file->path(), why));
    tellProblems(opened, log);
    auto store = std::make_unique<WriteBehindStore>(nullptr, SaveLock(), &log);
    for (auto& [key, value] : opened.rows) store->table().load(std::move(key), value);
    return store;
}

// For a file that may not be written: plain read-only first (it sees a live WAL), then
// immutable, which needs no lock files and so works in a read-only folder.
SqlitePrefsFile::OpenResult openForReading(const std::string& path) {
    SqlitePrefsFile::OpenResult opened = SqlitePrefsFile::open(path, Access::ReadOnly);
    if (opened.ok() || opened.damaged) return opened;
    opened.file.reset();
    return SqlitePrefsFile::open(path, Access::Immutable);
}

std::string newerLayout(int version) {
    return fmt::format(
        "it was saved by a newer version of the game (save layout {}, this version knows {})",
        version, SqlitePrefsFile::kLayoutVersion);
}

// SQLite's words for a folder it cannot write in ("attempt to write a readonly database") do
// not say where the fault is; a player can act on these.
std::string whyNotWritable(const std::string& path, const std::string& sqliteSays) {
    const std::filesystem::path file(path);
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    if (::access(folder.c_str(), W_OK) != 0) {
        return fmt::format("the folder {} is not writable ({}; {})", folder, std::strerror(errno),
                           sqliteSays);
    }
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
        return fmt::format("the file is not writable ({}; {})", std::strerror(errno), sqliteSays);
    }
    return sqliteSays;
}

// For a save that could not be opened at all: a missing file that cannot be made is the
// folder's fault, an existing one the file's.
std::string whyNotUsable(const std::string& path, const std::string& sqliteSays) {
    if (::access(path.c_str(), F_OK) != 0) return whyNotWritable(path, sqliteSays);
    if (::access(path.c_str(), R_OK) != 0) {
        return fmt::format("the file is not readable ({}; {})", std::strerror(errno), sqliteSays);
    }
    return sqliteSays;
}

// Only a file is moved aside: a folder in its place is someone's doing, not damage.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::status(path, ec));
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::make_unique<WriteBehindStore>(nullptr, SaveLock(), nullptr);
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& path, Log& log) {
    if (path.empty()) return inMemoryBecause(log, "no preference file path given");
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return inMemoryBecause(
                log, fmt::format("cannot create folder {}: {}", folder.string(), ec.message()));
        }
    }

    // Before anything touches the file: the copy that holds the lock owns the save.
    SaveLock lock = SaveLock::acquire(path + ".lock");
    if (lock.state() == SaveLock::State::Busy) {
        SqlitePrefsFile::OpenResult opened = openForReading(path);
        if (opened.ok()) return readOnlyStore(std::move(opened), lock.problem(), log);
        opened.file.reset();
        return inMemoryBecause(
            log, fmt::format("{} is in use by another copy of the game ({})", path, opened.error));
    }

    SqlitePrefsFile::OpenResult opened = SqlitePrefsFile::open(path, Access::ReadWrite);
    if (opened.ok()) {
        if (opened.layoutVersion > SqlitePrefsFile::kLayoutVersion) {
            const int version = opened.layoutVersion;
            opened.file.reset();
            opened = SqlitePrefsFile::open(path, Access::ReadOnly);
            if (!opened.ok()) {
                opened.file.reset();
                return inMemoryBecause(log, fmt::format("{}: {}", path, newerLayout(version)));
            }
            return readOnlyStore(std::move(opened), newerLayout(version), log);
        }
        if (!opened.writable) {
            return readOnlyStore(std::move(opened),
                                 whyNotWritable(path, "SQLite opened it read-only"), log);
        }
        return storeFor(std::move(opened), std::move(lock), log);
    }

    if (!opened.damaged) {
        // The disk, the permissions or the folder are at fault, not the file: keep it as it is.
        const std::string why = opened.error;
        opened.file.reset();
        SqlitePrefsFile::OpenResult readable = openForReading(path);
        if (readable.ok()) {
            if (const int version = readable.layoutVersion;
                version > SqlitePrefsFile::kLayoutVersion) {
                return readOnlyStore(std::move(readable), newerLayout(version), log);
            }
            return readOnlyStore(std::move(readable), whyNotWritable(path, why), log);
        }
        readable.file.reset();
        return inMemoryBecause(log,
                               fmt::format("cannot use {}: {}", path, whyNotUsable(path, why)));
    }
    if (!isRegularFile(path) || lock.state() != SaveLock::State::Held) {
        opened.file.reset();
        return inMemoryBecause(
            log, fmt::format("{} is damaged ({}) and is left where it is", path, opened.error));
    }

    MoveAsideResult moved = moveAside(path, std::chrono::system_clock::now());
    // Only now: closing earlier would have deleted the -wal file that belongs to the bad one.
    opened.file.reset();
    if (!moved.error.empty()) {
        return inMemoryBecause(
            log, fmt::format("{} is damaged ({}) and could not be moved aside: {}", path,
                             opened.error, moved.error));
    }
    log.error(
        fmt::format("prefs: {} is damaged ({}); moved it to {} and starting with no "
                    "saved preferences",
                    path, opened.error, moved.destination));

    opened = SqlitePrefsFile::open(path, Access::ReadWrite);
    if (opened.ok() && opened.writable) return storeFor(std::move(opened), std::move(lock), log);
    const std::string why = opened.ok() ? "it opened read-only" : opened.error;
    opened.file.reset();
    return inMemoryBecause(log, fmt::format("cannot create a fresh {}: {}", path, why));
}

}  // namespace rodovia
