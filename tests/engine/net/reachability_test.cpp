#include "engine/net/reachability.h"

#include <gtest/gtest.h>

#include "tests/engine/net/test_http_server.h"

namespace rodovia {
namespace {

using namespace std::chrono_literals;

TEST(Reachability, ForcedModesAnswerWithoutProbing) {
    test::TestHttpServer server;
    ReachabilitySettings settings;
    settings.probeUrl = server.url("/");

    settings.mode = ReachabilityMode::ForcedOffline;
    Reachability offline(settings);
    EXPECT_EQ(offline.status(), ReachabilityStatus::Offline);
    EXPECT_FALSE(offline.isReachable());
    offline.refresh();

    settings.mode = ReachabilityMode::ForcedOnline;
    Reachability online(settings);
    EXPECT_TRUE(online.isReachable());

    EXPECT_EQ(offline.probeCount() + online.probeCount(), 0);
    EXPECT_EQ(server.connections(), 0);
}

TEST(Reachability, ProbeConnectsToTheProbeAddressOnce) {
    test::TestHttpServer server;
    ReachabilitySettings settings;
    settings.probeUrl = server.url("/");
    settings.probeTimeoutMs = 2000;
    Reachability reachability(settings);
    EXPECT_EQ(reachability.waitForStatus(5s), ReachabilityStatus::Online);
    // Fresh answers come from the cache.
    EXPECT_TRUE(reachability.isReachable());
    EXPECT_TRUE(reachability.isReachable());
    EXPECT_EQ(reachability.probeCount(), 1);
    // The probe ends at the handshake, which may come before the server's accept.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (server.connections() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(server.connections(), 1);
    // The probe only connects: the server never sees a request.
    EXPECT_TRUE(server.requestedPaths().empty());
}

TEST(Reachability, RefusedProbeMeansOffline) {
    ReachabilitySettings settings;
    settings.probeUrl = "http://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/";
    Reachability reachability(settings);
    EXPECT_EQ(reachability.waitForStatus(5s), ReachabilityStatus::Offline);
}

TEST(Reachability, ProbeOfAnotherSchemeMeansOffline) {
    ReachabilitySettings settings;
    settings.probeUrl = "file:///etc/hostname";
    Reachability reachability(settings);
    EXPECT_EQ(reachability.waitForStatus(5s), ReachabilityStatus::Offline);
}

TEST(Reachability, StaleAnswerIsProbedAgainAndKeptMeanwhile) {
    test::TestHttpServer server;
    ReachabilitySettings settings;
    settings.probeUrl = server.url("/");
    settings.refreshSeconds = 0;
    Reachability reachability(settings);
    ASSERT_EQ(reachability.waitForStatus(5s), ReachabilityStatus::Online);
    std::this_thread::sleep_for(2ms);
    // Stale: a new probe starts, and the old answer stands until it ends.
    EXPECT_EQ(reachability.status(), ReachabilityStatus::Online);
    EXPECT_EQ(reachability.probeCount(), 2);
}

TEST(Reachability, DestructionStopsASlowProbe) {
    // The test server never answers a TLS hello, so this probe would wait for its timeout.
    test::TestHttpServer server;
    ReachabilitySettings settings;
    settings.probeUrl = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
    settings.probeTimeoutMs = 60000;
    const auto start = std::chrono::steady_clock::now();
    {
        Reachability reachability(settings);
        const auto deadline = start + 5s;
        while (server.connections() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }
    // A hang check, not a speed goal: the probe's own timeout is a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(Reachability, ModeSettingText) {
    ReachabilityMode mode = ReachabilityMode::Probe;
    EXPECT_TRUE(parseReachabilityMode("offline", mode));
    EXPECT_EQ(mode, ReachabilityMode::ForcedOffline);
    EXPECT_TRUE(parseReachabilityMode("online", mode));
    EXPECT_EQ(mode, ReachabilityMode::ForcedOnline);
    EXPECT_TRUE(parseReachabilityMode("probe", mode));
    EXPECT_EQ(mode, ReachabilityMode::Probe);
    EXPECT_FALSE(parseReachabilityMode("Offline", mode));
    EXPECT_EQ(mode, ReachabilityMode::Probe);
}

}  // namespace
}  // namespace rodovia
