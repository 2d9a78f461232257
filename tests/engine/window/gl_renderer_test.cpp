// The GL renderer on a real ES 3.0 context (Mesa's, through SDL's offscreen driver): what each
// camera shows, culling, batching, texture uploads and model errors.
#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.h"
#include "engine/core/engine_types.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "gl_test_window.h"
#include "tests/engine/render/hostile_assets.h"

namespace rodovia::testing {
namespace {

// Owns one hidden window, one renderer and one game world per test. The renderer's GL objects live
// in the window's context and the world runs the renderer as one of its systems, so they are built
// in that order and taken down in reverse.
class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = openTestWindow();
        ASSERT_TRUE(window);
        renderer = makeTestRenderer(*window);
        ASSERT_TRUE(renderer);
        GameOptions o;
        o.prefsPath = ":memory:";
        o.echoLog = false;
        world = makeGameWorld(o);
        world->addSystem(*renderer);
    }
    void TearDown() override {
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs, so either pointer
        // may be null here. The renderer is taken out of the world while both still exist.
        if (world && renderer) world->removeSystem(*renderer);
        world.reset();
        renderer.reset();
        window.reset();
    }

    // With no angles the camera looks along +z, so tests put it at negative z and the subject near
    // the origin. Euler angles of {90, 0, 0} point it straight down.
    Camera& camera(Vector3 at, Vector3 euler = {}) {
        auto& o = world->createObject("camera");
        o.tag = "MainCamera";
        o.transform.localPosition = at;
        o.transform.setLocalEulerAngles(euler);
        return world->addComponent<Camera>(o);
    }
    // The object is named after its mesh, so several may share a name; tests keep the returned
    // component instead of looking objects up. An unknown mesh name is accepted here and only
    // matters once a frame is drawn.
    MeshRenderer& thing(const std::string& mesh, Vector3 at, Color c, int layer = 0) {
        auto& o = world->createObject(mesh);
        o.transform.localPosition = at;
        o.layer = layer;
        auto& r = world->addComponent<MeshRenderer>(o);
        r.mesh = mesh;
        r.color = c;
        return r;
    }
    // Runs one world frame and then reads back the whole window, whose default size is 1280x720.
    // Row 0 of the image is the top of the screen. Each call moves the world on by a frame, and
    // the renderer's stats afterwards describe that frame.
    Image draw() {
        world->frame(1.0f / 60);
        return readFramebuffer(1280, 720);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<World> world;
};

TEST_F(GlRendererTest, TheContextIsOpenGlEs3) {
    EXPECT_TRUE(window->isES());
    // An ES context gives a version string that starts with "OpenGL ES", so searching for the
    // major number accepts 3.0, 3.1 and 3.2 alike.
    EXPECT_NE(window->glVersion().find("OpenGL ES 3"), std::string::npos) << window->glVersion();
}

TEST_F(GlRendererTest, ACubeInFrontIsLitAndTheSkyIsAbove) {
    camera({0, 0, -5});
    thing("cube", {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1});
    Image img = draw();
    Rgb centre = rgbAt(img, 640, 360);
    // The bounds are wide because lighting changes the cube's base colour of 0.8 red and 0.1
    // green; only the strong lead of red over green matters.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
    Rgb sky = rgbAt(img, 640, 20);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 150);
    EXPECT_EQ(renderer->stats().cameras, 1);
}

