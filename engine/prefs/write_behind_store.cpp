// The store the game uses: values live in a PrefTable; changed keys go to the SQLite file in
// one transaction per flush.
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/log.h"
#include "engine/prefs/move_aside.h"
#include "engine/prefs/pref_table.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_prefs_file.h"

namespace rodovia {

namespace {

constexpr double kFlushInterval = 1.0;

class WriteBehindStore final : public PreferenceStore {
  public:
    WriteBehindStore(std::unique_ptr<SqlitePrefsFile> file, Log* log)
        : file_(std::move(file)), log_(log) {}
    ~WriteBehindStore() override { flush(); }

    PrefTable& table() { return table_; }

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
        if (now - *lastFlushAt_ < kFlushInterval || table_.pending().empty()) return;
        lastFlushAt_ = now;
        flush();
    }

    void flush() override {
        if (table_.pending().empty()) return;
        if (!file_) {
            table_.clearPending();
            return;
        }
        std::string error = file_->write(table_);
        if (error.empty()) {
            table_.clearPending();
            if (failing_ && log_ != nullptr) {
                log_->info(fmt::format("prefs: saving to {} works again", file_->path()));
            }
            failing_ = false;
            return;
        }
        // Said once per run of failures: the game flushes every second.
        if (!failing_ && log_ != nullptr) {
            log_->error(fmt::format("prefs: cannot save {} changed keys to {}: {}; will retry",
                                    table_.pending().size(), file_->path(), error));
        }
        failing_ = true;
    }

    size_t pendingCount() const override { return table_.pending().size(); }
    bool isPersistent() const override { return file_ != nullptr; }
    std::map<std::string, Value> snapshot() const override { return table_.snapshot(); }

  private:
    PrefTable table_;
    std::unique_ptr<SqlitePrefsFile> file_;
    Log* log_;
    std::optional<double> lastFlushAt_;
    bool failing_ = false;
};

std::unique_ptr<PreferenceStore> inMemoryBecause(Log& log, const std::string& why) {
    log.error(
        fmt::format("prefs: {}; preferences are kept in memory only and will not be saved", why));
    return std::make_unique<WriteBehindStore>(nullptr, &log);
}

std::unique_ptr<PreferenceStore> storeFor(SqlitePrefsFile::OpenResult opened, Log& log) {
    const std::string& path = opened.file->path();
    if (opened.journalMode != "wal") {
        log.info(fmt::format("prefs: {} is in journal mode \"{}\" (WAL not available)", path,
                             opened.journalMode));
    }
    for (const std::string& problem : opened.problems) {
        log.error(fmt::format("prefs: {}: skipped unreadable row: {}", path, problem));
    }
    auto store = std::make_unique<WriteBehindStore>(std::move(opened.file), &log);
    for (auto& [key, value] : opened.rows) store->table().load(std::move(key), value);
    return store;
}

// Only a file is moved aside: a folder in its place is someone's doing, not damage.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::status(path, ec));
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::make_unique<WriteBehindStore>(nullptr, nullptr);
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

    SqlitePrefsFile::OpenResult opened = SqlitePrefsFile::open(path);
    if (opened.ok()) return storeFor(std::move(opened), log);
    if (!opened.fileAtFault || !isRegularFile(path)) {
        opened.file.reset();
        return inMemoryBecause(log, fmt::format("cannot use {}: {}", path, opened.error));
    }

    MoveAsideResult moved = moveAside(path, std::chrono::system_clock::now());
    // Only now: closing earlier would have deleted the -wal file that belongs to the bad one.
    opened.file.reset();
    if (!moved.error.empty()) {
        return inMemoryBecause(
            log, fmt::format("{} is unreadable ({}) and could not be moved aside: {}", path,
                             opened.error, moved.error));
    }
    log.error(
        fmt::format("prefs: {} is unreadable ({}); moved it to {} and starting with no "
                    "saved preferences",
                    path, opened.error, moved.destination));

    opened = SqlitePrefsFile::open(path);
    if (opened.ok()) return storeFor(std::move(opened), log);
    opened.file.reset();
    return inMemoryBecause(log, fmt::format("cannot create a fresh {}: {}", path, opened.error));
}

}  // namespace rodovia
