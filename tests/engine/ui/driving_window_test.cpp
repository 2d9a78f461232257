// The driving scene on a real (offscreen) window: touch pads and game controllers drive the
// truck through the same held keys the keyboard uses.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "tests/engine/ui/window_fixture.h"

namespace rodovia::testing {
namespace {

class DrivingWindow : public WindowFixture {
  protected:
    // The base SetUp must run first, since the scene is loaded into its world. A failed assertion
    // here keeps the test body from running, so the tests can use truck without checking it for
    // null.
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_FALSE(world_->loadSceneNow("driving"));
        truck = world_->findById("truck");
        ASSERT_NE(truck, nullptr);
        frames(30);  // the truck settles on its wheels
    }
    float forwardSpeed() const { return truck->getComponent<VehicleController>()->forwardSpeed(); }

    SceneObject* truck = nullptr;
};

TEST_F(DrivingWindow, TouchPadsShowAfterAFingerAndTheGasPadMovesTheTruck) {
    EXPECT_FALSE(input_->touchControls().shown()) << "no pads before a touch screen is seen";
    // A first tap on empty sky: the pads appear on the next frame.
    finger(1, 640, 200, true);
    // Down and up both arrive before the next frame, so even a tap this short has to count as a
    // touch screen being seen.
    finger(1, 640, 200, false);
    frames(1);
    ASSERT_TRUE(input_->touchControls().shown());
    const GuiRect gas = input_->touchControls().rect(TouchControls::Gas);
    const Vector3 start = truck->transform.position();
    finger(2, gas.x + gas.width / 2, gas.y + gas.height / 2, true);
    frames(1);
    // The pad acts by holding the "w" key, so the truck needs no touch code of its own.
    EXPECT_TRUE(world_->input().keyHeld("w"));
    frames(60);
    screenshot("driving_touch_pads");
    EXPECT_GT(forwardSpeed(), 1.0f);
    EXPECT_GT((truck->transform.position() - start).magnitude(), 0.5f);
    finger(2, gas.x + gas.width / 2, gas.y + gas.height / 2, false);
    frames(1);
    EXPECT_FALSE(world_->input().keyHeld("w"));
    // The held pad is drawn: its pixels differ from an empty pad's.
    EXPECT_GT(pixelsDifferentFrom(gas, kSky), 100);
}

TEST_F(DrivingWindow, SteeringPadsTurnTheWheelsAndSlidingSwitchesSides) {
    // This mode shows the pads without a first touch, so their rects can be read after a single
    // frame.
    input_->setTouchPadMode(SdlInputLayer::TouchPadMode::Always);
    frames(1);
    const GuiRect left = input_->touchControls().rect(TouchControls::Left);
    const GuiRect right = input_->touchControls().rect(TouchControls::Right);
    finger(3, left.x + left.width / 2, left.y + left.height / 2, true);
    frames(20);
    EXPECT_TRUE(world_->input().keyHeld("a"));
    // A negative steering angle is to the left, a positive one to the right.
    EXPECT_LT(truck->getComponent<VehicleController>()->steerAngle(), -5);
    SDL_Event move{};
    move.type = SDL_FINGERMOTION;
    move.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window, from 0 to 1, so the pixel position is
    // divided by the window size. The finger id stays 3 and no lift is sent: one finger slides
    // from pad to pad, which must release "a" as well as press "d".
    move.tfinger.x = (right.x + right.width / 2) / kWidth;
    move.tfinger.y = (right.y + right.height / 2) / kHeight;
    push(move);
    frames(1);
    EXPECT_FALSE(world_->input().keyHeld("a"));
    EXPECT_TRUE(world_->input().keyHeld("d"));
}

TEST_F(DrivingWindow, KeysPressTheCabButtonsOfTheConfigurationFile) {
    const bool chase = world_->findById("chaseCam")->activeSelf();
    // Press and release are queued before a frame runs, so a quick tap must not be lost.
    key(SDLK_c, true);
    key(SDLK_c, false);
    frames(2);
    EXPECT_NE(world_->findById("chaseCam")->activeSelf(), chase) << "C steps to the next view";
    auto* horn = world_->findById("horn")->getComponent<AudioSource>();
    key(SDLK_h, true);
    frames(1);
    EXPECT_TRUE(horn->isPlaying()) << "H down sounds the horn";
    key(SDLK_h, false);
    frames(1);
    EXPECT_FALSE(horn->isPlaying()) << "H up stops it";
}

TEST_F(DrivingWindow, AHotPluggedControllerDrivesWithItsTriggerAndStick) {
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The virtual axes and buttons are set through an open joystick, not through the device index.
    SDL_Joystick* joy = SDL_JoystickOpen(device);
    ASSERT_NE(joy, nullptr) << SDL_GetError();
    // The new device is noticed while a frame runs, so the count is checked only afterwards.
    frames(1);
    ASSERT_EQ(input_->controllerCount(), 1);

    // SDL axes end at 32767, so the trigger is fully pulled and the stick is about nine tenths to
    // the right.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    frames(40);
    EXPECT_TRUE(world_->input().keyHeld("w"));
    EXPECT_TRUE(world_->input().keyHeld("d"));
    EXPECT_GT(forwardSpeed(), 1.0f);
    EXPECT_GT(truck->getComponent<VehicleController>()->steerAngle(), 5);

    // The camera button steps to the next view, as its on-screen button does.
    auto* cams = world_->findById("camSwitch");
    ASSERT_NE(cams, nullptr);
    // The view is compared with its state before the press, so the test does not depend on which
    // camera the scene starts with.
    const int before = world_->findById("chaseCam")->activeSelf();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, 1);
    frames(2);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, 0);
    frames(1);
    EXPECT_NE(world_->findById("chaseCam")->activeSelf(), before);

    // Unplugged: whatever it held is let go.
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(device);
    // Trigger and stick were never returned to rest, so the keys can come up only because the
    // controller is gone. The frame lets the input layer see the removal.
    frames(1);
    EXPECT_EQ(input_->controllerCount(), 0);
    EXPECT_FALSE(world_->input().keyHeld("w"));
    EXPECT_FALSE(world_->input().keyHeld("d"));
}

}  // namespace
}  // namespace rodovia::testing
