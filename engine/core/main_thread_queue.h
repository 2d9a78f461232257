#pragma once
// Work handed from worker threads (downloads, the ad network) to the main thread, which runs
// it at the start of the next frame. Safe to post from any thread.
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace rodovia {

class MainThreadQueue {
  public:
    // `from` names the poster in messages about the work ("image download").
    void post(std::function<void()> work, std::string from = "a worker thread") {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(work), std::move(from)});
    }

    // Runs everything posted so far, each piece through `run` (which may guard it); work
    // posted while draining waits for the next call.
    using Runner = std::function<void(const std::string& from, const std::function<void()>& work)>;
    void drain(const Runner& run = {}) {
        std::vector<Item> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& item : batch) {
            if (run) {
                run(item.from, item.work);
            } else {
                item.work();
            }
        }
    }

    [[nodiscard]] bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

  private:
    struct Item {
        std::function<void()> work;
        std::string from;
    };
    mutable std::mutex mutex_;
    std::vector<Item> pending_;
};

}  // namespace rodovia
