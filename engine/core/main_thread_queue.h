#pragma once
// Work handed from worker threads (downloads, the ad network) to the main thread, which runs
// it at the start of the next frame. Safe to post from any thread.
#include <functional>
#include <mutex>
#include <vector>

namespace rodovia {

class MainThreadQueue {
  public:
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }

    // Runs everything posted so far; work posted while draining waits for the next call.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& work : batch) work();
    }

    [[nodiscard]] bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace rodovia
