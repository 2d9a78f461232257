#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, transform and
// components. Owned by the World; components and references never free one by hand.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace rodovia {

class Component;
class World;
struct TypeInfo;

class SceneObject : public Object {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    std::string id;  // the scene file's id; empty for objects made at run time
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool surviveSceneLoad = false;
    Transform transform{*this};

    [[nodiscard]] bool activeSelf() const { return active_; }
    // Its own flag and every parent's; remembered until any object's flag or parent changes.
    [[nodiscard]] bool activeInHierarchy() const;
    void setActive(bool active) {
        if (active == active_) return;
        active_ = active;
        hierarchyChanged();
    }

    [[nodiscard]] SceneObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the world position and rotation when `keepWorld` is set. Refused (false, with an
    // error line naming both objects) under the object itself or one of its descendants.
    bool setParent(SceneObject* parent, bool keepWorld = true);

    [[nodiscard]] World* world() const { return world_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    // "Garage/Canvas/Buy" for messages.
    [[nodiscard]] std::string path() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
        return components_;
    }
    [[nodiscard]] Component* getComponent(const TypeInfo& type) const;
    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // Attaches a component built from the registry; the World gives it its hooks.
    Component& addComponent(std::unique_ptr<Component> component);

    // Grows with every change of an active flag or a parent, anywhere: an unchanged count
    // means every activeInHierarchy answer still holds.
    [[nodiscard]] static std::uint64_t hierarchyVersion() {
        return hierarchyVersion_.load(std::memory_order_relaxed);
    }

  private:
    friend class World;
    // Any change of an active flag or a parent, anywhere, forgets every remembered answer
    // (class-wide: objects of scenes loading on a worker thread count too).
    static void hierarchyChanged() { hierarchyVersion_.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<std::uint64_t> hierarchyVersion_{1};
    mutable std::uint64_t cachedVersion_ = 0;
    mutable bool cachedActive_ = false;

    bool active_ = true;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> destroyedComponents_;
    World* world_ = nullptr;
};

}  // namespace rodovia
