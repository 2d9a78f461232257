#pragma once
// The game's window: SDL2, resizable and high-DPI aware, with an OpenGL ES 3.0 context (the
// one phones have) or, where a driver offers no ES, a desktop GL 3.3 core context.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/result.h"

struct SDL_Window;

namespace rodovia {

enum class GlApi { Auto, ES3, GL33 };  // Auto: ES 3.0 first, then GL 3.3 core

struct WindowSettings {
    std::string title = "Rodovia";
    int width = 1280;  // in window points; the drawable may hold more pixels (high DPI)
    int height = 720;
    bool vsync = true;  // off: frames as fast as the GPU goes
    GlApi api = GlApi::Auto;
    bool hidden = false;  // tests and benchmarks draw without showing anything
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

class Window {
  public:
    // Opens the window and makes its context current; the message names what failed.
    static Result<std::unique_ptr<Window>> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] SDL_Window* handle() const { return window_; }
    [[nodiscard]] void* glContext() const { return context_; }
    [[nodiscard]] bool isES() const { return es_; }
    // "#version 300 es" + highp, or "#version 330 core": the first lines of every shader.
    [[nodiscard]] const char* shaderPreamble() const;
    [[nodiscard]] const std::string& glVersion() const { return version_; }
    [[nodiscard]] PixelSize drawableSize() const;  // pixels, for viewports and screenshots
    [[nodiscard]] PixelSize size() const;          // window points, for pointer positions
    [[nodiscard]] float dotsPerInch() const;       // of the display showing the window
    [[nodiscard]] bool vsync() const { return vsync_; }
    bool setVsync(bool on);  // false when the driver refused
    void swap();
    // Makes a new GL context of the same kind in place of the current one, which is deleted
    // (or already lost, as when a phone takes it from an app in the background), and makes it
    // current. Everything made in the old context is gone; its owners must make it again.
    [[nodiscard]] std::optional<std::string> recreateContext();

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = true;
    bool vsync_ = false;
    std::string version_;
};

}  // namespace rodovia
