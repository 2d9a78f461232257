#pragma once
// A backend that plugs into the frame loop (physics, audio, rendering, adverts).

namespace rodovia {

class World;
class SceneObject;

class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void onFrameStart(World&) {}
    // One fixed step, after the components' physics ticks.
    virtual void onFixedStep(World&, float /*dt*/) {}
    virtual void onRender(World&) {}
    virtual void onObjectDestroyed(World&, SceneObject&) {}
    virtual void onSceneLoaded(World&) {}
};

}  // namespace rodovia
