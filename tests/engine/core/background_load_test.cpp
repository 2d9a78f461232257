/*
 * Exercises loading a scene in the background while a World keeps running frames and, at the end,
 * the GUI's list of drawn labels. A load request returns a handle at once; frames move it along,
 * and the scene is replaced at the end of the frame in which the load is ready. Objects marked as
 * kept survive that switch, and a failed load leaves the current scene as it was. The handle
 * reports progress, completion and failure, so a test that wants the outcome runs frames until it
 * is done.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/scene_load_handle.h"
#include "engine/scene/state_dump.h"
#include "tests/engine/core/paced_scene_load.h"
#include "tests/engine/core/test_components.h"

namespace rodovia {
namespace {

using testing::journal;
using testing::makeTestWorld;
using testing::PacedLoads;
using testing::Recorder;

// Runs frames until the load is over; the worker needs real time, so each frame also yields.
void frameUntilDone(World& w, const SceneLoadHandle& h) {
    // Bounded, so a stuck load fails the test instead of hanging it: 20000 rounds with sleeps of
    // 200 microseconds are at least 4 s.
    for (int i = 0; i < 20000 && !h.isDone(); ++i) {
        w.frame(0.01f);
        if (!h.isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(h.isDone()) << "the load of " << h.sceneName() << " never ended";
}

TEST(BackgroundLoad, ReplacesTheSceneWhenReadyKeepingSurvivors) {
    auto w = makeTestWorld();
    SceneObject& keeper = w->createObject("Keeper");
    w->keepAcrossLoads(keeper);
    w->createObject("Old");
    auto h = w->loadSceneInBackground("small");
    EXPECT_EQ(h->sceneName(), "small");
    EXPECT_FALSE(h->isDone());
    EXPECT_NE(w->find("Old"), nullptr);  // nothing changes before a frame ends
    float last = 0;
    for (int i = 0; i < 20000 && !h->isDone(); ++i) {
        w->frame(0.01f);
        EXPECT_GE(h->progress(), last);
        last = h->progress();
        // Until the load is done the old scene stays and progress is below 1, so a reader never
        // sees 1 before the switch has happened.
        if (!h->isDone()) {
            EXPECT_LT(h->progress(), 1.0f);
            EXPECT_NE(w->find("Old"), nullptr);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ASSERT_TRUE(h->isDone());
    EXPECT_FALSE(h->failed());
    EXPECT_EQ(h->progress(), 1.0f);
    EXPECT_EQ(w->sceneName(), "small");
    EXPECT_EQ(w->find("Old"), nullptr);
    // Compares addresses: the kept object itself survives, so pointers to it stay valid.
    EXPECT_EQ(w->find("Keeper"), &keeper);
    ASSERT_NE(w->findById("h"), nullptr);
    auto* holder = w->findById("h")->getComponent<testing::Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->target.get(), w->findById("kid"));
    EXPECT_EQ(w->backgroundLoadCount(), 0u);
    EXPECT_EQ(w->log().errorCount(), 0u);
}

TEST(BackgroundLoad, AFailedLoadNamesTheSceneAndKeepsTheCurrentOne) {
    struct Case {
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {"no_such_scene", "no_such_scene.json: cannot be read"},
        {"broken", "broken.json: not valid JSON"},
        {".hidden", "scene '.hidden': not a valid scene name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        auto w = makeTestWorld();
        // loadSceneNow returns a value that is false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(w->loadSceneNow("small"));
        const size_t before = w->objects().size();
        auto h = w->loadSceneInBackground(c.scene);
        frameUntilDone(*w, *h);
        EXPECT_TRUE(h->failed());
        // A failed load is done, yet its progress stays below 1, so callers have to ask failed()
        // rather than infer success from isDone().
        EXPECT_LT(h->progress(), 1.0f);
        EXPECT_TRUE(w->log().contains(c.message)) << dumpState(*w)["errors"].dump();
        EXPECT_EQ(w->sceneName(), "small");
        EXPECT_EQ(w->objects().size(), before);
    }
}

TEST(BackgroundLoad, SwitchesAtTheEndOfTheFrameInWhichItIsReady) {
    auto w = makeTestWorld();
    auto loads = PacedLoads::install(*w);
    SceneObject& old = w->createObject("Old");
    w->addComponent<Recorder>(old).label = "old";
    auto h = w->loadSceneInBackground("small");
    loads->report(0.5f);
    w->frame(0.01f);
    EXPECT_FLOAT_EQ(h->progress(), 0.5f);
    EXPECT_FALSE(h->isDone());
    loads->release();
    // Cleared so that the last entry can only come from the frame that follows.
    journal().clear();
    w->frame(0.01f);
    // The old scene's hooks ran through this frame's GUI pass, then the scene went.
    EXPECT_EQ(journal().back(), "old:gui");
    EXPECT_TRUE(h->isDone());
    EXPECT_EQ(w->sceneName(), "small");
    EXPECT_EQ(w->find("Old"), nullptr);
}

TEST(BackgroundLoad, AWorldEndingMidLoadWaitsForItsWorker) {
    auto w = makeTestWorld();
    auto h = w->loadSceneInBackground("small");
    // The switch needs a frame to end and none has run, so progress must still be below 1 however
    // far the worker got.
    w.reset();
    // The handle outlives the World; the load never switched.
    EXPECT_LT(h->progress(), 1.0f);
}

TEST(Gui, APassKeepsWhatItDrewAndTheDumpShowsIt) {
    auto w = makeTestWorld();
    w->screen() = Screen{800, 600};
    GuiStyle style;
    style.fontSize = 12;
    style.textColor = Color{0, 0, 0.5f, 1};
    w->gui().label(GuiRect{0, 0, 800, 12}, "stale", style);
    w->frame(0.01f);  // a pass with nothing drawn empties the list
    EXPECT_EQ(w->gui().drawnCount(), 0u);
    // Drawn after the frame, so no later pass empties it before the dump.
    w->gui().label(GuiRect{1, 2, 3, 4}, "olá", style);
    auto dump = dumpState(*w);
    EXPECT_EQ(dump["screen"], nlohmann::json({800, 600}));
    ASSERT_EQ(dump["gui"].size(), 1u);
    EXPECT_EQ(dump["gui"][0]["text"], "olá");
    EXPECT_EQ(dump["gui"][0]["rect"], nlohmann::json({1, 2, 3, 4}));
    // The style sets no alignment, so this is the default one.
    EXPECT_EQ(dump["gui"][0]["alignment"], "UpperLeft");
    EXPECT_EQ(dump["gui"][0]["fontSize"], 12);
    EXPECT_EQ(dump["gui"][0]["textColor"], nlohmann::json({0, 0, 0.5, 1}));
}

}  // namespace
}  // namespace rodovia
