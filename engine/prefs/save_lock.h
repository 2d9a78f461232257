#pragma once
// An advisory lock on a save, held for the store's life, so that two copies of the game never
// write the same file: a sidecar "<save>.lock" locked with flock. The kernel drops the lock when
// the process ends, however it ends, so a crash never leaves a save locked.
#include <string>

namespace rodovia {

class SaveLock {
  public:
    enum class State {
        Held,         // this process holds the lock
        Busy,         // another process (another copy of the game) holds it
        Unavailable,  // the lock file cannot be made (a read-only folder, for one)
    };

    // Never blocks.
    static SaveLock acquire(const std::string& lockPath);

    SaveLock() = default;
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    [[nodiscard]] State state() const { return state_; }
    // Why the lock is not held (Busy or Unavailable).
    [[nodiscard]] const std::string& problem() const { return problem_; }
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    void release();

    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string path_;
    std::string problem_;
};

}  // namespace rodovia
