// Screenshots of the game's scenes through the windowed frame loop, on SDL's offscreen driver:
// known colours at known places catch a blank, black or broken picture, and a hash of every
// pixel catches any change. After a deliberate change to what is drawn, look at the PNGs
// under build/<preset>/screenshots and run scripts/update-screenshots.sh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/interface_layers.h"
#include "app/windowed_app.h"
#include "engine/core/world.h"
#include "engine/input/sdl_input_layer.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/window/screenshot.h"
#include "game/state/DataGame.h"
#include "game/world/OffCanvas.h"
#include "tests/engine/window/gl_test_window.h"

namespace rodovia::testing {
namespace {

const std::string kHashes = RODOVIA_TEST_DATA_DIR "/data/screenshot_hashes.json";

class SceneShot : public ::testing::Test {
  public:
    static void checkHashOf(const std::string& name, const Image& img) { checkHash(name, img); }

  protected:
    void SetUp() override {
        window = openTestWindow();
        ASSERT_TRUE(window);
        renderer = makeTestRenderer(*window);
        ASSERT_TRUE(renderer);
        DataGame::initialiseClass();
        GameOptions o;
        o.prefsPath = ":memory:";
        o.locale = "en_US";
        o.echoLog = false;
        world = makeGameWorld(o);
        world->addSystem(*renderer);
        app = std::make_unique<WindowedApp>(*world, *window, *renderer);
        // The interface over the scene, as the game draws it.
        interface = makeInterfaceLayers(window->handle(), *world);
        for (WindowLayer* layer : interface.list()) app->addLayer(*layer);
    }
    void TearDown() override {
        app.reset();
        interface = {};
        if (world && renderer) world->removeSystem(*renderer);
        world.reset();
        renderer.reset();
        window.reset();
    }

