#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/app/child_process.h"

namespace rodovia {
namespace {

using nlohmann::json;

// The garage's prices: every purchase keeps money + spent a whole number of "e" presses.
const float kPrices[20] = {0,      15000,  30000,  45000,  60000,  80000,  100000,
                           120000, 140000, 160000, 185000, 210000, 235000, 260000,
                           290000, 320000, 350000, 385000, 420000, 460000};

// Everything the player ever earned, as the saved game tells it.
double earned(const PreferenceStore& s) {
    double total = s.getFloat("Dinheiro");
    for (int i = 1; i < 20; ++i) {
        if (s.getFloat("Truck" + std::to_string(i)) == 1.0f) total += kPrices[i];
    }
    return total;
}

TEST(CrashSafety, KilledWhilePlayingTheSaveAlwaysReopensWhole) {
    auto dir = testing::freshDir("crash");
    std::string prefs = (dir / "save.db").string();
    // Plays and buys for ever: earn, step through every truck trying to buy it, come back.
    // One "e" a round keeps the money where a float holds whole thousands exactly.
    json round = json::array({{{"press", "e"}}});
    for (int i = 1; i < 20; ++i) {
        round.push_back({{"frames", 3}});
        round.push_back({{"click", "next"}});
        round.push_back({{"frames", 1}});
        round.push_back({{"click", "buy" + std::to_string(i)}});
        round.push_back({{"frames", 2}});
    }
    for (int i = 1; i < 20; ++i) {
        round.push_back({{"click", "previous"}});
        round.push_back({{"frames", 1}});
    }
    json script = json::array();
    for (int r = 0; r < 400; ++r) {
        for (const auto& step : round) script.push_back(step);
    }
    std::ofstream(dir / "play.json") << script.dump();

    std::mt19937 rng(20261223);
    // The first save comes 60 frames into play (a second of the game clock): most kills land
    // after one.
    std::uniform_int_distribution<int> waitMs(0, 800);
    std::string childLog = (dir / "child.log").string();
    double lastEarned = 0;
    for (int kill = 0; kill < 20; ++kill) {
        // The child makes its log afresh: a log left by the one before must not pass for it.
        std::filesystem::remove(childLog);
        pid_t pid = testing::spawnGame({"--headless", "--scene", "garage", "--script",
                                        (dir / "play.json").string(), "--prefs", prefs},
                                       childLog);
        ASSERT_GT(pid, 0);
        // The kill lands at a random moment of play, however long a loaded machine takes to
        // read the script: the child reports its steps as it plays them.
        auto started = [&] {
            std::error_code none;
            return std::filesystem::file_size(childLog, none) > 0 && !none;
        };
        for (int i = 0; i < 1000 && !started(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
        ::kill(pid, SIGKILL);
        testing::waitGame(pid);

        Log log;
        log.setEcho(false);
        auto store = PreferenceStore::open(prefs, log);
        EXPECT_EQ(log.errorCount(), 0u) << "kill " << kill << ": " << log.lines()[0].text;
        EXPECT_TRUE(store->isPersistent());
        if (!store->hasKey("Dinheiro")) continue;  // killed before the first save
        double e = earned(*store);
        // Whole presses of "e", from one consistent frame, never behind an earlier run's save.
        EXPECT_EQ(std::fmod(e, 10000.0), 0.0) << "kill " << kill << ": " << e;
        EXPECT_GE(e, lastEarned) << "kill " << kill;
        EXPECT_GE(store->getFloat("Dinheiro"), 0.0f);
        lastEarned = e;
    }
    EXPECT_GT(lastEarned, 0) << "the children never saved anything";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rodovia
