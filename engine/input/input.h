#pragma once
// Input for one frame: key-down edges by name, the primary pointer, named axes. Fed by the
// runner's script or by the window's events; sampled once at the start of each frame.
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/vector3.h"

namespace rodovia {

class Input {
public:
    // The key goes down at the start of the next frame.
    void pressKey(std::string name) { queuedKeys_.insert(std::move(name)); }
    [[nodiscard]] bool keyDown(std::string_view name) const {
        return keysDown_.find(name) != keysDown_.end();
    }

    // Held state of the primary pointer button and its position in pixels.
    void setPointer(bool held, Vector3 position) {
        pointerHeld_ = held;
        pointerPosition_ = position;
    }
    [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }
    [[nodiscard]] Vector3 pointerPosition() const { return pointerPosition_; }

    // Axis values hold for the next frame only, as mouse deltas do.
    void setAxis(const std::string& name, float value) { queuedAxes_[name] = value; }
    [[nodiscard]] float axis(const std::string& name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }

    void beginFrame() {
        keysDown_ = std::move(queuedKeys_);
        queuedKeys_.clear();
        axes_ = std::move(queuedAxes_);
        queuedAxes_.clear();
    }

private:
    std::set<std::string, std::less<>> queuedKeys_, keysDown_;
    std::unordered_map<std::string, float> queuedAxes_, axes_;
    bool pointerHeld_ = false;
    Vector3 pointerPosition_;
};

}  // namespace rodovia
