#include <gtest/gtest.h>

#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;

TEST(GarageAdverts, AFullScreenAdvertShowsItsCloseButtonAndCloses) {
    GameSession s("garage");
    s.play({frames(120)});  // the adverts asked for at start have loaded
    EXPECT_FALSE(s.active("adClose"));
    s.play({{{"click", "showInterstitial"}}, frames(1)});
    EXPECT_TRUE(s.active("adClose"));
    s.play({{{"click", "adClose"}}, frames(1)});
    EXPECT_FALSE(s.active("adClose"));
    // With the screen free again the rewarded advert can play.
    s.play({{{"click", "watchAd"}}, frames(1)});
    EXPECT_TRUE(s.active("adClose"));
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);  // adverts never change money
}

}  // namespace
}  // namespace rodovia
