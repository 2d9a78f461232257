#pragma once
// The GUI over the 3D scene, drawn with Dear ImGui: the scene's widgets where the canvas puts
// them, the immediate GUI's labels of this frame, and the touch pads. Before each update it
// plays the pointer's presses and releases against the widgets (WidgetPointer), so a tap on a
// button is the same click the runner's click step makes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/imgui/gui_font.h"
#include "engine/ui/widget_pointer.h"
#include "engine/window/window_layer.h"

struct SDL_Window;
struct ImGuiContext;

namespace rodovia {

class TouchControls;

class ImGuiLayer final : public WindowLayer {
  public:
    // Needs the window's GL context (ES 3.0, or desktop 3.3 core) current, here and in every
    // call. `pads` (optional, outliving the layer) are drawn while they show.
    ImGuiLayer(SDL_Window* window, World& world, const TouchControls* pads = nullptr);
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool handleEvent(const SDL_Event& event, World& world) override;
    void beforeUpdate(World& world) override;
    void draw(World& world) override;
    void contextRestored(World& world) override;

    // Pixels per inch for the 9 mm touch targets; 0: the display's own (96 when unknown).
    void setDpi(float dpi) { dpiOverride_ = dpi; }
    [[nodiscard]] float dpi() const;

    // The layout of the last beforeUpdate(), and whether a point is on a button or slider.
    [[nodiscard]] const std::vector<WidgetView>& widgets() const { return widgets_; }
    [[nodiscard]] const CanvasScaler& scaler() const { return scaler_; }
    [[nodiscard]] bool overWidget(Vector3 p) const {
        return WidgetPointer::hit(widgets_, p) != nullptr;
    }
    [[nodiscard]] const GuiFont& font() const { return font_; }

    // Extra GUI windows (a settings panel): called inside each GUI frame, after the widgets.
    void addPanel(std::function<void(World&)> panel) { panels_.push_back(std::move(panel)); }
    // While modal, the pointer works the panels only: the scene's widgets ignore it.
    void setModal(bool modal) { modal_ = modal; }
    [[nodiscard]] bool modal() const { return modal_; }

  private:
    void layout(World& world);

    SDL_Window* window_;
    const TouchControls* pads_;
    ImGuiContext* context_ = nullptr;
    GuiFont font_;
    CanvasScaler scaler_{1280, 720, 0};
    float dpiOverride_ = 0;
    std::vector<WidgetView> widgets_;
    WidgetPointer pointer_;
    std::vector<std::function<void(World&)>> panels_;
    bool modal_ = false;
    bool reportedFont_ = false;
    // A press seen this frame: held down for ImGui through one frame, even when it was let go
    // within the same frame (ImGui 1.86 reads the button once a frame, so a quick tap would
    // otherwise never reach the panels).
    bool tapPending_ = false;
};

}  // namespace rodovia