TEST_F(GlRendererTest, RenderersOfOneMeshGoOutInOneDrawCall) {
    camera({0, 5, -30}, {10, 0, 0});
    // Lays a 10 by 10 grid with 2 units between neighbours: x runs from -9 to 9 and z from 0 to
    // 18. For i = 37, x is 7 * 2 - 9 = 5 and z is 30 * 0.2 = 6.
    for (int i = 0; i < 100; ++i) {
        thing("cube",
              {static_cast<float>(i % 10) * 2 - 9, 0, static_cast<float>(i - i % 10) * 0.2f},
              Color::white());
    }
    thing("cube", {0, 0, -60}, Color::white());  // behind the camera
    draw();
    // The sky, one instanced draw for the cubes in view, one for the shadow map, and the
    // scene target put on the screen.
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    // The camera stands at z -30 and looks towards +z, so the cube at z -60 is the one culled. The
    // count also proves that the whole grid is in view, which the triangle bound below needs.
    EXPECT_EQ(renderer->stats().culled, 1);
    // A cube has 6 faces of 2 triangles, so 100 cubes give 1200. It is a lower bound because other
    // passes may add triangles of their own.
    EXPECT_GE(renderer->stats().triangles, 100 * 12);
}

TEST_F(GlRendererTest, TheCullingMaskHidesOtherLayersAndTheViewportRectHoldsACamera) {
    Camera& main = camera({0, 0, -5});
    // Clears bit 5 and keeps the other layers, layer 8 among them, so the main camera may still
    // see the route drawn for the map.
    main.cullingMask = ~(1 << 5);
    thing("cube", {0, 0, 0}, Color::red(), 5);
    auto& mapObject = world->createObject("map");
    mapObject.transform.localPosition = {0, 50, 0};
    mapObject.transform.setLocalEulerAngles({90, 0, 0});
    Camera& map = world->addComponent<Camera>(mapObject);
    map.orthographic = true;
    map.orthographicSize = 10;
    // The map has to be drawn after the main camera, or the main picture would cover its corner.
    map.depth = 1;
    map.cullingMask = 1 << 8;
    map.clearFlags = CameraClear::SolidColor;
    map.backgroundColor = {0, 1, 0, 1};
    // The rect is in fractions of the screen with y counted from the bottom. On 1280x720 it covers
    // columns 960 to 1279 and, in the image's top-down rows, rows 0 to 179.
    map.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    auto& route = world->createObject("route");
    route.layer = 8;
    auto& line = world->addComponent<LineRenderer>(route);
    // The route runs along z at x 0, right under the map camera, so it crosses the middle of the
    // map's rect.
    line.points = {{0, 0, -20}, {0, 0, 20}};
    line.widthMultiplier = 2;
    line.material.color = {1, 0, 1, 1};
    Image img = draw();
    Rgb centre = rgbAt(img, 640, 360);
    EXPECT_LT(centre.r, centre.b) << "the red cube on layer 5 is not drawn: the sky is";
    Rgb mapCorner = rgbAt(img, 1270, 10);
    // A solid clear colour is neither lit nor tinted, so the green is checked exactly.
    EXPECT_EQ(mapCorner.g, 255);
    EXPECT_EQ(mapCorner.r, 0);
    Rgb routePixel = rgbAt(img, 1120, 90);  // the middle of the map's rect
    EXPECT_GE(routePixel.r, 250);
    EXPECT_LE(routePixel.g, 5);
    EXPECT_GE(routePixel.b, 250);
    // Column 900 lies left of the map's first column, 960, so the route's magenta there would mean
    // the map camera drew beyond its rect.
    Rgb outside = rgbAt(img, 900, 90);
    EXPECT_FALSE(outside.r > 250 && outside.g < 5 && outside.b > 250) << "route outside the map";
}

