/*
 * Opens an offscreen window on the garage scene and steps the game one frame at a time, so that
 * tests can act through SDL events and judge the result by its pixels. The input helpers only
 * queue events; frame() hands them to the layers, updates the world, draws, and copies the picture
 * into pixels_. The colour checks and screenshots read that copy, so a test sends input, runs a
 * frame and then looks.
 */
#include "tests/engine/ui/window_fixture.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "game/state/DataGame.h"

namespace rodovia::testing {

void WindowFixture::SetUp() {
    // Has to come before SDL_Init, which chooses the video driver; the 1 replaces a value already
    // in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen window never has the keyboard focus, without which SDL drops controller
    // input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The GL driver stays loaded between the windows, so what it keeps for itself stays
    // reachable rather than showing as leaks of an unloaded library.
    static const bool driverLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The static is set once per process, so if the first load fails, each later test stops here
    // too.
    ASSERT_TRUE(driverLoaded) << SDL_GetError();
    // These attributes take effect when a window and its context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("rodovia test", 0, 0, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    ASSERT_NE(context_, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy asks the current context what it is, so this must follow SDL_GL_MakeCurrent.
    ASSERT_FALSE(epoxy_is_desktop_gl()) << "expected an ES context";

    DataGame::initialiseClass();
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    world_ = makeGameWorld(o);
    world_->screen() = {kWidth, kHeight};
    interface_ = makeInterfaceLayers(window_, *world_);
    // interface_ owns the layers; input_, gui_ and layers_ only borrow them and must not be used
    // once TearDown() has reset it.
    input_ = interface_.input.get();
    gui_ = interface_.gui.get();
    layers_ = interface_.list();
    ASSERT_FALSE(world_->loadSceneNow("garage"));
    // Events left from an earlier test's window are not this test's.
    SDL_PumpEvents();
    // The pump has moved waiting system events into the queue; without it they could still arrive
    // after the flush.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// GoogleTest calls this even when an assertion ended SetUp() early, hence the null checks. The
// layers go while the world and the GL context still exist, and the context goes before its
// window.
void WindowFixture::TearDown() {
    layers_.clear();
    interface_ = {};
    if (world_) world_->shutdown();
    world_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL stays up until the process ends: quitting would unload the GL driver too.
}

void WindowFixture::frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A layer that returns true keeps the event from the layers after it, so the order of
        // layers_ decides who gets it first.
        for (WindowLayer* l : layers_) {
            if (l->handleEvent(e, *world_)) break;
        }
    }
    for (WindowLayer* l : layers_) l->beforeUpdate(*world_);
    world_->frame(1.0f / 60);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (WindowLayer* l : layers_) l->draw(*world_);
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    // Read before the swap, because the back buffer's contents are undefined after it.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    SDL_GL_SwapWindow(window_);
}

void WindowFixture::mouseButton(float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    push(e);
}

// SDL gives finger positions as fractions of the window, so x = 640 is sent as 640 / 1280 = 0.5.
// The release needs the same id as the press.
void WindowFixture::finger(long long id, float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / kWidth;
    e.tfinger.y = y / kHeight;
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    push(e);
}

void WindowFixture::key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    push(e);
}

// glReadPixels puts the bottom row first, so y is flipped: y = 0 is row 719, which starts at byte
// 719 x 1280 x 4 = 3681280. Nothing checks the range, so the point must lie in the window and a
// frame must have been drawn.
Rgb WindowFixture::pixel(int x, int y) const {
    const size_t row = static_cast<size_t>(kHeight - 1 - y);
    const unsigned char* p = &pixels_[(row * kWidth + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

int WindowFixture::pixelsDifferentFrom(const GuiRect& r, Rgb bg) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            // Parts of the rectangle outside the window are skipped, since pixel() would index
            // outside the buffer.
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            Rgb c = pixel(x, y);
            // The three channel differences are added up: against (110, 160, 215), the colour
            // (130, 180, 235) gives exactly 60 and does not count.
            if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 60) ++n;
        }
    }
    return n;
}

std::string WindowFixture::screenshot(const std::string& name) const {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    std::vector<unsigned char> opaque = pixels_;
    // Alpha is set to 255 in a copy, so the picture is opaque whatever the drawing left there, and
    // pixels_ stays as it was read.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // The rows are stored bottom first while a PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), kWidth, kHeight, 4, opaque.data(), kWidth * 4);
    return path;
}

// Matches the widget by object pointer. If there is none, the failure is recorded but the test
// goes on with a default rectangle.
GuiRect WindowFixture::rectOf(const std::string& id) const {
    const SceneObject* o = world_->findById(id);
    for (const WidgetView& v : gui_->widgets()) {
        if (v.object == o) return v.rect;
    }
    ADD_FAILURE() << "no widget on screen for " << id;
    return {};
}

}  // namespace rodovia::testing
