#pragma once
// A hidden 1280x720 window on SDL's offscreen driver (no X server), with the game's renderer,
// for tests that draw and read back pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/gl/gl_renderer.h"
#include "engine/window/screenshot.h"
#include "engine/window/window.h"

namespace rodovia::testing {

inline std::unique_ptr<Window> openTestWindow(GlApi api = GlApi::ES3, int w = 1280, int h = 720) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The GL driver stays loaded between the tests' windows: it loads once (faster), and what
    // it keeps for itself stays reachable instead of showing as leaks of an unloaded library.
    static const bool driverLoaded =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    EXPECT_TRUE(driverLoaded) << SDL_GetError();
    WindowSettings s;
    s.width = w;
    s.height = h;
    s.hidden = true;
    s.vsync = false;
    s.api = api;
    auto opened = Window::open(s);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
}

inline std::unique_ptr<GlRenderer> makeTestRenderer(const Window& window) {
    auto r = GlRenderer::create(window.shaderPreamble());
    EXPECT_TRUE(r) << r.error();
    if (!r) return nullptr;
    auto size = window.drawableSize();
    (*r)->setTargetSize(size.width, size.height);
    return std::move(*r);
}

struct Rgb {
    int r, g, b;
};

inline Rgb rgbAt(const Image& img, int x, int y) {
    auto p = img.at(x, y);
    return {p[0], p[1], p[2]};
}

}  // namespace rodovia::testing
