/*
 * Owns the scene's objects and drives their components and the systems through each frame. A frame
 * runs beginFrame, update, render and endFrame in that order, with the clock set first and the
 * hooks after it. The walks hold raw pointers, so destroyed objects stay in memory until
 * removeDestroyed, and a scene swap asked for in mid-frame waits in a pending slot for endFrame.
 * Delayed calls and tasks outlive the walk that made them, so each carries a life token that is
 * checked before its component is touched.
 */
#include "engine/core/world.h"

#include "engine/core/text_file.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_load_job.h"
#include "engine/scene/scene_loader.h"

namespace rodovia {

// The component may be gone by the time the call is due, so life is checked before the pointer is
// followed. sequence settles the order of calls due at the same moment.
struct World::Delayed {
    Component* component;
    std::weak_ptr<const char> life;
    std::string operation;
    double due;
    long long sequence;
};

// A task resumes when both due and dueFrame are reached. A wait for a frame leaves due at 0, which
// has already passed; a wait in seconds also sets dueFrame to the next frame.
struct World::RunningTask {
    Component* component;
    std::weak_ptr<const char> life;
    Task task;
    double due = 0;          // game time, for waits in seconds
    long long dueFrame = 0;  // frame count, for waits of a frame
};

namespace {

// Game-time comparisons forgive the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-9;

// The token expires when the Object that handed it out is destroyed, so this can be asked after
// the raw pointer has gone bad.
bool alive(const std::weak_ptr<const char>& life) { return !life.expired(); }

}  // namespace

// deviceCulture_ takes its own copy of the starting culture, because setCulture overwrites the one
// in options_.
World::World(const TypeRegistry& registry, std::unique_ptr<PreferenceStore> prefs,
             WorldOptions options)
    : registry_(registry),
      defaults_(std::make_shared<const ComponentDefaults>()),
      prefs_(std::move(prefs)),
      options_(std::move(options)),
      deviceCulture_(options_.culture),
      random_(options_.randomSeed) {
    if (prefs_) prefs_->setLog(&log_);
    // Goes through setCulture so the words of the starting language are loaded as well.
    setCulture(options_.culture);
}

void World::setCulture(Culture culture) {
    options_.culture = std::move(culture);
    // Grows on each call, even when the language stays the same and the words below are not
    // reloaded.
    ++cultureGeneration_;
    const std::string language = StringTable::languageFor(options_.culture.name());
    if (language == strings_.language()) return;
    // A World with no assets folder (most tests) has no words to read.
    if (options_.assetsDir.empty()) return;
    std::string error;
    bool missing = false;
    if (auto table = StringTable::load(options_.assetsDir, language, error, &missing)) {
        strings_ = std::move(*table);
    } else {
        // A test's own assets folder may have no words (the keys show); a broken table is a
        // real fault.
        if (!missing) log_.error("words: " + error);
        // An empty table replaces the old one, so words of the previous language do not linger
        // under the new culture.
        strings_ = StringTable();
    }
}

World::~World() {
    // The store makes its own last try as it goes, after the objects.
    backgroundLoads_.clear();  // waits for their workers
    // Tasks hold coroutine frames that may refer to components: end them first.
    tasks_.clear();
    // Systems hear of each object while all objects and components still exist, so a hook can
    // still look at them.
    for (auto& o : objects_) {
        forEachSystem("object destroyed", [&](WorldSystem& s) { s.onObjectDestroyed(*this, *o); });
    }
    // These lists hold raw pointers into the objects, so they are emptied before the objects are
    // freed. The systems go last and are still there while the components are destroyed.
    components_.clear();
    for (auto& list : lists_) list.clear();
    objects_.clear();
    systems_.clear();
    ownedSystems_.clear();
}

// Returns nothing when the flush succeeds or there is no store to flush. Otherwise it returns the
// store's own message, or a fixed one when the flush itself was cut short and guardedWork reported
// that.
std::optional<std::string> World::shutdown() {
    std::optional<std::string> failure;
    if (!prefs_) return failure;
    const bool ran = guardedWork("preferences, flush at shutdown", [&] {
        failure = prefs_->flushBeforeExit(saveRetrySeconds_, savingNotice_);
    });
    if (!ran) failure = "preferences, flush at shutdown: failed (see the log)";
    return failure;
}

void World::setSaveRetrySeconds(double seconds) {
    // A negative wait becomes 0. Infinity and NaN need the separate test, because an infinite
    // value would pass through std::max unchanged.
    saveRetrySeconds_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

// ---------------------------------------------------------------- frame

std::string describeCurrentException() {
    try {
        // Call this from inside a catch block: a bare throw with no exception being handled ends
        // the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (const char* text) {
        return text ? text : "a null message";
    } catch (const std::string& text) {
        return text;
    } catch (...) {
        return "a failure of unknown type";
    }
}

namespace {

// "PhysicsSystem" for messages, from the system's C++ type.
std::string systemName(const WorldSystem& system) {
    const char* mangled = typeid(system).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. A demangled
    // "rodovia::PhysicsSystem" is cut to "PhysicsSystem" below; if demangling fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

// A frame's length when nothing else is known (the first frame back from the background).
constexpr float kNormalFrame = 1.0f / 60.0f;

}  // namespace

template <class F>
void World::forEachSystem(const char* hook, F call) {
    // Copied: a system's hook may add or remove systems.
    std::vector<WorldSystem*> systems = systems_;
    for (WorldSystem* s : systems) {
        // An earlier hook of this walk may have removed this system, and its pointer may be dead.
        // The search compares the address without following it.
        if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) continue;
        // Named only when it fails: this runs for every system several times a frame.
        Busy busy(*this);
        try {
            call(*s);
        } catch (...) {
            log_.error(fmt::format("{}, {}: {}", systemName(*s), hook, describeCurrentException()));
        }
    }
}

void World::frame(float unscaledDeltaTime) {
    beginFrame(unscaledDeltaTime);
    update();
    render();
    endFrame();
}

void World::setInBackground(bool background) {
    // A repeated notice of the same state is ignored, so the flush runs once for each move to the
    // background.
    if (background == inBackground_) return;
    inBackground_ = background;
    if (background) {
        // The app may be stopped in the background without notice.
        guardedWork("preferences, flush on going to the background",
                    [&] { prefs_->flushBeforeExit(saveRetrySeconds_, savingNotice_); });
    } else {
        backFromBackground_ = true;
    }
}

void World::beginFrame(float unscaledDeltaTime) {
    inFrame_ = true;
    // The time away is not game time: a frame in the background has no length, and the first
    // one back is as long as the last one before it.
    float dt = unscaledDeltaTime;
    // If the last foreground frame took 0.016 s and the app was away for 300 s, the first frame
    // back counts 0.016 s, not 300.
    if (inBackground_) {
        dt = 0;
    } else if (backFromBackground_) {
        backFromBackground_ = false;
        dt = lastForegroundDelta_ > 0 ? lastForegroundDelta_ : kNormalFrame;
    } else {
        lastForegroundDelta_ = dt;
    }
    time_.unscaledDeltaTime = dt;
    // Must come before deltaTime is worked out: it moves the factor asked for during the last
    // frame into fastForward and resets the next one to 1.
    time_.beginFastForwardFrame();
    // With a frame of 0.02 s, a timeScale of 1 and a fastForward of 10, game time advances 0.2 s
    // while unscaledTime advances 0.02 s.
    time_.deltaTime = dt * time_.timeScale * time_.fastForward;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    guardedWork("input, frame start", [&] { input_.beginFrame(); });
    // Work from other threads runs here, after the clock is set and before any tick, so what it
    // changes is in place for the whole of this frame's update.
    mainQueue_.drain([&](const std::string& from, const std::function<void()>& work) {
        guardedWork("main-thread work from " + from, work);
    });
    forEachSystem("frame start", [&](WorldSystem& s) { s.onFrameStart(*this); });
}

// Start hooks come before the ticks, so a component's first tick follows its start. Timers run
// between the frame ticks and the late ticks, so a late tick sees what delayed calls and tasks
// changed in this frame.
void World::update() {
    inFrame_ = true;
    runCreateAndStart();
    runFixedSteps();
    forEachTicking("frame tick", [](Component& c) { c.onTick(); });
    runTimers();
    forEachTicking("late tick", [](Component& c) { c.onLateTick(); });
}

void World::render() {
    inFrame_ = true;
    forEachSystem("render", [&](WorldSystem& s) { s.onRender(*this); });
    gui_.beginPass();
    forEachTicking("GUI pass", [](Component& c) { c.onGui(); });
}

void World::endFrame() {
    removeDestroyed();
    // From here on the frame's walks are over: a scene may be replaced at once.
    inFrame_ = false;
    caught("scene load at the end of the frame", [&] { carryOutPendingScene(); });
    caught("background scene load", [&] { finishBackgroundLoads(); });
    guardedWork("preferences, flush", [&] { prefs_->flushIfDue(time_.unscaledTime); });
}

void World::carryOutPendingScene() {
    // At most one of the two slots is filled, because filling either one empties the other.
    if (pendingLoaded_) {
        std::unique_ptr<LoadedScene> scene = std::move(pendingLoaded_);
        replaceScene(std::move(*scene));
    } else if (pendingScene_) {
        // Taken out of the slot before loading, as replaceScene clears both slots. A load that
        // fails is therefore not tried again on the next frame.
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        loadSceneNow(name);
    }
}

void World::runCreateAndStart() {
    // Create hooks can activate or add objects; those are created in the same pass so that
    // every create hook of a scene load runs before any start hook.
    for (;;) {
        std::vector<Component*> fresh;
        for (Component* c : components_) {
            if (c && !c->created_ && c->owner_->activeInHierarchy()) fresh.push_back(c);
        }
        if (fresh.empty()) break;
        // The whole batch is marked before the first hook runs. The next pass then finds just the
        // components that these hooks added or activated, and a hook that throws is not run a
        // second time.
        for (Component* c : fresh) c->created_ = true;
        for (Component* c : fresh) guarded(*c, "create hook", [c] { c->onCreate(); });
    }
    // Gathered once: a component that a start hook adds or enables waits for the next update.
    std::vector<Component*> starting;
    for (Component* c : components_) {
        if (c && c->created_ && !c->started_ && c->activeAndEnabled()) starting.push_back(c);
    }
    for (Component* c : starting) {
        // An earlier start hook may have switched this one off. It stays unstarted and gets its
        // start hook in a later update, once it is active and enabled again.
        if (!c->activeAndEnabled()) continue;
        c->started_ = true;
        guarded(*c, "start hook", [c] { c->onStart(); });
    }
}

template <class Hook>
void World::forEachTicking(const char* name, Hook hook) {
    // By index: hooks may add components (appended, and they wait for their start hook).
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        // Tested just before each hook, so a component switched off by an earlier hook of the same
        // walk is skipped at once.
        if (!c || !c->started_ || !c->enabled || !c->owner_->activeInHierarchy()) continue;
        guarded(*c, name, [&] { hook(*c); });
    }
}

// Turns frames of uneven length into steps of equal length and carries the rest over. With a step
// of 0.02 s and frames of 0.016 s, the first frame runs no step; the second reaches 0.032, runs
// one and keeps 0.012 for the third.
void World::runFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    if (step <= 0) return;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kTimeEpsilon >= step) {
        // With a step of 0.02 s and a cap of 8, a frame of 0.5 s asks for 25 steps: 8 run and the
        // remaining 0.34 s are thrown away.
        if (steps == time_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop the backlog of a stalled frame
            break;
        }
        fixedAccumulator_ -= step;
        ++steps;
        ++time_.fixedStepCount;
        // Hooks read deltaTime from the shared clock, so it holds the step length during a step.
        // It is put back afterwards, or the frame ticks would see the step instead of the frame.
        time_.deltaTime = time_.fixedDeltaTime;
        forEachTicking("physics tick", [](Component& c) { c.onPhysicsTick(); });
        forEachSystem("fixed step",
                      [&](WorldSystem& s) { s.onFixedStep(*this, time_.fixedDeltaTime); });
        time_.deltaTime = frameDelta;
    }
    // The epsilon can let a step start with slightly less than a full step saved up, which leaves
    // a tiny negative rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::runTimers() {
    // Delayed calls, earliest first, in the order they were asked for.
    std::vector<Delayed> due;
    // Due calls are moved out before any of them runs, since an operation may call invoke and grow
    // delayed_ under the loop. A call added that way waits for the next update, even with no
    // delay.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due <= time_.time + kTimeEpsilon) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (auto& d : due) {
        // The call has already left delayed_, so one that comes due while its object is inactive
        // is dropped, not postponed.
        if (!alive(d.life) || !d.component->owner_->activeInHierarchy()) continue;
        runOperation(*d.component, d.operation, nullptr, "delayed call");
    }

    // By index, because a resumed task may start others and make the vector move its elements. The
    // new ones are due on the next frame at the earliest, so this loop passes over them.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RunningTask& t = tasks_[i];
        if (!alive(t.life) || t.task.done()) continue;
        if (!t.component->owner_->activeInHierarchy()) {
            t.task.reset();  // tasks end with their object's activity, as timers of a scene do
            continue;
        }
        if (t.dueFrame > time_.frameCount || t.due > time_.time + kTimeEpsilon) continue;
        Component* c = t.component;
        // The handle is copied because t may dangle once the task resumes; the coroutine's own
        // frame does not move with the vector.
        Task::Handle h = t.task.handle();
        // Cleared first, so a wait found after the resume is one the task has just asked for.
        h.promise().wait.reset();
        guarded(*c, "task", [&] {
            h.resume();
            // The promise stores an exception instead of letting it leave resume(). Throwing it
            // again here brings it to guarded, like a failure in a hook.
            if (h.promise().error) std::rethrow_exception(std::exchange(h.promise().error, {}));
        });
        RunningTask& again = tasks_[i];  // resuming may have started more tasks
        if (!again.task.done() && again.task.handle().promise().wait) {
            const TaskWait& w = *again.task.handle().promise().wait;
            // Seconds are counted from the game clock at the time of the wait. Even waitSeconds(0)
            // resumes on the next frame, not in this one.
            again.dueFrame = time_.frameCount + 1;
            again.due = w.kind == TaskWait::Kind::Seconds ? time_.time + w.seconds : 0;
        }
    }
    std::erase_if(tasks_, [](const RunningTask& t) { return !alive(t.life) || t.task.done(); });
}

