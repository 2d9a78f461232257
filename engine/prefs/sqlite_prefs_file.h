#pragma once
// The preference file on disk: one SQLite connection in WAL mode with its statements prepared
// once. Every float is kept as its 32 bits beside an explicit type, so ints and floats stay
// apart and a float reads back bit for bit.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/pref_table.h"
#include "engine/prefs/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rodovia {

class SqlitePrefsFile {
  public:
    struct OpenResult {
        // Set even when opening failed: closing the last connection deletes the -wal file, so
        // the caller closes a failed one only after moving the file aside.
        std::unique_ptr<SqlitePrefsFile> file;
        std::vector<std::pair<std::string, PreferenceStore::Value>> rows;
        std::string error;                  // why opening failed
        bool fileAtFault = false;           // the file's content is bad: moving it aside may help
        std::vector<std::string> problems;  // rows skipped while reading (file still usable)
        std::string journalMode;            // what SQLite answered to journal_mode=WAL

        [[nodiscard]] bool ok() const { return error.empty(); }
    };

    // Opens or creates `path` (its folder must exist), checks its integrity and reads every row.
    static OpenResult open(const std::string& path);

    SqlitePrefsFile(const SqlitePrefsFile&) = delete;
    SqlitePrefsFile& operator=(const SqlitePrefsFile&) = delete;
    ~SqlitePrefsFile();

    // Writes the table's pending keys in one transaction. Returns an empty string on success,
    // otherwise why; after a failure nothing of the batch is in the file.
    [[nodiscard]] std::string write(const PrefTable& table);

    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    explicit SqlitePrefsFile(std::string path) : path_(std::move(path)) {}

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace rodovia
