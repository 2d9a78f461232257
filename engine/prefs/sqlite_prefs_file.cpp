#include "engine/prefs/sqlite_prefs_file.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// Codes for which the system's own reason is what a player can act on ("disk I/O error" and
// "unable to open database file" do not say that the disk is full or access is denied).
bool systemCaused(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
           primary == SQLITE_PERM || primary == SQLITE_READONLY;
}

std::string describe(sqlite3* db, int rc, std::string_view step) {
    // The connection's message is about its last call, which may not be this code's.
    const bool ours = db != nullptr && sqlite3_extended_errcode(db) == rc;
    const char* message = ours ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int systemError = ours && systemCaused(rc) ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        return fmt::format("{}: {}: {} (SQLite code {})", step, message, std::strerror(systemError),
                           rc);
    }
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

// One row of the prefs table; false (with `problem`) for a row this layout cannot hold.
bool decodeRow(sqlite3_stmt* stmt, std::string& key, PreferenceStore::Value& value,
               std::string& problem) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    key.assign(keyText != nullptr ? keyText : "",
               static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const std::string_view type = typeText != nullptr ? typeText : "";
    const bool isInteger = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
    const sqlite3_int64 raw = sqlite3_column_int64(stmt, 2);
    if (isInteger && type == "float" && raw >= 0 && raw <= UINT32_MAX) {
        value = std::bit_cast<float>(static_cast<std::uint32_t>(raw));
        return true;
    }
    if (isInteger && type == "int" && raw >= INT_MIN && raw <= INT_MAX) {
        value = static_cast<int>(raw);
        return true;
    }
    problem = fmt::format("key \"{}\" has type \"{}\" and a value out of its range", key, type);
    return false;
}

std::string valueText(const PreferenceStore::Value& value) {
    if (const float* f = std::get_if<float>(&value)) return fmt::format("{} (float)", *f);
    return fmt::format("{} (int)", std::get<int>(value));
}

bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return prefs_detail::sameBits(b, *f);
    return std::get<int>(a) == std::get<int>(b);
}

// "file:" URIs take the path percent-encoded.
std::string fileUri(const std::string& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        uri += plain ? std::string(1, c) : fmt::format("%{:02X}", u);
    }
    uri += '?';
    uri += query;
    return uri;
}

}  // namespace

