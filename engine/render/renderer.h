#pragma once
// The rendering backend of a World: the GL renderer draws every camera's view; the headless one
// (tests, servers) draws nothing at all.
#include "engine/core/world_system.h"
#include "engine/render/render_settings.h"

namespace rodovia {

class Renderer : public WorldSystem {
  public:
    [[nodiscard]] virtual const RenderStats& stats() const = 0;
    RenderSettings settings;
};

class HeadlessRenderer : public Renderer {
  public:
    [[nodiscard]] const RenderStats& stats() const override { return stats_; }

  private:
    RenderStats stats_;
};

}  // namespace rodovia
