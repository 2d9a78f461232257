// The frame loop as an app drives it: its four phases, scene swaps asked for from inside a
// frame, failures of every kind of work it runs, and time while the app is in the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/world_system.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/core/test_components.h"

namespace rodovia {
namespace {

using testing::journal;
using testing::makeTestWorld;
using testing::Recorder;

// Replaces the scene from inside a hook, in one of the ways component code could.
class SceneSwapper : public Component {
  public:
    enum class Way { LoadNow, Replace };
    Way way = Way::LoadNow;
    const char* hook = "tick";
    void onCreate() override { maybe("create"); }
    void onStart() override { maybe("start"); }
    void onTick() override { maybe("tick"); }
    void onLateTick() override { maybe("late"); }
    void onGui() override { maybe("gui"); }
    static void reflect(TypeBuilder<SceneSwapper>&) {}

  private:
    void maybe(const char* now) {
        if (std::string(now) != hook || swapped_) return;
        swapped_ = true;
        World& w = world();
        if (way == Way::LoadNow) {
            EXPECT_FALSE(w.loadSceneNow("small"));
        } else {
            auto loaded = loadSceneFile(w.resolveScene("small").value(), w.registry());
            ASSERT_TRUE(loaded) << loaded.error();
            w.replaceScene(std::move(*loaded));
        }
        // Still here: the scene goes at the end of the frame.
        journal().push_back("swap asked in " + std::string(now) + " of " + gameObject().name);
    }
    bool swapped_ = false;
};

const TypeRegistry& swapRegistry() {
    static const TypeRegistry r = [] {
        TypeRegistry reg;
        registerEngineTypes(reg);
        reg.add<Recorder>("Recorder");
        reg.add<testing::Holder>("Holder");
        reg.add<SceneSwapper>("SceneSwapper");
        return reg;
    }();
    return r;
}

std::unique_ptr<World> makeSwapWorld() {
    WorldOptions o;
    o.assetsDir = RODOVIA_TEST_DATA_DIR;
    o.culture = Culture::named("en_US");
    auto w = std::make_unique<World>(swapRegistry(), PreferenceStore::inMemory(), o);
    w->log().setEcho(false);
    journal().clear();
    return w;
}

TEST(FrameLoop, ASceneSwapAskedForInsideAFrameWaitsForItsEnd) {
    // Every hook that walks the objects, both ways of asking; components after the swapper
    // in the walk must still be there (under ASan a swap at once is a use after free).
    for (const char* hook : {"create", "start", "tick", "late", "gui"}) {
        for (auto way : {SceneSwapper::Way::LoadNow, SceneSwapper::Way::Replace}) {
            SCOPED_TRACE(std::string(hook) +
                         (way == SceneSwapper::Way::LoadNow ? " load" : " replace"));
            auto w = makeSwapWorld();
            SceneObject& a = w->createObject("A");
            auto& swapper = w->addComponent<SceneSwapper>(a);
            swapper.hook = hook;
            swapper.way = way;
            SceneObject& b = w->createObject("B");
            w->addComponent<Recorder>(b).label = "b";
            w->frame(0.02f);
            EXPECT_EQ(w->sceneName(), "small");
            EXPECT_EQ(w->find("A"), nullptr) << "the old scene is gone after the frame";
            EXPECT_NE(w->findById("root"), nullptr);
            const auto& j = journal();
            auto asked =
                std::find(j.begin(), j.end(), "swap asked in " + std::string(hook) + " of A");
            ASSERT_NE(asked, j.end());
            EXPECT_EQ(w->log().errorCount(), 0u) << w->log().lines().front().text;
        }
    }
}

TEST(FrameLoop, BetweenFramesTheSceneIsReplacedAtOnce) {
    auto w = makeSwapWorld();
    EXPECT_TRUE(w->betweenFrames());
    ASSERT_FALSE(w->loadSceneNow("small"));
    EXPECT_EQ(w->sceneName(), "small");
    // A bad name is refused at once, inside a frame too.
    EXPECT_TRUE(w->loadSceneNow("../escape"));
}

TEST(FrameLoop, ALoadBetweenFramesDropsTheSwapTheOldSceneAskedFor) {
    const auto other = std::filesystem::temp_directory_path() / "rodovia_frame_loop_other.json";
    {
        std::ofstream out(other);
        out << R"({"name": "other", "objects": [{"id": "x", "name": "X"}]})";
    }
    auto w = makeSwapWorld();
    w->frame(0.02f);
    // A button of the old scene asked for a swap (in its click, between frames: it waits for
    // the end of the next frame); then the app loads a scene of its own at once.
    w->requestSceneLoad(other.string());
    ASSERT_FALSE(w->loadSceneNow("small"));
    w->frame(0.02f);
    EXPECT_EQ(w->sceneName(), "small");
    EXPECT_NE(w->findById("root"), nullptr);
    EXPECT_EQ(w->findById("x"), nullptr);
    std::filesystem::remove(other);
}

class ThrowsInTick : public Component {
  public:
    void onTick() override { throw 42; }
    static void reflect(TypeBuilder<ThrowsInTick>&) {}
};

// A system whose every hook throws something that is not a std::exception.
class ThrowingSystem : public WorldSystem {
  public:
    void onFrameStart(World&) override { throw "frame start broke"; }
    void onFixedStep(World&, float) override { throw std::string("fixed step broke"); }
    void onRender(World&) override { throw 7; }
};

TEST(FrameLoop, AFailureOfAnyKindIsLoggedWithItsOriginAndTheFrameGoesOn) {
    auto w = makeTestWorld();
    ThrowingSystem system;
    w->addSystem(system);
    SceneObject& o = w->createObject("O");
    Recorder& r = w->addComponent<Recorder>(o);
    r.label = "o";
    int later = 0;
    w->mainQueue().post([] { throw 3.5; }, "the test's worker");
    w->mainQueue().post([&] { ++later; });
    w->frame(0.02f);
    w->removeSystem(system);

    EXPECT_EQ(later, 1) << "work after the failing work still runs";
    EXPECT_EQ(journal(), (std::vector<std::string>{"o:create", "o:start", "o:physics", "o:tick",
                                                   "o:late", "o:gui"}));
    struct Case {
        const char* line;
    } cases[] = {
        {"main-thread work from the test's worker: a failure of unknown type"},
        {"ThrowingSystem, frame start: frame start broke"},
        {"ThrowingSystem, fixed step: fixed step broke"},
        {"ThrowingSystem, render: a failure of unknown type"},
    };
    for (const auto& c : cases) EXPECT_TRUE(w->log().contains(c.line)) << c.line;
}

class Thrower : public Component {
  public:
    int after = 0;
    void Throw() { throw 1; }
    void After() { ++after; }
    void onStart() override {
        invoke("Throw", 0.01f);
        invoke("After", 0.01f);
        startTask(failing());
    }
    Task failing() {
        co_await nextFrame();
        throw "the task gave up";
    }
    static void reflect(TypeBuilder<Thrower>& t) {
        OPERATION(t, Throw);
        OPERATION(t, After);
    }
};

TEST(FrameLoop, OperationsDelayedCallsAndTasksThatThrowAnythingAreLogged) {
    TypeRegistry reg;
    registerEngineTypes(reg);
    reg.add<Thrower>("Thrower");
    WorldOptions opts;
    opts.culture = Culture::named("en_US");
    World w(reg, PreferenceStore::inMemory(), opts);
    w.log().setEcho(false);
    SceneObject& o = w.createObject("T");
    Thrower& t = w.addComponent<Thrower>(o);
    EXPECT_TRUE(w.callOperation(t, "Throw")) << "a button's operation";
    w.frame(0.02f);
    w.frame(0.02f);
    EXPECT_EQ(t.after, 1) << "the delayed call after the failing one ran";
    EXPECT_TRUE(w.log().contains("Thrower on 'T', operation Throw: a failure of unknown type"));
    EXPECT_TRUE(w.log().contains("Thrower on 'T', task: the task gave up"));
    EXPECT_TRUE(w.log().contains("Thrower on 'T', delayed call Throw: a failure of unknown type"));
    EXPECT_EQ(w.log().errorCount(), 3u);
}

// What a window does each frame, one phase at a time.
class PhaseLog : public WorldSystem {
  public:
    void onFrameStart(World&) override { journal().push_back("system:frame start"); }
    void onFixedStep(World&, float) override { journal().push_back("system:fixed step"); }
    void onRender(World&) override { journal().push_back("system:render"); }
};

TEST(FrameLoop, ThePhasesRunTheFrameInOrderAndFrameRunsThemAll) {
    for (bool byPhases : {true, false}) {
        auto w = makeTestWorld();
        PhaseLog system;
        w->addSystem(system);
        SceneObject& o = w->createObject("O");
        w->addComponent<Recorder>(o).label = "o";
        if (byPhases) {
            w->beginFrame(0.02f);
            journal().push_back("-- update");
            w->update();
            journal().push_back("-- render");
            w->render();
            journal().push_back("-- end");
            w->destroy(o);
            w->endFrame();
            EXPECT_EQ(w->find("O"), nullptr) << "removed at the end of the frame";
        } else {
            w->frame(0.02f);
        }
        std::erase_if(journal(), [](const std::string& s) { return s.starts_with("--"); });
        std::vector<std::string> expected = {"system:frame start",
                                             "o:create",
                                             "o:start",
                                             "o:physics",
                                             "system:fixed step",
                                             "o:tick",
                                             "o:late",
                                             "system:render",
                                             "o:gui"};
        EXPECT_EQ(journal(), expected);
        w->removeSystem(system);
    }
}

TEST(FrameLoop, TimeStandsStillInTheBackgroundAndTheFirstFrameBackIsNormal) {
    auto w = makeTestWorld();
    w->frame(0.02f);
    w->frame(0.025f);
    const double before = w->time().time;
    w->setInBackground(true);
    w->frame(3.0f);  // a frame the app ran while minimised
    EXPECT_EQ(w->time().deltaTime, 0.0f);
    EXPECT_EQ(w->time().time, before);
    w->setInBackground(false);
    w->frame(600.0f);  // what the window measured: the whole time away
    EXPECT_FLOAT_EQ(w->time().unscaledDeltaTime, 0.025f) << "as long as the last frame before";
    EXPECT_NEAR(w->time().time, before + 0.025, 1e-9);
    w->frame(1.5f);  // a stall in the foreground keeps its real length
    EXPECT_FLOAT_EQ(w->time().deltaTime, 1.5f);
}

TEST(FrameLoop, GoingToTheBackgroundSavesTheGame) {
    // A phone may end an app in the background without another word: what was set is saved
    // on the way out, not a second later.
    const auto dir = std::filesystem::temp_directory_path() / "rodovia_frame_loop_background";
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    Log openLog;
    openLog.setEcho(false);
    WorldOptions o;
    o.assetsDir = RODOVIA_TEST_DATA_DIR;
    World w(swapRegistry(), PreferenceStore::open(path, openLog), o);
    w.log().setEcho(false);
    w.frame(0.02f);
    w.prefs().setFloat("Dinheiro", 1234.0f);
    w.frame(0.02f);
    ASSERT_EQ(w.prefs().pendingCount(), 1u) << "not yet due for a timed save";
    w.setInBackground(true);
    EXPECT_EQ(w.prefs().pendingCount(), 0u);
    // What another copy of the game finds in the file now.
    Log readLog;
    readLog.setEcho(false);
    EXPECT_EQ(PreferenceStore::open(path, readLog)->getFloat("Dinheiro", 0.0f), 1234.0f);
    EXPECT_EQ(w.log().errorCount(), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rodovia
