#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/world/OffCanvas.h"
#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;

class FirstRunHints : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("rodovia-hints-" + std::to_string(getpid()) + ".db"))
                    .string();
        TearDown();
    }
    void TearDown() override {
        for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path_ + end);
    }
    // Which hint panels show now.
    static std::vector<std::string> shown(GameSession& s) {
        std::vector<std::string> on;
        for (const char* id : {"hintDrive", "hintMoney", "hintGps", "hintDepots", "hintPump"})
            if (s.active(id)) on.emplace_back(id);
        return on;
    }
    // As if the truck stood at the pump: its panel shows.
    static void atThePump(GameSession& s) {
        s.object("stationZone").getComponent<OffCanvas>()->ToDentro = true;
    }
    std::string path_;
};

// A new player meets the hints one at a time as their moment comes, each put away by a tap;
// the next run remembers which were seen.
TEST_F(FirstRunHints, EachShowsOnceInItsMomentAndStaysDismissedInTheSave) {
    using V = std::vector<std::string>;
    {
        GameSession s("world", path_);
        s.play({frames(2)});
        EXPECT_EQ(shown(s), V{}) << "nothing over the garage";
        s.play({{{"click", "start0"}}, frames(2)});
        EXPECT_EQ(shown(s), V{"hintDrive"});
        for (const char* next : {"hintMoney", "hintGps", "hintDepots"}) {
            s.play({{{"click", shown(s).front() + "Ok"}}, frames(1)});
            EXPECT_EQ(shown(s), V{next});
        }
        s.play({{{"click", "hintDepotsOk"}}, frames(1)});
        EXPECT_EQ(shown(s), V{}) << "the pump's hint waits for the pump";
        atThePump(s);
        json d = s.play({frames(1)});
        EXPECT_EQ(shown(s), V{"hintPump"});
        EXPECT_EQ(d["prefs"]["Dicas.Vistas"], 15);
    }
    GameSession again("world", path_);
    again.play({frames(2), {{"click", "start0"}}, frames(2)});
    EXPECT_EQ(shown(again), V{});
    atThePump(again);
    again.play({frames(1)});
    EXPECT_EQ(shown(again), V{"hintPump"});
}

}  // namespace
}  // namespace rodovia
