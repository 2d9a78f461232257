#pragma once
// A piece of the windowed game that sees the window's events and draws over the 3D scene: the
// input feeder, the GUI, on-screen controls. The app drives every layer once a frame:
//   events:  handleEvent() for each SDL event, in order, until one returns true (consumed);
//   frame:   beforeUpdate() after World::beginFrame() and before World::update();
//            draw() after World::render() has drawn the 3D scene, before the buffers swap.
union SDL_Event;

namespace rodovia {

class World;

class WindowLayer {
  public:
    virtual ~WindowLayer() = default;
    // True when the event is used up and later layers should not see it.
    virtual bool handleEvent(const SDL_Event& /*event*/, World& /*world*/) { return false; }
    virtual void beforeUpdate(World& /*world*/) {}
    virtual void draw(World& /*world*/) {}
    // The GL context was made anew (the old one is lost): GL objects are to be made again.
    virtual void contextRestored(World& /*world*/) {}
};

}  // namespace rodovia