void World::reportFailure(Component& component, const char* hook, const char* what) {
    const SceneObject& o = component.gameObject();
    // A line reads like "Pump on 'Garage/Canvas/Buy' (id 12), frame tick: reason". The id is left
    // out for objects that have none, and a component without a type shows as "?".
    log_.error(fmt::format("{} on '{}'{}, {}: {}", component.type_ ? component.type().name : "?",
                           o.path(), o.id.empty() ? "" : " (id " + o.id + ")", hook, what));
}

// ---------------------------------------------------------------- objects

void World::adopt(Component& component) {
    components_.push_back(&component);
    // Bit i stands for lists_[i], so a mask of 5 means lists 0 and 2. The mask is stored because
    // removal reads it back to find the lists the component was put in.
    component.lists_ = component.listedIn();
    for (size_t i = 0; i < kComponentListCount; ++i) {
        if ((component.lists_ & (1u << i)) != 0) lists_[i].push_back(&component);
    }
}

void World::adoptObject(std::unique_ptr<SceneObject> object) {
    object->world_ = this;
    // Covers components attached before the object had a World; later ones are adopted by
    // addComponent itself, so each enters components_ once.
    for (const auto& c : object->components_) adopt(*c);
    objects_.push_back(std::move(object));
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *o;
    adoptObject(std::move(o));
    // Without keepWorld the local values stay at their defaults, so the new object sits exactly on
    // its parent.
    if (parent) ref.setParent(parent, false);
    return ref;
}

