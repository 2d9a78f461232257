#pragma once
// A scene component: fields, hooks and operations. The World calls the hooks in the frame
// order written down in world.h; a hook that meets a scene error is logged and skipped.
#include <cstddef>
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

// Kinds of component the World keeps in lists of their own (World::listed), so that what a
// frame lays out, draws or steers is found without a walk of every object.
enum class ComponentList : unsigned char {
    Widget,       // text label, button, slider, fill image
    Camera,       // cameras
    Renderer,     // mesh and line renderers
    InputTarget,  // what the player's input drives (the vehicle controller)
};
inline constexpr size_t kComponentListCount = 4;
constexpr unsigned listBit(ComponentList list) { return 1u << static_cast<unsigned>(list); }

class Component : public Object {
  public:
    bool enabled = true;

    // The World's lists this type belongs to, one listBit() each; asked once, when the
    // component joins the World.
    [[nodiscard]] virtual unsigned listedIn() const { return 0; }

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
    unsigned lists_ = 0;    // the lists the World holds it in
    bool leaving_ = false;  // removed at this frame's end: the lists drop it
};

}  // namespace rodovia
