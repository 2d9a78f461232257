/*
 * Runs the image downloader against a small HTTP server on the loopback and checks textures,
 * failures, cancelling, shutdown and the sharing of turns. The fixture gives each test a fresh
 * server with fixed routes and a fresh main-thread queue; the test then builds a Reachability and
 * an ImageDownloader on top. Finished answers wait in that queue, so a callback runs when the test
 * drains it. Tests pump the queue to receive an answer, or hold off draining to catch the moment
 * between queued and delivered. The server's record of connections and paths shows what really
 * went over the network.
 */
#include "engine/net/image_downloader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "tests/engine/net/test_http_server.h"
#include "tests/engine/net/test_images.h"

namespace rodovia {
namespace {

using namespace std::chrono_literals;

// The body limit under test: /large is one byte over it at 4097, and the PNG has to stay under it.
constexpr std::size_t kCap = 4096;

// These limits are tuned to the routes in SetUp. The 400 ms timeout is well short of the 3000 ms
// delay of /slow, and three redirects let /hop/3 through but not /hop/4. Changing a value here
// means checking the routes and the expected reason texts too.
ImageDownloadSettings testSettings() {
    ImageDownloadSettings settings;
    settings.connectTimeoutMs = 1000;
    settings.timeoutMs = 400;
    settings.maxBytes = kCap;
    settings.maxRedirects = 3;
    return settings;
}

// A forced mode settles the online question without a probe, so the server's connection count
// covers downloads alone.
ReachabilitySettings forced(ReachabilityMode mode) {
    ReachabilitySettings settings;
    settings.mode = mode;
    return settings;
}

// The queue and the server are fixture members while each downloader is a local of its test, so
// the downloader is destroyed first and its queue reference stays valid throughout.
class ImageDownloaderTest : public testing::Test {
  protected:
    void SetUp() override {
        // A proxy from the environment must not stand between the client and the loopback.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        png_ = test::encodePng(test::gradientPixels(8, 4), 8, 4);
        // The fields are status, content type, body, whether Content-Length is sent, redirect
        // target and delay in milliseconds.
        server_.route("/image.png", {200, "image/png", png_, true, "", 0});
        server_.route("/text", {200, "text/plain", "hello, this is not an image", true, "", 0});
        server_.route("/empty", {200, "image/png", "", true, "", 0});
        server_.route("/large", {200, "image/png", std::string(kCap + 1, 'x'), true, "", 0});
        // 12288 bytes with no Content-Length: the headers give no hint of the size, so the limit
        // has to be noticed while the body arrives.
        server_.route("/large-unannounced",
                      {200, "image/png", std::string(3 * kCap, 'x'), false, "", 0});
        server_.route("/slow", {200, "image/png", png_, true, "", 3000});
        // The first address is plain http, so this shows that the scheme rule also covers redirect
        // targets, not just the address asked for.
        server_.route("/to-file", {302, "text/plain", "", true, "file:///etc/passwd", 0});
        server_.route("/server-error", {500, "text/plain", "boom", true, "", 0});
        // /hop/N redirects to /hop/N-1; /hop/0 is the image.
        server_.route("/hop/0", {200, "image/png", png_, true, "", 0});
        // Fetching /hop/N takes N redirects and N + 1 requests; /hop/4 asks for 4, 3, 2, 1 and 0
        // when nothing stops it.
        for (int n = 1; n <= 6; ++n) {
            server_.route("/hop/" + std::to_string(n),
                          {302, "text/plain", "", true, "/hop/" + std::to_string(n - 1), 0});
        }
    }

    // Plays the main thread: drains the queue until the callback has run.
    ImageDownloadResult fetch(ImageDownloader& downloader, const std::string& url,
                              TextureFormat format = TextureFormat::RGBA8) {
        std::optional<ImageDownloadResult> got;
        int calls = 0;
        std::thread::id caller;
        // The callback needs no lock around these locals because it is expected to run inside
        // pumpUntil, on this very thread; the thread check below confirms it.
        downloader.request(url, format, [&](ImageDownloadResult result) {
            ++calls;
            caller = std::this_thread::get_id();
            got = std::move(result);
        });
        pumpUntil([&] { return got.has_value(); });
        EXPECT_EQ(calls, 1) << url;
        // When no callback came, caller still holds the default id, which matches no running
        // thread, so this fails as well.
        EXPECT_EQ(caller, std::this_thread::get_id()) << "callback left the main thread";
        // The stand-by result keeps the caller from reading an empty optional. Its Network error
        // is one that no test here expects, so a lost callback cannot pass for a real answer.
        return got.value_or(ImageDownloadResult{url, std::nullopt, ImageDownloadError::Network,
                                                "test: no callback"});
    }

