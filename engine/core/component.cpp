/*
 * Connects a component to its owner and, through the owner, to the World. The service getters,
 * invoke and startTask all go through world(), so on a component outside a world they throw a
 * SceneError instead of following a null pointer.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace rodovia {

// Needs an owner, which is not checked here.
Transform& Component::transform() const { return owner_->transform; }

World& Component::world() const {
    if (!owner_ || !owner_->world()) throw SceneError("component is not in a world");
    return *owner_->world();
}

bool Component::activeAndEnabled() const {
    return enabled && owner_ && owner_->activeInHierarchy();
}

PreferenceStore& Component::prefs() const { return world().prefs(); }
Input& Component::input() const { return world().input(); }
const Time& Component::time() const { return world().time(); }
Log& Component::log() const { return world().log(); }
const Culture& Component::culture() const { return world().culture(); }

void Component::invoke(std::string_view operation, float delaySeconds) {
    world().invoke(*this, operation, delaySeconds);
}

void Component::startTask(Task task) { world().startTask(*this, std::move(task)); }

}  // namespace rodovia
