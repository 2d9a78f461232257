/*
 * Turns SDL events into the game's input: held key names, pointer edges, axis motion and clicks on
 * scene buttons. The constructor resolves the configured names to SDL codes, and handleEvent()
 * then sends each event down the keyboard, controller, mouse or finger path. Keyboard, controllers
 * and touch pads share one KeyHolds, which counts holders, so each hold needs one matching
 * release; the layer records what keys and controllers hold in order to pair them. beforeUpdate()
 * places the touch pads and decides whether they show, which the finger events then build on.
 */
#include "engine/input/sdl_input_layer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/widget_layout.h"

namespace rodovia {

namespace {

// How far a trigger or stick goes before it holds its key (0..1 of its travel).
constexpr float kTriggerThreshold = 0.3f;
constexpr float kStickThreshold = 0.35f;
// Wheel notches per unit of pinch (SDL's pinch distance is a fraction of the screen).
constexpr float kPinchToWheel = 10.0f;

// std::tolower is undefined for negative values, so the lambda takes each byte as an unsigned
// char.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Two entries with opposite signs let the halves of one stick hold different keys.
struct AxisBinding {
    SDL_GameControllerAxis axis;
    int sign;  // +1, -1; triggers only go positive
    std::string key;
};
struct ButtonBinding {
    SDL_GameControllerButton button;
    std::string key;
};

}  // namespace

namespace {

// Also reports names that are neither an axis nor a button; with a null log they are skipped in
// silence.
std::vector<AxisBinding> axisBindings(const ControlsConfig& c, Log* log) {
    std::vector<AxisBinding> out;
    for (const auto& [input, key] : c.controller) {
        int sign = 1;
        std::string name = input;
        if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
            sign = name[0] == '-' ? -1 : 1;
            name = name.substr(1);
        }
        // The sign is gone by now, so "-leftx" is looked up as leftx with sign -1. The button
        // lookup below takes the input as written; "b" is no axis but is a button, so it passes
        // without an error and is left to buttonBindings().
        SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis != SDL_CONTROLLER_AXIS_INVALID) {
            out.push_back({axis, sign, key});
        } else if (SDL_GameControllerGetButtonFromString(input.c_str()) ==
                       SDL_CONTROLLER_BUTTON_INVALID &&
                   log) {
            log->error("controls: no controller button or axis named \"" + input + "\"");
        }
    }
    return out;
}

// Names that are no button are passed over quietly, since axisBindings() reports the unknown ones.
std::vector<ButtonBinding> buttonBindings(const ControlsConfig& c) {
    std::vector<ButtonBinding> out;
    for (const auto& [input, key] : c.controller) {
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(input.c_str());
        if (b != SDL_CONTROLLER_BUTTON_INVALID) out.push_back({b, key});
    }
    return out;
}

}  // namespace

// State of one open controller, kept so that a repeated event adds no second hold and
// closeController() can tell what this device still holds.
struct SdlInputLayer::Controller {
    SDL_GameController* handle = nullptr;
    std::map<std::string, bool> axisHeld;  // "axis sign key" -> held
    std::set<int> buttonsDown;
};

// The controller half of the configuration, resolved to SDL's names once.
struct SdlInputLayer::PadBindings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
};

// touch_ is built from config_.touch, so config_ has to be declared before touch_ in the class:
// members are initialised in declaration order. The parameter has been moved from, so the body
// reads config_.
SdlInputLayer::SdlInputLayer(SDL_Window* window, World& world, ControlsConfig config)
    : window_(window), config_(std::move(config)), holds_(world.input()), touch_(config_.touch) {
    for (const auto& [key, names] : config_.keys) {
        for (const auto& n : names) {
            SDL_Keycode code = SDL_GetKeyFromName(n.c_str());
            if (code == SDLK_UNKNOWN) {
                world.log().error("controls: no keyboard key named \"" + n + "\" (for " + key +
                                  ")");
                continue;
            }
            // Appends, because one keyboard key may be listed under several game keys and then
            // holds them all.
            keyBindings_[code].push_back(key);
        }
    }
    // A bad name is only reported. The entry stays, so one with a wrong key name can still work
    // through its controller button.
    for (const auto& c : config_.clicks) {
        if (!c.key.empty() && SDL_GetKeyFromName(c.key.c_str()) == SDLK_UNKNOWN)
            world.log().error("controls: no keyboard key named \"" + c.key + "\"");
        if (!c.controller.empty() && SDL_GameControllerGetButtonFromString(c.controller.c_str()) ==
                                         SDL_CONTROLLER_BUTTON_INVALID)
            world.log().error("controls: no controller button named \"" + c.controller + "\"");
    }
    pad_ = std::make_unique<PadBindings>(
        PadBindings{axisBindings(config_, &world.log()), buttonBindings(config_)});

    // The outcome is remembered because SDL counts the starts of a subsystem: the destructor may
    // quit it only if this call succeeded.
    controllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllerSubsystem_) {
        world.log().error(std::string("controls: no game controllers: ") + SDL_GetError());
    } else {
        // Controllers already plugged in arrive as "added" events too.
        SDL_GameControllerEventState(SDL_ENABLE);
    }
}

