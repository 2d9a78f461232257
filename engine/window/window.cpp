/*
 * Opens an SDL window with a GL context and keeps both until destruction. Window::open brings up
 * video, refuses a driver that shows nothing, then tries one or two GL APIs until a context is
 * made. The API that worked is remembered in es_, and both the shader preamble and recreateContext
 * follow it. The swap interval is applied again after each new context.
 */
#include "engine/window/window.h"

#include <SDL.h>

#include "engine/window/gl.h"

namespace rodovia {

namespace {

bool videoUp() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void askFor(GlApi api) {
    // Clears whatever an earlier attempt or window requested. The attributes are global to SDL and
    // are read when a window or context is created, so they must be set before either.
    SDL_GL_ResetAttributes();
    if (api == GlApi::ES3) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D scene has its own target with its depth; the screen gets colour only (the GUI
    // needs no depth, and nothing uses a stencil).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

// SDL falls back to its offscreen driver where there is no display; a player would get a
// window nobody sees. Tests and tools ask for it by name.
bool invisibleByAccident() {
    // There is no current driver until SDL video is up, so Window::open calls videoUp first.
    const char* current = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!current) return false;
    const bool headlessDriver =
        SDL_strcmp(current, "offscreen") == 0 || SDL_strcmp(current, "dummy") == 0;
    // With SDL_VIDEODRIVER=offscreen the offscreen driver counts as intended; with the variable
    // unset, the same driver counts as an accident.
    return headlessDriver && !(asked && SDL_strcasecmp(asked, current) == 0);
}

Result<std::unique_ptr<Window>> Window::open(const WindowSettings& settings) {
    using R = Result<std::unique_ptr<Window>>;
    if (!videoUp()) return R::failure(std::string("window: SDL video: ") + SDL_GetError());
    if (invisibleByAccident()) {
        return R::failure(std::string("window: no display (SDL would draw into its ") +
                          SDL_GetCurrentVideoDriver() + " driver)");
    }
    // Owned from the start, so each early return below lets the destructor release whatever has
    // been made so far.
    std::unique_ptr<Window> w(new Window);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    std::string errors;
    // Auto tries ES 3.0 and then GL 3.3 core; a named API is tried alone, with no fallback.
    GlApi tries[2] = {GlApi::ES3, GlApi::GL33};
    int count = 2;
    if (settings.api != GlApi::Auto) {
        tries[0] = settings.api;
        count = 1;
    }
    for (int i = 0; i < count && !w->context_; ++i) {
        askFor(tries[i]);
        // A window is made for one pixel format: a fallback needs a fresh one.
        w->window_ =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
        const char* api = tries[i] == GlApi::ES3 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
        if (!w->window_) {
            // The reasons are collected over the attempts, so if none works the final message
            // tells why each one failed.
            errors += std::string(errors.empty() ? "" : "; ") + api + ": " + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (!w->context_) {
            errors += std::string(errors.empty() ? "" : "; ") + api + ": " + SDL_GetError();
            SDL_DestroyWindow(w->window_);
            // Cleared together with the destroy, so that neither the next attempt nor the
            // destructor touches the dead window.
            w->window_ = nullptr;
            continue;
        }
        w->es_ = tries[i] == GlApi::ES3;
    }
    if (!w->context_) return R::failure("window: no GL context (" + errors + ")");
    // Both glGetString and the swap interval act on the current context, so this comes before
    // them.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->version_ = version ? version : "?";
    w->setVsync(settings.vsync);
    return R(std::move(w));
}

// The context goes before the window it was made for. Either may be null after a failed open or a
// failed recreateContext.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

// GLSL wants #version ahead of everything but comments and white space, so this text goes at the
// front of a shader. ES has no default precision for floats in fragment shaders or for shadow
// samplers, hence the extra lines there.
const char* Window::shaderPreamble() const {
    return es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                 "precision highp sampler2DShadow;\n"
               : "#version 330 core\n";
}

// Counted in pixels, which on a high-DPI display can be more than the window units that size()
// gives.
PixelSize Window::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

PixelSize Window::size() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

float Window::dotsPerInch() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi;
    return 96;  // what desktops assume when a display does not say
}

bool Window::setVsync(bool on) {
    // Adaptive sync first (late frames tear instead of waiting a whole refresh).
    bool ok = !on ? SDL_GL_SetSwapInterval(0) == 0
                  : (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Remembered only when SDL accepts it, so vsync_ holds the last setting that worked, and
    // recreateContext asks for that one again.
    if (ok) vsync_ = on;
    return ok;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

// Replaces the context but keeps the window. GL objects that lived only in the old context are
// gone with it and have to be made again by their owners.
std::optional<std::string> Window::recreateContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    // The same API as before is requested, since the window was made for it and the shader
    // preamble depends on it.
    askFor(es_ ? GlApi::ES3 : GlApi::GL33);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return std::string("window: no new GL context: ") + SDL_GetError();
    SDL_GL_MakeCurrent(window_, context_);
    setVsync(vsync_);
    return std::nullopt;
}

}  // namespace rodovia
