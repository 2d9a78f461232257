/*
 * Fetches images on one worker thread that drives a libcurl multi handle, decodes them there and
 * posts the results to the main thread. request() files a Job in jobs_ and waiting_ and wakes the
 * worker; run() moves jobs from waiting_ to running_ as turns come free, and finishTransfer()
 * turns an ended transfer into a result for deliver(). mutex_ guards the state that both threads
 * touch, while running_ belongs to the worker and needs no lock. A job stays in jobs_ until its
 * callback is due, so cancel() can reach it at any stage up to then.
 */
#include "engine/net/image_downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <span>
#include <unordered_map>

#include "engine/net/curl_global.h"
#include "engine/net/web_address.h"
#include "engine/render/image_decode.h"

namespace rodovia {

using Clock = std::chrono::steady_clock;

// Shared by jobs_, waiting_, a Transfer and the posted result, so it lives until the last of them
// lets go. The plain fields are filled in before the job is put where the worker can see it.
struct ImageDownloader::Job {
    RequestId id = 0;
    std::string url;
    Clock::time_point deadline;
    TextureFormat format = TextureFormat::RGBA8;
    Callback callback;
    // Set by cancel() under the lock but read by the worker without it, hence atomic.
    std::atomic<bool> cancelled{false};
};

namespace {

// What libcurl's callbacks write for one transfer. They run inside curl_multi_perform on the
// worker thread, so no lock is needed.
struct Body {
    std::vector<std::uint8_t> bytes;
    std::size_t maxBytes = 0;
    // Tells our own refusal apart from other write errors, since libcurl reports both as
    // CURLE_WRITE_ERROR.
    bool overCap = false;
    Clock::time_point lastHeard;  // the start, or when the last byte of an answer came
};

// Any header line counts as an answer, so a slow body after a quick header is not a stall.
std::size_t heardHeader(char*, std::size_t size, std::size_t count, void* user) {
    static_cast<Body*>(user)->lastHeard = Clock::now();
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& body = *static_cast<Body*>(user);
    body.lastHeard = Clock::now();
    const std::size_t length = size * count;
    // bytes never grows past maxBytes, so the subtraction cannot wrap. With a cap of 8388608 and
    // 8388600 bytes held there is room for 8: a chunk of 8 is taken, a chunk of 9 is refused
    // whole.
    if (length > body.maxBytes - body.bytes.size()) {
        // Taking less than we were given makes libcurl abort the transfer.
        body.overCap = true;
        return 0;
    }
    body.bytes.insert(body.bytes.end(), data, data + length);
    return length;
}

}  // namespace

// One open download. libcurl keeps raw pointers to body and errorText, so a Transfer lives on the
// heap and only its unique_ptr moves when running_ changes.
struct ImageDownloader::Transfer {
    std::shared_ptr<Job> job;
    CURL* easy = nullptr;
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};

    // Runs before the members go, so the handle is closed while body and errorText still exist. A
    // handle that was added to the multi handle must have been removed from it first.
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
    }
};