std::unique_ptr<SdlInputLayer> SdlInputLayer::fromAssets(SDL_Window* window, World& world) {
    auto loaded = ControlsConfig::loadFile(world.assetsDir() + "/config/controls.json");
    if (!loaded) {
        world.log().error(loaded.error + "; using the built-in controls");
        // Names keyboard keys only, so without a usable file there are no controller bindings and
        // no clicks, and the touch pads keep their default keys.
        ControlsConfig fallback;
        fallback.keys = {{"w", {"W", "Up"}},
                         {"s", {"S", "Down"}},
                         {"a", {"A", "Left"}},
                         {"d", {"D", "Right"}},
                         {"space", {"Space"}}};
        return std::make_unique<SdlInputLayer>(window, world, std::move(fallback));
    }
    return std::make_unique<SdlInputLayer>(window, world, std::move(*loaded.config));
}

SdlInputLayer::~SdlInputLayer() {
    // The handles are closed before the subsystem they belong to is shut down.
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c->handle);
    controllers_.clear();
    if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Mouse events come in window units while the Input wants pixels. A window 800 units wide with a
// 1600 pixel drawable gives 2. The horizontal ratio serves for both directions, and without a
// window or a usable size it is 1.
float SdlInputLayer::pixelRatio() const {
    if (!window_) return 1;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    return w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

// One enabled input target on a live, active object is enough; when the last one goes, the touch
// pads hide.
bool SdlInputLayer::drivingScene(World& world) const {
    for (const Component* c : world.listed(ComponentList::InputTarget)) {
        const SceneObject& o = c->gameObject();
        if (c->enabled && !o.destroyed() && o.activeInHierarchy()) return true;
    }
    return false;
}

void SdlInputLayer::beforeUpdate(World& world) {
    const Screen& s = world.screen();
    // The override wins, then the figure of the window's display; if neither is positive, the dpi
    // of the World's screen stands.
    float dpi = dpiOverride_;
    if (dpi <= 0 && window_) {
        float ddpi = 0;
        int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) dpi = ddpi;
    }
    // In Auto mode the pads wait for the first finger event, which sets touchSeen_. Even in Always
    // mode they need a scene that is being driven.
    const bool wanted =
        touchMode_ == TouchPadMode::Always || (touchMode_ == TouchPadMode::Auto && touchSeen_);
    const bool shown = wanted && drivingScene(world);
    // A copy, so the dpi found here shapes this layout and leaves the World's screen as it was.
    Screen screen = s;
    if (dpi > 0) screen.dpi = dpi;
    const CanvasScaler scaler(screen);
    // Shown pads keep clear of every widget on the screen; hidden ones need no such care.
    std::vector<GuiRect> widgets;
    if (shown) {
        // Under an open panel only its own widgets count: the rest lie dimmed beneath.
        for (const WidgetView& v : layoutWidgets(world, scaler))
            if (!v.covered && v.rect.width > 0 && v.rect.height > 0) widgets.push_back(v.rect);
    }
    // Read again on each call, so a changed preference takes effect at the next one. A stored 1
    // picks the wheel; other values, and no value at all, give the buttons.
    const int kind = world.prefs().getInt(kTouchLayoutKey, 0);
    touch_.layout(scaler, kind == 1 ? TouchControls::Layout::Wheel : TouchControls::Layout::Buttons,
                  widgets);
    touch_.setShown(shown, holds_);
}

// An empty id, an unknown object or one without a Button does nothing, so callers can pass an
// absent release id straight in.
void SdlInputLayer::click(const std::string& object, World& world) {
    if (object.empty()) return;
    SceneObject* o = world.findById(object);
    if (!o) return;  // not every scene has every control
    if (auto* b = o->getComponent<Button>()) {
        world.guardedWork("click on '" + object + "'", [b] { b->click(); });
    }
}