    // Checks done before the first drain and returns without a word when the limit passes, so
    // callers must test the outcome themselves. The short sleep leaves the processor to the
    // download and server threads between drains.
    template <typename Done>
    void pumpUntil(Done done, std::chrono::milliseconds limit = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            queue_.drain();
            std::this_thread::sleep_for(1ms);
        }
    }

    std::string png_;
    test::TestHttpServer server_;
    MainThreadQueue queue_;
};

// One path with both the error code and the exact reason text, since the text is checked word for
// word.
struct FailureCase {
    const char* path;
    ImageDownloadError error;
    const char* reason;
};

class ImageDownloadFailure : public ImageDownloaderTest,
                             public testing::WithParamInterface<FailureCase> {};

// Each case runs as its own test with a fresh server. The same result is checked through its code,
// its text and its log line, so the three cannot drift apart.
TEST_P(ImageDownloadFailure, ReportsWhyAndGivesNoTexture) {
    const auto& [path, error, reason] = GetParam();
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloader downloader(queue_, online, testSettings());
    const ImageDownloadResult result = fetch(downloader, server_.url(path));
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.texture.has_value());
    EXPECT_EQ(result.error, error) << result.reason;
    EXPECT_EQ(result.reason, reason);
    // The result carries the address that was asked for, not the last one reached: /hop/4 is
    // reported as /hop/4 even though redirects were followed.
    EXPECT_EQ(result.url, server_.url(path));
    EXPECT_EQ(result.errorLine(), "image download failed: " + server_.url(path) + ": " + reason);
}

// /missing has no route, so the server's fallback gives the 404. /text and /empty both arrive with
// status 200, which shows that the bytes decide what counts as an image: /empty even claims to be
// image/png. The two /large paths must end in the same reason whether or not the size was
// announced.
INSTANTIATE_TEST_SUITE_P(
    Server, ImageDownloadFailure,
    testing::Values(
        FailureCase{"/missing", ImageDownloadError::Http, "HTTP 404"},
        FailureCase{"/server-error", ImageDownloadError::Http, "HTTP 500"},
        FailureCase{"/text", ImageDownloadError::NotAnImage, "not an image"},
        FailureCase{"/empty", ImageDownloadError::NotAnImage, "not an image (no bytes)"},
        FailureCase{"/large", ImageDownloadError::TooLarge, "larger than 4096 bytes"},
        FailureCase{"/large-unannounced", ImageDownloadError::TooLarge, "larger than 4096 bytes"},
        FailureCase{"/slow", ImageDownloadError::TimedOut, "timed out"},
        FailureCase{"/hop/4", ImageDownloadError::TooManyRedirects, "more than 3 redirects"},
        FailureCase{"/to-file", ImageDownloadError::SchemeNotAllowed, "scheme not allowed"}),
    [](const testing::TestParamInfo<FailureCase>& param) {
        // Test names may hold just letters, digits and underscores, so the rest is dropped:
        // /large-unannounced becomes largeunannounced and /hop/4 becomes hop4. Two paths that
        // differ only in punctuation would collide, and names must be unique within the suite.
        std::string name;
        for (const char* c = param.param.path; *c != '\0'; ++c) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

TEST_F(ImageDownloaderTest, PngBecomesATextureOfItsSize) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloader downloader(queue_, online, testSettings());
    const ImageDownloadResult result = fetch(downloader, server_.url("/image.png"));
    // An assertion rather than an expectation: the lines below dereference the texture, which a
    // failed result does not have.
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(result.error, ImageDownloadError::None);
    EXPECT_EQ(result.reason, "");
    EXPECT_EQ(result.texture->width, 8);
    EXPECT_EQ(result.texture->height, 4);
    EXPECT_EQ(result.texture->format, TextureFormat::RGBA8);
    EXPECT_FALSE(result.texture->mipmaps);
    // PNG is lossless, so the decoded pixels must equal the source byte for byte; a swapped
    // channel or flipped row would show here.
    EXPECT_EQ(result.texture->pixels, test::gradientPixels(8, 4));
}

TEST_F(ImageDownloaderTest, Dxt1TextureHasEightBytesPerBlock) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloader downloader(queue_, online, testSettings());
    const ImageDownloadResult result =
        fetch(downloader, server_.url("/image.png"), TextureFormat::DXT1);
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(result.texture->format, TextureFormat::DXT1);
    EXPECT_EQ(result.texture->width, 8);
    EXPECT_EQ(result.texture->height, 4);
    // DXT1 stores each 4x4 block in 8 bytes. An 8x4 image is 2 blocks by 1, so 16 bytes, against
    // 128 as RGBA8.
    EXPECT_EQ(result.texture->pixels.size(), (8u / 4) * (4u / 4) * 8);
}

