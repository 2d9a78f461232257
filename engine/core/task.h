#pragma once
// Resumable tasks (C++20 coroutines) that wait a frame or some seconds of game time.
// A started task runs its first step at once; the World resumes it after the frame ticks.
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace rodovia {

struct TaskWait {
    enum class Kind { NextFrame, Seconds } kind = Kind::NextFrame;
    double seconds = 0;
};

class Task {
  public:
    struct promise_type {
        std::optional<TaskWait> wait;
        std::exception_ptr error;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }
    [[nodiscard]] Handle handle() const { return handle_; }
    void resume() { handle_.resume(); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_;
};

// co_await nextFrame(): resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = TaskWait{}; }
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// co_await waitSeconds(s): resume once s seconds of game time have passed.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = TaskWait{TaskWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }

}  // namespace rodovia
