/*
 * Turns a line of points into a strip: one pass measures the length, a second puts two vertices at
 * each point, one on either side, and a third joins neighbouring pairs with two triangles. The
 * overload returning a mesh fills a new one through the other.
 */
#include "engine/render/ribbon.h"

#include <algorithm>

namespace rodovia {

MeshData buildRibbon(const std::vector<Vector3>& points, const Curve& width, float widthMultiplier,
                     LineAlignment alignment, Vector3 objectZ, const RibbonView& view,
                     Color colour) {
    MeshData m;
    buildRibbon(points, width, widthMultiplier, alignment, objectZ, view, colour, m);
    return m;
}

void buildRibbon(const std::vector<Vector3>& points, const Curve& width, float widthMultiplier,
                 LineAlignment alignment, Vector3 objectZ, const RibbonView& view, Color colour,
                 MeshData& m) {
    // The early return below must leave an empty mesh, not the previous ribbon; clear keeps the
    // vectors' capacity.
    m.vertices.clear();
    m.indices.clear();
    m.boundsCenter = {};
    m.boundsRadius = 0;
    const size_t n = points.size();
    if (n < 2) return;
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += distance(points[i], points[i - 1]);
    // Points that all coincide have no length; 1 keeps along / total at 0 instead of dividing by
    // zero.
    if (!(total > 0)) total = 1;
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += distance(points[i], points[i - 1]);
        const Vector3 p = points[i];
        Vector3 in = i > 0 ? (p - points[i - 1]).normalized() : Vector3{};
        Vector3 out = i + 1 < n ? (points[i + 1] - p).normalized() : Vector3{};
        Vector3 tangent = (in + out).normalized();
        // in and out cancel when the line doubles straight back; the outgoing direction then
        // stands in.
        if (tangent == Vector3{}) tangent = out == Vector3{} ? in : out;
        Vector3 facing = alignment == LineAlignment::TransformZ ? -objectZ
                         : view.orthographic                    ? -view.forward
                                                                : (view.eye - p).normalized();
        Vector3 side = cross(tangent, facing).normalized();
        // A mitred corner keeps the ribbon's width across both segments.
        Vector3 segment = out == Vector3{} ? in : out;
        float miter = 1;
        Vector3 segmentSide = cross(segment, facing).normalized();
        float c = dot(side, segmentSide);
        // In a flat ribbon a 90 degree turn gives c = 0.707, so 1.41 times the width. From 120
        // degrees on, c is at most 0.5 and the width stays plain, which keeps sharp corners from
        // growing spikes.
        if (c > 0.5f) miter = 1 / c;
        float half = 0.5f * width.evaluate(along / total) * widthMultiplier * miter;
        for (float s : {-1.0f, 1.0f}) {
            MeshVertex v;
            v.position = p + side * (half * s);
            v.normal = facing;
            v.u = along / total;
            v.v = s < 0 ? 0.0f : 1.0f;
            v.r = colour.r, v.g = colour.g, v.b = colour.b, v.a = colour.a;
            m.vertices.push_back(v);
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        auto a = static_cast<std::uint32_t>(i * 2);
        Vector3 facing = m.vertices[a].normal;
        m.addIndices(a, a + 1, a + 3, facing);
        m.addIndices(a, a + 3, a + 2, facing);
    }
    m.computeBounds();
}

}  // namespace rodovia
