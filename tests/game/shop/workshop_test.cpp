/*
 * Plays the workshop's sticker, Px and spoiler tabs: entering a panel previews the current item,
 * buying and using change static DataGame arrays, and leaving shows what is both owned and in use.
 * Buttons and previews follow at the next frame, so most steps end with frames(1), and a missing
 * one is deliberate. Some cases set Oficina fields or DataGame arrays directly to reach states
 * that the buttons do not offer. The last test checks the status lines and the camera.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "tests/game/game_session.h"
#include "tests/game/shop/shop_steps.h"

namespace rodovia {
namespace {

using testing::callWorkshop;
using testing::click;
using testing::frames;
using testing::GameSession;
using testing::json;
using testing::setStatic;
using testing::setWorkshop;

// The base family has no separator: sticker 2 is "sticker2" there and "stickerP2_2" in family P2.
std::string stickerId(const std::string& family, int k) {
    return family.empty() ? "sticker" + std::to_string(k)
                          : "sticker" + family + "_" + std::to_string(k);
}

// A family has nine stickers, 0 to 8, listed here in rising order.
std::vector<int> activeStickers(GameSession& s, const std::string& family) {
    std::vector<int> on;
    for (int k = 0; k < 9; ++k) {
        if (s.active(stickerId(family, k))) on.push_back(k);
    }
    return on;
}

// The two families a player tries here: the base family and family P2, each with its own
// panel, arrays and keys.
struct Family {
    std::string suffix;  // "" or "P2": ids and keys
    std::string ids;     // panel and button ids: "Stickers", "StickersP2"
    std::string op;      // operation suffix: "Adesivos", "AdesivosP2"
    Array<float>* owned;
    Array<float>* inUse;
    Array<float>* otherOwned;  // the other family's flags of the same sticker stay as they were
    std::string ownedKey;
    std::string useKey;
    std::string otherKey;
    float price;  // of sticker 2 in the workshop scene
};

// The keys and prices are those of sticker 2, the one the buying test picks, and must change
// together with it. The two entries mirror each other: what one calls owned is otherOwned for the
// other, so a purchase written to the wrong family fails. The pointers refer to static arrays and
// own nothing.
std::vector<Family> families() {
    return {{"", "Stickers", "Adesivos", &DataGame::AdesivosFloat, &DataGame::UsarAdesivosFloat,
             &DataGame::AdesivosP2Float, "Adesivo2", "UsarAdesivo2", "AdesivoP022", 1500},
            {"P2", "StickersP2", "AdesivosP2", &DataGame::AdesivosP2Float,
             &DataGame::UsarAdesivosP2Float, &DataGame::AdesivosFloat, "AdesivoP022",
             "UsarAdesivoP022", "Adesivo2", 2600}};
}

TEST(Workshop, APlayerBuysAndUsesAStickerInTwoFamilies) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.ids);
        GameSession s("workshop");
        // 10000 covers sticker 2 in either family, leaving 8500 after the price of 1500 or 7400
        // after 2600.
        s.play({setStatic("Dinheiro", 10000), frames(1), click("enter" + f.ids), frames(1)});
        EXPECT_TRUE(s.active("panel" + f.ids));
        EXPECT_FALSE(s.active("wheelShop")) << "one panel at a time; the tabs stay";
        EXPECT_TRUE(s.object("enter" + f.ids).getComponent<Button>()->selected);
        EXPECT_FALSE(s.object("enterWheels").getComponent<Button>()->selected);
        EXPECT_EQ(activeStickers(s, f.suffix), std::vector<int>{0});  // previewed, not owned
        EXPECT_FALSE(s.active("previous" + f.ids));

        // Two steps from sticker 0 lead to sticker 2; the frame between them lets the panel follow
        // the index.
        s.play({click("next" + f.ids), frames(1), click("next" + f.ids), frames(1)});
        EXPECT_EQ(activeStickers(s, f.suffix), std::vector<int>{2});
        EXPECT_TRUE(s.active("buy" + f.ids));
        EXPECT_FALSE(s.active("use" + f.ids));

        // Use in the frame of the purchase does nothing: the owned mirror is a frame behind
        // (its button is still hidden, so the operation is called directly).
        json d = s.play({click("buy" + f.ids), callWorkshop("Usar" + f.op), frames(1)});
        EXPECT_EQ((*f.owned)[2], 1.0f);
        // The direct call came in the same frame as the purchase, so the sticker is owned but not
        // yet in use.
        EXPECT_EQ((*f.inUse)[2], 0.0f);
        EXPECT_EQ(DataGame::Dinheiro, 10000 - f.price);
        EXPECT_EQ(d["prefs"][f.ownedKey], 1.0);
        // The other family's key is checked in the saved prefs as well as in memory, as the two
        // families could be mixed up in either place.
        EXPECT_EQ(d["prefs"][f.otherKey], 0.0);
        EXPECT_EQ((*f.otherOwned)[2], 0.0f);
        // After the frame the buy button has given way to the use button, which the next step
        // presses.
        EXPECT_FALSE(s.active("buy" + f.ids));
        EXPECT_TRUE(s.active("use" + f.ids));

        d = s.play({click("use" + f.ids), frames(1)});
        EXPECT_EQ((*f.inUse)[2], 1.0f);
        EXPECT_EQ(d["prefs"][f.useKey], 1.0);

        // Browsing on to sticker 3 previews it; leaving shows only the sticker in use.
        s.play({click("next" + f.ids), frames(1)});
        EXPECT_EQ(activeStickers(s, f.suffix), std::vector<int>{3});
        EXPECT_TRUE(s.active("buy" + f.ids));
        d = s.play({click("leave" + f.ids), frames(1)});
        EXPECT_EQ(activeStickers(s, f.suffix), std::vector<int>{2});
        EXPECT_FALSE(s.active("panel" + f.ids));
        EXPECT_TRUE(s.active("wheelShop"));
        EXPECT_EQ(d["errors"], json::array());
    }
}

TEST(Workshop, BrowsingAFamilyStopsAtItsLastSticker) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.ids);
        GameSession s("workshop");
        std::vector<json> steps = {frames(1), click("enter" + f.ids), frames(1)};
        // Eight steps from sticker 0 reach sticker 8, the last of nine, where the next button
        // disappears.
        for (int i = 0; i < 8; ++i) {
            steps.push_back(click("next" + f.ids));
            steps.push_back(frames(1));
        }
        json d = s.play(steps);
        EXPECT_FALSE(s.active("next" + f.ids));
        EXPECT_TRUE(s.active("previous" + f.ids));
        EXPECT_EQ(activeStickers(s, f.suffix), std::vector<int>{8});
        EXPECT_EQ(d["errors"], json::array());
    }
}

TEST(Workshop, LeavingShowsOnlyStickersOwnedAndInUse) {
    GameSession s("workshop");
    // The arrays are filled directly, before the first frame, because some of these states cannot
    // come from buying. Stickers 1 and 5 are both owned and in use, so they alone are expected at
    // the end.
    DataGame::AdesivosFloat[1] = DataGame::UsarAdesivosFloat[1] = 1;
    DataGame::AdesivosFloat[5] = DataGame::UsarAdesivosFloat[5] = 1;
    // Sticker 3 is owned but not in use, so it must not be shown either.
    DataGame::AdesivosFloat[3] = 1;
    DataGame::UsarAdesivosFloat[7] = 1;  // in use but not owned: not shown
    DataGame::UsarAdesivosFloat[8] = 1;
    DataGame::AdesivosFloat[8] = 2;  // not exactly 1: not owned
    s.play({frames(1), click("enterStickers"), frames(1), click("leaveStickers"), frames(1)});
    EXPECT_EQ(activeStickers(s, ""), (std::vector<int>{1, 5}));
    EXPECT_EQ(s.dump()["prefs"]["Adesivo8"], 2.0);  // written back as it was
}

TEST(Workshop, ThePxPartAndTheSpoiler) {
    struct Case {
        std::string ids;
        std::string object;
        const char* ownedKey;
        const char* useKey;
        float price;
        Array<float>* owned;
    } cases[] = {
        {"Px", "px0", "Px", "UsarPx0", 15000, &DataGame::PxFloat},
        {"Spoiler", "spoiler0", "Aerofolio", "UsarAerofolio0", 20000, &DataGame::AerofolioFloat}};
    // Both tabs hold a single item, so one sequence of steps serves both, with the ids, keys and
    // price taken from the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids);
        GameSession s("workshop");
        // The money given is exactly the price, so the purchase must succeed at equality and leave
        // 0.
        s.play({setStatic("Dinheiro", c.price), frames(1), click("enter" + c.ids), frames(1)});
        EXPECT_TRUE(s.active(c.object));  // previewed
        // With one item there is nothing to browse, so neither arrow is shown.
        EXPECT_FALSE(s.active("next" + c.ids));
        EXPECT_FALSE(s.active("previous" + c.ids));
        EXPECT_TRUE(s.active("buy" + c.ids));
        EXPECT_FALSE(s.active("use" + c.ids));

        // Leaving while owned but not in use hides it.
        json d = s.play({click("buy" + c.ids), frames(1)});
        EXPECT_EQ(DataGame::Dinheiro, 0.0f);
        EXPECT_EQ((*c.owned)[0], 1.0f);
        EXPECT_EQ(d["prefs"][c.ownedKey], 1.0);
        EXPECT_FALSE(s.active("buy" + c.ids));
        EXPECT_TRUE(s.active("use" + c.ids));
        s.play({click("leave" + c.ids), frames(1)});
        EXPECT_FALSE(s.active(c.object));

        // The same round again, now with the use press: this time the part stays visible after
        // leaving.
        d = s.play({click("enter" + c.ids), frames(1), click("use" + c.ids), frames(1),
                    click("leave" + c.ids), frames(1)});
        EXPECT_EQ(d["prefs"][c.useKey], 1.0);
        EXPECT_TRUE(s.active(c.object));
        EXPECT_EQ(d["errors"], json::array());
    }
}

TEST(Workshop, AnAddOnBeyondItemZeroCannotBeBoughtOrUsed) {
    GameSession s("workshop");
    // The indices are set directly, one past item 0 and one below it, since these tabs show no
    // browse buttons. A million rules out lack of money as the reason that nothing is bought.
    s.play({setStatic("Dinheiro", 1e6f), frames(1), setWorkshop("IndexPx", 1),
            callWorkshop("ComprarPx"), setWorkshop("IndexAerofolio", -1),
            callWorkshop("ComprarAerofolio"), frames(1)});
    EXPECT_EQ(DataGame::Dinheiro, 1e6f);
    EXPECT_EQ(DataGame::PxFloat[0], 0.0f);
    EXPECT_EQ(DataGame::AerofolioFloat[0], 0.0f);
}

TEST(Workshop, AButtonStateHoldsWhileTheIndexIsOutsideTheStickers) {
    GameSession s("workshop");
    s.play({frames(1)});
    ASSERT_TRUE(s.active("buyStickers"));
    // Sticker 0 becomes owned in the same step as the index moves to 9, beyond the last sticker 8.
    // The buttons therefore keep showing the earlier, unowned state until the index is back at 0.
    DataGame::AdesivosFloat[0] = 1;
    s.play({setWorkshop("IndexAdesivos", 9), frames(1)});
    EXPECT_TRUE(s.active("buyStickers"));
    EXPECT_FALSE(s.active("useStickers"));
    s.play({setWorkshop("IndexAdesivos", 0), frames(1)});
    EXPECT_FALSE(s.active("buyStickers"));
    EXPECT_TRUE(s.active("useStickers"));
}

TEST(Workshop, AnOwnedItemIsNotChargedAgain) {
    struct Case {
        const char* name;
        const char* enter;  // panel entered so that its buy button can be pressed
        const char* buy;
        // A function and not a value, so that the flag is read at the moment of each check and not
        // when the table is built.
        std::function<float()> owned;
    } cases[] = {
        {"base sticker", "enterStickers", "buyStickers", [] { return DataGame::AdesivosFloat[0]; }},
        {"P1 sticker", "enterStickersP1", "buyStickersP1",
         [] { return DataGame::AdesivosP1Float[0]; }},
        {"P3 sticker", "enterStickersP3", "buyStickersP3",
         [] { return DataGame::AdesivosP3Float[0]; }},
        {"Px part", "enterPx", "buyPx", [] { return DataGame::PxFloat[0]; }},
        {"spoiler", "enterSpoiler", "buySpoiler", [] { return DataGame::AerofolioFloat[0]; }},
    };
    for (const auto& c : cases) {
        GameSession s("workshop");
        // A double tap: the buy button stays shown until the next frame tick.
        s.play({setStatic("Dinheiro", 1e6f), frames(1), click(c.enter), frames(1), click(c.buy)});
        ASSERT_EQ(c.owned(), 1.0f) << c.name;
        // The prices differ between the items, so the balance after the first press is kept as the
        // reference for the second.
        const float after = DataGame::Dinheiro;
        // Makes sure that the first press really charged something; otherwise an unchanged balance
        // below would prove nothing.
        EXPECT_LT(after, 1e6f) << c.name;
        json d = s.play({click(c.buy), frames(1)});
        EXPECT_EQ(DataGame::Dinheiro, after) << c.name;
        EXPECT_EQ(c.owned(), 1.0f) << c.name;
        // An empty error list shows that the second press reached a visible button, as a press on
        // a hidden one is reported.
        EXPECT_EQ(d["errors"], json::array()) << c.name;
        EXPECT_FALSE(s.active("noMoney")) << c.name;
    }
}

TEST(Workshop, StickersBoughtSurviveTheTripToTheGarage) {
    GameSession s("workshop");
    s.play({setStatic("Dinheiro", 5000), frames(1), click("enterStickersP1"), frames(1),
            click("buyStickersP1"), frames(1), click("useStickersP1"), frames(1),
            click("backToGarage"), frames(2)});
    // The rest makes sense only if the scene has really changed, so a failure here ends the test.
    ASSERT_EQ(s.world->sceneName(), "garage");
    // The statics are still in memory after the change of scene. Clearing them means that the ones
    // found below must come from the saved values.
    DataGame::AdesivosP1Float[0] = 0;
    DataGame::UsarAdesivosP1Float[0] = 0;
    json d = s.play({{{"load", "workshop"}}, frames(1)});
    EXPECT_EQ(DataGame::AdesivosP1Float[0], 1.0f);
    EXPECT_EQ(DataGame::UsarAdesivosP1Float[0], 1.0f);
    // One sticker at 1500 was paid for, so 3500 must remain.
    EXPECT_EQ(DataGame::Dinheiro, 5000 - 1500);
    EXPECT_EQ(d["errors"], json::array());
}

// A scene or a save may start a browse index at either end of int: a step past it wraps around.
TEST(Workshop, BrowseIndicesWrapAroundPastTheEndsOfInt) {
    // Signed overflow is undefined in C++, so a plain increment of an int would not guarantee the
    // wrap that is expected here.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // These six indices are fields of the Oficina component and are read from its dump. The wheel
    // index is a DataGame static and is tested separately below.
    const struct {
        const char* field;
        const char* next;
        const char* previous;
    } families[] = {{"IndexAdesivos", "ProximoAdesivos", "AnteriorAdesivos"},
                    {"IndexAdesivosP1", "ProximoAdesivosP1", "AnteriorAdesivosP1"},
                    {"IndexAdesivosP2", "ProximoAdesivosP2", "AnteriorAdesivosP2"},
                    {"IndexAdesivosP3", "ProximoAdesivosP3", "AnteriorAdesivosP3"},
                    {"IndexPx", "ProximoPx", "AnteriorPx"},
                    {"IndexAerofolio", "ProximoAerofolio", "AnteriorAerofolio"}};
    for (const auto& f : families) {
        GameSession s("workshop");
        // One step forward from the largest int gives the smallest, and the step back that follows
        // must undo it.
        json d = s.play({setWorkshop(f.field, kMax), callWorkshop(f.next)});
        EXPECT_EQ(d["objects"]["workshop"]["components"]["Oficina"][f.field], kMin) << f.field;
        d = s.play({callWorkshop(f.previous)});
        EXPECT_EQ(d["objects"]["workshop"]["components"]["Oficina"][f.field], kMax) << f.field;
    }
    // The wheel set index is saved: the browse buttons step it from whatever the save held.
    GameSession s("workshop");
    // The first frame has to come before the press, because the browse listeners are added when
    // the shop starts. Stepping back from the smallest int gives the largest.
    s.play({frames(1), setStatic("RodasIndex", kMin), frames(1), click("wheelPrevious")});
    EXPECT_EQ(DataGame::RodasIndex, kMax);
    s.play({click("wheelNext")});
    EXPECT_EQ(DataGame::RodasIndex, kMin);
}

}  // namespace
}  // namespace rodovia

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;

// Each tab's status line says which item is on show and its price, or that it is the
// player's, and the camera turns to the part of the tab.
TEST(WorkshopTabs, TheStatusLineFollowsTheItemAndTheCameraTheTab) {
    GameSession s("workshop");
    // Looks the label up again at each call, so the text is the current one and not a copy from
    // before the last step.
    auto status = [&](const char* id) { return s.object(id).getComponent<TextLabel>()->text; };
    auto camera = [&] { return s.object("workshopCamera").transform.position(); };
    s.play({setStatic("Dinheiro", 10000), frames(2)});
    // The position counts from 1: index 0 of fifteen sets reads 1/15.
    EXPECT_EQ(status("wheelStatus"), "1/15  ·  $8,000");
    const Vector3 wheelsView = camera();
    // 120 frames are two seconds, time for the camera to move away from the wheels before its
    // position is compared.
    s.play({click("enterStickers"), frames(120)});
    EXPECT_EQ(status("statusStickers"), "1/9  ·  $1,000");
    EXPECT_GT((camera() - wheelsView).magnitude(), 1.0f) << "framing the side of the truck";
    s.play({click("buyStickers"), frames(2)});
    EXPECT_EQ(status("statusStickers"), "1/9  ·  Owned");
    s.play({click("useStickers"), frames(2)});
    EXPECT_EQ(status("statusStickers"), "1/9  ·  In use");
    s.play({click("nextStickers"), frames(2)});
    // Sticker 1 has not been bought, so the line goes back from the state of sticker 0 to a price.
    EXPECT_EQ(status("statusStickers"), "2/9  ·  $1,200");
    // The Px tab is entered without leaving the stickers first, and their panel must close by
    // itself.
    s.play({click("enterPx"), frames(2)});
    EXPECT_FALSE(s.active("panelStickers"));
    EXPECT_EQ(status("statusPx"), "1/1  ·  $15,000");
}

}  // namespace
}  // namespace rodovia
