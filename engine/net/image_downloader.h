#pragma once
// Downloads images for textures on a worker thread of its own and hands each result to the main
// thread through the main-thread queue, so callbacks run where the scene lives. Construct and
// destroy it on the main thread; the queue and the reachability must outlive it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/net/reachability.h"
#include "engine/render/texture.h"

namespace rodovia {

struct ImageDownloadSettings {
    // net.download.connect_timeout_ms, 5000: longest wait for the connection to open
    long connectTimeoutMs = 5000;
    // net.download.timeout_ms, 20000: each download's deadline, counted from its request (time
    // waiting for a turn included, redirects included); past it the download fails "timed out"
    long timeoutMs = 20000;
    // net.download.stall_ms, 2000: a transfer that has received nothing for this long (a host
    // that never answers) stops holding one of the max_parallel turns, so later requests start;
    // it goes on until its deadline
    long stallMs = 2000;
    // net.download.max_bytes, 8388608: largest body accepted; the transfer stops beyond it
    std::size_t maxBytes = std::size_t{8} * 1024 * 1024;
    // net.download.max_redirects, 5: redirects followed before the request fails
    long maxRedirects = 5;
    // net.download.max_pixels, 16777216: largest decoded image (width x height) accepted
    std::size_t maxPixels = std::size_t{4096} * 4096;
    // net.download.max_parallel, 4: transfers that are receiving at the same time; later ones
    // wait their turn
    int maxParallel = 4;
    // net.download.max_open, 32: transfers open at once, stalled ones included
    int maxOpen = 32;
    // net.download.user_agent, "Rodovia/0.1": the User-Agent header sent
    std::string userAgent = "Rodovia/0.1";
};

enum class ImageDownloadError {
    None,
    Offline,           // "offline": reachability says no; nothing was sent
    InvalidAddress,    // "empty address", "invalid address"
    SchemeNotAllowed,  // "scheme not allowed": not http or https, also after a redirect
    Http,              // "HTTP 404": the server answered with a status other than 2xx
    TooLarge,          // "larger than N bytes", or an image of too many pixels
    TimedOut,          // "timed out"
    TooManyRedirects,  // "more than N redirects"
    NotAnImage,        // "not an image": the body did not decode
    Network,           // anything else the transfer met, with libcurl's words for it
};

struct ImageDownloadResult {
    std::string url;
    std::optional<Texture> texture;  // set exactly when error is None
    ImageDownloadError error = ImageDownloadError::None;
    std::string reason;  // why it failed, short ("HTTP 404", "timed out"); empty on success

    [[nodiscard]] bool ok() const { return texture.has_value(); }
    // The log line for a failure: "image download failed: <url>: <reason>".
    [[nodiscard]] std::string errorLine() const;
};

class ImageDownloader {
  public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(ImageDownloadResult)>;

    ImageDownloader(MainThreadQueue& mainThread, Reachability& reachability,
                    ImageDownloadSettings settings = {});
    // Stops every transfer, joins the worker; no callback runs afterwards, not even one
    // already waiting in the queue.
    ~ImageDownloader();
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // Fetches `url` and decodes it into a texture of the image's size in `format` (no
    // mipmaps). The callback runs exactly once on the main thread, unless the request is
    // cancelled or the downloader destroyed first. When reachability says offline no
    // connection is made and the callback gets ImageDownloadError::Offline.
    RequestId request(std::string url, TextureFormat format, Callback callback);

    // Drops a request: its transfer stops and its callback never runs. Main thread.
    void cancel(RequestId id);

    [[nodiscard]] const ImageDownloadSettings& settings() const { return settings_; }

  private:
    struct Job;
    struct Transfer;

    void run();
    void deliver(const std::shared_ptr<Job>& job, ImageDownloadResult result);
    void startTransfer(const std::shared_ptr<Job>& job);
    // Transfers that hold a turn: not stalled.
    [[nodiscard]] std::size_t receivingTransfers() const;
    void finishTransfer(Transfer& transfer, int curlCode);
    void wake();

    MainThreadQueue& mainThread_;
    Reachability& reachability_;
    const ImageDownloadSettings settings_;
    // Shared with callbacks in the queue: false once the downloader is gone.
    std::shared_ptr<bool> alive_;

    std::mutex mutex_;
    std::vector<std::shared_ptr<Job>> waiting_;                 // not started yet
    std::unordered_map<RequestId, std::shared_ptr<Job>> jobs_;  // callback not run yet
    std::vector<std::unique_ptr<Transfer>> running_;            // worker thread only
    RequestId nextId_ = 1;
    bool stopping_ = false;
    void* multi_ = nullptr;  // curl multi handle, woken from other threads
    std::thread worker_;
};

}  // namespace rodovia
