// The trunk lid, the door, the horn and the muffler, driven by their buttons.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "tests/game/effects/effects_session.h"

namespace rodovia::testing {
namespace {

const std::string kScene = testScene("effects.json");
const Quaternion kLidOpen = Quaternion::euler({-70, 0, 0});
// The default rotation serves as the closed pose of both the lid and the door.
const Quaternion kClosed;

// Degrees still to turn between the lid's local rotation and the pose. It has no sign, so it shows
// how far away the lid is but not on which side.
float lidTo(GameSession& s, const Quaternion& pose) {
    return angle(s.object("lid").transform.localRotation, pose);
}

TEST(PortaMala, TheLidEasesOpenAndClosesWithThePortaButton) {
    GameSession s(kScene);
    s.play({framesOf(1, 0.1), click("porta")});
    // The click alone moves nothing, as no frame has run since, so the full 70 degrees remain.
    float remaining = lidTo(s, kLidOpen);
    EXPECT_NEAR(remaining, 70, 1e-3);
    for (int i = 0; i < 10; ++i) {
        s.play({framesOf(1, 0.1)});
        const float now = lidTo(s, kLidOpen);
        // Each frame closes about a tenth of what is left: it slows as it arrives.
        EXPECT_LT(now, remaining * 0.95f);
        EXPECT_GT(now, remaining * 0.85f);
        remaining = now;
    }
    // At about 0.9 per frame, 70 frames in all leave well under a tenth of a degree, so the 0.5
    // limit has ample room.
    s.play({framesOf(60, 0.1)});
    EXPECT_LT(lidTo(s, kLidOpen), 0.5f);
    s.play({click("porta"), framesOf(80, 0.1)});
    EXPECT_LT(lidTo(s, kClosed), 0.5f);
}

TEST(PortaMala, AStayInTheBackgroundDoesNotEndTheSwing) {
    GameSession s(kScene);
    s.play({framesOf(1, 0.1), click("porta"), framesOf(2, 0.1)});
    const float before = lidTo(s, kLidOpen);
    // Ten minutes away: the window measures the first frame back that long.
    s.play({{{"background", 600}}, framesOf(1, 0.1)});
    const float after = lidTo(s, kLidOpen);
    EXPECT_LT(after, before * 0.95f);
    EXPECT_GT(after, before * 0.85f) << "one normal frame's worth, not the whole swing";
    // A stall while playing keeps its real length: a frame of a second swings all the way.
    s.play({framesOf(1, 1.0)});
    EXPECT_LT(lidTo(s, kLidOpen), 1e-3f);
}

TEST(PortaMala, AClickMidSwingTurnsTheLidBackWithoutAJump) {
    GameSession s(kScene);
    s.play({framesOf(1, 0.1), click("porta"), framesOf(5, 0.1)});
    const Quaternion mid = s.object("lid").transform.localRotation;
    // Five frames leave about 0.9^5 = 0.59 of the swing, so the lid is roughly 28 degrees open.
    // The first frame back may then move it by about a tenth of that, near 2.8 degrees, which the
    // 0.11 factor allows.
    const float open = angle(mid, kClosed);
    EXPECT_GT(open, 20);
    EXPECT_LT(open, 40);
    s.play({click("porta"), framesOf(1, 0.1)});
    const Quaternion after = s.object("lid").transform.localRotation;
    EXPECT_LT(angle(mid, after), 0.11f * open) << "no jump";
    EXPECT_LT(angle(after, kClosed), open) << "heading back";
}

TEST(PortaMala, StalledFramesAndDoubleClicks) {
    {
        GameSession s(kScene);
        // A step in proportion to 1.5 s would carry the lid past its open pose, so arriving
        // exactly shows that the step is capped at the whole way.
        s.play({framesOf(1, 0.1), click("porta"), framesOf(1, 1.5)});
        EXPECT_LT(lidTo(s, kLidOpen), 1e-2f) << "a stalled frame arrives at once";
    }
    {
        GameSession s(kScene);
        // Both clicks come before the next frame and cancel out, so the lid must not move at all
        // in the frames that follow.
        json d = s.play({framesOf(1, 0.1), click("porta"), click("porta"), framesOf(3, 0.1)});
        EXPECT_LT(lidTo(s, kClosed), 1e-3f);
        EXPECT_EQ(d["objects"]["trunk"]["components"]["PortaMala"]["isOpened"], false);
        EXPECT_EQ(d["objects"]["trunk"]["components"]["PortaMala"]["myButton"], "porta");
    }
}

TEST(PortaMala, APortaWithoutAButtonIsReportedAndTheLidStaysClosed) {
    struct Case {
        const char* name;  // the button object's name in the scene
        const char* says;
    };
    for (const Case& c :
         {Case{"Porta", "has no Button"}, Case{"Other", "no active object named"}}) {
        SCOPED_TRACE(c.name);
        GameSession s(testScene("porta_without_button.json"));
        // The button is looked up by object name while the test reaches it by id, so renaming the
        // object breaks only the component's lookup. The steps then run 80 frames, and a single
        // error shows that the failure is not reported again each frame.
        s.object("porta").name = c.name;
        json d = s.play({framesOf(80, 0.1)});
        ASSERT_EQ(d["errors"].size(), 1u) << d["errors"];
        const std::string e = d["errors"][0];
        EXPECT_NE(e.find("PortaMala"), std::string::npos) << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        EXPECT_NE(e.find("Porta"), std::string::npos) << e;
        EXPECT_LT(lidTo(s, kClosed), 0.5f) << "still eased to its closed pose";
    }
}

TEST(botaotest, TheDoorSwingsAndTheRadioVolumeFollowsAtOnce) {
    GameSession s(kScene);
    s.play({framesOf(1, 0.1)});
    EXPECT_FLOAT_EQ(source(s, "radio").volume(), 0.2f);
    EXPECT_TRUE(source(s, "radio").isPlaying());
    s.play({click("door_button"), framesOf(1, 0.1)});
    EXPECT_FLOAT_EQ(source(s, "radio").volume(), 0.9f);
    // One frame blends a tenth of the way to 70 degrees. A normalised linear blend gives about 6.7
    // and an even turn gives 7; the tolerance accepts both.
    EXPECT_NEAR(angle(s.object("door").transform.localRotation, kClosed), 6.7, 0.5);
    // Any other change to the volume is overwritten by the next frame.
    s.play({setField("radio", "AudioSource", "volume", 0.5), framesOf(1, 0.1)});
    EXPECT_FLOAT_EQ(source(s, "radio").volume(), 0.9f);
    s.play({framesOf(80, 0.1)});
    EXPECT_LT(angle(s.object("door").transform.localRotation, Quaternion::euler({0, 70, 0})), 0.5f);
    s.play({click("door_button"), framesOf(1, 0.1)});
    EXPECT_FLOAT_EQ(source(s, "radio").volume(), 0.2f);
}

TEST(Abafador, TheMufflerTogglesBetweenATenthAndFull) {
    GameSession s(kScene);
    // The first value is read before any click, so the exhaust starts muffled. The session is
    // shared by all four rounds, and each later round adds one click to the state left by the one
    // before.
    const float expected[] = {0.1f, 1.0f, 0.1f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        json d = s.play(i == 0 ? std::vector<json>{framesOf(1, 0.1)}
                               : std::vector<json>{click("muffler_button"), framesOf(1, 0.1)});
        EXPECT_FLOAT_EQ(d["objects"]["exhaust"]["components"]["AudioSource"]["volume"].get<float>(),
                        expected[i])
            << "after " << i << " clicks";
    }
}

TEST(CarHorn, SoundsFromTheStartRestartsAndStops) {
    GameSession s(kScene);
    s.play({framesOf(1, 0.1)});
    EXPECT_FALSE(source(s, "horn").isPlaying());
    s.play({click("horn_button"), framesOf(5, 0.1)});
    EXPECT_TRUE(source(s, "horn").isPlaying());
    // Pressed again half-way, it starts over and so outlasts its 0.8 s clip.
    s.play({click("horn_button"), framesOf(6, 0.1)});
    EXPECT_TRUE(source(s, "horn").isPlaying());
    s.play({framesOf(4, 0.1)});
    EXPECT_FALSE(source(s, "horn").isPlaying());
    // Only 0.1 s of the clip has played when the release arrives, so the silence comes from the
    // release and not from the clip running out.
    s.play({click("horn_button"), framesOf(1, 0.1), click("horn_release"), framesOf(1, 0.1)});
    EXPECT_FALSE(source(s, "horn").isPlaying());
}

}  // namespace
}  // namespace rodovia::testing