namespace {

ImageDownloadResult failure(const std::string& url, ImageDownloadError error, std::string reason) {
    ImageDownloadResult result;
    result.url = url;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

std::string ImageDownloadResult::errorLine() const {
    return "image download failed: " + url + ": " + reason;
}

ImageDownloader::ImageDownloader(MainThreadQueue& mainThread, Reachability& reachability,
                                 ImageDownloadSettings settings)
    : mainThread_(mainThread),
      reachability_(reachability),
      settings_(std::move(settings)),
      alive_(std::make_shared<bool>(true)) {
    // Must come before the thread starts, because run() creates a curl handle at once.
    net::ensureCurlReady();
    worker_ = std::thread([this] { run(); });
}

ImageDownloader::~ImageDownloader() {
    *alive_ = false;
    {
        // Setting the flag under the lock means the worker sees it on its next round; the lock
        // must be free again before wake(), which takes it too.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    worker_.join();
}

ImageDownloader::RequestId ImageDownloader::request(std::string url, TextureFormat format,
                                                    Callback callback) {
    auto job = std::make_shared<Job>();
    job->url = std::move(url);
    job->format = format;
    job->callback = std::move(callback);
    // A negative timeout counts as 0, so the job is already due when the worker first looks at it
    // and fails as timed out.
    job->deadline = Clock::now() + std::chrono::milliseconds(std::max(0L, settings_.timeoutMs));
    {
        std::lock_guard lock(mutex_);
        // Registered before the address is checked, so that even a refusal waiting in the queue
        // can be cancelled by its id.
        job->id = nextId_++;
        jobs_.emplace(job->id, job);
    }
    if (std::string refused = checkAddress(job->url, {"http", "https"}); !refused.empty()) {
        // The error kind is picked by comparing the text checkAddress() returns, so a change of
        // that wording has to be made here too.
        const auto error = refused == "scheme not allowed" ? ImageDownloadError::SchemeNotAllowed
                                                           : ImageDownloadError::InvalidAddress;
        deliver(job, failure(job->url, error, refused));
        return job->id;
    }
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(job);
    }
    wake();
    return job->id;
}

// An id that is unknown or already answered is ignored. The wake-up is done inline because wake()
// would lock mutex_ a second time.
void ImageDownloader::cancel(RequestId id) {
    std::lock_guard lock(mutex_);
    if (auto found = jobs_.find(id); found != jobs_.end()) {
        found->second->cancelled = true;
        jobs_.erase(found);
    }
    // Jobs handed to the queue already are stopped by their cancelled flag.
    if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void ImageDownloader::wake() {
    std::lock_guard lock(mutex_);
    if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Posts the result and leaves the rest to the main thread. The posted function checks alive before
// it touches the downloader, which may be gone by then.
void ImageDownloader::deliver(const std::shared_ptr<Job>& job, ImageDownloadResult result) {
    if (job->cancelled) return;
    mainThread_.post(
        [this, alive = alive_, job, result = std::move(result)]() mutable {
            if (!*alive) return;
            {
                std::lock_guard lock(mutex_);
                jobs_.erase(job->id);
            }
            // Cancelled while the answer waited in the queue.
            if (job->cancelled) return;
            // Taken out of the job and called with the lock released, so a callback may itself
            // call request() or cancel(). Clearing the job's copy means nothing the callback holds
            // lingers until the worker drops the job.
            Callback callback = std::move(job->callback);
            job->callback = nullptr;
            if (callback) callback(std::move(result));
        },
        "an image download");
}

// The worker's loop. A round sorts the waiting jobs under the lock, answers or starts them without
// it, lets libcurl work, collects finished transfers and then sleeps until something happens. It
// ends when stopping_ is seen.
void ImageDownloader::run() {
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    const std::size_t maxParallel = static_cast<std::size_t>(std::max(1, settings_.maxParallel));
    const std::size_t maxOpen =
        std::max(maxParallel, static_cast<std::size_t>(std::max(1, settings_.maxOpen)));
    while (multi != nullptr) {
        // Asked before mutex_ is taken, since status() has a lock of its own and may join a
        // finished probe thread.
        const ReachabilityStatus reach = reachability_.status();
        std::vector<std::shared_ptr<Job>> offline;
        std::vector<std::shared_ptr<Job>> late;
        std::vector<std::shared_ptr<Job>> starting;
        bool holding = false;
        bool waiting = false;
        const std::size_t receiving = receivingTransfers();
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            std::erase_if(waiting_, [](const auto& job) { return job->cancelled.load(); });
            // A download whose deadline passed while it waited for a turn never starts.
            const auto now = Clock::now();
            // Sorted out before the reachability is looked at, so a job that is both late and
            // offline reports "timed out", and one held back by an unknown reachability still
            // expires.
            std::erase_if(waiting_, [&](const auto& job) {
                if (job->deadline > now) return false;
                late.push_back(job);
                return true;
            });
            if (reach == ReachabilityStatus::Offline) {
                offline.swap(waiting_);
            } else if (reach == ReachabilityStatus::Online) {
                // Two limits apply: turns count receiving transfers, maxOpen counts stalled ones
                // as well. With 4 turns and 32 open allowed, 3 receiving out of 10 running lets
                // one more start; if all 10 have stalled, 4 may start.
                while (!waiting_.empty() && receiving + starting.size() < maxParallel &&
                       running_.size() + starting.size() < maxOpen) {
                    starting.push_back(waiting_.front());
                    waiting_.erase(waiting_.begin());
                }
            }
            holding = !waiting_.empty() && reach == ReachabilityStatus::Unknown;
            waiting = !waiting_.empty();
        }
        for (const auto& job : offline) {
            deliver(job, failure(job->url, ImageDownloadError::Offline, "offline"));
        }
        for (const auto& job : late) {
            deliver(job, failure(job->url, ImageDownloadError::TimedOut, "timed out"));
        }
        for (const auto& job : starting) startTransfer(job);

        // Transfers whose request was cancelled stop here.
        std::erase_if(running_, [multi](const std::unique_ptr<Transfer>& transfer) {
            if (!transfer->job->cancelled) return false;
            // The handle has to leave the multi handle before erase_if destroys the Transfer and
            // closes it.
            curl_multi_remove_handle(multi, transfer->easy);
            return true;
        });

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = std::find_if(running_.begin(), running_.end(), [&](const auto& t) {
                return t->easy == message->easy_handle;
            });
            if (found == running_.end()) continue;
            std::unique_ptr<Transfer> done = std::move(*found);
            running_.erase(found);
            // Copied before the handle is removed, because the message does not survive
            // curl_multi_remove_handle.
            const int code = message->data.result;
            curl_multi_remove_handle(multi, done->easy);
            finishTransfer(*done, code);
        }
        // Wake-ups (new request, cancel, shutdown) cut the wait short; while the reachability
        // is still unknown, look again soon; while requests wait for a turn, look again in time
        // to notice a transfer that stalls or a deadline that passes.
        const int wait = holding   ? 20
                         : waiting ? std::clamp(static_cast<int>(settings_.stallMs / 4), 5, 100)
                                   : 1000;
        // Also returns early on socket activity. A wake-up sent before this call is not lost: it
        // makes the next poll return at once.
        curl_multi_poll(multi, nullptr, 0, wait, nullptr);
    }
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock, so no other thread can wake the handle once it is about to be
        // destroyed.
        multi_ = nullptr;
        waiting_.clear();
        jobs_.clear();
    }
    // The order matters to libcurl: take the easy handles out, close them through
    // running_.clear(), then close the multi handle.
    for (auto& transfer : running_) curl_multi_remove_handle(multi, transfer->easy);
    running_.clear();
    if (multi != nullptr) curl_multi_cleanup(multi);
}

// Counts the transfers heard from within the last stallMs. A stalled one that receives again
// counts again, so the result can exceed maxParallel; run() therefore compares sums and does not
// subtract.
std::size_t ImageDownloader::receivingTransfers() const {
    const auto stalledSince = Clock::now() - std::chrono::milliseconds(settings_.stallMs);
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(),
                      [&](const auto& t) { return t->body.lastHeard > stalledSince; }));
}

