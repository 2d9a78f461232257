#pragma once
// The preference store: a flat map from key text to a float or an int, kept in memory and
// written behind to SQLite. One key holds one type; writing a key with the other type
// replaces it. Writes of an unchanged value cost a lookup and nothing more.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rodovia {

class Log;

class PreferenceStore {
  public:
    using Value = std::variant<float, int>;

    // A store with no file: nothing survives the process.
    static std::unique_ptr<PreferenceStore> inMemory();
    // Opens (or creates) the SQLite file at `path`, creating parent folders, and locks it
    // (`path`.lock) for the store's life. Never fails; what it could not do goes to `log`:
    // - a file that fails its integrity check (corrupt, not a database) is moved aside with its
    //   -wal and -shm files and the store starts empty;
    // - a file that can be read but not written (read-only file or folder, a full disk, held
    //   by another copy of the game, saved by a newer version of the game) is loaded and
    //   played in memory, never written, and one error line says which file and why;
    // - without any usable file the store runs in memory, saying why.
    // The store logs to `log` until setLog() names another.
    static std::unique_ptr<PreferenceStore> open(const std::string& path, Log& log);
    // $XDG_DATA_HOME/rodovia/prefs.db, or ~/.local/share/rodovia/prefs.db.
    static std::string defaultPath();

    // Flushes what is still pending.
    virtual ~PreferenceStore() = default;

    // Where failures of later flushes are told (nullptr: nowhere). The log must outlive the
    // store or be replaced first; the World points its store at its own log.
    virtual void setLog(Log* log) = 0;

    [[nodiscard]] virtual bool hasKey(std::string_view key) const = 0;
    // Reading a missing key, or a key that holds the other type, gives `fallback`.
    [[nodiscard]] virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    [[nodiscard]] virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    // A float counts as unchanged only when its bits are the same (so -0.0 replaces 0.0).
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setInt(std::string_view key, int value) = 0;

    // Writes changed keys in one transaction if at least a second has passed since the last
    // flush; `now` is unscaled seconds from any fixed origin. The first call starts the clock.
    // While saving fails the wait doubles up to 8 s, and is a second again once one succeeds.
    virtual void flushIfDue(double now) = 0;
    // Writes changed keys now (scene load, pause, quit).
    virtual void flush() = 0;
    // The save before the game may end (quit, window closed, going to the background): writes
    // what is pending and, while that fails (another program holding the file's write lock, a
    // full disk), tries again with growing pauses until `budgetSeconds` have passed. `waiting`
    // runs before each pause (a window shows "saving…"). A failure that remains is logged every
    // time, naming the file and the reason, and returned; nothing once every value is in the
    // file or when there is no file to write. The values stay in memory and pending either way.
    virtual std::optional<std::string> flushBeforeExit(double budgetSeconds,
                                                       const std::function<void()>& waiting) = 0;
    // Keys changed since the last successful flush. A failed write keeps them pending and is
    // tried again by the next flush; each distinct reason is logged once (naming the file) until
    // a flush succeeds again.
    [[nodiscard]] virtual size_t pendingCount() const = 0;
    // False when nothing reaches a file: inMemory(), or open() found no file it may write.
    [[nodiscard]] virtual bool isPersistent() const = 0;

    // Every key and value, sorted by key (for the state dump).
    [[nodiscard]] virtual std::map<std::string, Value> snapshot() const = 0;
};

}  // namespace rodovia
