// Primitives, the glTF loader and ribbons: the triangles the renderer uploads.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/render/gltf_loader.h"
#include "engine/render/primitives.h"
#include "engine/render/ribbon.h"

namespace rodovia {
namespace {

Vector3 centroid(const MeshData& m, size_t t) {
    const auto& v = m.vertices;
    return (v[m.indices[t]].position + v[m.indices[t + 1]].position +
            v[m.indices[t + 2]].position) /
           3;
}

Vector3 faceNormal(const MeshData& m, size_t t) {
    Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
            c = m.vertices[m.indices[t + 2]].position;
    return cross(b - a, c - a);
}

struct PrimitiveCase {
    const char* name;
    Vector3 extent;  // half sizes of the bounding box
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Every triangle of a closed convex primitive winds outward (the renderer culls the others),
// and its shading normals agree with its face.
TEST_P(Primitives, TrianglesFaceOutwardAndFillTheirSize) {
    auto mesh = primitiveMesh(GetParam().name);
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    Vector3 hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : mesh->vertices) {
        hi = {std::max(hi.x, std::abs(v.position.x)), std::max(hi.y, std::abs(v.position.y)),
              std::max(hi.z, std::abs(v.position.z))};
    }
    EXPECT_NEAR(hi.x, GetParam().extent.x, 1e-4);
    EXPECT_NEAR(hi.y, GetParam().extent.y, 1e-4);
    EXPECT_NEAR(hi.z, GetParam().extent.z, 1e-4);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        Vector3 n = faceNormal(*mesh, t);
        if (n.magnitude() < 1e-9f) continue;  // degenerate slivers at poles
        if (std::string(GetParam().name) != "plane") {
            EXPECT_GT(dot(n, centroid(*mesh, t) - mesh->boundsCenter), 0) << "triangle " << t / 3;
        }
        EXPECT_GT(dot(n, mesh->vertices[mesh->indices[t]].normal), 0) << "triangle " << t / 3;
    }
    // The culling sphere holds every vertex and is no bigger than the box around them.
    EXPECT_LE(mesh->boundsRadius, GetParam().extent.magnitude() + 1e-4f);
    for (const auto& v : mesh->vertices) {
        EXPECT_LE(distance(v.position, mesh->boundsCenter), mesh->boundsRadius + 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Named, Primitives,
                         ::testing::Values(PrimitiveCase{"cube", {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"sphere", {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"cylinder", {0.5f, 1, 0.5f}},
                                           PrimitiveCase{"capsule", {0.5f, 1, 0.5f}},
                                           PrimitiveCase{"plane", {5, 0, 5}},
                                           PrimitiveCase{"wheel", {0.2f, 0.5f, 0.5f}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Primitives, AnAssetNameIsNoPrimitive) { EXPECT_FALSE(primitiveMesh("truck")); }

const std::string kData = RODOVIA_TEST_DATA_DIR "/data";

// The fixture holds a red box at x = -1 and a blue one at x = +1 in the game's axes: the
// mirror from glTF's right-handed axes must put them back there, still facing outward.
class GltfFixtures : public ::testing::TestWithParam<const char*> {};

// The same two boxes, once wound as glTF asks and once wound against their normals (as some
// generators write them): both load facing outward.
TEST_P(GltfFixtures, ReadsTheBoxesInTheGamesAxes) {
    auto mesh = loadGlb(kData + "/" + GetParam());
    ASSERT_TRUE(mesh) << mesh.error();
    EXPECT_EQ(mesh->triangleCount(), 24u);
    for (const auto& v : mesh->vertices) {
        if (v.r == 1) {
            EXPECT_LT(v.position.x, 0);
        }
        if (v.b == 1) {
            EXPECT_GT(v.position.x, 0);
        }
    }
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        Vector3 c = centroid(*mesh, t);
        Vector3 boxCenter{c.x < 0 ? -1.0f : 1.0f, 0, 0};
        EXPECT_GT(dot(faceNormal(*mesh, t), c - boxCenter), 0) << "triangle " << t / 3;
    }
    EXPECT_NEAR(mesh->boundsRadius, std::sqrt(1.5f * 1.5f + 0.5f * 0.5f + 0.5f * 0.5f), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Files, GltfFixtures,
                         ::testing::Values("two_boxes.glb", "two_boxes_wound_inward.glb"));

TEST(GltfLoader, ErrorsNameTheFileAndTheReason) {
    const std::string garbage = ::testing::TempDir() + "/not_a_model.glb";
    std::ofstream(garbage) << "this is not glTF";
    const std::string truncated = ::testing::TempDir() + "/truncated.glb";
    {
        std::ifstream in(kData + "/two_boxes.glb", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    for (const std::string& path : {kData + "/missing.glb", garbage, truncated}) {
        auto mesh = loadGlb(path);
        ASSERT_FALSE(mesh) << path;
        EXPECT_EQ(mesh.error().rfind(path + ": ", 0), 0u) << mesh.error();
        EXPECT_GT(mesh.error().size(), path.size() + 4) << "a reason after the name";
    }
}

RibbonView topDown() { return {{0, 100, 0}, {0, -1, 0}, true}; }

float widthAt(const MeshData& m, size_t point) {
    return distance(m.vertices[point * 2].position, m.vertices[point * 2 + 1].position);
}

TEST(Ribbon, WidthFollowsTheCurveAlongTheLength) {
    Curve curve{{{0, 1, 0, 0}, {1, 3, 0, 0}}};
    auto m = buildRibbon({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, curve, 2, LineAlignment::View, {},
                         topDown(), {0.1f, 0.2f, 0.3f, 1});
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.triangleCount(), 4u);
    EXPECT_NEAR(widthAt(m, 0), 2, 1e-4);  // 1 x 2 at the start
    EXPECT_NEAR(widthAt(m, 1), curve.evaluate(0.5f) * 2, 1e-4);
    EXPECT_NEAR(widthAt(m, 2), 6, 1e-4);  // 3 x 2 at the end
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(v.position.y, 0, 1e-5) << "flat under a camera looking down";
        EXPECT_FLOAT_EQ(v.g, 0.2f);
    }
    // Seen from above, the ribbon faces the camera.
    for (size_t t = 0; t < m.indices.size(); t += 3) EXPECT_GT(faceNormal(m, t).y, 0);
}

TEST(Ribbon, CornersKeepTheirWidthAndShortLinesDrawNothing) {
    auto m = buildRibbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, Curve::constant(1), 1,
                         LineAlignment::View, {}, topDown(), Color::white());
    // A right angle mitres to sqrt(2) across the corner.
    EXPECT_NEAR(widthAt(m, 1), std::sqrt(2.0f), 1e-3);
    EXPECT_TRUE(buildRibbon({{0, 0, 0}}, Curve::constant(1), 1, LineAlignment::View, {}, topDown(),
                            Color::white())
                    .indices.empty());
}

TEST(Ribbon, TransformZLiesAcrossTheObjectsAxis) {
    // Normal along z: the ribbon spreads in x while the camera looks from anywhere.
    auto m = buildRibbon({{0, 0, 0}, {0, 10, 0}}, Curve::constant(1), 1, LineAlignment::TransformZ,
                         {0, 0, 1}, {{5, 5, 5}, {0, 0, 1}, false}, Color::white());
    for (const auto& v : m.vertices) EXPECT_NEAR(v.position.z, 0, 1e-5);
    EXPECT_NEAR(widthAt(m, 0), 1, 1e-5);
}

}  // namespace
}  // namespace rodovia
