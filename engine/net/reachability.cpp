/*
 * Answers whether the internet counts as reachable, either by a forced setting or by a short
 * connection attempt on a thread of its own. status() never waits for a running probe's answer: it
 * returns the last one and starts a new probe when that has grown old. mutex_ guards the status,
 * the flags and multi_, and probing_ keeps it to one probe at a time.
 */
#include "engine/net/reachability.h"

#include <curl/curl.h>

#include "engine/net/curl_global.h"

namespace rodovia {

// Matches whole lower-case words; on anything else it returns false and leaves mode as it was.
bool parseReachabilityMode(std::string_view text, ReachabilityMode& mode) {
    if (text == "probe") {
        mode = ReachabilityMode::Probe;
    } else if (text == "online") {
        mode = ReachabilityMode::ForcedOnline;
    } else if (text == "offline") {
        mode = ReachabilityMode::ForcedOffline;
    } else {
        return false;
    }
    return true;
}

Reachability::Reachability(ReachabilitySettings settings) : settings_(std::move(settings)) {
    net::ensureCurlReady();
    switch (settings_.mode) {
        case ReachabilityMode::ForcedOnline:
            status_ = ReachabilityStatus::Online;
            break;
        case ReachabilityMode::ForcedOffline:
            status_ = ReachabilityStatus::Offline;
            break;
        case ReachabilityMode::Probe: {
            // The new thread may reach for mutex_ at once and then waits until this block lets go.
            std::lock_guard lock(mutex_);
            startProbeLocked();
            break;
        }
    }
}

Reachability::~Reachability() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    // Joined without the lock, because runProbe() needs it to finish.
    if (probe_.joinable()) probe_.join();
}

ReachabilityStatus Reachability::status() {
    std::lock_guard lock(mutex_);
    // The old answer stays in status_ during a refresh, so it does not fall back to Unknown. With
    // refreshSeconds at 30, a call 31 seconds after the last answer starts a probe and still
    // returns that answer.
    if (settings_.mode == ReachabilityMode::Probe && !probing_ &&
        status_ != ReachabilityStatus::Unknown &&
        std::chrono::steady_clock::now() - answeredAt_ >
            std::chrono::seconds(settings_.refreshSeconds)) {
        startProbeLocked();
    }
    return status_;
}

// Returns at once if an answer is known, as in the forced modes; after the timeout the result can
// still be Unknown.
ReachabilityStatus Reachability::waitForStatus(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    answered_.wait_for(lock, timeout, [this] { return status_ != ReachabilityStatus::Unknown; });
    return status_;
}

void Reachability::refresh() {
    std::lock_guard lock(mutex_);
    if (settings_.mode == ReachabilityMode::Probe && !probing_) startProbeLocked();
}

int Reachability::probeCount() const {
    std::lock_guard lock(mutex_);
    return probes_;
}

// The caller must hold mutex_ and have seen probing_ false. The old thread is joined first because
// assigning to a joinable std::thread ends the program.
void Reachability::startProbeLocked() {
    if (stopping_) return;
    // The previous probe cleared probing_ as its last step under the lock, so this join
    // cannot wait on us.
    if (probe_.joinable()) probe_.join();
    probing_ = true;
    ++probes_;
    probe_ = std::thread([this] { runProbe(); });
}

void Reachability::runProbe() {
    net::ensureCurlReady();
    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    bool online = false;
    if (multi != nullptr && easy != nullptr) {
        // libcurl reads a timeout of 0 as its default or as no limit, so the smallest value passed
        // on is 1 ms.
        const long timeout = settings_.probeTimeoutMs > 0 ? settings_.probeTimeoutMs : 1;
        curl_easy_setopt(easy, CURLOPT_URL, settings_.probeUrl.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Stops once the connection stands; no HTTP request is sent.
        curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_multi_add_handle(multi, easy);
        {
            std::lock_guard lock(mutex_);
            // Published so the destructor can cut the poll short. If stopping_ was set earlier,
            // the loop sees it before its first poll.
            multi_ = multi;
        }
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
            }
            if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            // Without a finished message, as after a failed perform, online stays false and the
            // probe counts as offline.
            if (message->msg == CURLMSG_DONE) online = message->data.result == CURLE_OK;
        }
        {
            std::lock_guard lock(mutex_);
            multi_ = nullptr;
        }
        curl_multi_remove_handle(multi, easy);
    }
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);

    std::lock_guard lock(mutex_);
    // A probe cut short by the destructor says nothing about the network, so the status is left
    // alone.
    if (!stopping_) {
        status_ = online ? ReachabilityStatus::Online : ReachabilityStatus::Offline;
        answeredAt_ = std::chrono::steady_clock::now();
    }
    probing_ = false;
    answered_.notify_all();
}

}  // namespace rodovia
