#pragma once
// What a background scene load shows to whoever started it: progress 0..1 and whether it is
// over. Written by the load (from any thread), read by the game on the main thread.
#include <atomic>
#include <string>

namespace rodovia {

class SceneLoadHandle {
  public:
    explicit SceneLoadHandle(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
    // 0 when started, 1 once the scene has replaced the current one.
    [[nodiscard]] float progress() const { return progress_.load(std::memory_order_acquire); }
    // True once the scene is in place, or the load failed (the current scene then stays).
    [[nodiscard]] bool isDone() const { return done_.load(std::memory_order_acquire); }
    [[nodiscard]] bool failed() const { return failed_.load(std::memory_order_acquire); }

    // Progress only moves forward; finish(false) sets it to 1.
    void report(float progress);
    void finish(bool failed);

  private:
    std::string sceneName_;
    std::atomic<float> progress_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
};

}  // namespace rodovia
