#pragma once
// A real SDL window with an OpenGL ES 3.0 context on SDL's offscreen driver (no X server), the
// game's World on the garage, and the input and GUI layers driven the way the windowed game
// drives them: events, beforeUpdate, the frame, the 3D scene (here a plain sky colour), draw.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/interface_layers.h"
#include "engine/core/world.h"
#include "engine/input/sdl_input_layer.h"
#include "engine/ui/imgui/imgui_layer.h"

namespace rodovia::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class WindowFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override;
    void TearDown() override;

    // One frame of the windowed game at 60 per second.
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouseButton(float x, float y, bool down);
    void click(float x, float y) {
        mouseButton(x, y, true);
        mouseButton(x, y, false);
    }
    void finger(long long id, float x, float y, bool down);
    void key(SDL_Keycode code, bool down);

    // The colour at a pixel of the last drawn frame (origin top-left).
    [[nodiscard]] Rgb pixel(int x, int y) const;
    // Writes the last drawn frame as PNG under the build folder; returns the path.
    std::string screenshot(const std::string& name) const;
    // Pixels inside a rectangle whose colour is far from `background`.
    [[nodiscard]] int pixelsDifferentFrom(const GuiRect& r, Rgb background) const;
    [[nodiscard]] GuiRect rectOf(const std::string& id) const;

    static constexpr Rgb kSky{110, 160, 215};

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<World> world_;
    InterfaceLayers interface_;
    SdlInputLayer* input_ = nullptr;
    ImGuiLayer* gui_ = nullptr;
    std::vector<WindowLayer*> layers_;
    std::vector<unsigned char> pixels_;  // RGBA, bottom row first, of the last frame
};

}  // namespace rodovia::testing
