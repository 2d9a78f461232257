#pragma once
// A line through points, drawn as a ribbon ("LineRenderer" in scenes): width along the line
// from a curve, extra vertices at corners and caps, facing the camera or lying in the object's
// own x-y plane (its z axis as the normal), shadow switches.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "engine/render/drawn_material.h"
#include "engine/render/material.h"
#include "engine/render/material_codec.h"

namespace rodovia {

enum class LineAlignment { View, TransformZ };
enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

template <>
struct EnumNames<LineAlignment> {
    static constexpr std::pair<LineAlignment, const char*> values[] = {
        {LineAlignment::View, "View"}, {LineAlignment::TransformZ, "TransformZ"}};
};
template <>
struct EnumNames<ShadowCasting> {
    static constexpr std::pair<ShadowCasting, const char*> values[] = {
        {ShadowCasting::Off, "Off"},
        {ShadowCasting::On, "On"},
        {ShadowCasting::TwoSided, "TwoSided"},
        {ShadowCasting::ShadowsOnly, "ShadowsOnly"}};
};

class LineRenderer : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Renderer); }
    std::vector<Vector3> points;
    bool useWorldSpace = true;
    Curve widthCurve = Curve::constant(1);
    float widthMultiplier = 1;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    LineAlignment alignment = LineAlignment::View;
    ShadowCasting shadowCastingMode = ShadowCasting::On;
    bool receiveShadows = true;
    Material material;

    [[nodiscard]] int positionCount() const { return static_cast<int>(points.size()); }
    void setPositions(const std::vector<Vector3>& p) { points = p; }

    static void reflect(TypeBuilder<LineRenderer>& t) {
        FIELD(t, points);
        FIELD(t, useWorldSpace);
        FIELD(t, widthCurve);
        FIELD(t, widthMultiplier);
        // Rounding vertices per corner and per cap: 0 to 90, as much as a curve can show.
        t.field("numCornerVertices", &LineRenderer::numCornerVertices, inRange(0, 90));
        t.field("numCapVertices", &LineRenderer::numCapVertices, inRange(0, 90));
        FIELD(t, alignment);
        FIELD(t, shadowCastingMode);
        FIELD(t, receiveShadows);
        FIELD(t, material);
        t.observed("drawnMaterial",
                   [](const LineRenderer& r) { return drawnMaterialJson(r.material); });
    }
};

}  // namespace rodovia
