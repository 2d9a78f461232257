/*
 * Sends keys and clicks to the garage scene and follows the money through DataGame::Dinheiro, the
 * wallet label and the saved prefs. Label and save take the amount before the frame's keys are
 * handled, so a key press reaches them one frame late.
 */
#include <gtest/gtest.h>

#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;

std::string walletText(GameSession& s) {
    return s.object("wallet").getComponent<TextLabel>()->text;
}

TEST(Wallet, KeysChangeMoneyAndTheLabelAndSaveCatchUpNextFrame) {
    GameSession s("garage");
    json d = s.play({frames(1), {{"press", "e"}}, frames(1)});
    EXPECT_EQ(DataGame::Dinheiro, 10000.0f);
    EXPECT_EQ(walletText(s), "$0");  // shown and saved before this frame's keys
    EXPECT_EQ(d["prefs"]["Dinheiro"], 0.0);
    d = s.play({frames(1)});
    EXPECT_EQ(walletText(s), "$10,000");
    EXPECT_EQ(d["prefs"]["Dinheiro"], 10000.0);
}

TEST(Wallet, PlusAndMinusInOneFrameCancelAndMoneyMayGoNegative) {
    GameSession s("garage");
    s.play({frames(1), {{"press", "e"}}, {{"press", "t"}}, frames(1)});
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
    // The first frame handles the key and the second shows the result.
    s.play({{{"press", "t"}}, frames(2)});
    EXPECT_EQ(walletText(s), "-$10,000");
    // Clicks, unlike keys, show in the same frame: -10,000 plus two steps of 10,000 gives 10,000.
    s.play({{{"click", "moreMoney"}}, {{"click", "moreMoney"}}, frames(1)});
    EXPECT_EQ(walletText(s), "$10,000");
}

}  // namespace
}  // namespace rodovia
