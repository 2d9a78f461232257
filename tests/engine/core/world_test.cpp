/*
 * Drives a World frame by frame and checks the order and timing of what it calls on components,
 * along with lookups, deferred destruction, fast forward, tasks, triggers and operations called by
 * name. Recorder components write "label:hook" lines into the shared journal, which the tests
 * compare with an expected sequence and clear between stages. Hooks, fixed steps, delayed calls
 * and waiting tasks advance in frame(), so a test sets up its state, runs a frame of a chosen
 * length and then looks.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_components.h"

namespace rodovia {
namespace {

using testing::journal;
using testing::makeTestWorld;
using testing::Recorder;

// The label is set after addComponent returns, yet the journal shows "a:create": the create hook
// waits for the next frame, so fields can still be filled in first.
Recorder& addRecorder(World& w, SceneObject& o, const std::string& label) {
    auto& r = w.addComponent<Recorder>(o);
    r.label = label;
    return r;
}

TEST(World, OneFrameRunsTheHooksInOrder) {
    auto w = makeTestWorld();
    SceneObject& a = w->createObject("A");
    SceneObject& b = w->createObject("B");
    addRecorder(*w, a, "a");
    addRecorder(*w, b, "b");
    w->frame(0.02f);
    // Phases run across the whole scene: both objects are created before either starts, and both
    // finish physics before either ticks. With a fixed step of 0.02 s this frame holds one physics
    // pass.
    std::vector<std::string> expected = {"a:create",  "b:create",  "a:start", "b:start",
                                         "a:physics", "b:physics", "a:tick",  "b:tick",
                                         "a:late",    "b:late",    "a:gui",   "b:gui"};
    EXPECT_EQ(journal(), expected);
    journal().clear();
    w->frame(0.01f);  // half a fixed step: no physics tick this frame
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"a:tick", "b:tick", "a:late", "b:late", "a:gui", "b:gui"}));
}

// The answer is remembered between changes: every change of a flag or a parent anywhere above
// must show at once.
TEST(World, ActiveInHierarchyFollowsEveryChangeAbove) {
    auto w = makeTestWorld();
    SceneObject& top = w->createObject("T");
    SceneObject& middle = w->createObject("M", &top);
    SceneObject& leaf = w->createObject("L", &middle);
    SceneObject& other = w->createObject("O");
    EXPECT_TRUE(leaf.activeInHierarchy());
    top.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());  // asked again: the remembered answer
    // No active flag changes here: middle leaves the inactive top for the active other, and leaf,
    // one level further down, must drop its remembered answer.
    middle.setParent(&other);
    EXPECT_TRUE(leaf.activeInHierarchy());
    other.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    middle.setParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
    leaf.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(middle.activeInHierarchy());
}

// Two switches hold hooks back differently: under an inactive parent not even create runs, while a
// disabled component on an active object gets create but not start. activeSelf tells the object's
// own flag, whatever its parent says.
TEST(World, InactiveOrDisabledGetsNothingUntilActivated) {
    auto w = makeTestWorld();
    SceneObject& parent = w->createObject("P");
    SceneObject& child = w->createObject("C", &parent);
    Recorder& r = addRecorder(*w, child, "c");
    parent.setActive(false);
    w->frame(0.02f);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.setActive(true);
    r.enabled = false;
    w->frame(0.02f);
    EXPECT_EQ(journal(), std::vector<std::string>{"c:create"});  // created, but not started
    journal().clear();
    r.enabled = true;
    // 0.005 s is short of a fixed step, so no "c:physics" stands between start and tick.
    w->frame(0.005f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c:start", "c:tick", "c:late", "c:gui"}));
}

TEST(World, FixedStepsFollowScaledTimeAndAreCapped) {
    auto w = makeTestWorld();
    SceneObject& o = w->createObject("O");
    addRecorder(*w, o, "o");
    auto physics = [] {
        return std::count(journal().begin(), journal().end(), std::string("o:physics"));
    };
    w->frame(0.05f);  // 2 steps, 0.01 carried over
    EXPECT_EQ(physics(), 2);
    journal().clear();
    w->frame(0.01f);  // the carried 0.01 completes a third
    EXPECT_EQ(physics(), 1);
    journal().clear();
    w->time().timeScale = 0;
    w->frame(1.0f);
    EXPECT_EQ(physics(), 0);
    w->time().timeScale = 1;
    journal().clear();
    // Ten seconds would ask for 500 steps of 0.02 s. The zero-length frame afterwards shows that
    // the surplus is gone: a kept backlog would run more physics there.
    w->frame(10.0f);  // a stall: capped, and the backlog is dropped
    EXPECT_EQ(physics(), w->time().maxFixedStepsPerFrame);
    journal().clear();
    w->frame(0.0f);
    EXPECT_EQ(physics(), 0);
    EXPECT_FLOAT_EQ(w->time().unscaledDeltaTime, 0.0f);
}

TEST(World, AFastForwardAppliesFromTheNextFrameAndLapsesWhenNoLongerAsked) {
    auto w = makeTestWorld();
    w->time().askFastForward(50);
    w->time().askFastForward(4);  // the largest ask of a frame holds
    EXPECT_FLOAT_EQ(w->time().fastForward, 1.0f);
    // 0.01 s times 50 gives a deltaTime of 0.5, while deltaTimeWithoutFastForward stays at 0.01.
    // Before this frame fastForward still reads 1, because an ask takes hold with the next frame.
    w->frame(0.01f);
    EXPECT_FLOAT_EQ(w->time().deltaTime, 0.5f);
    EXPECT_FLOAT_EQ(w->time().deltaTimeWithoutFastForward(), 0.01f);
    w->frame(0.01f);  // nobody asked again
    EXPECT_FLOAT_EQ(w->time().deltaTime, 0.01f);
    w->time().timeScale = 0;  // a pause still stops the clock
    w->time().askFastForward(50);
    w->frame(0.01f);
    EXPECT_FLOAT_EQ(w->time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(w->time().deltaTimeWithoutFastForward(), 0.0f);
}

TEST(World, FindsSeeActiveObjectsOnlyInSceneOrder) {
    auto w = makeTestWorld();
    SceneObject& a = w->createObject("Same");
    SceneObject& b = w->createObject("Same");
    a.tag = b.tag = "DATA";
    EXPECT_EQ(w->findWithTag("DATA"), &a);
    EXPECT_EQ(w->findAllWithTag("DATA").size(), 2u);
    a.setActive(false);
    EXPECT_EQ(w->findWithTag("DATA"), &b);
    EXPECT_EQ(w->find("Same"), &b);
    EXPECT_EQ(w->find("Nobody"), nullptr);
}

TEST(World, DestroyIsDeferredAndEmptiesReferences) {
    auto w = makeTestWorld();
    SceneObject& parent = w->createObject("P");
    SceneObject& child = w->createObject("C", &parent);
    addRecorder(*w, child, "c");
    // A Ref does not keep its object alive: destroying the parent takes the child along, and once
    // the frame has ended the Ref tests false and throws SceneError on access. The plain
    // references parent and child dangle from then on and must not be used.
    Ref<SceneObject> ref(&child);
    w->frame(0.02f);
    w->destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    w->frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(w->objects().empty());
    EXPECT_THROW(ref->setActive(true), SceneError);
}

TEST(World, SceneErrorInAHookIsLoggedAndTheFrameGoesOn) {
    auto w = makeTestWorld();
    SceneObject& bad = w->createObject("Bad");
    bad.id = "bad";
    // The faulty object is created first, so "g:tick" in the journal shows that the frame went on
    // to later objects after the failure.
    auto& f = w->addComponent<testing::Faulty>(bad);
    SceneObject& good = w->createObject("Good");
    addRecorder(*w, good, "g");
    w->frame(0.02f);
    w->frame(0.02f);
    EXPECT_EQ(f.ticks, 2);  // stopped at the bad access each time, tried again next frame
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "g:tick"), 2);
    ASSERT_EQ(w->log().errorCount(), 2u);
    std::string line = w->log().lines()[0].text;
    EXPECT_NE(
        line.find("Faulty on 'Bad' (id bad), frame tick: index 0 is outside values of length 0"),
        std::string::npos)
        << line;
}

TEST(World, DelayedCallsAndTasksWaitForGameTime) {
    auto w = makeTestWorld();
    SceneObject& o = w->createObject("O");
    Recorder& r = addRecorder(*w, o, "o");
    w->frame(0.1f);
    // Game time from here runs 0.1, still 0.1 after the pause, 0.2, then 0.3, which is past 0.25.
    // The task's wait of 0.3 begins at 0.1, when its second step runs, so it ends at 0.4, one
    // frame after the ping.
    r.invoke("Ping", 0.25f);
    std::vector<std::string> steps;
    // The coroutine frame stores s as a reference, not a copy, so the caller's list must live for
    // as long as the task may still run.
    auto task = [](std::vector<std::string>& s) -> Task {
        s.push_back("first");
        co_await nextFrame();
        s.push_back("second");
        co_await waitSeconds(0.3);
        s.push_back("third");
    };
    r.startTask(task(steps));
    EXPECT_EQ(steps, std::vector<std::string>{"first"});  // the first step runs at once
    w->frame(0.1f);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(r.pings, 0);
    w->time().timeScale = 0;  // paused: nothing is due however long the frame
    w->frame(5.0f);
    EXPECT_EQ(r.pings, 0);
    w->time().timeScale = 1;
    w->frame(0.1f);
    EXPECT_EQ(r.pings, 0);
    w->frame(0.1f);  // 0.3 s after the call was asked for
    EXPECT_EQ(r.pings, 1);
    EXPECT_EQ(steps.size(), 2u);
    w->frame(0.1f);
    EXPECT_EQ(steps.size(), 3u);

    // The unknown name is reported by invoke itself: no frame runs before the log is read.
    r.invoke("NoSuchOperation", 0);
    EXPECT_TRUE(w->log().contains("no operation named 'NoSuchOperation'"));
}

TEST(World, TaskEndsWithItsComponent) {
    auto w = makeTestWorld();
    SceneObject& o = w->createObject("O");
    Recorder& r = addRecorder(*w, o, "o");
    int resumed = 0;
    auto task = [](int& n) -> Task {
        for (;;) {
            co_await nextFrame();
            ++n;
        }
    };
    w->frame(0.02f);
    r.startTask(task(resumed));
    w->frame(0.02f);
    EXPECT_EQ(resumed, 1);
    w->destroy(o);
    w->frame(0.02f);
    w->frame(0.02f);
    // One more resume may come in the frame that carries out the destruction, hence at most 2. A
    // task that outlived its component would reach 3.
    EXPECT_LE(resumed, 2);
}

TEST(World, TriggersReachStartedEnabledComponents) {
    auto w = makeTestWorld();
    SceneObject& gate = w->createObject("Gate");
    SceneObject& truck = w->createObject("Truck");
    addRecorder(*w, gate, "g");
    w->frame(0.02f);
    journal().clear();
    w->dispatchTrigger(gate, truck, true);
    w->dispatchTrigger(gate, truck, false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"g:enter Truck", "g:exit Truck"}));
}

// The enabled flag gates start and the per-frame hooks but not triggers, which arrive in the order
// the components were added. What stops them is the object being inactive.
TEST(World, TriggersReachDisabledComponentsButNotInactiveObjects) {
    auto w = makeTestWorld();
    SceneObject& gate = w->createObject("Gate");
    SceneObject& truck = w->createObject("Truck");
    addRecorder(*w, gate, "was").enabled = true;
    addRecorder(*w, gate, "never").enabled = false;  // created, never started
    Recorder& later = addRecorder(*w, gate, "later");
    w->frame(0.02f);
    later.enabled = false;
    journal().clear();
    w->dispatchTrigger(gate, truck, true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"was:enter Truck", "never:enter Truck",
                                                   "later:enter Truck"}));
    journal().clear();
    gate.setActive(false);
    w->dispatchTrigger(gate, truck, false);
    EXPECT_TRUE(journal().empty());
}

TEST(World, OperationsByNameCheckTheirArgument) {
    auto w = makeTestWorld();
    SceneObject& o = w->createObject("O");
    Recorder& r = addRecorder(*w, o, "o");
    // The result of callOperation tests true when the call was refused: Say wants text, Ping takes
    // no argument, and Missing is unknown. pings staying at 0 shows that a refused call does not
    // run the operation.
    EXPECT_FALSE(w->callOperation(r, "Say", "hello"));
    EXPECT_EQ(journal().back(), "o:say hello");
    EXPECT_TRUE(w->callOperation(r, "Say", 3));
    EXPECT_TRUE(w->callOperation(r, "Ping", "unexpected"));
    EXPECT_TRUE(w->callOperation(r, "Missing"));
    EXPECT_EQ(r.pings, 0);
}

}  // namespace
}  // namespace rodovia