TEST_F(GlRendererTest, TexturesUploadAgainWhenTheirVersionChanges) {
    camera({0, 0, -2});
    auto& r = thing("plane", {0, 0, 0}, Color::white());
    r.gameObject().transform.setLocalEulerAngles({-90, 0, 0});  // face the camera
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 2;
    // Four RGBA pixels of one byte per channel make 16 bytes. The loop then sets bytes 0 and 3 of
    // each pixel, which gives opaque red; for i = 1 those are bytes 4 and 7.
    tex->pixels.assign(16, 0);
    for (int i = 0; i < 4; ++i)
        tex->pixels[static_cast<size_t>(i) * 4] = 255,
                                             tex->pixels[static_cast<size_t>(i) * 4 + 3] = 255;
    world->frame(1.0f / 60);  // create hooks run
    r.material().mainTexture = tex;
    Rgb first = rgbAt(draw(), 640, 360);
    EXPECT_GT(first.r, 200);
    EXPECT_LT(first.g, 40);
    // Turns the same buffer green in place without calling changed(), so the next draw must still
    // show the red copy uploaded earlier.
    for (int i = 0; i < 4; ++i)
        tex->pixels[static_cast<size_t>(i) * 4] = 0,
                                             tex->pixels[static_cast<size_t>(i) * 4 + 1] = 255;
    Rgb unchanged = rgbAt(draw(), 640, 360);
    EXPECT_GT(unchanged.r, 200) << "no new version: no upload";
    tex->changed();
    Rgb second = rgbAt(draw(), 640, 360);
    EXPECT_LT(second.r, 40);
    EXPECT_GT(second.g, 200);
    // One upload for the first draw and one after changed(); the draw in between adds none.
    EXPECT_EQ(renderer->textures().uploads(), 2);
    // Both owners have to let go, the material and the local pointer. The renderer must not keep
    // the texture alive by itself, or the size below would stay at 1.
    r.material().mainTexture.reset();
    tex.reset();
    draw();
    EXPECT_EQ(renderer->textures().size(), 0u) << "a texture's GL copy dies with it";
}

