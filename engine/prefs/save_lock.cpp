#include "engine/prefs/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace rodovia {

SaveLock SaveLock::acquire(const std::string& lockPath) {
    SaveLock lock;
    lock.path_ = lockPath;
    // Not inherited by child processes: a launched program must not keep the save locked.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        lock.problem_ = std::string("cannot open ") + lockPath + ": " + std::strerror(errno);
        return lock;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.state_ = State::Busy;
            lock.problem_ = "another copy of the game is using it";
        } else {
            lock.problem_ = std::string("cannot lock ") + lockPath + ": " + std::strerror(error);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      path_(std::move(other.path_)),
      problem_(std::move(other.problem_)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        path_ = std::move(other.path_);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

SaveLock::~SaveLock() { release(); }

void SaveLock::release() {
    // The file stays: deleting it would let a third copy lock a new file while a second one
    // still waits on the old one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace rodovia
