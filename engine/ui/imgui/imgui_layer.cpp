#include "engine/ui/imgui/imgui_layer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/world.h"
#include "engine/ui/imgui/widget_painter.h"
#include "engine/window/gl.h"

namespace rodovia {

ImGuiLayer::ImGuiLayer(SDL_Window* window, World& world, const TouchControls* pads)
    : window_(window), pads_(pads), font_(GuiFont::defaultPaths(world.assetsDir())) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window_, SDL_GL_GetCurrentContext());
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    ImGui_ImplOpenGL3_Init(profile == SDL_GL_CONTEXT_PROFILE_ES ? "#version 300 es"
                                                                : "#version 330 core");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    layout(world);
}

ImGuiLayer::~ImGuiLayer() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void ImGuiLayer::contextRestored(World& /*world*/) {
    ImGui::SetCurrentContext(context_);
    // The backend starts over, as at start-up: what it deletes names nothing yet in the new
    // context (GL answers the program's deletion with an error, drained here), and what it
    // kept of the old context is made again.
    ImGui_ImplOpenGL3_Shutdown();
    while (glGetError() != GL_NO_ERROR) {
    }
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    ImGui_ImplOpenGL3_Init(profile == SDL_GL_CONTEXT_PROFILE_ES ? "#version 300 es"
                                                                : "#version 330 core");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
}

float ImGuiLayer::dpi() const {
    if (dpiOverride_ > 0) return dpiOverride_;
    float ddpi = 0;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi;
    return CanvasScaler::kDefaultDpi;
}

bool ImGuiLayer::handleEvent(const SDL_Event& event, World&) {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
    return false;  // the widgets take the pointer through Input, in beforeUpdate
}

void ImGuiLayer::layout(World& world) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        world.screen().width = w;
        world.screen().height = h;
    }
    world.screen().dpi = dpi();
    scaler_ = CanvasScaler(world.screen());
    widgets_ = layoutWidgets(world, scaler_);
}

void ImGuiLayer::beforeUpdate(World& world) {
    layout(world);
    auto events = world.input().takePointerEvents();
    for (const PointerEvent& e : events) tapPending_ = tapPending_ || e.down;
    if (modal_) {
        pointer_ = WidgetPointer();  // a press begun before the panel opened comes to nothing
        return;
    }
    pointer_.update(widgets_, events, world.input());
}

void ImGuiLayer::draw(World& world) {
    ImGui::SetCurrentContext(context_);
    // Laid out again: the frame's ticks may have shown, hidden or moved widgets.
    layout(world);
    if (!font_.update(scaler_.scale()) && !reportedFont_) {
        world.log().error(font_.error());
        reportedFont_ = true;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Everything here is in drawable pixels, as the World's screen is.
    io.DisplaySize =
        ImVec2(static_cast<float>(world.screen().width), static_cast<float>(world.screen().height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    const Vector3 p = world.input().pointerPosition();
    io.MousePos = ImVec2(p.x, p.y);
    // A tap (press and release in one frame) shows as down now and up next frame: a click.
    io.MouseDown[0] = world.input().pointerHeld() || tapPending_;
    tapPending_ = false;
    ImGui::NewFrame();

    WidgetPainter painter(*ImGui::GetBackgroundDrawList(), font_, scaler_.scale());
    painter.widgets(widgets_, pointer_.pressed());
    painter.labels(world.gui());
    if (pads_) painter.touchPads(*pads_);
    for (auto& panel : panels_) panel(world);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace rodovia
