// Presses and releases on widgets become the runner's clicks; sliders follow a held pointer.
#include "engine/ui/widget_pointer.h"

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace rodovia {
namespace {

// Holds a button and a slider in one world and passes pointer events to WidgetPointer by hand,
// without a window.
class WidgetPointerTest : public testing::Test {
  protected:
    void SetUp() override {
        GameOptions o;
        o.prefsPath = ":memory:";
        o.echoLog = false;
        world = makeGameWorld(o);
        SceneObject& a = world->createObject("A");
        // The origin is the middle of the canvas, so the button is pressed at (640, 360) on 1280
        // by 720.
        a.transform.localPosition = {0, 0, 0};
        button = &world->addComponent<Button>(a);
        button->addListener([this] { ++clicks; });
        SceneObject& s = world->createObject("S");
        // Local y points up while pointer y counts down from the top, so -200 puts the slider at
        // 360 + 200 = 560.
        s.transform.localPosition = {0, -200, 0};
        slider = &world->addComponent<Slider>(s);
        slider->setMaxValue(10);
        world->frame(1.0f / 60);
    }
    // Queues the press and the release together and returns the clicks that a single update()
    // reports. The layout is made afresh, so a widget switched off before the call is treated as
    // such.
    int press(Vector3 at, Vector3 release) {
        const auto widgets = layoutWidgets(*world, CanvasScaler(1280, 720, 96));
        world->input().pointerEvent(true, at);
        world->input().pointerEvent(false, release);
        return pointer.update(widgets, world->input().takePointerEvents(), world->input());
    }

    std::unique_ptr<World> world;
    Button* button = nullptr;
    Slider* slider = nullptr;
    // Lives across the update() calls of a test, because a slider drag spans several of them.
    WidgetPointer pointer;
    int clicks = 0;
};

TEST_F(WidgetPointerTest, PressAndReleaseOnTheButtonClicksItOnce) {
    struct Case {
        Vector3 down, up;
        int clicks;
    } cases[] = {
        {{640, 360, 0}, {640, 360, 0}, 1},  // on the button
        {{640, 360, 0}, {900, 360, 0}, 0},  // slid off before the release
        {{900, 360, 0}, {640, 360, 0}, 0},  // pressed elsewhere
    };
    for (const Case& c : cases) {
        // The listener adds to one shared counter, so each case starts it from zero.
        clicks = 0;
        EXPECT_EQ(press(c.down, c.up), c.clicks);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(WidgetPointerTest, HiddenAndNonInteractableButtonsIgnoreIt) {
    button->interactable = false;
    EXPECT_EQ(press({640, 360, 0}, {640, 360, 0}), 0);
    // Set back so that the second press tests the inactive object alone.
    button->interactable = true;
    button->gameObject().setActive(false);
    EXPECT_EQ(press({640, 360, 0}, {640, 360, 0}), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetPointerTest, ASliderFollowsTheHeldPointerWithinItsRange) {
    const auto widgets = layoutWidgets(*world, CanvasScaler(1280, 720, 96));
    world->input().pointerEvent(true, {640, 560, 0});  // the slider's middle
    pointer.update(widgets, world->input().takePointerEvents(), world->input());
    EXPECT_NEAR(slider->value(), 5, 0.01);
    // Only the position changes and no event is queued, so the earlier press must still count as
    // held. 2000 lies beyond the 1280 wide canvas, and the value stops at the maximum of 10.
    world->input().movePointer({2000, 560, 0});
    pointer.update(widgets, world->input().takePointerEvents(), world->input());
    EXPECT_FLOAT_EQ(slider->value(), 10);
    world->input().pointerEvent(false, {2000, 560, 0});
    pointer.update(widgets, world->input().takePointerEvents(), world->input());
    // 520 is left of the slider's middle, so a drag that was still on would pull the value below
    // 5.
    world->input().movePointer({520, 560, 0});
    pointer.update(widgets, world->input().takePointerEvents(), world->input());
    EXPECT_FLOAT_EQ(slider->value(), 10) << "a released pointer drags nothing";
}

}  // namespace
}  // namespace rodovia
