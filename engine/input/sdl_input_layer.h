#pragma once
// The window's events to the World's Input: keyboard keys hold game key names (bindings from
// assets/config/controls.json), the left mouse button and the first free finger are the
// pointer, mouse motion and drags feed the pointer axes, the wheel and a two-finger pinch the
// wheel axis; game controllers (hot-plugged, SDL's mapping database) hold keys from their
// triggers, sticks and buttons; the on-screen touch pads hold the driving keys. Keys and
// controller buttons may also press scene buttons (camera, horn, cab controls).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/controls_config.h"
#include "engine/input/key_holds.h"
#include "engine/input/touch_controls.h"
#include "engine/window/window_layer.h"

struct SDL_Window;

namespace rodovia {

class SdlInputLayer final : public WindowLayer {
  public:
    // When the touch pads show: on touch screens only, always, or never.
    enum class TouchPadMode { Auto, Always, Never };
    // The saved choice of pad layout: 0 steering buttons, 1 a steering wheel.
    static constexpr const char* kTouchLayoutKey = "settings.touchLayout";

    SdlInputLayer(SDL_Window* window, World& world, ControlsConfig config);
    // With the bindings of <assets>/config/controls.json; a missing or wrong file is an error
    // line in the World's log and the built-in bindings are used.
    static std::unique_ptr<SdlInputLayer> fromAssets(SDL_Window* window, World& world);
    ~SdlInputLayer() override;
    SdlInputLayer(const SdlInputLayer&) = delete;
    SdlInputLayer& operator=(const SdlInputLayer&) = delete;

    bool handleEvent(const SDL_Event& event, World& world) override;
    void beforeUpdate(World& world) override;

    // Fingers that land where this says (a widget) become the pointer, not a pad.
    void setWidgetHitTest(std::function<bool(Vector3)> test) { overWidget_ = std::move(test); }
    void setTouchPadMode(TouchPadMode mode) { touchMode_ = mode; }
    // Pixels per inch used to size the pads; 0: the display's own.
    void setDpi(float dpi) { dpiOverride_ = dpi; }

    [[nodiscard]] const TouchControls& touchControls() const { return touch_; }
    [[nodiscard]] int controllerCount() const { return static_cast<int>(controllers_.size()); }
    [[nodiscard]] const ControlsConfig& config() const { return config_; }

  private:
    struct Controller;
    struct PadBindings;

    void keyboard(int keycode, bool down, World& world);
    void click(const std::string& object, World& world);
    void controllerButton(int instance, int button, bool down, World& world);
    void controllerAxis(int instance, int axis, int value);
    void openController(int deviceIndex, World& world);
    void closeController(int instance, World& world);
    void releaseAll();
    [[nodiscard]] float pixelRatio() const;
    [[nodiscard]] bool drivingScene(World& world) const;

    SDL_Window* window_;
    ControlsConfig config_;
    KeyHolds holds_;
    TouchControls touch_;
    TouchPadMode touchMode_ = TouchPadMode::Auto;
    float dpiOverride_ = 0;
    bool touchSeen_ = false;
    std::function<bool(Vector3)> overWidget_;

    std::map<int, std::vector<std::string>> keyBindings_;  // SDL keycode: game keys
    std::map<int, std::vector<std::string>> keysDown_;     // keys a keyboard key holds now
    long long pointerFinger_ = -1;
    bool pointerFingerActive_ = false;
    std::unique_ptr<PadBindings> pad_;
    std::map<int, std::unique_ptr<Controller>> controllers_;  // by joystick instance id
    bool controllerSubsystem_ = false;
};

}  // namespace rodovia
