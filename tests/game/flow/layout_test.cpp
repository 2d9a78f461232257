// Every screen of the game, laid out on phones, tablets and monitors: input widgets never
// overlap, nothing leaves the safe area, words fit their widget at a readable size and every
// touch target is at least 9 mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/input/touch_controls.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/widget_dump.h"
#include "engine/ui/widget_layout.h"
#include "game/flow/Configuracoes.h"
#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;

struct ScreenCase {
    int width, height;
    float dpi;
    float safeSide;  // a phone's notch and rounded corners, left and right
};

// At 400 dpi a 9 mm target needs about 142 pixels and at 96 dpi about 34, so the dense phone
// screen is a harder fit than its pixel count suggests.
const ScreenCase kScreens[] = {
    {800, 480, 160, 0},     {1280, 720, 96, 0},  {1920, 1080, 96, 0},  {2048, 1536, 264, 0},
    {2400, 1080, 400, 100}, {2560, 1080, 96, 0}, {3840, 2160, 163, 0},
};

// Sets the object active without playing a frame, so a panel shows even where play would not have
// opened it.
void show(GameSession& s, const char* id) { s.object(id).setActive(true); }

void drive(GameSession& s) { s.play({frames(2), {{"click", "start0"}}, frames(3)}); }

// A workshop tab, chosen.
std::function<void(GameSession&)> tab(const char* id) {
    // The id is captured by value as a pointer, which stays good because the callers pass string
    // literals. Two frames run before the click and two after it, so the tab is in place when the
    // layout is read.
    return [id](GameSession& s) { s.play({frames(2), {{"click", id}}, frames(2)}); };
}

// One screen to lay out: the scene to start in and the steps that bring it up from a fresh
// session.
struct Screenful {
    const char* name;
    const char* scene;
    std::function<void(GameSession&)> setUp;
    // Defaults to false, so the entries that leave it out skip the checks of gauges and touch
    // pads.
    bool road = false;  // the driving HUD shows, with nothing over it (touch pads included)
};

// On the road with a route set: the map's lines under it show the way.
void route(GameSession& s) {
    // Driving has to come first: the choice of destination is made on the road, by calling the
    // operation directly instead of tapping through a menu.
    drive(s);
    s.play({{{"call", "destinations"},
             {"component", "SeletorDestino"},
             {"operation", "Escolher"},
             {"argument", 1}},
            frames(2)});
}

const std::vector<Screenful>& screens() {
    // Built once, on the first call, and kept for the whole run, so the reference handed out stays
    // valid.
    static const std::vector<Screenful> list = {
        {"garage", "world", [](GameSession& s) { s.play({frames(3)}); }},
        {"locked truck", "world",
         [](GameSession& s) {
             s.play({frames(2), {{"click", "next"}}, frames(2)});
         }},
        {"driving", "world", drive, true},
        {"route", "world", route, true},
        {"toll", "world",
         [](GameSession& s) {
             route(s);
             show(s, "toll1Panel");
         },
         true},
        {"depot", "world",
         [](GameSession& s) {
             route(s);
             show(s, "depotPanel1");
         },
         true},
        {"fuel", "world",
         [](GameSession& s) {
             // The panel is shown before the tank is emptied, so the two frames that follow run
             // with both in place and the dump holds panel and warning together.
             drive(s);
             show(s, "fuelPanel");
             // The tank runs dry: the warning, and its toast, over the road.
             s.play({{{"set", "fuel"},
                      {"component", "Gasolina"},
                      {"field", "GasolinaTruck"},
                      {"value", 0}},
                     frames(2)});
         },
         true},
        {"pause", "world",
         [](GameSession& s) {
             drive(s);
             // Pauses through the component itself, then plays a frame so that the panel is up
             // when the widgets are read.
             s.object("settings").getComponent<Configuracoes>()->Pausar();
             s.play({frames(1)});
         }},
        {"workshop wheels", "world_workshop", [](GameSession& s) { s.play({frames(2)}); }},
        {"workshop side stickers", "world_workshop", tab("enterStickers")},
        {"workshop door stickers", "world_workshop", tab("enterStickersP1")},
        {"workshop bonnet stickers", "world_workshop", tab("enterStickersP2")},
        {"workshop rear stickers", "world_workshop", tab("enterStickersP3")},
        {"workshop Px part", "world_workshop", tab("enterPx")},
        {"workshop spoiler", "world_workshop", tab("enterSpoiler")},
        {"workshop notice", "world_workshop",
         [](GameSession& s) {
             s.play({frames(2)});
             show(s, "noMoney");
         }},
        {"interstitial", "world",
         [](GameSession& s) {
             // The close button and the art are switched on by hand after the click, so both are
             // measured whatever the interstitial has shown by then.
             s.play({frames(2), {{"click", "showInterstitial"}}, frames(3)});
             show(s, "adClose");
             show(s, "adArt");
         }},
    };
    return list;
}