void SdlInputLayer::keyboard(int keycode, bool down, World& world) {
    if (down) {
        if (keysDown_.count(keycode)) return;  // a repeat that came through as a new press
        auto it = keyBindings_.find(keycode);
        std::vector<std::string> keys;
        if (it != keyBindings_.end()) {
            // A bound key holds its configured names and nothing else: with W bound to space,
            // pressing W does not hold w. The lower-case name is for unbound keys only.
            keys = it->second;
        } else if (const char* name = SDL_GetKeyName(keycode); name && *name) {
            keys = {lower(name)};
        }
        for (const auto& k : keys) holds_.hold(k);
        // Stored even when the list is empty, so that the press is known. The key-up releases this
        // stored list and does not look the binding up again.
        keysDown_[keycode] = std::move(keys);
    } else {
        auto it = keysDown_.find(keycode);
        // A key-up without a recorded press, such as one after releaseAll(), stops here and
        // neither releases a hold nor clicks.
        if (it == keysDown_.end()) return;
        for (const auto& k : it->second) holds_.release(k);
        keysDown_.erase(it);
    }
    for (const auto& c : config_.clicks) {
        if (c.key.empty() || SDL_GetKeyFromName(c.key.c_str()) != keycode) continue;
        click(down ? c.object : c.release, world);
    }
}

// The device index is a position in SDL's current list and serves only to open the device. Later
// events carry the instance id, which is why controllers_ is keyed by that.
void SdlInputLayer::openController(int deviceIndex, World& world) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        world.log().error(std::string("controls: cannot open the game controller: ") +
                          SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (controllers_.count(id)) {
        // SDL counts the opens of a device, so this close undoes only the extra one and the stored
        // handle stays usable.
        SDL_GameControllerClose(handle);  // already open (the same device announced twice)
        return;
    }
    auto c = std::make_unique<Controller>();
    c->handle = handle;
    controllers_[id] = std::move(c);
    const char* name = SDL_GameControllerName(handle);
    world.log().info(std::string("controls: game controller connected: ") +
                     (name ? name : "unnamed"));
}

void SdlInputLayer::closeController(int instance, World& world) {
    auto it = controllers_.find(instance);
    if (it == controllers_.end()) return;
    Controller& c = *it->second;
    // Whatever the controller still holds is given back first; otherwise the count in KeyHolds
    // would not fall to zero and the key would stay down with nobody pressing it.
    for (const auto& b : pad_->buttons) {
        if (c.buttonsDown.count(b.button)) holds_.release(b.key);
    }
    for (const auto& a : pad_->axes) {
        auto held = c.axisHeld.find(std::to_string(a.axis) + (a.sign < 0 ? "-" : "+") + a.key);
        if (held != c.axisHeld.end() && held->second) holds_.release(a.key);
    }
    SDL_GameControllerClose(c.handle);
    controllers_.erase(it);
    world.log().info("controls: game controller disconnected");
}

void SdlInputLayer::controllerButton(int instance, int button, bool down, World& world) {
    auto it = controllers_.find(instance);
    if (it == controllers_.end()) return;
    Controller& c = *it->second;
    // Lets only changes through. A second "down" would add a hold that the single "up" could not
    // undo.
    if (down == (c.buttonsDown.count(button) > 0)) return;
    if (down) {
        c.buttonsDown.insert(button);
    } else {
        c.buttonsDown.erase(button);
    }
    for (const auto& b : pad_->buttons) {
        if (b.button != button) continue;
        down ? holds_.hold(b.key) : holds_.release(b.key);
    }
    // SDL gives null for a button it has no name for; the loop tests for that before comparing.
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    for (const auto& k : config_.clicks) {
        if (!name || k.controller != name) continue;
        click(down ? k.object : k.release, world);
    }
}

void SdlInputLayer::controllerAxis(int instance, int axis, int value) {
    auto it = controllers_.find(instance);
    if (it == controllers_.end()) return;
    Controller& c = *it->second;
    // SDL's range is -32768 to 32767, so a stick pushed fully one way gives slightly less than -1.
    const float v = static_cast<float>(value) / 32767.0f;
    const bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const float threshold = trigger ? kTriggerThreshold : kStickThreshold;
    for (const auto& a : pad_->axes) {
        if (a.axis != axis) continue;
        // With leftx at -16384, v is about -0.5: sign -1 makes it 0.5, above 0.35, so "-leftx"
        // holds its key while "+leftx" sees -0.5 and lets go.
        const bool on = v * static_cast<float>(a.sign) > threshold;
        // A new entry starts as false, so a stick at rest causes no release. closeController()
        // builds the same string to find the entry; the two must stay alike.
        bool& held = c.axisHeld[std::to_string(a.axis) + (a.sign < 0 ? "-" : "+") + a.key];
        if (on != held) {
            held = on;
            // The amount is set after this, and Input forgets it once the last holder lets go. A
            // trigger at 16384 gives an amount of about 0.5.
            on ? holds_.hold(a.key) : holds_.release(a.key);
        }
        // A trigger presses its key by degrees: the pedal follows it.
        if (on && trigger) holds_.amount(a.key, v * static_cast<float>(a.sign));
    }
}

