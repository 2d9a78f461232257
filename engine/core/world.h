#pragma once
// The World owns the scene objects, time, input, preferences and backends, and runs the frame.
//
// One frame, in this order, in four phases an app drives (frame() runs all four; the window
// pumps its events before beginFrame and swaps after render):
//  beginFrame(dt)
//  1. time advances; input for the frame is sampled; work queued by worker threads runs;
//     systems start their frame;
//  update()
//  2. create hooks of components whose objects became active (all of them before any start
//     hook), then start hooks of components about to tick for the first time;
//  3. fixed steps of 0.02 s from the accumulated scaled time: physics ticks, the physics step,
//     trigger enter and exit (to disabled components too, never to inactive objects);
//  4. frame ticks;  5. delayed calls and tasks whose wait is over;  6. late ticks;
//  render()
//  7. rendering (systems' onRender), then the GUI pass (gui() keeps what it drew);
//  endFrame()
//  8. objects destroyed this frame are removed; a requested scene load replaces the scene,
//     then a background load that has become ready does; preferences are flushed when due.
//     A scene load or replacement asked for anywhere inside the frame waits for this step.
// Everything the frame runs (hooks, operations, delayed calls, tasks, main-thread work,
// systems) is guarded: a failure of any kind is logged with where it came from and the frame
// goes on with the next piece of work.
// Time stands still while the app is in the background, and the first frame back has the
// length of the last one before; otherwise a frame's time is its real length, unclamped.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"
#include "engine/input/input.h"
#include "engine/text/culture.h"
#include "engine/text/string_table.h"
#include "engine/ui/gui.h"

