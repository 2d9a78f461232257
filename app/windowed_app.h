#pragma once
// The game in a window. One frame, in this order:
//   events   SDL events go to the app (quit, background, resize, F12) and then to each layer
//            in turn until one consumes it;
//   update   World::beginFrame (time, input sampled), the layers' beforeUpdate, World::update
//            (hooks, physics, ticks);
//   draw     World::render (the renderer draws the 3D scene, then the GUI pass), then each
//            layer draws over it;
//   present  a screenshot if one was asked for, the buffers swap, then World::endFrame
//            (destroyed objects go, scene swaps).
// Closing the window makes the final save; while it retries, "saving…" shows.
// While the window is minimised or the app is in the background no frame runs and game time
// stands still (World::setInBackground, which flushes the saved game on the way out).
// A GL context lost meanwhile (a phone may take it from an app it sends away) is made anew on
// the way back, and the renderer and the layers upload everything again from main memory.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/window_layer.h"

namespace rodovia {

class World;
class Window;
class GlRenderer;

class WindowedApp {
  public:
    WindowedApp(World& world, Window& window, GlRenderer& renderer);
    ~WindowedApp();
    WindowedApp(const WindowedApp&) = delete;
    WindowedApp& operator=(const WindowedApp&) = delete;

    // Layers see events and draw in the order they are added.
    void addLayer(WindowLayer& layer) { layers_.push_back(&layer); }
    // One frame of dt seconds of game time (the caller paces).
    void frame(float dt);
    // Frames at the pace of the display until the window closes.
    void run();
    [[nodiscard]] bool quitRequested() const { return quit_; }
    // Whether the window's close (or SDL_QUIT) made the final save already, and what kept it
    // from the file (World::shutdown).
    [[nodiscard]] bool savedAtQuit() const { return savedAtQuit_; }
    [[nodiscard]] const std::optional<std::string>& saveFailure() const { return saveFailure_; }
    void requestQuit() { quit_ = true; }
    // Asked between frames: once it says true (a quit signal), run() ends.
    void setStopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }

    // The next frame (or "saving…" picture) is saved as PNG before it is shown; errors reach
    // the World's log.
    void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    // Where F12 puts its pictures.
    void setScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
    [[nodiscard]] const std::optional<std::string>& lastScreenshotError() const {
        return screenshotError_;
    }
    // Called once, right after the first frame is on screen.
    void onFirstFrame(std::function<void()> f) { firstFrame_ = std::move(f); }
    [[nodiscard]] long long framesShown() const { return framesShown_; }
    // Makes a new GL context in place of a lost one and has the renderer and every layer make
    // their GL objects again; the error names what could not be made (also logged).
    std::optional<std::string> recoverLostContext();

  private:
    void pumpEvents();
    bool handleOwn(const void* event);  // the SDL_Event, kept out of this header
    void pause(bool paused);
    void present();
    void saveAskedScreenshot();
    void quitAndSave();
    // While the final save retries: the last picture again with "saving…" over it.
    void showSaving();

    World& world_;
    Window& window_;
    GlRenderer& renderer_;
    std::vector<WindowLayer*> layers_;
    bool quit_ = false;
    bool paused_ = false;
    bool savedAtQuit_ = false;
    std::optional<std::string> saveFailure_;
    std::optional<std::string> screenshotPath_;
    std::optional<std::string> screenshotError_;
    std::string screenshotFolder_ = ".";
    std::function<void()> firstFrame_;
    std::function<bool()> stop_;
    long long framesShown_ = 0;
};

}  // namespace rodovia
