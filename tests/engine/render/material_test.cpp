// Materials and textures as the renderer reads them: shared by name within one World, DXT1
// decoded for devices without S3TC.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/render/dxt1.h"
#include "engine/render/mesh_renderer.h"

namespace rodovia {
namespace {

std::unique_ptr<World> emptyWorld() {
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    return makeGameWorld(o);
}

MeshRenderer& renderer(World& w, const std::string& material, Color c) {
    auto& r = w.addComponent<MeshRenderer>(w.createObject("r"));
    r.materialName = material;
    r.color = c;
    return r;
}

// A shared material lives in its World: two games (two tests in one process, a game and its
// loading preview) never see each other's colour changes.
TEST(Materials, SharedByNameWithinAWorldOnly) {
    auto a = emptyWorld();
    auto b = emptyWorld();
    auto& a1 = renderer(*a, "LED", Color::white());
    auto& a2 = renderer(*a, "LED", Color::white());
    auto& b1 = renderer(*b, "LED", Color::white());
    a->frame(0.016f);
    b->frame(0.016f);
    a1.sharedMaterial().color = Color::red();
    EXPECT_EQ(a2.drawnMaterial().color, Color::red());
    EXPECT_EQ(b1.drawnMaterial().color, Color::white());
}

TEST(Materials, UnnamedOrOwnMaterialsAreNotShared) {
    auto w = emptyWorld();
    auto& x = renderer(*w, "", {0, 1, 0, 1});
    auto& y = renderer(*w, "", {0, 1, 0, 1});
    auto& z = renderer(*w, "Paint", Color::white());
    auto& zz = renderer(*w, "Paint", Color::white());
    w->frame(0.016f);
    x.sharedMaterial().color = Color::blue();
    EXPECT_EQ(y.drawnMaterial().color, (Color{0, 1, 0, 1}));
    z.material().color = Color::black();  // its own copy from now on
    EXPECT_EQ(zz.drawnMaterial().color, Color::white());
    EXPECT_EQ(z.drawnMaterial().name, "Paint (Instance)");
}

TEST(Textures, ChangedBumpsTheVersion) {
    Texture t;
    const auto before = t.version;
    t.changed();
    EXPECT_EQ(t.version, before + 1);
}

struct Dxt1Case {
    const char* name;
    std::uint16_t c0, c1;
    std::uint32_t bits;
    std::array<std::uint8_t, 4> first, second;  // pixels (0,0) and (1,0)
};

class Dxt1 : public ::testing::TestWithParam<Dxt1Case> {};

TEST_P(Dxt1, DecodesTheBlockPalette) {
    const auto& c = GetParam();
    Texture t;
    t.width = 4;
    t.height = 4;
    t.format = TextureFormat::DXT1;
    t.pixels = {static_cast<std::uint8_t>(c.c0),         static_cast<std::uint8_t>(c.c0 >> 8),
                static_cast<std::uint8_t>(c.c1),         static_cast<std::uint8_t>(c.c1 >> 8),
                static_cast<std::uint8_t>(c.bits),       static_cast<std::uint8_t>(c.bits >> 8),
                static_cast<std::uint8_t>(c.bits >> 16), static_cast<std::uint8_t>(c.bits >> 24)};
    auto px = decodeDxt1(t);
    ASSERT_EQ(px.size(), 64u);
    EXPECT_EQ((std::array<std::uint8_t, 4>{px[0], px[1], px[2], px[3]}), c.first);
    EXPECT_EQ((std::array<std::uint8_t, 4>{px[4], px[5], px[6], px[7]}), c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Dxt1,
    ::testing::Values(
        // Red and blue, four colours: index 0 then index 1.
        Dxt1Case{"FourColours", 0xF800, 0x001F, 0b0100, {255, 0, 0, 255}, {0, 0, 255, 255}},
        // Two thirds of the way: index 2 then index 3.
        Dxt1Case{"Between", 0xF800, 0x001F, 0b1110, {170, 0, 85, 255}, {85, 0, 170, 255}},
        // c0 <= c1: index 3 is transparent black.
        Dxt1Case{"ThreeColours", 0x001F, 0xF800, 0b1100, {0, 0, 255, 255}, {0, 0, 0, 0}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(Dxt1, InconsistentTexturesDecodeToNothing) {
    Texture t;
    t.width = 4;
    t.height = 4;
    t.format = TextureFormat::DXT1;
    t.pixels.resize(3);
    EXPECT_TRUE(decodeDxt1(t).empty());
}

}  // namespace
}  // namespace rodovia