// Two objects name the same missing model and two frames are drawn, so a report per object or per
// frame would give more than one line.
TEST_F(GlRendererTest, AMissingModelIsReportedOnceAndDrawnAsABox) {
    camera({0, 0, -5});
    thing("no_such_model", {0, 0, 0}, Color::red());
    thing("no_such_model", {1, 0, 0}, Color::red());
    Image img = draw();
    draw();
    int lines = 0;
    for (const auto& l : world->log().lines()) {
        if (l.text.find("no_such_model.glb") != std::string::npos) {
            ++lines;
            EXPECT_NE(l.text.find("No such file"), std::string::npos) << l.text;
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_GT(rgbAt(img, 640, 360).r, 120);
}

TEST_F(GlRendererTest, ModelsLoadOncePerWorldAndUploadOncePerRenderer) {
    MeshLibrary& library = MeshLibrary::of(*world);
    const MeshResult& truck = library.load("truck");
    ASSERT_TRUE(truck.ok()) << truck.error;
    EXPECT_EQ(library.load("truck").mesh, truck.mesh);
    // No frame has been drawn, so the truck is the only mesh on the GPU. Comparing addresses shows
    // that the second request returns the same copy and not an equal one.
    const GpuMesh& a = renderer->gpuMesh(truck.mesh);
    EXPECT_EQ(&renderer->gpuMesh(truck.mesh), &a);
    EXPECT_EQ(renderer->meshCount(), 1u);
}

TEST_F(GlRendererTest, QualityTiersSetTheRenderScaleAndTheShadowPass) {
    camera({0, 0, -5});
    thing("cube", {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1});
    struct Case {
        RenderQuality quality;
        float scale;    // automatic, on a 1280x720 screen
        int drawCalls;  // cube, sky, composite, and the shadow map where there are shadows
    };
    for (const Case& c : {Case{RenderQuality::Low, 0.5f, 3}, Case{RenderQuality::Medium, 0.75f, 4},
                          Case{RenderQuality::High, 1.0f, 4}}) {
        // The setting changes on a live renderer, so each tier has to take effect in the very next
        // frame, without a new renderer or world.
        renderer->settings.quality = c.quality;
        Image img = draw();
        const auto tier = static_cast<int>(c.quality);
        EXPECT_FLOAT_EQ(renderer->stats().renderScale, c.scale) << tier;
        EXPECT_EQ(renderer->stats().drawCalls, c.drawCalls) << tier;
        // Whatever the scale, the scene fills the screen: cube in the middle, sky in the top
        // corners, the ground's colour (not the backdrop) in the bottom ones.
        EXPECT_GT(rgbAt(img, 640, 360).r, 120) << tier;
        EXPECT_GT(rgbAt(img, 1279, 0).b, 150) << tier;
        EXPECT_GT(rgbAt(img, 0, 0).b, 150) << tier;
        EXPECT_GT(rgbAt(img, 1279, 719).r, 70) << tier;
        EXPECT_GT(rgbAt(img, 0, 719).r, 70) << tier;
    }
    // The expected value is the square root of 921,600 / 2,592,000, so a 2400x1080 screen is
    // rendered with about as many pixels as 1280x720 has.
    EXPECT_FLOAT_EQ(GlRenderer::defaultScale(2400, 1080), 0.5962848f);
    // A screen smaller than that stays at 1: the scale is capped and never renders more pixels
    // than the screen shows.
    EXPECT_FLOAT_EQ(GlRenderer::defaultScale(640, 360), 1.0f);
}

TEST_F(GlRendererTest, FourSamplesSmoothEdgesAndOneLeavesThemHard) {
    Camera& cam = camera({0, 0, -5});
    cam.orthographic = true;  // no fog: a flat face is one colour
    cam.orthographicSize = 2;
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    // The turn is about the viewing axis, so only the front face is seen, in one shade, while its
    // edges run aslant across the pixel grid.
    thing("cube", {0, 0, 0}, Color::white()).gameObject().transform.setLocalEulerAngles({0, 0, 30});
    for (int samples : {1, 4}) {
        renderer->settings.samples = samples;
        Image img = draw();
        const Rgb face = rgbAt(img, 640, 360);
        int between = 0;
        for (int y = 100; y < 620; y += 4) {
            for (int x = 300; x < 980; ++x) {
                const Rgb p = rgbAt(img, x, y);
                // Counts pixels clearly between the black background and the face, with a margin
                // of 8 on both sides. With a face value of 200, values from 9 to 191 count.
                if (p.r > 8 && p.r + 8 < face.r) ++between;
            }
        }
        EXPECT_EQ(renderer->stats().samples, samples);
        if (samples == 1) {
            // With one sample a pixel is either face or background, so no mixed value may appear.
            EXPECT_EQ(between, 0);
        } else {
            EXPECT_GT(between, 100);
        }
    }
}

TEST_F(GlRendererTest, AnOrthographicSkyIsClearedToItsOneColourNotShaded) {
    Camera& top = camera({0, 50, 0}, {90, 0, 0});
    // Orthographic rays are all parallel, so every pixel would look up the same sky direction and
    // a clear gives the same picture as a sky pass.
    top.orthographic = true;
    Image img = draw();
    EXPECT_EQ(renderer->stats().drawCalls, 1) << "only the composite: no sky pass";
    // Looking straight down, every ray sees the ground colour (sRGB 0.36, 0.34, 0.3).
    const Rgb p = rgbAt(img, 640, 360);
    // 0.36 * 255 is 91.8, 0.34 * 255 is 86.7 and 0.3 * 255 is 76.5; the tolerance of 2 absorbs
    // rounding.
    EXPECT_NEAR(p.r, 92, 2);
    EXPECT_NEAR(p.g, 87, 2);
    EXPECT_NEAR(p.b, 77, 2);
}

TEST_F(GlRendererTest, WithDrawingOffNothingIsDrawn) {
    camera({0, 0, -5});
    thing("cube", {0, 0, 0}, Color::red());
    // The world still runs its frame with the renderer attached; only the drawing is left out.
    renderer->setDrawing(false);
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

// Every hostile model, texture and path of the asset layer's table: one message, and the
// frame draws the rest of the scene exactly as if the object were a plain untextured cube.
TEST(GlHostileAssets, EachEndsInOneMessageAndTheSameFrameAsAStandIn) {
    auto window = openTestWindow(GlApi::ES3, 320, 180);
    ASSERT_TRUE(window);
    auto renderer = makeTestRenderer(*window);
    ASSERT_TRUE(renderer);
    const std::string dir =
        test::makeHostileAssets(::testing::TempDir() + "/hostile_gl", RODOVIA_ASSETS_DIR,
                                std::string(RODOVIA_ASSETS_DIR) + "/../fuzz/seeds");
    TypeRegistry registry;
    registerEngineTypes(registry);
    registerRenderTypes(registry);
    // Each call builds a fresh world, so the error count starts from nothing, while the renderer
    // is shared by all cases. The renderer outlives every one of these worlds and is therefore
    // removed before the world is destroyed.
    auto draw = [&](const std::string& field, const std::string& value, size_t& errors) {
        WorldOptions o;
        o.assetsDir = dir;
        World world(registry, PreferenceStore::inMemory(), o);
        world.log().setEcho(false);
        world.addSystem(*renderer);
        auto& cam = world.createObject("camera");
        cam.transform.localPosition = {0, 3, -9};
        cam.transform.lookAt({0, 1, 0});
        world.addComponent<Camera>(cam);
        auto& truck = world.createObject("truck");
        truck.transform.localPosition = {-2, 0, 0};
        auto& t = world.addComponent<MeshRenderer>(truck);
        t.mesh = "truck";
        t.texture = "textures/good.png";
        auto& bad = world.createObject("bad");
        bad.transform.localPosition = {2, 0.5f, 0};
        auto& b = world.addComponent<MeshRenderer>(bad);
        (field == "mesh" ? b.mesh : b.texture) = value;
        world.frame(1.0f / 60);
        // The second frame shows that a failed asset is not reported again each time it is drawn.
        world.frame(1.0f / 60);
        const std::uint64_t hash = pixelHash(readFramebuffer(320, 180));
        errors = world.log().errorCount();
        world.removeSystem(*renderer);
        return hash;
    };
    size_t errors = 0;
    // The reference picture, which must come without errors. When a case sets the texture instead,
    // the mesh keeps the component's default, which has to draw as this same cube for the hashes
    // to agree.
    const std::uint64_t standIn = draw("mesh", "cube", errors);
    ASSERT_EQ(errors, 0u);
    for (const auto& c : test::hostilePaths()) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.value + "'");
        EXPECT_EQ(draw(c.field, c.value, errors), standIn);
        EXPECT_EQ(errors, 1u);
    }
}

// The desktop fallback compiles the same shaders and draws the same picture.
TEST(GlContexts, DesktopCoreDrawsTheSamePictureAsEs) {
    std::uint64_t hashes[2] = {0, 0};
    GlApi apis[2] = {GlApi::ES3, GlApi::GL33};
    // Window, renderer and world are local to the loop body, so the first context is gone before
    // the second is opened.
    for (int i = 0; i < 2; ++i) {
        auto window = openTestWindow(apis[i], 320, 180);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->isES(), apis[i] == GlApi::ES3);
        auto renderer = makeTestRenderer(*window);
        ASSERT_TRUE(renderer);
        GameOptions o;
        o.prefsPath = ":memory:";
        o.echoLog = false;
        auto world = makeGameWorld(o);
        world->addSystem(*renderer);
        auto& cam = world->createObject("camera");
        cam.transform.localPosition = {2, 2, -5};
        cam.transform.lookAt({0, 0, 0});
        world->addComponent<Camera>(cam);
        auto& box = world->createObject("box");
        world->addComponent<MeshRenderer>(box).color = {0.2f, 0.6f, 0.3f, 1};
        world->frame(1.0f / 60);
        hashes[i] = pixelHash(readFramebuffer(320, 180));
        world->removeSystem(*renderer);
    }
    // The hashes cover the whole picture, so a difference in a single pixel fails the test.
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace rodovia::testing
