#pragma once
// Whether the internet can be reached: forced by a setting, or learnt from a quick connection
// to a probe address. Asking never blocks: the probe runs on a thread of its own and its answer
// is cached, then probed again once it is older than the refresh age (the old answer stands
// while the new probe runs). Until the first probe ends the status is Unknown; the image
// downloader holds its requests until then.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace rodovia {

enum class ReachabilityMode { Probe, ForcedOnline, ForcedOffline };

enum class ReachabilityStatus { Unknown, Online, Offline };

struct ReachabilitySettings {
    // net.reachability.mode, "probe": "online"/"offline" force the answer, "probe" asks the net
    ReachabilityMode mode = ReachabilityMode::Probe;
    // net.reachability.probe_url, "https://example.com/": connecting there (no request) = online
    std::string probeUrl = "https://example.com/";
    // net.reachability.probe_timeout_ms, 1500: longest a probe may take before it counts as offline
    int probeTimeoutMs = 1500;
    // net.reachability.refresh_s, 60: age in seconds after which a cached answer is probed again
    int refreshSeconds = 60;
};

// Parses the text form of the mode setting ("probe", "online", "offline"); false if unknown.
[[nodiscard]] bool parseReachabilityMode(std::string_view text, ReachabilityMode& mode);

class Reachability {
  public:
    // In Probe mode the first probe starts here.
    explicit Reachability(ReachabilitySettings settings = {});
    // Stops a running probe at once and waits for its thread.
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // The cached answer; starts a probe when it is stale. Any thread.
    [[nodiscard]] ReachabilityStatus status();
    // Online only; Unknown counts as not reachable.
    [[nodiscard]] bool isReachable() { return status() == ReachabilityStatus::Online; }
    // Waits up to `timeout` for the first answer. Meant for worker threads and tests.
    ReachabilityStatus waitForStatus(std::chrono::milliseconds timeout);
    // Starts a probe now unless one is running (no effect in the forced modes).
    void refresh();
    // Number of probes started so far.
    [[nodiscard]] int probeCount() const;

    [[nodiscard]] const ReachabilitySettings& settings() const { return settings_; }

  private:
    void startProbeLocked();
    void runProbe();

    const ReachabilitySettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    ReachabilityStatus status_ = ReachabilityStatus::Unknown;
    std::chrono::steady_clock::time_point answeredAt_{};
    bool probing_ = false;
    bool stopping_ = false;
    int probes_ = 0;
    void* multi_ = nullptr;  // the running probe's curl multi handle, to wake it on shutdown
    std::thread probe_;
};

}  // namespace rodovia
