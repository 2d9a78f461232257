// The canvas on screens from a phone in landscape to a 4K monitor.
#include "engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/ui/widget_layout.h"
#include "game/state/DataGame.h"

namespace rodovia {
namespace {

// The scale is the smaller of width / 1280 and height / 720. For 2400x1080 these are 1.875 and
// 1.5, so 1.5 is used and the spare width goes between the corners.
TEST(CanvasScaler, FitsTheReferenceCanvasAndKeepsCornersInTheirCorners) {
    struct Case {
        float w, h;
        float scale;
    } cases[] = {{1280, 720, 1}, {2560, 1440, 2}, {2400, 1080, 1.5f}, {1024, 768, 0.8f}};
    for (const Case& c : cases) {
        CanvasScaler s(c.w, c.h, 96);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(s.scale(), c.scale);
        // The centre stays the centre; a point 80 units in from the top-right corner stays
        // 80 units (scaled) from that corner on any aspect ratio.
        EXPECT_FLOAT_EQ(s.point(0, 0).x, c.w / 2);
        EXPECT_FLOAT_EQ(s.point(0, 0).y, c.h / 2);
        // Canvas y points up and pixel y down, so (560, 280) is near the top right. On 2400x1080
        // it lands at 2400 - 120 = 2280; scaling about the centre alone would give 1200 + 840 =
        // 2040.
        EXPECT_FLOAT_EQ(s.point(560, 280).x, c.w - 80 * c.scale);
        EXPECT_FLOAT_EQ(s.point(560, 280).y, 80 * c.scale);
        EXPECT_FLOAT_EQ(s.point(-560, -280).x, 80 * c.scale);
        EXPECT_FLOAT_EQ(s.point(-560, -280).y, c.h - 80 * c.scale);
    }
}

// Nine millimetres at 400 dpi is 9 * 400 / 25.4, about 141.7 pixels. At scale 1.5 the 96x50 rect
// is 144x75, so only its height has to grow. The last argument asks for that minimum; the label
// passes false and keeps 75.
TEST(CanvasScaler, TouchTargetsNeverShrinkBelowNineMillimetres) {
    CanvasScaler phone(2400, 1080, 400);  // about 6.5 inches across
    const GuiRect r = phone.rect(0, 0, 96, 50, true);
    EXPECT_NEAR(phone.minTouchPixels(), 141.7f, 0.1f);
    EXPECT_FLOAT_EQ(r.height, phone.minTouchPixels());
    EXPECT_FLOAT_EQ(r.width, 144);             // already wider than 9 mm at this scale
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 1200);  // grows about its centre
    const GuiRect label = phone.rect(0, 0, 96, 50, false);
    EXPECT_FLOAT_EQ(label.height, 75);
    EXPECT_FLOAT_EQ(CanvasScaler(800, 600, 0).dpi(), CanvasScaler::kDefaultDpi);
}

class GarageLayout : public testing::TestWithParam<std::tuple<float, float, float>> {};

TEST_P(GarageLayout, EveryButtonIsAtLeastNineMillimetresAndOnScreen) {
    const auto [w, h, dpi] = GetParam();
    DataGame::initialiseClass();
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    auto world = makeGameWorld(o);
    for (const char* scene : {"garage", "workshop", "road", "driving"}) {
        ASSERT_FALSE(world->loadSceneNow(scene));
        world->frame(1.0f / 60);
        const CanvasScaler s(w, h, dpi);
        // The hundredth of a pixel absorbs float rounding in the layout.
        const float min = 9 * dpi / 25.4f - 0.01f;
        int buttons = 0;
        for (const WidgetView& v : layoutWidgets(*world, s)) {
            if (v.kind != WidgetKind::Button) continue;
            ++buttons;
            SCOPED_TRACE(testing::Message() << scene << " " << v.object->name);
            EXPECT_GE(v.rect.height, min);
            EXPECT_GE(v.rect.width, min);
            // Only the centre has to be on the screen; an edge may reach past it.
            EXPECT_GE(v.rect.x + v.rect.width / 2, 0);
            EXPECT_LE(v.rect.x + v.rect.width / 2, w);
            EXPECT_GE(v.rect.y + v.rect.height / 2, 0);
            EXPECT_LE(v.rect.y + v.rect.height / 2, h);
        }
        // Without this, a scene that laid out no buttons would pass with nothing checked.
        EXPECT_GT(buttons, 0) << scene;
    }
}

// Width, height and dpi. The 1920x1080 screen at 440 dpi is the tight one: it needs 155.9 pixels,
// so even a 96-unit button, 144 pixels wide there, must grow both ways.
INSTANTIATE_TEST_SUITE_P(Screens, GarageLayout,
                         testing::Values(std::make_tuple(1280.0f, 720.0f, 96.0f),
                                         std::make_tuple(2400.0f, 1080.0f, 400.0f),
                                         std::make_tuple(1920.0f, 1080.0f, 440.0f),
                                         std::make_tuple(2048.0f, 1536.0f, 264.0f),
                                         std::make_tuple(3840.0f, 2160.0f, 163.0f),
                                         std::make_tuple(800.0f, 480.0f, 160.0f)));

}  // namespace
}  // namespace rodovia