// Takes the whole subtree, so no child is left behind pointing at a freed parent.
void World::markDestroyed(SceneObject& object) {
    object.destroyed_ = true;
    for (SceneObject* child : object.children_) markDestroyed(*child);
}

// Marks the object and leaves it in memory until removeDestroyed, so a hook may destroy its own
// object and go on running.
void World::destroy(SceneObject& object) {
    markDestroyed(object);
    pendingDestroy_ = true;
}

void World::destroy(Component& component) {
    // Kept alive until the frame ends: it may be the caller.
    component.enabled = false;
    component.owner_->destroyedComponents_.push_back(&component);
    pendingDestroy_ = true;
}

void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The flag goes on the root because replaceScene looks there; the whole tree then stays, not
    // just this object.
    root->surviveSceneLoad = true;
}

void World::removeDestroyed() {
    if (!pendingDestroy_) return;
    pendingDestroy_ = false;
    bool unlist = false;
    for (auto& o : objects_) {
        if (!o->destroyedComponents_.empty()) {
            for (Component* c : o->destroyedComponents_) {
                // Freed just below: out of its lists first.
                for (size_t i = 0; i < kComponentListCount; ++i) {
                    if ((c->lists_ & (1u << i)) != 0) std::erase(lists_[i], c);
                }
                // Blanked here and squeezed out by one erase after the loop, which avoids shifting
                // the vector for each component.
                std::replace(components_.begin(), components_.end(), c,
                             static_cast<Component*>(nullptr));
                std::erase_if(o->components_, [c](const auto& p) { return p.get() == c; });
            }
            o->destroyedComponents_.clear();
        }
        if (!o->destroyed_) continue;
        forEachSystem("object destroyed", [&](WorldSystem& s) { s.onObjectDestroyed(*this, *o); });
        for (const auto& c : o->components_) {
            std::replace(components_.begin(), components_.end(), c.get(),
                         static_cast<Component*>(nullptr));
            // The mark lets a single pass over each list drop all leaving components, and unlist
            // skips that pass when none of them was listed.
            c->leaving_ = true;
            unlist = unlist || c->lists_ != 0;
        }
        // A parent that is being destroyed as well needs no update, since its child list goes with
        // it.
        if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o.get());
    }
    std::erase(components_, nullptr);
    if (unlist) {
        for (auto& list : lists_) std::erase_if(list, [](Component* c) { return c->leaving_; });
    }
    // Freed last, because the list pass above still reads leaving_ from their components.
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