// Gives back the holds of keyboard and touch pads without clicking any release button. With the
// map cleared, a key-up that still arrives is ignored.
void SdlInputLayer::releaseAll() {
    for (const auto& [code, keys] : keysDown_) {
        for (const auto& k : keys) holds_.release(k);
    }
    keysDown_.clear();
    touch_.releaseAll(holds_);
}

// Returns true for the three finger events and false for everything else, even when the event was
// acted on.
bool SdlInputLayer::handleEvent(const SDL_Event& e, World& world) {
    Input& in = world.input();
    const float ratio = pixelRatio();
    const Screen& screen = world.screen();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return false;
            keyboard(e.key.keysym.sym, e.type == SDL_KEYDOWN, world);
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also send mouse events made from touches. They are dropped here and below
            // because fingers have their own cases; a tap would otherwise count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            in.pointerEvent(e.type == SDL_MOUSEBUTTONDOWN,
                            {static_cast<float>(e.button.x) * ratio,
                             static_cast<float>(e.button.y) * ratio, 0});
            return false;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            in.movePointer({static_cast<float>(e.motion.x) * ratio,
                            static_cast<float>(e.motion.y) * ratio, 0});
            in.addMotion(AxisSource::PointerX, static_cast<float>(e.motion.xrel) * ratio);
            // SDL's y grows downward and PointerY counts upward: a move 5 units up at ratio 2
            // arrives as yrel -5 and adds 10.
            in.addMotion(AxisSource::PointerY, -static_cast<float>(e.motion.yrel) * ratio);
            return false;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float y = e.wheel.preciseY;
            // Undoes the reversal SDL flags for natural scrolling, so that away from the player
            // stays positive.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            in.addMotion(AxisSource::Wheel, y);
            return false;
        }
        case SDL_FINGERDOWN: {
            touchSeen_ = true;
            // Finger positions are fractions of the window, so they scale by the screen size and
            // not by pixelRatio(): 0.25 on a screen 1920 wide is 480.
            const Vector3 p{e.tfinger.x * static_cast<float>(screen.width),
                            e.tfinger.y * static_cast<float>(screen.height), 0};
            // A widget under the finger goes before a touch pad. The callback may be unset, in
            // which case the pads get the first try.
            const bool onWidget = overWidget_ && overWidget_(p);
            if (!onWidget && touch_.fingerDown(e.tfinger.fingerId, {p.x, p.y}, holds_)) return true;
            // One finger at a time acts as the pointer. Others that land outside the pads
            // meanwhile are swallowed, so they cannot make a second press.
            if (!pointerFingerActive_) {
                pointerFinger_ = e.tfinger.fingerId;
                pointerFingerActive_ = true;
                in.pointerEvent(true, p);
            }
            return true;
        }
        case SDL_FINGERMOTION: {
            const Vector3 p{e.tfinger.x * static_cast<float>(screen.width),
                            e.tfinger.y * static_cast<float>(screen.height), 0};
            if (touch_.fingerMove(e.tfinger.fingerId, {p.x, p.y}, holds_)) return true;
            if (pointerFingerActive_ && e.tfinger.fingerId == pointerFinger_) {
                in.movePointer(p);
                in.addMotion(AxisSource::PointerX, e.tfinger.dx * static_cast<float>(screen.width));
                in.addMotion(AxisSource::PointerY,
                             -e.tfinger.dy * static_cast<float>(screen.height));
            }
            return true;
        }
        case SDL_FINGERUP: {
            if (touch_.fingerUp(e.tfinger.fingerId, holds_)) return true;
            if (pointerFingerActive_ && e.tfinger.fingerId == pointerFinger_) {
                // Frees the pointer for the next finger that goes down; one already resting on the
                // screen does not take over.
                pointerFingerActive_ = false;
                in.pointerEvent(false, {e.tfinger.x * static_cast<float>(screen.width),
                                        e.tfinger.y * static_cast<float>(screen.height), 0});
            }
            return true;
        }
        case SDL_MULTIGESTURE:
            // dDist is the change since the last event, positive as the fingers spread: 0.05
            // becomes half a wheel notch.
            if (e.mgesture.numFingers == 2)
                in.addMotion(AxisSource::Wheel, e.mgesture.dDist * kPinchToWheel);
            return false;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; in the removal, button and axis events
            // below it is the instance id.
            openController(e.cdevice.which, world);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which, world);
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN,
                             world);
            return false;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
            return false;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the keyboard never come up here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            return false;
        default:
            return false;
    }
}

}  // namespace rodovia
