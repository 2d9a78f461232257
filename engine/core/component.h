#pragma once
// A scene component: fields, hooks and operations. The World calls the hooks in the frame
// order written down in world.h; a hook that meets a scene error is logged and skipped.
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace rodovia {

class SceneObject;
class Transform;
class World;
class PreferenceStore;
class Input;
class Log;
class Culture;
struct Time;
struct TypeInfo;

class Component : public Object {
  public:
    bool enabled = true;

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onTick() {}
    virtual void onLateTick() {}
    virtual void onPhysicsTick() {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void onGui() {}

    [[nodiscard]] SceneObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] World& world() const;
    [[nodiscard]] const TypeInfo& type() const { return *type_; }
    [[nodiscard]] bool activeAndEnabled() const;
    [[nodiscard]] bool started() const { return started_; }

    // What hooks reach most often, through the World.
    [[nodiscard]] PreferenceStore& prefs() const;
    [[nodiscard]] Input& input() const;
    [[nodiscard]] const Time& time() const;
    [[nodiscard]] Log& log() const;
    [[nodiscard]] const Culture& culture() const;

    // Calls this component's own operation `operation` after `delaySeconds` of game time.
    void invoke(std::string_view operation, float delaySeconds);
    // Runs the task's first step now and the rest from the World.
    void startTask(Task task);

  private:
    friend class World;
    friend class SceneObject;
    friend class TypeRegistry;

    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace rodovia
