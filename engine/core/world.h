#pragma once
// The World owns the scene objects, time, input, preferences and backends, and runs the frame.
//
// One frame, in this order:
//  1. input for the frame is sampled; work queued by worker threads runs;
//  2. create hooks of components whose objects became active (all of them before any start
//     hook), then start hooks of components about to tick for the first time;
//  3. fixed steps of 0.02 s from the accumulated scaled time: physics ticks, the physics step,
//     trigger enter and exit;
//  4. frame ticks;  5. delayed calls and tasks whose wait is over;  6. late ticks;
//  7. rendering, then the GUI pass (gui() keeps what it drew);
//  8. objects destroyed this frame are removed; a requested scene load replaces the scene,
//     then a background load that has become ready does; preferences are flushed when due.
// A hook that throws is logged with its object, component and hook; the frame goes on.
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
#include "engine/ui/gui.h"

namespace rodovia {

class PreferenceStore;
class TypeRegistry;
struct LoadedScene;
class SceneLoadHandle;
class SceneLoadJob;

struct WorldOptions {
    std::string assetsDir;  // holds scenes/ and config/
    Culture culture = Culture::fromEnvironment();
    std::uint32_t randomSeed = 12345u;
};

class World {
  public:
    World(const TypeRegistry& registry, std::unique_ptr<PreferenceStore> prefs,
          WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- frame ---
    void frame(float unscaledDeltaTime);
    // Flushes the preferences now. The app calls it on every orderly way out and whenever it
    // may be stopped without notice: quit, window closed, app going to the background. Safe to
    // call more than once; the World goes on working after it.
    void shutdown();

    // --- scenes ---
    // Replaces the scene at once; on any error the current scene stays and the error is logged
    // and returned.
    std::optional<std::string> loadSceneNow(std::string_view nameOrPath);
    // Replaces the scene at the end of this frame.
    void requestSceneLoad(std::string name);
    [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
    // assets/scenes/NAME.json for a plain name; a path (with '/' or ".json") as it is.
    [[nodiscard]] std::optional<std::string> resolveScene(std::string_view nameOrPath) const;
    // Puts a loaded scene in place of the current one (keeping the survivors).
    void replaceScene(LoadedScene scene);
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
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Gui& gui() { return gui_; }
    // The screen in pixels; the window (or a test) sets it.
    [[nodiscard]] Screen& screen() { return screen_; }
    [[nodiscard]] MainThreadQueue& mainQueue() { return mainQueue_; }
    [[nodiscard]] const TypeRegistry& registry() const { return registry_; }
    [[nodiscard]] const std::string& assetsDir() const { return options_.assetsDir; }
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

    const TypeRegistry& registry_;
    Log log_;  // before prefs_: the store logs to it until its last flush
    std::unique_ptr<PreferenceStore> prefs_;
    WorldOptions options_;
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
    bool pendingDestroy_ = false;
    std::optional<std::string> pendingScene_;
    std::vector<std::unique_ptr<SceneLoadJob>> backgroundLoads_;
    SceneLoadFactory sceneLoadFactory_;
    std::string sceneName_;
    double fixedAccumulator_ = 0;
    std::vector<Delayed> delayed_;
    std::vector<RunningTask> tasks_;
    long long timerSequence_ = 0;
};

template <class F>
void World::guarded(Component& component, const char* hook, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        reportFailure(component, hook, e.what());
    } catch (...) {
        reportFailure(component, hook, "unknown failure");
    }
}

}  // namespace rodovia

#include "engine/meta/type_registry.h"

namespace rodovia {

template <class T>
T& World::addComponent(SceneObject& object) {
    auto c = registry_.create<T>();
    T& ref = *c;
    object.addComponent(std::move(c));
    return ref;
}

}  // namespace rodovia