    // Loads the scene, runs the frames and returns the last one as it was shown.
    Image shoot(const std::string& scene, int frames) {
        auto err = world->loadSceneNow(scene);
        EXPECT_FALSE(err) << *err;
        return more(scene, frames);
    }
    Image more(const std::string& name, int frames) {
        for (int i = 0; i < frames - 1; ++i) app->frame(1.0f / 60);
        const std::string png = std::string(RODOVIA_SCREENSHOT_DIR) + "/" + name + ".png";
        std::filesystem::create_directories(RODOVIA_SCREENSHOT_DIR);
        app->requestScreenshot(png);
        app->frame(1.0f / 60);
        EXPECT_FALSE(app->lastScreenshotError()) << *app->lastScreenshotError();
        Image img = readFramebuffer(1280, 720);  // the back buffer still holds the frame
        checkHash(name, img);
        return img;
    }
    static void checkHash(const std::string& name, const Image& img) {
        nlohmann::json refs = nlohmann::json::object();
        if (std::ifstream in(kHashes); in) refs = nlohmann::json::parse(in);
        const std::string hash = fmt::format("{:016x}", pixelHash(img));
        if (std::getenv("RODOVIA_UPDATE_SCREENSHOTS")) {
            refs[name] = hash;
            std::ofstream(kHashes) << refs.dump(2) << '\n';
            return;
        }
        ASSERT_TRUE(refs.contains(name))
            << "no reference hash for " << name << ": run scripts/update-screenshots.sh";
        EXPECT_EQ(refs[name].get<std::string>(), hash)
            << name << ".png changed; look at it, and if it is right run "
            << "scripts/update-screenshots.sh";
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<WindowedApp> app;
    InterfaceLayers interface;
};

bool isSky(Rgb p) { return p.b > 170 && p.b > p.r + 30 && p.g > p.r; }

TEST_F(SceneShot, GarageShowsTheSelectedTruckUnderTheSky) {
    Image img = shoot("garage", 3);
    EXPECT_TRUE(isSky(rgbAt(img, 640, 30)));
    Rgb cab = rgbAt(img, 700, 355);  // the first truck's red cab, under the windscreen
    EXPECT_GT(cab.r, 170);
    EXPECT_LT(cab.g, 120);
    EXPECT_LT(cab.b, 120);
    // The next truck is blue: the same place shows it once the player browses on.
    ASSERT_FALSE(world->callOperation(
        *world->findById("selector")->getComponent(*world->registry().find("SelectionCar")),
        "Proximo"));
    Image next = more("garage_next", 2);
    Rgb blue = rgbAt(next, 700, 355);
    EXPECT_GT(blue.b, blue.r + 60);
    EXPECT_GT(blue.b, 120);
}

TEST_F(SceneShot, WorkshopShowsTheTruckOnItsWheels) {
    Image img = shoot("workshop", 3);
    EXPECT_TRUE(isSky(rgbAt(img, 1200, 60)));
    Rgb cab = rgbAt(img, 780, 360);  // the green cab, on its shaded side
    EXPECT_GT(cab.g, cab.r + 25);
    EXPECT_GT(cab.g, cab.b + 15);
    Rgb tyre = rgbAt(img, 750, 490);
    EXPECT_LT(tyre.r + tyre.g + tyre.b, 120);
}

TEST_F(SceneShot, DrivingShowsTheTruckAndTheRouteInTheMinimap) {
    Image img = shoot("driving", 2);
    EXPECT_TRUE(isSky(rgbAt(img, 640, 20)));
    Rgb body = rgbAt(img, 520, 250);  // the red cargo box from behind
    EXPECT_GT(body.r, 120);
    EXPECT_LT(body.g, 50);
    // The minimap: [0.74, 0.6] to [0.98, 0.97] of the screen, from the lower left.
    const int x0 = 948, x1 = 1254, y0 = 22, y1 = 288;
    int route = 0, outside = 0;
    auto isRoute = [](Rgb p) {
        return std::abs(p.r - 26) < 10 && std::abs(p.g - 140) < 10 && p.b > 245;
    };
    for (int y = 0; y < 720; y += 2) {
        for (int x = 0; x < 1280; x += 2) {
            bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (!isRoute(rgbAt(img, x, y))) continue;
            (inside ? route : outside)++;
        }
    }
    EXPECT_GT(route, 300) << "the route ribbon in the minimap";
    EXPECT_EQ(outside, 0) << "the driving view leaves the minimap's layers out";
    Rgb mapBackground = rgbAt(img, 1240, 270);
    EXPECT_NEAR(mapBackground.g, 43, 3);
}

// The map opens on its garage: the 3D yard and every widget of the garage screen, sliders
// with a thin fill included, draw through the app loop.
TEST_F(SceneShot, TheMapOpensOnItsGarageWithItsInterface) {
    Image img = shoot("world", 30);
    const Rgb button = rgbAt(img, 960, 57);  // the workshop button, top right, left of its text
    EXPECT_GT(button.b, 180);
    EXPECT_LT(button.r, 80);
    EXPECT_TRUE(isSky(rgbAt(img, 1050, 60))) << "sky above the yard";
}

// The map's places as reference pictures, seen by the garage camera moved there with the
// interface hidden: a highway on its hill, a town street, a toll plaza, the fuel station, a
// depot and the garage. Each has a colour of its own where it stands in the picture.
TEST_F(SceneShot, TheMapsPlacesLookTheirPart) {
    ASSERT_FALSE(world->loadSceneNow("world"));
    for (int i = 0; i < 3; ++i) app->frame(1.0f / 60);
    world->findById("garageUI")->setActive(false);
    world->findById("canvas")->setActive(false);
    SceneObject& cam = *world->findById("garageCam");
    auto at = [&](const char* id) -> const Transform& { return world->findById(id)->transform; };
    struct Place {
        const char* name;
        Vector3 eye, target;
        int x, y;  // a pixel of the place's own colour
        bool (*looks)(Rgb);
    };
    const Transform& hill = at("H1_60");
    const Vector3 hillTop = hill.position() + Vector3{0, hill.lossyScale().y / 2, 0};
    const Transform& gate = at("toll1Gate");
    const Transform& pumps = at("stationCanopy");
    const Vector3 depot = at("depot1").position(), garage = at("garageShell").position();
    const Place places[] = {
        {"map_highway", hillTop - hill.forward() * 30 + hill.right() * 3.5f + Vector3{0, 3, 0},
         hillTop + hill.forward() * 60 + Vector3{0, 1, 0}, 640, 650,
         [](Rgb p) { return std::abs(p.r - p.g) < 12 && p.r > 50 && p.r < 140; }},  // asphalt
        {"map_street",
         {43, 3, -110},
         {43, 2, 0},
         640,
         650,
         [](Rgb p) { return std::abs(p.r - p.g) < 12 && p.r < 120; }},
        {"map_toll", gate.position() - gate.forward() * 40 + gate.right() * 2 + Vector3{0, 1, 0},
         gate.position(), 640, 200, [](Rgb p) { return p.b > p.r + 40; }},  // the canopy's band
        {"map_station",
         pumps.position() - at("stationZone").forward() * 35 - pumps.right() * 14 +
             Vector3{0, -1, 0},
         pumps.position() + Vector3{0, -3, 0}, 640, 300,
         [](Rgb p) { return p.g > p.r + 30 && p.g > p.b + 20; }},  // the green canopy band
        {"map_depot", depot + Vector3{-18, 6, -38}, depot + Vector3{0, 4, 0}, 640, 300,
         [](Rgb p) { return p.r > p.b + 60; }},  // the warehouse's ochre walls
        {"map_garage", garage + Vector3{45, 10, -30}, garage + Vector3{0, 5, 0}, 600, 285,
         [](Rgb p) { return p.r > 100 && p.r > p.g + 40; }},  // its red roof
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        cam.transform.setPosition(p.eye);
        cam.transform.lookAt(p.target);
        Image img = more(p.name, 3);
        EXPECT_TRUE(isSky(rgbAt(img, 640, 8))) << "sky at the top";
        const Rgb c = rgbAt(img, p.x, p.y);
        EXPECT_TRUE(p.looks(c)) << "at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " "
                                << c.b;
    }
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

void pushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The real app loop with synthetic SDL events: a mouse click on the garage's next button
// selects the next truck, and a finger on the gas pad of the driving scene moves the truck.
TEST_F(SceneShot, AClickAndATouchPlayThroughTheAppLoop) {
    ASSERT_FALSE(world->loadSceneNow("garage"));
    for (int i = 0; i < 2; ++i) app->frame(1.0f / 60);
    ASSERT_EQ(DataGame::TruckIndex, 0);
    const SceneObject* next = world->findById("next");
    GuiRect r;
    for (const WidgetView& v : interface.gui->widgets())
        if (v.object == next) r = v.rect;
    ASSERT_GT(r.width, 0);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->handle(), &ww, &wh);
    const float toPoints = static_cast<float>(ww) / static_cast<float>(world->screen().width);
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window->handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>((r.x + r.width / 2) * toPoints);
        e.button.y = static_cast<int>((r.y + r.height / 2) * toPoints);
        pushEvent(e);
    }
    app->frame(1.0f / 60);
    EXPECT_EQ(DataGame::TruckIndex, 1);

