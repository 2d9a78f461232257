// The windowed frame loop: the order in which it drives the World and its layers, and what it
// does with the window's and the app's own events (quit, background, F12).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "app/game_setup.h"
#include "app/interface_layers.h"
#include "app/windowed_app.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/window/gl_test_window.h"

namespace rodovia::testing {
namespace {

// Writes down what it sees, and consumes key presses of `eats`.
class RecordingLayer : public WindowLayer {
  public:
    // The log is held by reference, so the vector must outlive the layer. Two layers sharing one
    // vector is what lets a test compare the order of calls across layers.
    RecordingLayer(std::string name, std::vector<std::string>& log, SDL_Keycode eats = 0)
        : name_(std::move(name)), log_(log), eats_(eats) {}
    bool handleEvent(const SDL_Event& e, World&) override {
        if (e.type != SDL_KEYDOWN) return false;
        log_.push_back(name_ + " key " + SDL_GetKeyName(e.key.keysym.sym));
        // True means consumed, and layers added later are then not offered the event. A layer made
        // without `eats` compares against 0, SDL's unknown key, so it lets the named keys through.
        return e.key.keysym.sym == eats_;
    }
    void beforeUpdate(World& w) override {
        log_.push_back(name_ + " beforeUpdate frame " + std::to_string(w.time().frameCount));
    }
    void draw(World& w) override {
        log_.push_back(name_ + " draw frame " + std::to_string(w.time().frameCount));
    }

  private:
    std::string name_;
    std::vector<std::string>& log_;
    SDL_Keycode eats_;
};

// The app and the World both work on objects the fixture owns, so TearDown takes things apart in a
// fixed order instead of leaving it to the order of the members.
class WindowedAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = openTestWindow();
        ASSERT_TRUE(window);
        renderer = makeTestRenderer(*window);
        ASSERT_TRUE(renderer);
        // One folder per test: ctest runs the tests of this file side by side.
        dir = ::testing::TempDir() + "/windowed_app_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, since an old prefs.db would bring its saved values into
        // this World.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameOptions o;
        o.prefsPath = dir + "/prefs.db";
        o.echoLog = false;
        world = makeGameWorld(o);
        // The World is handed a renderer it does not own, which is why TearDown removes it from
        // the World before destroying it.
        world->addSystem(*renderer);
        app = std::make_unique<WindowedApp>(*world, *window, *renderer);
        // Opening the window can queue events of its own. Dropping them means the first frame
        // handles just what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        app.reset();
        // GoogleTest runs TearDown even when an ASSERT ends SetUp early, so either pointer may
        // still be null here.
        if (world && renderer) world->removeSystem(*renderer);
        world.reset();
        renderer.reset();
        window.reset();
    }
    static void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    static void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<WindowedApp> app;
    std::string dir;
};

// The two keys are offered one at a time in the order pushed: B reaches both layers before A is
// looked at. Both are handled before the first beforeUpdate, and beforeUpdate already reads the
// same frame number as draw.
TEST_F(WindowedAppTest, LayersSeeEventsInOrderAndDrawAfterTheUpdate) {
    std::vector<std::string> log;
    RecordingLayer first("first", log, SDLK_a), second("second", log);
    app->addLayer(first);
    app->addLayer(second);
    pushKey(SDLK_b);
    pushKey(SDLK_a);  // consumed by the first layer: the second never sees it
    app->frame(1.0f / 60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first key B", "second key B", "first key A",
                                        "first beforeUpdate frame 1", "second beforeUpdate frame 1",
                                        "first draw frame 1", "second draw frame 1"}));
    EXPECT_EQ(app->framesShown(), 1);
}

TEST_F(WindowedAppTest, QuitFlushesTheSavedGame) {
    world->prefs().setFloat("Dinheiro", 123);
    // Proves there is an unsaved change, so that the zero after the quit can only come from a
    // flush.
    ASSERT_GT(world->prefs().pendingCount(), 0u);
    push(SDL_QUIT);
    app->frame(1.0f / 60);
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(world->prefs().pendingCount(), 0u);
}

TEST_F(WindowedAppTest, ClosingWhileTheSaveIsLockedShowsSavingAndSaysWhyItGaveUp) {
    // The layers live in this test's body while the app is a fixture member that would outlive
    // them, hence the early app.reset() at the end.
    auto interface = makeInterfaceLayers(window->handle(), *world);
    for (WindowLayer* layer : interface.list()) app->addLayer(*layer);
    ASSERT_EQ(world->loadSceneNow("garage"), std::nullopt);
    app->frame(1.0f / 60);
    world->prefs().setFloat("Dinheiro", 777);
    // Long enough that a loaded machine's first failed try still leaves time for a retry, and
    // with it the "saving…" picture.
    world->setSaveRetrySeconds(1.5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &other), SQLITE_OK);
    // A second connection holding an exclusive transaction makes each write to the file fail as
    // busy. It is committed only after the checks, so no retry can succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string shot = std::string(RODOVIA_SCREENSHOT_DIR) + "/saving.png";
    // A picture from an earlier run would satisfy the exists() check below.
    std::filesystem::remove(shot);
    app->requestScreenshot(shot);  // taken by the first "saving…" picture
    push(SDL_QUIT);
    app->frame(1.0f / 60);
    // This is true together with a save failure, so savedAtQuit() alone does not tell that the
    // data reached the file.
    ASSERT_TRUE(app->savedAtQuit());
    ASSERT_TRUE(app->saveFailure());
    EXPECT_NE(app->saveFailure()->find("cannot save to " + dir + "/prefs.db"), std::string::npos)
        << *app->saveFailure();
    EXPECT_TRUE(std::filesystem::exists(shot));
    bool said = false;
    for (const GuiLabel& label : world->gui().drawn()) said = said || label.text == "saving…";
    EXPECT_TRUE(said) << "the picture carries the notice";
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    app.reset();  // the layers go before the World
}

TEST_F(WindowedAppTest, InTheBackgroundTimeStandsStillAndTheGameIsSaved) {
    app->frame(1.0f / 60);
    const double before = world->time().time;
    world->prefs().setFloat("Dinheiro", 5);
    push(SDL_APP_WILLENTERBACKGROUND);
    // Five frames pass with the clock exactly where it was and no picture shown, so framesShown()
    // stays at the 1 from before the event.
    for (int i = 0; i < 5; ++i) app->frame(1.0f / 60);
    EXPECT_TRUE(world->inBackground());
    EXPECT_EQ(world->prefs().pendingCount(), 0u);
    EXPECT_EQ(world->time().time, before);
    EXPECT_EQ(app->framesShown(), 1);
    push(SDL_APP_DIDENTERFOREGROUND);
    app->frame(1.0f / 60);
    EXPECT_FALSE(world->inBackground());
    EXPECT_GT(world->time().time, before);
    EXPECT_EQ(app->framesShown(), 2);
}

TEST_F(WindowedAppTest, F12SavesAScreenshotIntoTheFolder) {
    app->setScreenshotFolder(dir + "/shots");
    pushKey(SDLK_F12);
    app->frame(1.0f / 60);
    ASSERT_FALSE(app->lastScreenshotError());
    int pngs = 0;
    // SetUp did not create this folder, and directory_iterator throws if it is missing, so the
    // screenshot must have made it within the one frame.
    for (const auto& f : std::filesystem::directory_iterator(dir + "/shots")) {
        EXPECT_EQ(f.path().extension(), ".png");
        EXPECT_GT(f.file_size(), 100u);
        ++pngs;
    }
    EXPECT_EQ(pngs, 1);
}

}  // namespace
}  // namespace rodovia::testing
