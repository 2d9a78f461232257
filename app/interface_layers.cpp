/*
 * Builds the input, GUI and settings layers in the order they depend on each other; the raw
 * pointers between them stay valid when the struct moves.
 */
#include "app/interface_layers.h"

namespace rodovia {

InterfaceLayers makeInterfaceLayers(SDL_Window* window, World& world) {
    InterfaceLayers l;
    l.input = SdlInputLayer::fromAssets(window, world);
    l.gui = std::make_unique<ImGuiLayer>(window, world, &l.input->touchControls());
    ImGuiLayer* gui = l.gui.get();
    l.input->setWidgetHitTest([gui](Vector3 p) { return gui->overWidget(p); });
    l.settings = std::make_unique<SettingsPanel>(world, *l.gui, *l.input);
    return l;
}

}  // namespace rodovia