// Objects are tried in the order the World took them in, and inactive ones are passed over.
SceneObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->tag == tag && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects_) {
        if (o->tag == tag && o->activeInHierarchy()) found.push_back(o.get());
    }
    return found;
}

SceneObject* World::find(std::string_view name) const {
    // A path "A/B" names a child by its parents.
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        // "Buy" matches an object of that name anywhere. A path is compared whole from the root,
        // so "Canvas/Buy" does not find "Garage/Canvas/Buy".
        if (o->name == name || (name.find('/') != std::string_view::npos && o->path() == name)) {
            return o.get();
        }
    }
    return nullptr;
}

// Unlike the searches by name and tag, this one finds inactive objects too, so a reference by id
// can reach them.
SceneObject* World::findById(std::string_view id) const {
    for (const auto& o : objects_) {
        if (o->id == id) return o.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- timers and calls

void World::invoke(Component& component, std::string_view operation, float delaySeconds) {
    // Checked when the call is asked for, so a wrong name is logged right away instead of after
    // the delay.
    if (!component.type().operation(operation)) {
        reportFailure(component, "delayed call",
                      fmt::format("no operation named '{}'", operation).c_str());
        return;
    }
    // A negative delay counts as 0. Such a call made in a frame tick runs in the same update, as
    // the timers follow the ticks.
    delayed_.push_back(Delayed{&component, component.lifeToken(), std::string(operation),
                               time_.time + std::max(0.0f, delaySeconds), timerSequence_++});
}

void World::startTask(Component& component, Task task) {
    Task::Handle h = task.handle();
    // A task runs its first step when it is created, before it gets here, so it may already have
    // failed. The stored exception is logged against the component and the task is dropped.
    if (h && h.promise().error) {
        auto error = std::exchange(h.promise().error, {});
        guarded(component, "task", [&] { std::rethrow_exception(error); });
        return;
    }
    // Covers both an empty task and one that finished without waiting.
    if (task.done()) return;
    RunningTask t{&component, component.lifeToken(), std::move(task)};
    t.dueFrame = time_.frameCount + 1;
    const auto& w = t.task.handle().promise().wait;
    t.due = w && w->kind == TaskWait::Kind::Seconds ? time_.time + w->seconds : 0;
    tasks_.push_back(std::move(t));
}

void World::dispatchTrigger(SceneObject& receiver, SceneObject& other, bool enter) {
    // Disabled components hear triggers too (one may enable itself); inactive objects do not.
    if (!receiver.activeInHierarchy()) return;
    // By index, because a trigger hook may add components to the receiver and make the vector
    // reallocate.
    for (size_t i = 0; i < receiver.components_.size(); ++i) {
        Component* c = receiver.components_[i].get();
        // A component whose create hook has not been run yet hears no triggers.
        if (!c->created_) continue;
        if (enter) {
            guarded(*c, "trigger enter", [&] { c->onTriggerEnter(other); });
        } else {
            guarded(*c, "trigger exit", [&] { c->onTriggerExit(other); });
        }
    }
}

namespace {
// Lets an operation's argument name scene objects by id, looked up in the World at the time of the
// call.
class WorldResolver : public RefResolver {
  public:
    explicit WorldResolver(const World& w) : world_(w) {}
    SceneObject* object(std::string_view id) const override { return world_.findById(id); }
    const TypeRegistry& registry() const override { return world_.registry(); }

  private:
    const World& world_;
};
}  // namespace

std::optional<std::string> World::callOperation(Component& component, std::string_view operation,
                                                const nlohmann::json& argument) {
    return runOperation(component, operation, argument, "operation");
}

// Looks the operation up, checks the argument, then makes the call, and stops at the first
// problem. Each failure is logged and its text returned; an empty result means the call went
// through.
std::optional<std::string> World::runOperation(Component& component, std::string_view operation,
                                               const nlohmann::json& argument,
                                               std::string_view origin) {
    const OperationInfo* op = component.type().operation(operation);
    std::string error;
    if (!op) {
        error = fmt::format("no operation named '{}'", operation);
    } else {
        WorldResolver resolver(*this);
        error = op->check(argument, resolver);
        if (error.empty()) {
            bool failed = false;
            Busy busy(*this);
            try {
                op->call(component, argument, resolver);
            } catch (...) {
                error = describeCurrentException();
                failed = true;
            }
            if (!failed) return std::nullopt;
            // A failure inside the call is logged with the operation's name, as in "delayed call
            // refuel"; the earlier failures are logged under the origin alone.
            reportFailure(component, fmt::format("{} {}", origin, operation).c_str(),
                          error.c_str());
            return error;
        }
    }
    reportFailure(component, std::string(origin).c_str(), error.c_str());
    return error;
}

// ---------------------------------------------------------------- scenes

std::optional<std::string> World::loadComponentDefaults() {
    // Read into a fresh object, so a file that fails to load leaves the current defaults in force.
    auto defaults = std::make_shared<ComponentDefaults>();
    auto err =
        defaults->loadFile(options_.assetsDir + "/config/component_defaults.json", registry_);
    if (err) {
        log_.error("component defaults ignored: " + *err);
        return err;
    }
    defaults_ = std::move(defaults);
    return std::nullopt;
}

std::optional<std::string> World::resolveScene(std::string_view nameOrPath) const {
    std::string s(nameOrPath);
    // A name with a slash or a .json ending is taken as a path and returned unchanged, while
    // "garage" becomes "/scenes/garage.json" under the assets folder.
    if (s.find('/') != std::string::npos || s.ends_with(".json")) return s;
    // A plain scene name never walks out of the scenes folder.
    if (s.empty() || s.find_first_of("\\:") != std::string::npos || s.starts_with(".")) {
        return std::nullopt;
    }
    return options_.assetsDir + "/scenes/" + s + ".json";
}

std::optional<std::string> World::loadSceneNow(std::string_view nameOrPath) {
    auto path = resolveScene(nameOrPath);
    if (!path) {
        std::string e = fmt::format("scene '{}': not a valid scene name", printable(nameOrPath));
        log_.error(e);
        return e;
    }
    // An empty result here means the load was put off, not that it worked; if the file then fails
    // to load, that shows in the log.
    if (!betweenFrames()) {
        // The frame's walks hold the objects this would free: at the end of the frame.
        requestSceneLoad(std::string(nameOrPath));
        return std::nullopt;
    }
    // Loaded in full before anything is removed, so a file that fails leaves the running scene as
    // it was.
    auto loaded = loadSceneFile(*path, registry_, {}, defaults_.get());
    if (!loaded) {
        log_.error(loaded.error());
        return loaded.error();
    }
    replaceScene(std::move(*loaded));
    return std::nullopt;
}

void World::requestSceneLoad(std::string name) {
    // The last request of a frame wins.
    pendingLoaded_.reset();
    pendingScene_ = std::move(name);
}

std::shared_ptr<SceneLoadHandle> World::loadSceneInBackground(std::string nameOrPath) {
    auto path = resolveScene(nameOrPath);
    if (!path) {
        log_.error(fmt::format("scene '{}': not a valid scene name", printable(nameOrPath)));
        auto handle = std::make_shared<SceneLoadHandle>(std::move(nameOrPath));
        // The caller gets a handle already finished as failed instead of a null pointer, and can
        // watch it like any other.
        handle->finish(true);
        return handle;
    }
    std::unique_ptr<SceneLoadJob> job =
        sceneLoadFactory_
            ? sceneLoadFactory_(nameOrPath, *path)
            : std::make_unique<FileSceneLoadJob>(nameOrPath, *path, registry_, defaults_);
    auto handle = job->handle();
    backgroundLoads_.push_back(std::move(job));
    return handle;
}

void World::finishBackgroundLoads() {
    // Loads that end in the same frame switch in the order they were started.
    for (size_t i = 0; i < backgroundLoads_.size();) {
        // Empty while the load is still running. Once filled it holds either the scene or the
        // message of why there is none.
        auto result = backgroundLoads_[i]->poll();
        if (!result) {
            ++i;
            continue;
        }
        // Taken out of the list before the swap, because a scene-loaded hook may start another
        // load and grow the vector. i stays put, as the next job has moved into this place.
        auto job = std::move(backgroundLoads_[i]);
        backgroundLoads_.erase(backgroundLoads_.begin() + static_cast<std::ptrdiff_t>(i));
        if (*result) {
            replaceScene(std::move(**result));
            // Finished after replaceScene, so whoever watches the handle does not see success
            // before the scene has been handed over.
            job->handle()->finish(false);
        } else {
            log_.error(result->error());
            job->handle()->finish(true);
        }
    }
}

void World::replaceScene(LoadedScene scene) {
    // The walk in progress still holds the current objects, so the loaded scene waits for
    // endFrame, in place of any scene asked for by name.
    if (!betweenFrames()) {
        pendingScene_.reset();
        pendingLoaded_ = std::make_unique<LoadedScene>(std::move(scene));
        return;
    }
    // A swap asked for by the scene that goes now would outlive the objects that asked.
    pendingScene_.reset();
    pendingLoaded_.reset();
    guardedWork("preferences, flush at a scene load", [&] { prefs_->flush(); });
    for (auto& o : objects_) {
        SceneObject* root = o.get();
        while (root->parent_) root = root->parent_;
        // The root decides for its whole tree; the flag on a child alone does not save it.
        if (!root->surviveSceneLoad) markDestroyed(*o);
    }
    pendingDestroy_ = true;
    // The old objects go before the new ones come in, so an id used by both scenes does not find
    // an object that is leaving.
    removeDestroyed();
    // Calls and tasks of surviving objects stay; those whose component was just freed are dropped.
    std::erase_if(delayed_, [](const Delayed& d) { return !alive(d.life); });
    std::erase_if(tasks_, [](const RunningTask& t) { return !alive(t.life); });
    // Physics time saved up in the old scene does not carry into the new one.
    fixedAccumulator_ = 0;
    sceneName_ = scene.name;
    for (auto& o : scene.objects) adoptObject(std::move(o));
    // Systems hear this with all new objects in place but before their create hooks, which wait
    // for the next update.
    forEachSystem("scene loaded", [&](WorldSystem& s) { s.onSceneLoaded(*this); });
}

}  // namespace rodovia