namespace rodovia {

class ComponentDefaults;
class PreferenceStore;
class SettingsTable;
class TypeRegistry;
struct LoadedScene;
class SceneLoadHandle;
class SceneLoadJob;

struct WorldOptions {
    std::string assetsDir;  // holds scenes/ and config/
    Culture culture = Culture::fromEnvironment();
    std::uint32_t randomSeed = 12345u;
    // The game's settings table, outliving the World (the dump lists it); may be null.
    const SettingsTable* settings = nullptr;
};

class World {
  public:
    World(const TypeRegistry& registry, std::unique_ptr<PreferenceStore> prefs,
          WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- frame ---
    // The four phases of one frame, in order; frame() runs them all.
    void beginFrame(float unscaledDeltaTime);
    void update();
    void render();
    void endFrame();
    void frame(float unscaledDeltaTime);
    // The app went to the background (window minimised, app switched away) or came back.
    // Frames in the background have no length; the first one back has the length of the last
    // frame before. Going to the background flushes the preferences.
    void setInBackground(bool background);
    [[nodiscard]] bool inBackground() const { return inBackground_; }
    // Flushes the preferences now, retrying for up to saveRetrySeconds() while that fails
    // (PreferenceStore::flushBeforeExit). The app calls it on every orderly way out and whenever
    // it may be stopped without notice: quit, window closed, app going to the background. Safe
    // to call more than once; the World goes on working after it. Returns what kept the save
    // from the file (already logged), for the app to exit with it.
    std::optional<std::string> shutdown();
    // How long the save before an exit keeps trying (default 3 s; negative or NaN: 0).
    void setSaveRetrySeconds(double seconds);
    [[nodiscard]] double saveRetrySeconds() const { return saveRetrySeconds_; }
    // Runs before each pause of that retry: a window shows "saving…".
    void setSavingNotice(std::function<void()> notice) { savingNotice_ = std::move(notice); }

    // --- scenes ---
    // Between frames (the app, the runner), replaces the scene at once; on any error the
    // current scene stays and the error is logged and returned. Inside a frame or from
    // component code it becomes a request carried out at the end of the frame (only a name
    // that cannot be a scene is refused at once).
    std::optional<std::string> loadSceneNow(std::string_view nameOrPath);
    // Replaces the scene at the end of this frame.
    void requestSceneLoad(std::string name);
    [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
    // assets/scenes/NAME.json for a plain name; a path (with '/' or ".json") as it is.
    [[nodiscard]] std::optional<std::string> resolveScene(std::string_view nameOrPath) const;
    // Puts a loaded scene in place of the current one (keeping the survivors); inside a frame,
    // at the end of it.
    void replaceScene(LoadedScene scene);
    // True between frames and outside component code, where a scene may be replaced at once.
    [[nodiscard]] bool betweenFrames() const { return !inFrame_ && busy_ == 0; }
    // Reads, checks and builds the scene on a worker thread; at the end of the first frame in
    // which it is ready it replaces the current scene. A scene that cannot be loaded is logged
    // with its name, the handle reports done and failed, and the current scene stays.
    std::shared_ptr<SceneLoadHandle> loadSceneInBackground(std::string nameOrPath);
    // How background loads are made (tests pace them by hand); empty: from the scene files.
    using SceneLoadFactory = std::function<std::unique_ptr<SceneLoadJob>(const std::string& name,
                                                                         const std::string& path)>;
    void setSceneLoadFactory(SceneLoadFactory factory) { sceneLoadFactory_ = std::move(factory); }
    [[nodiscard]] size_t backgroundLoadCount() const { return backgroundLoads_.size(); }

    // --- objects ---
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    template <class T>
    T& addComponent(SceneObject& object);
    // Deferred to the end of the frame; children go too.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void keepAcrossLoads(SceneObject& object);

    // Active objects only, in scene order (survivors of earlier scenes first).
    [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    [[nodiscard]] SceneObject* find(std::string_view name) const;
    // By scene-file id, active or not (the runner and the dump use it).
    [[nodiscard]] SceneObject* findById(std::string_view id) const;
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& objects() const {
        return objects_;
    }
    // The components of one kind (Component::listedIn), kept as components join and leave: in
    // the order they joined (a scene's in scene order; one added later to an earlier object
    // comes last), destroyed ones gone at the frame's end. Neither activity nor enabled is
    // filtered: a reader tests activeAndEnabled() (or its parts) itself. Valid until the next
    // component joins or the frame ends; do not keep it across frames.
    [[nodiscard]] const std::vector<Component*>& listed(ComponentList list) const {
        return lists_[static_cast<size_t>(list)];
    }

    // --- delayed calls, tasks, triggers ---
    void invoke(Component& component, std::string_view operation, float delaySeconds);
    void startTask(Component& component, Task task);
    void dispatchTrigger(SceneObject& receiver, SceneObject& other, bool enter);
    // Calls an operation by name now, as a button would; errors are logged and returned.
    std::optional<std::string> callOperation(Component& component, std::string_view operation,
                                             const nlohmann::json& argument = nullptr);

    // --- services ---
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] PreferenceStore& prefs() { return *prefs_; }
    [[nodiscard]] Log& log() { return log_; }
    [[nodiscard]] const Culture& culture() const { return options_.culture; }
    // The culture the World was made with (the --locale option, else the environment's): what
    // the player's "device language" setting goes back to.
    [[nodiscard]] const Culture& deviceCulture() const { return deviceCulture_; }
    // The player may pick another culture while playing; text formats and words (strings())
    // follow at once.
    void setCulture(Culture culture);
    // The words of the culture's language (assets/strings/); a table that cannot be read is
    // logged once and leaves the keys showing.
    [[nodiscard]] const StringTable& strings() const { return strings_; }
    // Counts culture changes, so that what shows words can tell when to fetch them again.
    [[nodiscard]] unsigned cultureGeneration() const { return cultureGeneration_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Gui& gui() { return gui_; }
    // The screen in pixels; the window (or a test) sets it.
    [[nodiscard]] Screen& screen() { return screen_; }
    [[nodiscard]] MainThreadQueue& mainQueue() { return mainQueue_; }
    [[nodiscard]] const TypeRegistry& registry() const { return registry_; }
    // The configured defaults every new component of this World takes (scene loads and
    // addComponent alike); none until loaded.
    [[nodiscard]] const ComponentDefaults& componentDefaults() const { return *defaults_; }
    // Reads config/component_defaults.json from the assets folder; a broken file is logged and
    // leaves the built-in defaults. Returns the problem, if any.
    std::optional<std::string> loadComponentDefaults();
    [[nodiscard]] const std::string& assetsDir() const { return options_.assetsDir; }
    // The settings table the app gave, or nullptr.
    [[nodiscard]] const SettingsTable* settings() const { return options_.settings; }
    // A top-level entry of the state dump that a module adds (the widgets on the screen).
    using DumpSection = std::function<nlohmann::json(World&)>;
    void addDumpSection(std::string name, DumpSection section) {
        dumpSections_.emplace_back(std::move(name), std::move(section));
    }
    [[nodiscard]] const std::vector<std::pair<std::string, DumpSection>>& dumpSections() const {
        return dumpSections_;
    }
    void addSystem(WorldSystem& system) { systems_.push_back(&system); }
    void removeSystem(WorldSystem& system) { std::erase(systems_, &system); }
    // A backend the World owns and ends with itself (after the scene is gone).
    template <class T>
    T& ownSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        addSystem(ref);
        ownedSystems_.push_back(std::move(system));
        return ref;
    }
    // The first system of type T, or nullptr.
    template <class T>
    [[nodiscard]] T* system() const {
        for (auto* s : systems_) {
            if (auto* t = dynamic_cast<T*>(s)) return t;
        }
        return nullptr;
    }

    // Runs `body` as hook `hook` of `component`, logging any failure with both names.
    template <class F>
    void guarded(Component& component, const char* hook, F&& body);
    // Runs work that belongs to no component; a failure is logged as "<where>: <what>".
    // Returns whether it ran to its end.
    template <class F>
    bool guardedWork(std::string_view where, F&& body);

  private:
    friend class SceneObject;
    struct Delayed;
    struct RunningTask;

    void adopt(Component& component);
    void adoptObject(std::unique_ptr<SceneObject> object);
    void runCreateAndStart();
    void runFixedSteps();
    void runTimers();
    template <class Hook>
    void forEachTicking(const char* name, Hook hook);
    void removeDestroyed();
    void finishBackgroundLoads();
    void markDestroyed(SceneObject& object);
    void reportFailure(Component& component, const char* hook, const char* what);
    // `origin` says who called it in failure lines ("operation", "delayed call").
    std::optional<std::string> runOperation(Component& component, std::string_view operation,
                                            const nlohmann::json& argument,
                                            std::string_view origin);
    // Like guardedWork, for the World's own steps between the frame's walks (a scene swap
    // there happens at once).
    template <class F>
    bool caught(std::string_view where, F&& body);
    template <class F>
    void forEachSystem(const char* hook, F call);
    void carryOutPendingScene();
    // Counts component code and guarded work running now (scene swaps wait while it runs).
    struct Busy {
        explicit Busy(World& w) : world(w) { ++world.busy_; }
        ~Busy() { --world.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        World& world;
    };

    const TypeRegistry& registry_;
    // Shared with background loads, which may still read them on their worker.
    std::shared_ptr<const ComponentDefaults> defaults_;
    Log log_;  // before prefs_: the store logs to it until its last flush
    std::unique_ptr<PreferenceStore> prefs_;
    WorldOptions options_;
    Culture deviceCulture_;
    std::vector<std::pair<std::string, DumpSection>> dumpSections_;
    StringTable strings_;
    unsigned cultureGeneration_ = 0;
    Time time_;
    Input input_;
    Random random_;
    MainThreadQueue mainQueue_;
    Gui gui_;
    Screen screen_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;  // destroyed after the objects

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // in order of arrival; nulls compacted at frame end
    std::array<std::vector<Component*>, kComponentListCount> lists_;
    bool pendingDestroy_ = false;
    std::optional<std::string> pendingScene_;
    std::unique_ptr<LoadedScene> pendingLoaded_;  // replaceScene asked for inside a frame
    bool inFrame_ = false;
    int busy_ = 0;
    bool inBackground_ = false;
    double saveRetrySeconds_ = 3.0;
    std::function<void()> savingNotice_;
    bool backFromBackground_ = false;
    float lastForegroundDelta_ = 0;
    std::vector<std::unique_ptr<SceneLoadJob>> backgroundLoads_;
    SceneLoadFactory sceneLoadFactory_;
    std::string sceneName_;
    double fixedAccumulator_ = 0;
    std::vector<Delayed> delayed_;
    std::vector<RunningTask> tasks_;
    long long timerSequence_ = 0;
};

// What was thrown, in words, for any kind of exception (call inside a catch block).
std::string describeCurrentException();

template <class F>
void World::guarded(Component& component, const char* hook, F&& body) {
    Busy busy(*this);
    try {
        body();
    } catch (...) {
        reportFailure(component, hook, describeCurrentException().c_str());
    }
}

template <class F>
bool World::guardedWork(std::string_view where, F&& body) {
    Busy busy(*this);
    return caught(where, std::forward<F>(body));
}

template <class F>
bool World::caught(std::string_view where, F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        log_.error(std::string(where) + ": " + describeCurrentException());
        return false;
    }
}

}  // namespace rodovia

#include "engine/meta/type_registry.h"

namespace rodovia {

template <class T>
T& World::addComponent(SceneObject& object) {
    auto c = registry_.create<T>(defaults_.get());
    T& ref = *c;
    object.addComponent(std::move(c));
    return ref;
}

}  // namespace rodovia