// /hop/3 needs exactly the three redirects allowed, so with the /hop/4 failure case it pins the
// limit from both sides.
TEST_F(ImageDownloaderTest, RedirectsWithinTheLimitAreFollowed) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloader downloader(queue_, online, testSettings());
    const ImageDownloadResult result = fetch(downloader, server_.url("/hop/3"));
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(server_.requestedPaths(),
              (std::vector<std::string>{"/hop/3", "/hop/2", "/hop/1", "/hop/0"}));
}

// The image route exists and would succeed, so the zero connection count proves that the offline
// answer came before any network use. The answer still travels through the queue like any other.
TEST_F(ImageDownloaderTest, OfflineMakesNoConnectionAtAll) {
    Reachability offline(forced(ReachabilityMode::ForcedOffline));
    ImageDownloader downloader(queue_, offline, testSettings());
    const ImageDownloadResult result = fetch(downloader, server_.url("/image.png"));
    EXPECT_EQ(result.error, ImageDownloadError::Offline);
    EXPECT_EQ(result.reason, "offline");
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(ImageDownloaderTest, RefusedAddressesMakeNoConnection) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloader downloader(queue_, online, testSettings());
    const std::string port = std::to_string(server_.port());
    // The ftp and gopher addresses point at the live server's port, so a wrong attempt would be
    // counted as a connection. The last case hides a line break in the path, which would otherwise
    // split the request and add a header of its own.
    const std::pair<std::string, ImageDownloadError> cases[] = {
        {"file:///etc/passwd", ImageDownloadError::SchemeNotAllowed},
        {"ftp://127.0.0.1:" + port + "/image.png", ImageDownloadError::SchemeNotAllowed},
        {"gopher://127.0.0.1:" + port + "/", ImageDownloadError::SchemeNotAllowed},
        {"", ImageDownloadError::InvalidAddress},
        {"127.0.0.1:" + port + "/image.png", ImageDownloadError::InvalidAddress},
        {"http://127.0.0.1:" + port + "/image.png\r\nX: y", ImageDownloadError::InvalidAddress},
    };
    // One downloader takes the cases in turn, so a refusal must also leave it able to answer the
    // next request.
    for (const auto& [url, error] : cases) {
        EXPECT_EQ(fetch(downloader, url).error, error) << url;
    }
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(ImageDownloaderTest, WaitsForTheFirstProbeThenDownloads) {
    ReachabilitySettings probing;
    probing.probeUrl = server_.url("/");
    Reachability reachability(probing);
    ImageDownloader downloader(queue_, reachability, testSettings());
    const ImageDownloadResult result = fetch(downloader, server_.url("/image.png"));
    EXPECT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(reachability.probeCount(), 1);
    // Exact without waiting: the probe connects first, and the server counts a connection before
    // serving it, so a finished download means both were counted.
    EXPECT_EQ(server_.connections(), 2);  // the probe, then the download
}

TEST_F(ImageDownloaderTest, ProbeThatFailsMeansOfflineWithoutARequest) {
    ReachabilitySettings probing;
    // Nothing listens on this port, so the probe is refused at once instead of running into its
    // timeout.
    probing.probeUrl = "http://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/";
    Reachability reachability(probing);
    ImageDownloader downloader(queue_, reachability, testSettings());
    EXPECT_EQ(fetch(downloader, server_.url("/image.png")).error, ImageDownloadError::Offline);
    EXPECT_EQ(server_.connections(), 0);
}

// Five requests share two turns, mixing successes, failures, a redirect and a repeated address.
TEST_F(ImageDownloaderTest, ParallelRequestsEachGetTheirOwnAnswer) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloadSettings settings = testSettings();
    settings.maxParallel = 2;
    ImageDownloader downloader(queue_, online, settings);
    const char* paths[] = {"/image.png", "/missing", "/text", "/hop/1", "/image.png"};
    // Sized up front so that each callback writes to its own slot and the vector does not move
    // while requests are pending.
    std::vector<std::optional<ImageDownloadResult>> results(std::size(paths));
    for (size_t i = 0; i < std::size(paths); ++i) {
        downloader.request(server_.url(paths[i]), TextureFormat::RGBA8,
                           [&results, i](ImageDownloadResult r) { results[i] = std::move(r); });
    }
    pumpUntil([&] {
        return std::all_of(results.begin(), results.end(), [](auto& r) { return r.has_value(); });
    });
    for (size_t i = 0; i < std::size(paths); ++i) {
        ASSERT_TRUE(results[i]) << paths[i];
        // Checks that answers were not swapped between requests; the two equal addresses must each
        // get an answer as well.
        EXPECT_EQ(results[i]->url, server_.url(paths[i]));
    }
    EXPECT_TRUE(results[0]->ok());
    EXPECT_EQ(results[1]->reason, "HTTP 404");
    EXPECT_EQ(results[2]->error, ImageDownloadError::NotAnImage);
    EXPECT_TRUE(results[3]->ok());
    EXPECT_TRUE(results[4]->ok());
}

