/*
 * Runs the game's frames in a window: run() calls frame() with the time measured for the previous
 * pass until quit_ is set. Events reach the app first, and those handleOwn() does not consume go
 * on to the layers. The event pump can set quit_ and paused_, so frame() looks at both right after
 * it. A requested screenshot waits in screenshotPath_ until the next picture, an ordinary frame or
 * the saving notice, is about to be swapped.
 */
#include "app/windowed_app.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/window/screenshot.h"
#include "engine/window/window.h"

namespace rodovia {

WindowedApp::WindowedApp(World& world, Window& window, GlRenderer& renderer)
    : world_(world), window_(window), renderer_(renderer) {
    world_.setSavingNotice([this] { showSaving(); });
}

// The notice holds a pointer to this object, and the World is only referenced and may live longer,
// so the notice must go before the app does.
WindowedApp::~WindowedApp() { world_.setSavingNotice({}); }

void WindowedApp::quitAndSave() {
    quit_ = true;
    // The World can call showSaving() from inside this call, so the window, the renderer and the
    // layers must still be usable here.
    saveFailure_ = world_.shutdown();
    savedAtQuit_ = true;
}

void WindowedApp::showSaving() {
    const PixelSize s = window_.drawableSize();
    renderer_.onRender(world_);
    GuiStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    // A sixteenth of the height but at least 24: a height of 1080 gives 67, while 320 would give
    // 20 and is raised to 24.
    style.fontSize = std::max(24, s.height / 16);
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // White on a dark shadow: readable over sky and asphalt alike.
    const float off = std::max(2.0f, h / 360);
    style.textColor = Color::black();
    world_.gui().label({off, h * 0.4f + off, w, h * 0.2f}, "saving…", style);
    style.textColor = Color::white();
    world_.gui().label({0, h * 0.4f, w, h * 0.2f}, "saving…", style);
    for (WindowLayer* layer : layers_) layer->draw(world_);
    saveAskedScreenshot();
    window_.swap();
}

void WindowedApp::pause(bool paused) {
    // Going to the background can arrive as two events that both end here; the second finds no
    // change, so the World is told once.
    if (paused == paused_) return;
    paused_ = paused;
    world_.setInBackground(paused);  // flushes the saved game: the player may never come back
}

bool WindowedApp::handleOwn(const void* raw) {
    const auto& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_QUIT:
            quitAndSave();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            pause(true);
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            // Where the platform took the context away, nothing made in it is left.
            if (SDL_GL_GetCurrentContext() != window_.glContext()) (void)recoverLostContext();
            pause(false);
            return false;
        case SDL_RENDER_DEVICE_RESET:
            (void)recoverLostContext();
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quitAndSave();
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) pause(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) pause(false);
            return false;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                char name[64];
                std::time_t now = std::time(nullptr);
                std::strftime(name, sizeof name, "rodovia-%Y%m%d-%H%M%S.png", std::localtime(&now));
                std::error_code ec;
                std::filesystem::create_directories(screenshotFolder_, ec);
                requestScreenshot(screenshotFolder_ + "/" + name);
                return true;
            }
            return false;
        default:
            return false;
    }
}

std::optional<std::string> WindowedApp::recoverLostContext() {
    std::optional<std::string> error = window_.recreateContext();
    if (!error) {
        // Layers first: what they forget must not be names the renderer makes anew.
        for (WindowLayer* layer : layers_) layer->contextRestored(world_);
        error = renderer_.contextRestored();
    }
    if (error) world_.log().error(*error);
    return error;
}

void WindowedApp::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (handleOwn(&e)) continue;
        for (WindowLayer* layer : layers_) {
            if (layer->handleEvent(e, world_)) break;
        }
    }
}

void WindowedApp::present() {
    saveAskedScreenshot();
    window_.swap();
    // The count is read before it goes up, so the callback runs only when it was 0. Pictures from
    // showSaving() swap directly and are not counted.
    if (framesShown_++ == 0 && firstFrame_) firstFrame_();
}

void WindowedApp::saveAskedScreenshot() {
    if (screenshotPath_) {
        const PixelSize s = window_.drawableSize();
        screenshotError_ = writePng(*screenshotPath_, readFramebuffer(s.width, s.height));
        if (screenshotError_) {
            world_.log().error(*screenshotError_);
        } else {
            world_.log().info("screenshot saved to " + *screenshotPath_);
        }
        // Dropped after a failure too, so one request makes one attempt and is not repeated every
        // frame.
        screenshotPath_.reset();
    }
}

void WindowedApp::frame(float dt) {
    pumpEvents();
    // The events just handled may have paused the game or made the final save; the World must not
    // advance after either.
    if (paused_ || quit_) return;
    const PixelSize s = window_.drawableSize();
    renderer_.setTargetSize(s.width, s.height);
    world_.screen().width = s.width;  // the interface layer keeps the density
    world_.screen().height = s.height;
    world_.beginFrame(dt);
    for (WindowLayer* layer : layers_) layer->beforeUpdate(world_);
    world_.update();
    world_.render();  // the 3D scene (the renderer is a World system), then the GUI pass
    for (WindowLayer* layer : layers_) layer->draw(world_);
    present();
    world_.endFrame();
}

void WindowedApp::run() {
    using Clock = std::chrono::steady_clock;
    const auto budget =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto start = Clock::now();
    float dt = 1.0f / 60;
    while (!quit_) {
        // This way out does not go through quitAndSave(), so it leaves savedAtQuit() as it was and
        // the caller can tell that no save was made here.
        if (stop_ && stop_()) {
            quit_ = true;
            break;
        }
        if (paused_) {
            // Wait for the way back without spinning; the pause is not game time.
            SDL_WaitEventTimeout(nullptr, 100);
            // The wait was given no event to fill, so it leaves what woke it in the queue for this
            // call to handle.
            pumpEvents();
            start = Clock::now();
            continue;
        }
        frame(dt);
        // Without vsync (or where swaps do not wait) keep to about 60 frames a second.
        if (!window_.vsync()) std::this_thread::sleep_until(start + budget);
        auto now = Clock::now();
        dt = std::chrono::duration<float>(now - start).count();
        start = now;
    }
}

}  // namespace rodovia
