// The garage on a real (offscreen) window: what the GUI draws, and what the pointer, touch
// and keys do through the window's events.
#include <gtest/gtest.h>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_scene_system.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/slider.h"
#include "game/flow/FPSDisplay.h"
#include "game/state/DataGame.h"
#include "tests/engine/ui/window_fixture.h"

namespace rodovia::testing {
namespace {

using GarageWindow = WindowFixture;

TEST_F(GarageWindow, DrawsButtonsAtTheirRectsAndTheTextsOverTheSky) {
    frames(3);
    // The GUI's GL backend is the ES build: the desktop one raises errors on this context.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::string shot = screenshot("garage_gui");
    // The next button: its face colour in the middle of its rect, sky just outside it.
    const GuiRect next = rectOf("next");
    EXPECT_GT(next.width, 0);
    const Rgb face =
        pixel(static_cast<int>(next.x + 6), static_cast<int>(next.y + next.height / 2));
    EXPECT_NEAR(face.r, 0x1E, 12) << shot;
    EXPECT_NEAR(face.g, 0x73, 12) << shot;
    EXPECT_NEAR(face.b, 0xD8, 12) << shot;
    const Rgb outside = pixel(static_cast<int>(next.x - 4), static_cast<int>(next.y - 4));
    EXPECT_NEAR(outside.r, kSky.r, 2);
    EXPECT_NEAR(outside.b, kSky.b, 2);
    // Its caption is drawn in white on the face.
    int white = 0;
    for (int y = static_cast<int>(next.y); y < static_cast<int>(next.y + next.height); ++y)
        for (int x = static_cast<int>(next.x); x < static_cast<int>(next.x + next.width); ++x)
            if (Rgb c = pixel(x, y); c.r > 230 && c.g > 230 && c.b > 230) ++white;
    EXPECT_GT(white, 40) << "no caption on the next button";
    // The wallet and price labels draw text where their rects say; a hidden button draws
    // nothing.
    EXPECT_GT(pixelsDifferentFrom(rectOf("wallet"), kSky), 30);
    EXPECT_GT(pixelsDifferentFrom(rectOf("price"), kSky), 30);
    EXPECT_FALSE(world_->findById("buy1")->activeInHierarchy());
}

TEST_F(GarageWindow, AMouseClickOnNextSelectsTheNextTruck) {
    frames(2);
    ASSERT_EQ(DataGame::TruckIndex, 0);
    const GuiRect next = rectOf("next");
    click(next.x + next.width / 2, next.y + next.height / 2);
    frames(1);
    EXPECT_EQ(DataGame::TruckIndex, 1);
    // A press on the button released elsewhere is no click.
    mouseButton(next.x + next.width / 2, next.y + next.height / 2, true);
    frames(1);
    mouseButton(10, 700, false);
    frames(1);
    EXPECT_EQ(DataGame::TruckIndex, 1);
}

TEST_F(GarageWindow, AHiddenOrNonInteractableButtonIgnoresTheClick) {
    frames(2);
    const GuiRect next = rectOf("next");
    world_->findById("next")->getComponent<Button>()->interactable = false;
    frames(1);
    click(next.x + next.width / 2, next.y + next.height / 2);
    frames(1);
    EXPECT_EQ(DataGame::TruckIndex, 0);
    // The selection screen hides the previous button at the first truck: a click where it
    // would be does nothing.
    ASSERT_FALSE(world_->findById("previous")->activeInHierarchy());
    const GuiRect previous = gui_->scaler().rect(-520, 0, 96, 50, true);
    click(previous.x + previous.width / 2, previous.y + previous.height / 2);
    frames(1);
    EXPECT_EQ(DataGame::TruckIndex, 0);
}

TEST_F(GarageWindow, AFingerTapOnAButtonIsAClickToo) {
    frames(2);
    const GuiRect next = rectOf("next");
    finger(7, next.x + next.width / 2, next.y + next.height / 2, true);
    finger(7, next.x + next.width / 2, next.y + next.height / 2, false);
    frames(1);
    EXPECT_EQ(DataGame::TruckIndex, 1);
}

TEST_F(GarageWindow, KeyboardEdgesReachInput) {
    frames(1);
    const float money = DataGame::Dinheiro;
    key(SDLK_e, true);
    frames(1);
    EXPECT_TRUE(world_->input().keyDown("e"));
    EXPECT_TRUE(world_->input().keyHeld("e"));
    frames(1);
    EXPECT_FALSE(world_->input().keyDown("e")) << "a held key goes down once";
    key(SDLK_e, false);
    key(SDLK_UP, true);
    frames(1);
    EXPECT_FALSE(world_->input().keyHeld("e"));
    EXPECT_TRUE(world_->input().keyHeld("w")) << "the up arrow drives like W";
    EXPECT_FALSE(world_->input().keyHeld("up"));
    key(SDLK_w, true);
    key(SDLK_UP, false);
    frames(1);
    EXPECT_TRUE(world_->input().keyHeld("w")) << "W still holds it";
    key(SDLK_w, false);
    frames(1);
    EXPECT_FALSE(world_->input().keyHeld("w"));
    // The wallet's own key added money on the frame "e" went down.
    EXPECT_EQ(DataGame::Dinheiro, money + 10000);
    // Keys held while the window loses the keyboard never come up here: they are let go.
    key(SDLK_a, true);
    frames(1);
    EXPECT_TRUE(world_->input().keyHeld("a"));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window_);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    frames(1);
    EXPECT_FALSE(world_->input().keyHeld("a"));
}

TEST_F(GarageWindow, ImmediateGuiLabelsAreDrawnInTheirRects) {
    // The frame-rate overlay draws "16.7 ms (60 fps)" in dark blue across the top, 2% of the
    // screen's height tall.
    world_->addComponent<FPSDisplay>(world_->createObject("fps"));
    frames(30);
    ASSERT_EQ(world_->gui().drawnCount(), 1u);
    const GuiLabel label = world_->gui().drawnAt(0);
    EXPECT_EQ(label.rect.height, 14);
    screenshot("garage_fps_label");
    int blue = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 200; ++x)
            if (Rgb c = pixel(x, y); c.b > c.r + 40 && c.r < 60) ++blue;
    EXPECT_GT(blue, 40) << "no dark blue text in the label's rect";
    int below = 0;
    for (int x = 0; x < 200; ++x)
        if (Rgb c = pixel(x, 16); c.r < 60) ++below;
    EXPECT_EQ(below, 0) << "the label spills out of its rect";
}