// Whether the rectangle r, given as x, y, width and height, lies within the given area. Half a
// pixel of slack on each side absorbs rounding: in an area 800 wide a right edge at 800.4 passes
// and one at 800.6 does not.
bool inside(const json& r, float x, float y, float w, float h) {
    const float e = 0.5f;
    return r[0].get<float>() >= x - e && r[1].get<float>() >= y - e &&
           r[0].get<float>() + r[2].get<float>() <= x + w + e &&
           r[1].get<float>() + r[3].get<float>() <= y + h + e;
}

// The shared area of two rectangles in square pixels, 0 when they are apart or only touch. For [0,
// 0, 10, 10] and [8, 6, 10, 10] the shared part is 2 wide and 4 high, so 8.
float overlap(const json& a, const json& b) {
    const float w =
        std::min(a[0].get<float>() + a[2].get<float>(), b[0].get<float>() + b[2].get<float>()) -
        std::max(a[0].get<float>(), b[0].get<float>());
    const float h =
        std::min(a[1].get<float>() + a[3].get<float>(), b[1].get<float>() + b[3].get<float>()) -
        std::max(a[1].get<float>(), b[1].get<float>());
    // Both sides must be positive before multiplying, since rectangles apart in both directions
    // would give two negatives and a false positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

// The faults of one laid-out screen, one line each.
std::vector<std::string> faults(const json& widgets, const ScreenCase& c) {
    std::vector<std::string> out;
    // The margin comes off both sides: a width of 2400 with 100 on each side leaves 2200 pixels
    // starting at x = 100.
    const float sx = c.safeSide, sw = static_cast<float>(c.width) - 2 * c.safeSide;
    // Millimetres become pixels through the 25.4 mm of an inch, so the limit grows with the
    // screen's density.
    const float touch = CanvasScaler::kMinTouchMillimetres * c.dpi / 25.4f;
    const float readable = readableTextPixels(c.dpi);
    for (size_t i = 0; i < widgets.size(); ++i) {
        const json& w = widgets[i];
        const std::string id = w["id"];
        const json& r = w["screenRect"];
        if (!inside(r, sx, 0, sw, static_cast<float>(c.height)))
            out.push_back(id + " leaves the safe area: " + r.dump());
        // Widgets without words have no text to measure, so only their own rectangle is checked.
        if (!w["text"].get<std::string>().empty()) {
            if (!inside(w["textRect"], r[0], r[1], r[2], r[3]))
                out.push_back(id + "'s text runs beyond it: " + w["textRect"].dump());
            // The hundredth of a pixel keeps text scaled exactly to the limit from failing on
            // float rounding.
            if (w["textHeight"].get<float>() < readable - 0.01f)
                out.push_back(id + "'s text is " + w["textHeight"].dump() + " px high");
        }
        // From here on the rules are about touch, so labels and pictures drop out and may lie over
        // one another.
        if (!w["takesInput"].get<bool>()) continue;
        // The shorter side decides: a long, flat button is as hard to hit as its height makes it.
        if (std::min(r[2].get<float>(), r[3].get<float>()) < touch - 0.01f)
            out.push_back(id + " is a touch target under 9 mm: " + r.dump());
        // Starting after i reports each pair once and never compares a widget with itself.
        for (size_t k = i + 1; k < widgets.size(); ++k) {
            const json& o = widgets[k];
            if (o["takesInput"].get<bool>() && overlap(r, o["screenRect"]) > 0.5f)
                out.push_back(id + " and " + o["id"].get<std::string>() + " overlap");
        }
    }
    return out;
}

// What a driver reads at a glance; nothing else may lie over it.
const char* const kGauges[] = {"speed", "fuelGauge", "fuelIcon", "minimapView"};

bool isGauge(const std::string& id) {
    return std::find(std::begin(kGauges), std::end(kGauges), id) != std::end(kGauges);
}

GuiRect rectOf(const json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

json rectJson(const GuiRect& r) { return {r.x, r.y, r.width, r.height}; }

// The driving HUD's faults: a widget over the speed, fuel or map, and touch pads (in each
// layout the player may pick) over any widget, each other, off the safe area or under 9 mm.
std::vector<std::string> roadFaults(const json& widgets, const Screen& screen) {
    std::vector<std::string> out;
    // An open panel (a depot's offers) dims the road under it: then only its own buttons count.
    bool panel = false;
    // The gauge normally takes input, so finding it without input means that something covers the
    // road. If the gauge is missing altogether, panel stays false and the count of gauges below
    // reports it.
    for (const json& w : widgets) panel = panel || (w["id"] == "fuelGauge" && !w["takesInput"]);
    // Captures panel by reference, so it must come after the loop that settles it.
    auto counts = [&](const json& w) { return !panel || w["takesInput"].get<bool>(); };
    // The rectangles the touch pads have to keep clear of, handed to their layout further down.
    std::vector<GuiRect> drawn;
    size_t gauges = 0;
    for (const json& w : widgets) {
        const json& r = w["screenRect"];
        // A widget with no area shows nothing, so it neither counts as a visible gauge nor blocks
        // a pad.
        if (r[2].get<float>() <= 0 || r[3].get<float>() <= 0 || !counts(w)) continue;
        drawn.push_back(rectOf(r));
        if (!isGauge(w["id"])) continue;
        ++gauges;
        for (const json& o : widgets) {
            // A gauge is skipped against itself by id. Two gauges lying over each other are
            // reported twice, once from each side.
            if (o["id"] == w["id"] || overlap(r, o["screenRect"]) <= 0.5f) continue;
            out.push_back(o["id"].get<std::string>() + " lies over " + w["id"].get<std::string>());
        }
    }
    // Without this count a hidden gauge would pass, as nothing can lie over what is not drawn. An
    // open panel is exempt because the gauges under it take no input and were skipped above.
    if (!panel && gauges != std::size(kGauges))
        out.push_back("the speed, fuel or map is not shown");
    const CanvasScaler scaler(screen);
    const GuiRect& safe = scaler.safeArea();
    // The widgets stay as they are while both pad layouts are tried, so a fault in either is
    // reported under its own name.
    for (const auto layout : {TouchControls::Layout::Buttons, TouchControls::Layout::Wheel}) {
        TouchControls pads;
        // The pads are placed with the drawn widgets known to them; the checks below test the
        // result separately instead of relying on that placement.
        pads.layout(scaler, layout, drawn);
        const std::string name = layout == TouchControls::Layout::Wheel ? "wheel " : "button ";
        const auto all = pads.pads();
        for (size_t i = 0; i < all.size(); ++i) {
            const json r = rectJson(all[i].rect);
            const std::string pad = name + all[i].key;
            if (!inside(r, safe.x, safe.y, safe.width, safe.height))
                out.push_back(pad + " pad leaves the safe area: " + r.dump());
            // The limit comes from the scaler that placed the pads, with the same slack as for the
            // widgets.
            if (std::min(all[i].rect.width, all[i].rect.height) < scaler.minTouchPixels() - 0.01f)
                out.push_back(pad + " pad is under 9 mm: " + r.dump());
            for (const json& w : widgets)
                if (counts(w) && overlap(r, w["screenRect"]) > 0.5f)
                    out.push_back(pad + " pad covers " + w["id"].get<std::string>());
            for (size_t k = i + 1; k < all.size(); ++k)
                if (overlap(r, rectJson(all[k].rect)) > 0.5f)
                    out.push_back(pad + " pad overlaps the " + all[k].key + " pad");
        }
    }
    return out;
}

// Lays out each screen at each size and reports every fault as a failure of its own, so one run
// shows all that a layout change has broken.
TEST(Layout, EveryScreenFitsEveryScreenSize) {
    for (const Screenful& screen : screens()) {
        // One session serves all the sizes of a screen. No frame is played between them, so the
        // dump itself has to lay the widgets out for the size just set.
        GameSession s(screen.scene, ":memory:", "pt_BR");
        screen.setUp(s);
        for (const ScreenCase& c : kScreens) {
            Screen& sc = s.world->screen();
            sc = Screen{c.width, c.height, c.dpi};
            // The margins are set after the assignment above, which replaces the whole screen and
            // would wipe them. The road checks read them through the scaler's safe area.
            sc.safeLeft = sc.safeRight = c.safeSide;
            const json widgets = s.dump()["widgets"];
            std::ostringstream where;
            where << screen.name << " at " << c.width << "x" << c.height << " (" << c.dpi
                  << " dpi)";
            // A dump without widgets would have no faults to report, so an empty one has to fail
            // by itself.
            EXPECT_FALSE(widgets.empty()) << where.str();
            for (const std::string& f : faults(widgets, c))
                ADD_FAILURE() << where.str() << ": " << f;
            if (!screen.road) continue;
            for (const std::string& f : roadFaults(widgets, sc))
                ADD_FAILURE() << where.str() << ": " << f;
        }
    }
}

}  // namespace
}  // namespace rodovia

