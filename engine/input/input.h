#pragma once
// Input for one frame: key-down edges and held keys by name, the primary pointer, named axes.
// Fed by the runner's script or by the window's events; sampled once at the start of each
// frame.
//
// Axes are named in the input configuration (assets/config/input.json, see input_config.h).
// Once it is given, reading or setting a name it does not define is reported once through the
// error sink (the World's log) and reads as 0. A bare Input (no configuration, as in small
// tests) takes any name.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/vector3.h"

namespace rodovia {

// A press or release of the primary pointer, where it happened (pixels, top-left origin).
struct PointerEvent {
    bool down = false;
    Vector3 position;
};

// Where an axis takes its motion from when the window feeds it.
enum class AxisSource {
    PointerX,  // pointer motion to the right, in pixels (one-finger drag on touch)
    PointerY,  // pointer motion upward, in pixels
    Wheel,     // scroll wheel notches away from the player (two-finger pinch outward on touch)
};

struct AxisDefinition {
    std::string name;
    AxisSource source = AxisSource::PointerX;
    float sensitivity = 1;  // axis units per unit of the source's motion
};

class Input {
  public:
    // The key goes down at the start of the next frame.
    void pressKey(std::string name) { queuedKeys_.insert(std::move(name)); }
    [[nodiscard]] bool keyDown(std::string_view name) const {
        return keysDown_.find(name) != keysDown_.end();
    }

    // A key held down until released; going down also gives the key-down edge, as a real key
    // does.
    void setKeyHeld(const std::string& name, bool held) {
        if (held) {
            if (keysHeld_.insert(name).second) pressKey(name);
        } else {
            keysHeld_.erase(name);
            keyAmounts_.erase(name);
        }
    }
    [[nodiscard]] bool keyHeld(std::string_view name) const {
        return keysHeld_.find(name) != keysHeld_.end();
    }
    // How far a held key is pressed, 0..1, for controls that press by degrees (a controller's
    // trigger): 1 for a plain key, 0 while not held. Set while held; forgotten on release.
    void setKeyAmount(const std::string& name, float amount) {
        keyAmounts_[name] = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
    }
    [[nodiscard]] float keyAmount(std::string_view name) const {
        if (!keyHeld(name)) return 0;
        auto it = keyAmounts_.find(name);
        return it == keyAmounts_.end() ? 1.0f : it->second;
    }

    // Held state of the primary pointer button and its position in pixels.
    void setPointer(bool held, Vector3 position) {
        pointerHeld_ = held;
        pointerPosition_ = position;
    }
    [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }
    // The window's way in: sets the held state and keeps the edge for the widgets, so a press
    // and release inside one frame still make a click.
    void pointerEvent(bool down, Vector3 position) {
        setPointer(down, position);
        pointerEvents_.push_back({down, position});
    }
    void movePointer(Vector3 position) { pointerPosition_ = position; }
    // The presses and releases since the last call, in order.
    [[nodiscard]] std::vector<PointerEvent> takePointerEvents() {
        return std::exchange(pointerEvents_, {});
    }
    [[nodiscard]] Vector3 pointerPosition() const { return pointerPosition_; }

    // Replaces the axis definitions; from now on unknown names are reported.
    void defineAxes(const std::vector<AxisDefinition>& axes) {
        axes_.clear();
        index_.clear();
        for (const auto& a : axes) {
            if (index_.count(a.name)) continue;
            index_.emplace(a.name, axes_.size());
            axes_.push_back({a, 0, 0});
        }
        configured_ = true;
        reported_.clear();
    }
    [[nodiscard]] bool axesDefined() const { return configured_; }
    // Called once per unknown axis name with a message naming it.
    void setErrorSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

    // An axis value for the next frame only, as mouse deltas are (the script's way in).
    void setAxis(std::string_view name, float value) {
        if (Entry* e = entry(name, true)) e->queued = value;
    }
    // Motion of a source during the coming frame (the window's way in): every axis on it gets
    // motion x its sensitivity, summed over the frame.
    void addMotion(AxisSource source, float motion) {
        for (Entry& e : axes_) {
            if (e.def.source == source) e.queued += motion * e.def.sensitivity;
        }
    }
    [[nodiscard]] float axis(std::string_view name) const {
        auto it = index_.find(name);
        if (it != index_.end()) return axes_[it->second].current;
        if (configured_) report(name);
        return 0.0f;
    }

    void beginFrame() {
        keysDown_ = std::move(queuedKeys_);
        queuedKeys_.clear();
        for (Entry& e : axes_) {
            e.current = e.queued;
            e.queued = 0;
        }
    }

  private:
    struct Entry {
        AxisDefinition def;
        float queued;
        float current;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Entry* entry(std::string_view name, bool adHoc) {
        auto it = index_.find(name);
        if (it != index_.end()) return &axes_[it->second];
        if (configured_ || !adHoc) {
            if (configured_) report(name);
            return nullptr;
        }
        index_.emplace(std::string(name), axes_.size());
        axes_.push_back({{std::string(name), AxisSource::PointerX, 0}, 0, 0});
        return &axes_.back();
    }
    void report(std::string_view name) const {
        if (!reported_.insert(std::string(name)).second) return;
        if (sink_) {
            sink_("input: no axis named \"" + std::string(name) +
                  "\" in the input configuration; it reads as 0");
        }
    }

    std::set<std::string, std::less<>> queuedKeys_, keysDown_, keysHeld_;
    std::map<std::string, float, std::less<>> keyAmounts_;
    std::vector<Entry> axes_;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
    bool configured_ = false;
    std::function<void(const std::string&)> sink_;
    mutable std::set<std::string, std::less<>> reported_;
    bool pointerHeld_ = false;
    Vector3 pointerPosition_;
    std::vector<PointerEvent> pointerEvents_;
};

}  // namespace rodovia
