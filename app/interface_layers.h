#pragma once
// The window layers of the game's interface, wired together: the settings panel, the GUI
// (widgets, GUI labels, touch pads) over the 3D scene and the input from the window's events. The
// app drives them in list() order (the GUI lays out the widgets first, so fingers on them reach the
// widgets).
#include <memory>
#include <vector>

#include "app/settings_panel.h"
#include "engine/input/sdl_input_layer.h"
#include "engine/ui/imgui/imgui_layer.h"

struct SDL_Window;

namespace rodovia {

class World;

struct InterfaceLayers {
    std::unique_ptr<SdlInputLayer> input;
    std::unique_ptr<ImGuiLayer> gui;
    std::unique_ptr<SettingsPanel> settings;

    // The settings panel sees keys first (Escape is its own).
    [[nodiscard]] std::vector<WindowLayer*> list() const {
        return {settings.get(), gui.get(), input.get()};
    }
};

// Needs the window's GL context current; the layers keep `window` and `world` and must go
// before either does.
InterfaceLayers makeInterfaceLayers(SDL_Window* window, World& world);

}  // namespace rodovia