namespace rodovia {
namespace {

// The runner's key press opens the scene's own pause panel headless: the dump shows it, game
// time stands still, and the widgets under it take no input.
TEST(PausePanel, EscapeOpensItHeadlessAndClosesIt) {
    // The language is fixed because the title is compared as an English word.
    GameSession s("world", ":memory:", "en_US");
    json d =
        s.play({frames(2), {{"click", "start0"}}, frames(2), {{"press", "escape"}}, frames(1)});
    EXPECT_TRUE(s.active("pausePanel"));
    EXPECT_EQ(s.world->time().timeScale, 0);
    // Both start false, so a title or button missing from the dump fails the test as a wrong one
    // would.
    bool title = false, resume = false;
    for (const json& w : d["widgets"]) {
        if (w["id"] == "pauseTitle") title = w["text"] == "Paused";
        if (w["id"] == "resume") resume = w["takesInput"].get<bool>();
        if (w["id"] == "camButton") {
            EXPECT_FALSE(w["takesInput"].get<bool>()) << "under the panel";
        }
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(resume);
    // The same key has to close the panel and also set game time running again.
    s.play({{{"press", "escape"}}, frames(1)});
    EXPECT_FALSE(s.active("pausePanel"));
    EXPECT_EQ(s.world->time().timeScale, 1);
}

}  // namespace
}  // namespace rodovia