TEST_F(ImageDownloaderTest, NoCallbackAfterDestructionEvenWhenAlreadyQueued) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    bool called = false;
    {
        // The inner scope ends the downloader's life while its finished answer still sits in the
        // queue.
        ImageDownloader downloader(queue_, online, testSettings());
        downloader.request(server_.url("/image.png"), TextureFormat::RGBA8,
                           [&](ImageDownloadResult) { called = true; });
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // Watches the queue without draining it, since a drain would run the callback and spoil
        // the case.
        while (queue_.empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_FALSE(queue_.empty());
    }
    // The queued entry outlives the downloader, so running it now must neither touch the destroyed
    // object nor call back.
    queue_.drain();
    EXPECT_FALSE(called);
}

TEST_F(ImageDownloaderTest, DestructionStopsATransferInFlight) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloadSettings settings = testSettings();
    // A minute keeps the timeout from ending the transfer first, so a quick finish can be credited
    // to the destructor.
    settings.timeoutMs = 60000;
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        ImageDownloader downloader(queue_, online, settings);
        downloader.request(server_.url("/slow"), TextureFormat::RGBA8,
                           [&](ImageDownloadResult) { called = true; });
        const auto deadline = start + 5s;
        // The server records a path before it starts the route's delay, so a non-empty list means
        // that the request has arrived and the answer is still being held back.
        while (server_.requestedPaths().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }
    // A hang check: the server would answer after 3 s and the timeout is a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    queue_.drain();
    EXPECT_FALSE(called);
}

