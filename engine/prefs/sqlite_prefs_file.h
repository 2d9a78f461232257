#pragma once
// The preference file on disk: one SQLite connection in WAL mode with its statements prepared
// once. Every float is kept as its 32 bits beside an explicit type, so ints and floats stay
// apart and a float reads back bit for bit. The layout's version is SQLite's user_version.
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
    // The layout this game writes. Files from before versioning say 0 and hold the same layout;
    // the first save stamps them.
    static constexpr int kLayoutVersion = 1;

    enum class Access {
        ReadWrite,  // open or create, for play
        ReadOnly,   // read what is there; never writes
        Immutable,  // read-only where SQLite cannot even make its lock files (read-only folder)
    };

    struct OpenResult {
        // Set even when opening failed: closing the last connection deletes the -wal file, so
        // the caller closes a failed one only after moving the file aside.
        std::unique_ptr<SqlitePrefsFile> file;
        std::vector<std::pair<std::string, PreferenceStore::Value>> rows;
        std::string error;                  // why opening failed
        bool damaged = false;               // the content is bad: moving it aside may help
        std::vector<std::string> problems;  // rows skipped while reading (file still usable)
        std::string journalMode;            // what SQLite answered to journal_mode=WAL
        int layoutVersion = 0;              // the file's user_version
        // The connection may write: opened ReadWrite, SQLite did not fall back to read-only
        // (a read-only file) and the layout is not newer than ours. Without it, no write
        // statement exists.
        bool writable = false;

        [[nodiscard]] bool ok() const { return error.empty(); }
    };

    // Opens (or, for ReadWrite, creates) `path` (its folder must exist), checks its integrity
    // and reads every row.
    static OpenResult open(const std::string& path, Access access);

    // Whether an SQLite result code blames the file's content (corrupt, not a database), as
    // opposed to the disk, the permissions or another process.
    [[nodiscard]] static bool isDamage(int sqliteCode);

    SqlitePrefsFile(const SqlitePrefsFile&) = delete;
    SqlitePrefsFile& operator=(const SqlitePrefsFile&) = delete;
    ~SqlitePrefsFile();

    struct WriteResult {
        std::string error;     // the write failed; nothing of the batch is in the file
        std::string mismatch;  // written, but the file does not read back what memory holds
    };
    // Writes the table's pending keys in one transaction, then reads the whole table back in
    // that transaction and compares it with `table` (a key stored twice or a value that reads
    // back differently is a damaged file that passed the checks at open). Only for a writable
    // file.
    [[nodiscard]] WriteResult write(const PrefTable& table);

    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    explicit SqlitePrefsFile(std::string path) : path_(std::move(path)) {}
    [[nodiscard]] std::string verify(const PrefTable& table);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* stampVersion_ = nullptr;  // until the file carries our layout version
};

}  // namespace rodovia