bool SqlitePrefsFile::isDamage(int sqliteCode) {
    // Everything else (I/O errors, a full disk, permissions, locks) says nothing about the
    // content: moving the file aside for it would throw a sound save away.
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqlitePrefsFile::OpenResult SqlitePrefsFile::open(const std::string& path, Access access) {
    OpenResult result;
    std::unique_ptr<SqlitePrefsFile> file(new SqlitePrefsFile(path));
    auto fail = [&](int rc, std::string_view step) {
        result.error = describe(file->db_, rc, step);
        result.damaged = isDamage(rc);
        result.rows.clear();
        result.writable = false;
        result.file = std::move(file);
        return std::move(result);
    };

    int rc = SQLITE_OK;
    switch (access) {
        case Access::ReadWrite:
            rc = sqlite3_open_v2(path.c_str(), &file->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            break;
        case Access::ReadOnly:
            rc = sqlite3_open_v2(path.c_str(), &file->db_, SQLITE_OPEN_READONLY, nullptr);
            break;
        case Access::Immutable:
            rc = sqlite3_open_v2(fileUri(path, "immutable=1").c_str(), &file->db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            break;
    }
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(file->db_, 1);
    sqlite3_busy_timeout(file->db_, 100);
    // The file is outside our control: do not let its schema run anything.
    sqlite3_db_config(file->db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(file->db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // A file SQLite could only open for reading (the file is read-only) says so here.
    bool writable = access == Access::ReadWrite && sqlite3_db_readonly(file->db_, "main") == 0;

    // The full check, not quick_check: a key index out of order passes the quick one and
    // makes a key exist twice, one copy taking the saves and the other the loads.
    std::vector<std::string> lines;
    rc = query(file->db_, "PRAGMA integrity_check", lines);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    if (lines.empty() || lines.front() != "ok") {
        std::string found;
        for (size_t i = 0; i < lines.size() && i < 3; ++i) found += (i ? "; " : "") + lines[i];
        result.error = "integrity check: " + (found.empty() ? std::string("no answer") : found);
        result.damaged = true;
        result.file = std::move(file);
        return result;
    }

    lines.clear();
    rc = query(file->db_, "PRAGMA user_version", lines);
    if (rc != SQLITE_OK) return fail(rc, "read the layout version");
    result.layoutVersion = lines.empty() ? 0 : std::atoi(lines.front().c_str());
    // A newer game's file is read as far as its table looks like ours, and never written.
    if (result.layoutVersion > kLayoutVersion) writable = false;

    if (writable) {
        lines.clear();
        rc = query(file->db_, "PRAGMA journal_mode=WAL", lines);
        if (rc != SQLITE_OK) return fail(rc, "PRAGMA journal_mode=WAL");
        result.journalMode = lines.empty() ? std::string() : lines.front();
        // With WAL, NORMAL can lose the last commits to a power cut but never corrupts the file.
        rc = sqlite3_exec(file->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "PRAGMA synchronous=NORMAL");
        rc = sqlite3_exec(file->db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table prefs");
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(file->db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK && !writable && (rc & 0xff) == SQLITE_ERROR) {
        // No table of ours in a file that cannot be written: nothing to load.
        result.problems.push_back(describe(file->db_, rc, "read prefs"));
        result.file = std::move(file);
        return result;
    }
    if (rc != SQLITE_OK) return fail(rc, "read prefs");
    std::string key;
    PreferenceStore::Value value;
    std::string problem;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (decodeRow(select, key, value, problem)) {
            result.rows.emplace_back(std::move(key), value);
        } else {
            result.problems.push_back(std::move(problem));
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, "read prefs");

    if (writable) {
        struct Prepared {
            const char* sql;
            sqlite3_stmt** stmt;
        };
        std::vector<Prepared> statements = {{"BEGIN IMMEDIATE", &file->begin_},
                                            {kUpsert, &file->upsert_},
                                            {"COMMIT", &file->commit_},
                                            {"ROLLBACK", &file->rollback_},
                                            {kSelectAll, &file->selectAll_}};
        const std::string stamp = fmt::format("PRAGMA user_version = {}", kLayoutVersion);
        if (result.layoutVersion != kLayoutVersion) {
            statements.push_back({stamp.c_str(), &file->stampVersion_});
        }
        for (const auto& [sql, stmt] : statements) {
            rc = sqlite3_prepare_v3(file->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return fail(rc, sql);
        }
    }
    result.writable = writable;
    result.file = std::move(file);
    return result;
}

SqlitePrefsFile::~SqlitePrefsFile() {
    for (sqlite3_stmt* stmt : {begin_, upsert_, commit_, rollback_, selectAll_, stampVersion_}) {
        sqlite3_finalize(stmt);
    }
    // Closing the last connection checkpoints the WAL into the main file.
    sqlite3_close(db_);
}

std::string SqlitePrefsFile::verify(const PrefTable& table) {
    // The whole table, not only the keys just written: a second copy of a key is found only
    // by a scan, and it is the copy the next start would load.
    std::vector<bool> seen(table.size(), false);
    std::string key;
    PreferenceStore::Value value;
    std::string problem;
    std::string mismatch;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW && mismatch.empty()) {
        if (!decodeRow(selectAll_, key, value, problem)) continue;  // reported at open
        const int64_t index = table.findIndex(key);
        if (index < 0) continue;
        const auto i = static_cast<size_t>(index);
        const PrefEntry& entry = table.entry(static_cast<uint32_t>(i));
        if (seen[i]) {
            mismatch = fmt::format("key \"{}\" is stored twice", key);
        } else if (!sameValue(value, entry.value)) {
            mismatch = fmt::format("key \"{}\" reads back as {}, not {}", key, valueText(value),
                                   valueText(entry.value));
        }
        seen[i] = true;
    }
    sqlite3_reset(selectAll_);
    if (mismatch.empty() && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        return describe(db_, rc, "read back");
    }
    for (uint32_t index : table.pending()) {
        if (!mismatch.empty()) break;
        if (!seen[index]) {
            mismatch = fmt::format("key \"{}\" is missing after saving", table.entry(index).key);
        }
    }
    return mismatch;
}

SqlitePrefsFile::WriteResult SqlitePrefsFile::write(const PrefTable& table) {
    WriteResult result;
    if (table.pending().empty()) return result;
    if (begin_ == nullptr) {
        result.error = "the file is open for reading only";
        return result;
    }
    int rc = runOnce(begin_);
    if (rc != SQLITE_DONE) {
        result.error = describe(db_, rc, "begin transaction");
        return result;
    }

    std::string& error = result.error;
    if (stampVersion_ != nullptr) {
        rc = runOnce(stampVersion_);
        if (rc != SQLITE_DONE) error = describe(db_, rc, "stamp the layout version");
    }
    for (uint32_t index : table.pending()) {
        if (!error.empty()) break;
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
    }
    // Inside the transaction: what is compared is exactly what the commit makes durable.
    if (error.empty()) result.mismatch = verify(table);
    if (error.empty()) {
        rc = runOnce(commit_);
        if (rc != SQLITE_DONE) error = describe(db_, rc, "commit");
    }
    if (!error.empty()) {
        result.mismatch.clear();
        if (sqlite3_get_autocommit(db_) == 0) runOnce(rollback_);
        return result;
    }
    if (stampVersion_ != nullptr) {
        sqlite3_finalize(stampVersion_);
        stampVersion_ = nullptr;
    }
    return result;
}

}  // namespace rodovia