void ImageDownloader::startTransfer(const std::shared_ptr<Job>& job) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(job->deadline - Clock::now());
    // The cast drops fractions, so 0.4 ms left becomes 0. That must not reach CURLOPT_TIMEOUT_MS,
    // where 0 means no limit.
    if (left.count() <= 0) {
        deliver(job, failure(job->url, ImageDownloadError::TimedOut, "timed out"));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->job = job;
    transfer->body.maxBytes = settings_.maxBytes;
    transfer->body.lastHeard = Clock::now();
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (easy == nullptr) {
        deliver(job, failure(job->url, ImageDownloadError::Network, "could not start a transfer"));
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    // A Content-Length above the cap fails before the body is read; the write callback
    // catches bodies that announce nothing.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBytes));
    // Makes statuses of 400 and above end as CURLE_HTTP_RETURNED_ERROR instead of delivering an
    // error page as the body.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for timeouts, which does not work in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, heardHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // multi_ is read without the lock here because the worker is the one thread that writes it. On
    // failure the unique_ptr closes the easy handle.
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        deliver(job, failure(job->url, ImageDownloadError::Network, "could not start a transfer"));
        return;
    }
    running_.push_back(std::move(transfer));
}

// Turns the end of a transfer into one delivered result: first libcurl's code, then the HTTP
// status, then the decoding. Called after the handle left the multi handle but before it is
// closed, so its status can still be read.
void ImageDownloader::finishTransfer(Transfer& transfer, int curlCode) {
    const std::string& url = transfer.job->url;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(curlCode);
    const std::string tooLarge = "larger than " + std::to_string(settings_.maxBytes) + " bytes";
    switch (code) {
        case CURLE_OK:
            break;
        case CURLE_HTTP_RETURNED_ERROR:
            return deliver(transfer.job, failure(url, ImageDownloadError::Http,
                                                 "HTTP " + std::to_string(status)));
        case CURLE_FILESIZE_EXCEEDED:
            return deliver(transfer.job, failure(url, ImageDownloadError::TooLarge, tooLarge));
        case CURLE_WRITE_ERROR:
            if (transfer.body.overCap) {
                return deliver(transfer.job, failure(url, ImageDownloadError::TooLarge, tooLarge));
            }
            break;
        case CURLE_OPERATION_TIMEDOUT:
            return deliver(transfer.job, failure(url, ImageDownloadError::TimedOut, "timed out"));
        case CURLE_TOO_MANY_REDIRECTS:
            return deliver(
                transfer.job,
                failure(url, ImageDownloadError::TooManyRedirects,
                        "more than " + std::to_string(settings_.maxRedirects) + " redirects"));
        case CURLE_UNSUPPORTED_PROTOCOL:
            return deliver(transfer.job, failure(url, ImageDownloadError::SchemeNotAllowed,
                                                 "scheme not allowed"));
        default:
            break;
    }
    if (code != CURLE_OK) {
        // errorText is the more specific message but can be empty, in which case libcurl's general
        // text for the code is used.
        const std::string detail =
            transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
        return deliver(transfer.job, failure(url, ImageDownloadError::Network, detail));
    }
    // Catches what CURLOPT_FAILONERROR lets through, such as a 304, which ends as CURLE_OK.
    if (status < 200 || status >= 300) {
        return deliver(transfer.job,
                       failure(url, ImageDownloadError::Http, "HTTP " + std::to_string(status)));
    }
    // Decoding runs on the worker, so the main thread does not pay for it.
    DecodedImage decoded = decodeImage(std::span<const std::uint8_t>(transfer.body.bytes),
                                       transfer.job->format, settings_.maxPixels);
    if (!decoded.texture) {
        // The kind comes from the start of the decoder's message; a failure worded any other way
        // is reported as TooLarge.
        const auto error = decoded.error.starts_with("not an image")
                               ? ImageDownloadError::NotAnImage
                               : ImageDownloadError::TooLarge;
        return deliver(transfer.job, failure(url, error, decoded.error));
    }
    ImageDownloadResult result;
    result.url = url;
    result.texture = std::move(decoded.texture);
    deliver(transfer.job, std::move(result));
}

}  // namespace rodovia
