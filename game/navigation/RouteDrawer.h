#pragma once
// The GPS route as a flat ribbon of constant width, on its own object on layer 8 (which the
// minimap camera draws). The GPS on the same object hands it the points and shows or hides it.
//
// Scene fields: materialLinha (the ribbon's material), larguraLinha (width, 0.1 to 30;
// default 2). Built at start: curva (width curve), line (the renderer). Operations: Init,
// DesenharRota(posicoes), AtivarLinhas, DesativarLinhas.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/meta/type_registry.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material_codec.h"

namespace rodovia {

class RouteDrawer : public Component {
  public:
    static constexpr int kLayer = 8;

    Material materialLinha;
    float larguraLinha = 2;
    Curve curva;
    Ref<LineRenderer> line;

    void onStart() override { Init(); }

    void Init();
    void DesenharRota(const std::vector<Vector3>& posicoes);
    void AtivarLinhas();
    void DesativarLinhas();

    static void reflect(TypeBuilder<RouteDrawer>& t);
};

}  // namespace rodovia