TEST_F(ImageDownloaderTest, CancelledRequestsNeverCallBack) {
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloadSettings settings = testSettings();
    settings.timeoutMs = 60000;
    ImageDownloader downloader(queue_, online, settings);
    bool slowCalled = false;
    const auto slow = downloader.request(server_.url("/slow"), TextureFormat::RGBA8,
                                         [&](ImageDownloadResult) { slowCalled = true; });
    // The cancel follows the request at once, so it may land before or after the transfer starts;
    // both must be silent.
    downloader.cancel(slow);

    // Cancelled after its answer was queued, before the main thread ran it.
    bool fastCalled = false;
    const auto fast = downloader.request(server_.url("/image.png"), TextureFormat::RGBA8,
                                         [&](ImageDownloadResult) { fastCalled = true; });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The slow request is already cancelled, so the first entry to appear in the queue is taken to
    // be the fast answer.
    while (queue_.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    downloader.cancel(fast);
    queue_.drain();
    EXPECT_FALSE(fastCalled);

    // The downloader still serves later requests.
    EXPECT_TRUE(fetch(downloader, server_.url("/image.png")).ok());
    // Checked last, after the extra fetch has drained the queue again and given a stray slow
    // callback more chances to show up.
    EXPECT_FALSE(slowCalled);
}

TEST_F(ImageDownloaderTest, HostsThatNeverAnswerDoNotHoldAGoodImageBack) {
    // A dozen hosts (servers on loopback ports of their own) that take the request and never
    // answer, asked first; then one good image.
    std::vector<std::unique_ptr<test::TestHttpServer>> silent;
    for (int i = 0; i < 12; ++i) {
        // Held by pointer because each server's threads keep its this pointer; the vector may move
        // the pointers as it grows, but not the servers.
        silent.push_back(std::make_unique<test::TestHttpServer>());
        silent.back()->route("/never", {200, "image/png", png_, true, "", 60000});
    }
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloadSettings settings = testSettings();
    // Four turns for twelve silent hosts. If each kept its turn for the full 1500 ms, the good
    // image, thirteenth in line, would still be waiting when its own 1500 ms ran out. It can come
    // first only if stalled transfers make room for it.
    settings.maxParallel = 4;
    settings.stallMs = 100;
    settings.timeoutMs = 1500;
    ImageDownloader downloader(queue_, online, settings);
    std::vector<std::string> order;  // urls, in the order their answers came
    std::vector<std::optional<ImageDownloadResult>> hung(silent.size());
    for (std::size_t i = 0; i < silent.size(); ++i) {
        downloader.request(silent[i]->url("/never"), TextureFormat::RGBA8,
                           [&, i](ImageDownloadResult r) {
                               order.push_back(r.url);
                               hung[i] = std::move(r);
                           });
    }
    std::optional<ImageDownloadResult> good;
    downloader.request(server_.url("/image.png"), TextureFormat::RGBA8, [&](ImageDownloadResult r) {
        order.push_back(r.url);
        good = std::move(r);
    });
    // Waits for the hung requests too, because their callbacks write to locals of this test and
    // their errors are checked below.
    pumpUntil(
        [&] {
            return good && std::all_of(hung.begin(), hung.end(),
                                       [](const auto& r) { return r.has_value(); });
        },
        10s);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->ok()) << good->reason;
    // Guards the call to front, which is undefined on an empty vector.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), server_.url("/image.png")) << "the good image waited for silent hosts";
    for (const auto& r : hung) {
        ASSERT_TRUE(r);
        // Making room for others must not change how a silent host ends: it still gets a timeout,
        // not a cancel or a network error.
        EXPECT_EQ(r->error, ImageDownloadError::TimedOut) << r->url;
    }
}

TEST_F(ImageDownloaderTest, TheDeadlineCountsFromTheRequestNotFromTheTurn) {
    // One turn, taken by a host that never answers: the download waiting behind it reaches its
    // own deadline without ever starting.
    test::TestHttpServer silentHost;
    silentHost.route("/never", {200, "image/png", png_, true, "", 60000});
    Reachability online(forced(ReachabilityMode::ForcedOnline));
    ImageDownloadSettings settings = testSettings();
    settings.maxParallel = 1;
    settings.maxOpen = 1;
    // If the clock started with the turn, the second download would begin after about 300 ms and
    // succeed quickly. Counted from the request, both deadlines pass at nearly the same time.
    settings.timeoutMs = 300;
    ImageDownloader downloader(queue_, online, settings);
    std::optional<ImageDownloadResult> first;
    std::optional<ImageDownloadResult> second;
    downloader.request(silentHost.url("/never"), TextureFormat::RGBA8,
                       [&](ImageDownloadResult r) { first = std::move(r); });
    downloader.request(server_.url("/image.png"), TextureFormat::RGBA8,
                       [&](ImageDownloadResult r) { second = std::move(r); });
    pumpUntil([&] { return first && second; });
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->reason, "timed out");
    EXPECT_EQ(second->reason, "timed out");
    // The timeout text alone would also fit a download that started and ran late; the server's
    // record shows that the request was not sent.
    for (const auto& path : server_.requestedPaths()) EXPECT_NE(path, "/image.png");
}

}  // namespace
}  // namespace rodovia
