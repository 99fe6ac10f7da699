// Canvases laid out for a reference resolution scale with the screen's height.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace {

// Lays out a fixed-size widget under canvases and checks its screen rectangle as the screen size
// changes. The screen size is fed through the engine's input state, and a canvas with a reference
// resolution turns the screen's height into a scale for everything beneath it. Hit testing is then
// checked against the same scaled rectangle, so that drawing and pressing agree.
class CanvasScaleTest : public testing::EngineTest {
protected:
    CanvasScaleTest() { RegisterUiTypes(); }
    Canvas& MakeCanvas(Vector2 reference) {
        Object& o = Make("Canvas");
        o.AddComponent<RectTransform>();
        auto& canvas = o.AddComponent<Canvas>();
        canvas.referenceResolution = reference;
        return canvas;
    }
    // A 50 x 50 widget 10 units in from the top-right corner of its parent.
    RectTransform& Corner(Object& parent) {
        Object& o = Object::Create("Corner", parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        // With both anchors and the pivot on the top-right corner, the offset moves the widget's
        // own top-right corner: on 1280 x 720 it spans x 1220 to 1270 and y 660 to 710.
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
        rt.anchoredPosition = {-10, -10};
        rt.sizeDelta = {50, 50};
        o.AddComponent<Image>();
        return rt;
    }
};

TEST_F(CanvasScaleTest, WidgetsKeepTheirShareOfTheScreenAtAnySize) {
    Canvas& canvas = MakeCanvas({1280, 720});
    RectTransform& corner = Corner(canvas.gameObject());
    struct Case {
        Vector2 screen;
        Rect expected;
    };
    for (const Case& c : {Case{{1280, 720}, {1220, 660, 50, 50}}, Case{{1920, 1080}, {1830, 990, 75, 75}},
                          Case{{640, 360}, {610, 330, 25, 25}}}) {
        engine().input().SetScreenSize(c.screen);
        EXPECT_EQ(corner.ScreenRect(), c.expected) << c.screen.x << " x " << c.screen.y;
        const Rect screen{0, 0, c.screen.x, c.screen.y};
        EXPECT_EQ(canvas.gameObject().GetComponent<RectTransform>()->ScreenRect(), screen) << "the canvas is the screen";
    }
    EXPECT_EQ(corner.size(), Vector2(50, 50)) << "sizes stay in layout units";
}

TEST_F(CanvasScaleTest, NestedCanvasesTakeTheScaleAboveAndPressesFollowTheDrawnRectangle) {
    engine().input().SetScreenSize({1920, 1080});
    Canvas& outer = MakeCanvas({1280, 720});
    Object& inner = Object::Create("Inner", outer.transform());
    // The inner canvas sets no reference of its own, so the 1.5 expected below (1080 / 720) has to
    // come from the outer one.
    inner.AddComponent<Canvas>();
    RectTransform& corner = Corner(inner);
    EXPECT_FLOAT_EQ(inner.GetComponent<Canvas>()->ScaleFactor(), 1.5f);
    EXPECT_EQ(corner.ScreenRect(), (Rect{1830, 990, 75, 75}));

    UiEvents& events = UiEvents::Install(engine());
    Frames(1);
    EXPECT_EQ(events.HitTest({1900, 1000}), &corner.gameObject());
    // The drawn rectangle spans x 1830 to 1905 and y 990 to 1065. This point is the middle of the
    // rectangle at scale 1, which must no longer react.
    EXPECT_EQ(events.HitTest({1220 + 25, 660 + 25}), nullptr) << "not where the unscaled layout would be";

    // A zero reference means scale 1: 1920 - 10 - 50 = 1860 and 1080 - 10 - 50 = 1020.
    Canvas& plain = MakeCanvas({0, 0});
    EXPECT_EQ(Corner(plain.gameObject()).ScreenRect(), (Rect{1860, 1020, 50, 50})) << "no reference: pixels";
}

}  // namespace
}  // namespace engine