    ASSERT_FALSE(world->loadSceneNow("driving"));
    interface.input->setTouchPadMode(SdlInputLayer::TouchPadMode::Always);
    for (int i = 0; i < 20; ++i) app->frame(1.0f / 60);
    const GuiRect gas = interface.input->touchControls().rect(TouchControls::Gas);
    SceneObject* truck = world->findById("truck");
    ASSERT_NE(truck, nullptr);
    const Vector3 start = truck->transform.position();
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 1;
    f.tfinger.x = (gas.x + gas.width / 2) / static_cast<float>(world->screen().width);
    f.tfinger.y = (gas.y + gas.height / 2) / static_cast<float>(world->screen().height);
    pushEvent(f);
    for (int i = 0; i < 60; ++i) app->frame(1.0f / 60);
    EXPECT_TRUE(world->input().keyHeld("w"));
    EXPECT_GT(distance(truck->transform.position(), start), 0.5f);
}

// As on a phone that takes the GL context from an app it sends away: mid-drive the context is
// destroyed and made anew, the renderer and the GUI upload everything again from main memory,
// and the same frame is drawn; then the drive goes on.
TEST_F(SceneShot, ALostContextMidDriveComesBackWithTheSamePicture) {
    ASSERT_FALSE(world->loadSceneNow("driving"));
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.windowID = SDL_GetWindowID(window->handle());
    k.key.state = SDL_PRESSED;
    k.key.keysym.sym = SDLK_w;
    k.key.keysym.scancode = SDL_SCANCODE_W;
    pushEvent(k);
    SceneObject* truck = world->findById("truck");
    ASSERT_NE(truck, nullptr);
    const Vector3 start = truck->transform.position();
    // A sticker riding on the truck, so that a texture must come back too.
    auto& sticker = world->createObject("sticker", truck);
    sticker.transform.localPosition = {0, 4, 0};
    sticker.transform.setLocalEulerAngles({-90, 0, 0});
    auto& picture = world->addComponent<MeshRenderer>(sticker);
    picture.mesh = "plane";
    picture.texture = "textures/sticker_lateral_0.png";
    sticker.transform.localScale = {0.2f, 0.2f, 0.2f};
    for (int i = 0; i < 60; ++i) app->frame(1.0f / 60);
    const Vector3 moving = truck->transform.position();
    ASSERT_GT(distance(moving, start), 0.5f) << "the truck drives";
    // The same state drawn again, the 3D scene and the interface over it, with no time passing.
    auto redraw = [&] {
        world->render();
        for (WindowLayer* layer : interface.list()) layer->draw(*world);
        world->endFrame();
        return readFramebuffer(1280, 720);
    };
    const Image before = redraw();
    ASSERT_EQ(pixelHash(redraw()), pixelHash(before)) << "the same state draws the same picture";
    const long long uploads = renderer->textures().uploads();

    ASSERT_FALSE(app->recoverLostContext());
    EXPECT_EQ(renderer->meshCount(), 0u) << "nothing of the old context is kept";
    const Image after = redraw();
    EXPECT_EQ(pixelHash(after), pixelHash(before));
    (void)writePng(std::string(RODOVIA_SCREENSHOT_DIR) + "/driving_after_lost_context.png", after);
    EXPECT_GT(renderer->meshCount(), 0u) << "the meshes uploaded again";
    EXPECT_GT(renderer->textures().uploads(), uploads) << "the textures uploaded again";
    for (int i = 0; i < 10; ++i) app->frame(1.0f / 60);
    EXPECT_GT(distance(truck->transform.position(), moving), 0.1f) << "the drive goes on";
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

// Each screen of the map's interface on a monitor and on a 20:9 phone, drawn through the app
// loop: saved as PNG (look at them) and hashed.
TEST(InterfaceShot, EachScreenOnAMonitorAndAPhone) {
    struct Size {
        int width, height;
        float dpi;
    } sizes[] = {{1280, 720, 96}, {2400, 1080, 400}};
    struct Shot {
        const char* name;
        std::vector<nlohmann::json> steps;
        const char* scene = "world";
    };
    const nlohmann::json start = {{"click", "start0"}};
    const Shot shots[] = {
        {"garage", {}},
        {"garage_locked", {{{"click", "next"}}}},
        {"driving", {start}},
        {"destinations", {start, {{"click", "gpsButton"}}}},
        {"route", {start, {{"click", "gpsButton"}}, {{"click", "dest1"}}}},
        {"touch_buttons", {start, {{"click", "gpsButton"}}, {{"click", "dest1"}}, {{"pads", 0}}}},
        {"touch_wheel", {start, {{"click", "gpsButton"}}, {{"click", "dest1"}}, {{"pads", 1}}}},
        {"pause", {{{"click", "garageSettings"}}}},
        {"depot", {start, {{"inside", "depot1Zone"}}}},
        // The advert loads in a second of the simulated network's time.
        {"interstitial", {{{"frames", 70}}, {{"click", "showInterstitial"}}}},
        {"hint", {start}},
        {"workshop_wheels", {}, "world_workshop"},
        // The camera glides to the part: a second of frames.
        {"workshop_stickers", {{{"click", "enterStickers"}}, {{"frames", 60}}}, "world_workshop"},
        {"workshop_spoiler", {{{"click", "enterSpoiler"}}, {{"frames", 60}}}, "world_workshop"},
    };
    for (const Size& size : sizes) {
        for (const Shot& shot : shots) {
            const std::string name = fmt::format("ui_{}_{}x{}", shot.name, size.width, size.height);
            SCOPED_TRACE(name);
            auto window = openTestWindow(GlApi::ES3, size.width, size.height);
            ASSERT_TRUE(window);
            auto renderer = makeTestRenderer(*window);
            DataGame::initialiseClass();
            GameOptions o;
            o.prefsPath = ":memory:";
            o.locale = "pt_BR";
            o.echoLog = false;
            auto world = makeGameWorld(o);
            world->addSystem(*renderer);
            {
                WindowedApp app(*world, *window, *renderer);
                auto interface = makeInterfaceLayers(window->handle(), *world);
                interface.gui->setDpi(size.dpi);
                for (WindowLayer* layer : interface.list()) app.addLayer(*layer);
                // The first-run hints only where they are the subject.
                if (std::string(shot.name) != "hint") world->prefs().setInt("Dicas.Vistas", 31);
                ASSERT_FALSE(world->loadSceneNow(shot.scene));
                for (int i = 0; i < 3; ++i) app.frame(1.0f / 60);
                for (const auto& step : shot.steps) {
                    if (step.contains("pads")) {
                        // The touch pads on, in the layout the player picked.
                        interface.input->setTouchPadMode(SdlInputLayer::TouchPadMode::Always);
                        world->prefs().setInt(SdlInputLayer::kTouchLayoutKey,
                                              step["pads"].get<int>());
                    } else if (step.contains("frames")) {
                        for (int i = 0; i < step["frames"].get<int>(); ++i) app.frame(1.0f / 60);
                    } else if (step.contains("click")) {
                        auto* b = world->findById(step["click"].get<std::string>());
                        ASSERT_NE(b, nullptr);
                        b->getComponent<Button>()->click();
                    } else {
                        // As if the truck stood in the depot's zone: its panel shows.
                        auto* zone = world->findById(step["inside"].get<std::string>());
                        ASSERT_NE(zone, nullptr);
                        zone->getComponent<OffCanvas>()->ToDentro = true;
                    }
                    for (int i = 0; i < 3; ++i) app.frame(1.0f / 60);
                }
                const std::string png = std::string(RODOVIA_SCREENSHOT_DIR) + "/" + name + ".png";
                std::filesystem::create_directories(RODOVIA_SCREENSHOT_DIR);
                app.requestScreenshot(png);
                app.frame(1.0f / 60);
                EXPECT_FALSE(app.lastScreenshotError());
                SceneShot::checkHashOf(name, readFramebuffer(size.width, size.height));
            }
            world->removeSystem(*renderer);
        }
    }
}

}  // namespace
}  // namespace rodovia::testing
