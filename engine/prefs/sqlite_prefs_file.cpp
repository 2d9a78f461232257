#include "engine/prefs/sqlite_prefs_file.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <string_view>
#include <variant>

namespace rodovia {

namespace {

// STRICT keeps SQLite from turning one kind of number into the other behind our back.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('float', 'int')),"
    " value INTEGER NOT NULL"
    ") STRICT, WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// These say nothing about the file's content: moving the file aside would throw good data away.
bool blamesFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

std::string describe(sqlite3* db, int rc, std::string_view step) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{}: {} (SQLite code {})", step, message, rc);
}

// Runs `sql` and collects the first column of every row.
int query(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out.emplace_back(text != nullptr ? text : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Steps a reusable statement once and leaves it ready for the next use.
int runOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

}  // namespace

SqlitePrefsFile::OpenResult SqlitePrefsFile::open(const std::string& path) {
    OpenResult result;
    std::unique_ptr<SqlitePrefsFile> file(new SqlitePrefsFile(path));
    auto fail = [&](int rc, std::string_view step) {
        result.error = describe(file->db_, rc, step);
        result.fileAtFault = blamesFile(rc);
        result.rows.clear();
        result.file = std::move(file);
        return std::move(result);
    };

    int rc = sqlite3_open_v2(path.c_str(), &file->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(file->db_, 1);
    sqlite3_busy_timeout(file->db_, 100);
    // The file is outside our control: do not let its schema run anything.
    sqlite3_db_config(file->db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(file->db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    std::vector<std::string> lines;
    rc = query(file->db_, "PRAGMA quick_check", lines);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    if (lines.empty() || lines.front() != "ok") {
        std::string found;
        for (size_t i = 0; i < lines.size() && i < 3; ++i) found += (i ? "; " : "") + lines[i];
        result.error = "integrity check: " + (found.empty() ? std::string("no answer") : found);
        result.fileAtFault = true;
        result.file = std::move(file);
        return result;
    }

    lines.clear();
    rc = query(file->db_, "PRAGMA journal_mode=WAL", lines);
    if (rc != SQLITE_OK) return fail(rc, "PRAGMA journal_mode=WAL");
    result.journalMode = lines.empty() ? std::string() : lines.front();
    // With WAL, NORMAL can lose the last commits to a power cut but never corrupts the file.
    rc = sqlite3_exec(file->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "PRAGMA synchronous=NORMAL");
    rc = sqlite3_exec(file->db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "create table prefs");

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(file->db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "read prefs");
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        std::string_view type = typeText != nullptr ? typeText : "";
        const bool isInteger = sqlite3_column_type(select, 2) == SQLITE_INTEGER;
        const sqlite3_int64 raw = sqlite3_column_int64(select, 2);
        if (isInteger && type == "float" && raw >= 0 && raw <= UINT32_MAX) {
            result.rows.emplace_back(std::move(key),
                                     std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
        } else if (isInteger && type == "int" && raw >= INT_MIN && raw <= INT_MAX) {
            result.rows.emplace_back(std::move(key), static_cast<int>(raw));
        } else {
            result.problems.push_back(
                fmt::format("key \"{}\" has type \"{}\" and a value out of its range", key, type));
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, "read prefs");

    const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
    struct Prepared {
        const char* sql;
        sqlite3_stmt** stmt;
    };
    for (const auto& [sql, stmt] :
         {Prepared{"BEGIN IMMEDIATE", &file->begin_}, Prepared{kUpsert, &file->upsert_},
          Prepared{"COMMIT", &file->commit_}, Prepared{"ROLLBACK", &file->rollback_}}) {
        rc = sqlite3_prepare_v3(file->db_, sql, -1, persistent, stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sql);
    }

    result.file = std::move(file);
    return result;
}

SqlitePrefsFile::~SqlitePrefsFile() {
    for (sqlite3_stmt* stmt : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(stmt);
    // Closing the last connection checkpoints the WAL into the main file.
    sqlite3_close(db_);
}

std::string SqlitePrefsFile::write(const PrefTable& table) {
    if (table.pending().empty()) return {};
    int rc = runOnce(begin_);
    if (rc != SQLITE_DONE) return describe(db_, rc, "begin transaction");

    std::string error;
    for (uint32_t index : table.pending()) {
        const PrefEntry& entry = table.entry(index);
        const std::string& key = entry.key;
        if (key.size() > INT_MAX) {
            error = "a key is too long to save";
            break;
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const float* f = std::get_if<float>(&entry.value)) {
            sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert_, 3, std::get<int>(entry.value));
        }
        rc = sqlite3_step(upsert_);
        if (rc != SQLITE_DONE) error = describe(db_, rc, fmt::format("save key \"{}\"", key));
        sqlite3_reset(upsert_);
        if (!error.empty()) break;
    }
    if (error.empty()) {
        rc = runOnce(commit_);
        if (rc != SQLITE_DONE) error = describe(db_, rc, "commit");
    }
    if (!error.empty() && sqlite3_get_autocommit(db_) == 0) runOnce(rollback_);
    return error;
}

}  // namespace rodovia