TEST_F(GarageWindow, MouseMotionWheelAndPinchFeedTheConfiguredAxes) {
    frames(1);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window_);
    motion.motion.x = 700;
    motion.motion.y = 300;
    motion.motion.xrel = 20;
    motion.motion.yrel = -10;  // up the screen
    push(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(window_);
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(wheel);
    frames(1);
    // input.json: 0.1 axis units per pixel and per notch.
    EXPECT_FLOAT_EQ(world_->input().axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(world_->input().axis("Mouse Y"), 1.0f);
    EXPECT_FLOAT_EQ(world_->input().axis("Mouse ScroolWheel"), 0.1f);
    EXPECT_FLOAT_EQ(world_->input().pointerPosition().x, 700);
    frames(1);
    EXPECT_FLOAT_EQ(world_->input().axis("Mouse X"), 0.0f) << "motion lasts one frame";
    SDL_Event pinch{};
    pinch.type = SDL_MULTIGESTURE;
    pinch.mgesture.numFingers = 2;
    pinch.mgesture.dDist = 0.1f;  // fingers moving apart: zoom in
    push(pinch);
    frames(1);
    EXPECT_FLOAT_EQ(world_->input().axis("Mouse ScroolWheel"), 0.1f);
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

using ScreenWindow = WindowFixture;

TEST_F(ScreenWindow, TheLoadingBarFillsFromTheLeft) {
    ASSERT_FALSE(world_->loadSceneNow("loading"));
    // The loader itself is held still: this is about how a part-filled bar looks.
    world_->findById("loader")->setActive(false);
    auto* bar = world_->findById("progressBar")->getComponent<FillImage>();
    bar->setFillAmount(0.4f);
    frames(2);
    const std::string shot = screenshot("loading_gui");
    const GuiRect r = rectOf("progressBar");
    EXPECT_NEAR(r.width, 600, 1) << "the object's scale stretches the image";
    const int y = static_cast<int>(r.y + r.height / 2);
    const Rgb filled = pixel(static_cast<int>(r.x + 3), y);
    const Rgb empty = pixel(static_cast<int>(r.x + r.width - 3), y);
    EXPECT_GT(filled.r, 230) << shot;  // the bar's amber
    EXPECT_LT(filled.b, 60) << shot;
    EXPECT_LT(empty.r, 200) << shot;  // the dim rest of the bar over the sky
    EXPECT_GT(pixelsDifferentFrom(rectOf("progressText"), kSky), 30);
}

TEST_F(ScreenWindow, ASliderIsDrawnAtEveryFillEvenABarelyStartedOne) {
    // The garage's LED timing slider: 0 to 2 on a 160-point track, so 0.025 is a fill of two
    // pixels with rounded ends.
    ASSERT_FALSE(world_->loadSceneNow("world"));
    frames(1);
    auto* slider = world_->findById("garageLedTime")->getComponent<Slider>();
    for (float v : {0.0f, 0.01f, 0.025f, 0.05f, 0.2f, 1.0f, 2.0f}) {
        SCOPED_TRACE(v);
        slider->setValue(v);
        frames(1);
        EXPECT_GT(pixelsDifferentFrom(rectOf("garageLedTime"), kSky), 30);
    }
}

TEST_F(ScreenWindow, TheWorkshopDrawsItsLabelsAndButtons) {
    ASSERT_FALSE(world_->loadSceneNow("workshop"));
    frames(3);
    const std::string shot = screenshot("workshop_gui");
    EXPECT_GT(pixelsDifferentFrom(rectOf("wheelBuyItem"), kSky), 30) << shot;
    const GuiRect buy = rectOf("wheelBuy");
    const Rgb face = pixel(static_cast<int>(buy.x + 4), static_cast<int>(buy.y + buy.height / 2));
    EXPECT_NEAR(face.b, 0xD8, 12) << shot;
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

using SettingsWindow = WindowFixture;

TEST_F(SettingsWindow, EscapeOpensThePanelWhichKeepsThePointerFromTheWidgets) {
    frames(2);
    const Rgb before = pixel(kWidth / 2, kHeight / 2);
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    frames(2);
    ASSERT_TRUE(interface_.settings->open());
    const std::string shot = screenshot("settings_panel");
    const Rgb panel = pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(std::abs(panel.b - before.b), 40) << "no panel drawn over the garage: " << shot;
    EXPECT_FALSE(world_->input().keyDown("escape")) << "the panel keeps its key";
    // The next button lies outside the panel, but the panel is modal.
    const GuiRect next = rectOf("next");
    click(next.x + next.width / 2, next.y + next.height / 2);
    frames(1);
    EXPECT_EQ(DataGame::TruckIndex, 0);
    key(SDLK_ESCAPE, true);
    frames(1);
    EXPECT_FALSE(interface_.settings->open());
    click(next.x + next.width / 2, next.y + next.height / 2);
    frames(1);
    EXPECT_EQ(DataGame::TruckIndex, 1);
}

TEST_F(SettingsWindow, VolumesAndPadsAreKeptAndTakeEffectAtOnce) {
    SettingsPanel::setMasterVolume(*world_, 0.25f);
    SettingsPanel::setMusicVolume(*world_, 2.0f);
    interface_.settings->setTouchPads(*world_, 1);
    EXPECT_FLOAT_EQ(world_->prefs().getFloat(kMasterVolumeKey), 0.25f);
    EXPECT_FLOAT_EQ(world_->prefs().getFloat(kMusicVolumeKey), 1.0f);
    EXPECT_EQ(world_->prefs().getInt(SettingsPanel::kTouchPadsKey), 1);
    auto* audio = world_->system<AudioSceneSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->audio().masterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->audio().groupVolume(SoundGroup::Music), 1.0f);
    ASSERT_FALSE(world_->loadSceneNow("driving"));
    frames(1);
    EXPECT_TRUE(input_->touchControls().shown()) << "pads set to always show";
}

}  // namespace
}  // namespace rodovia::testing
