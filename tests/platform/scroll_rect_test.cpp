// The scroll view: drags, the click a drag cancels, inertia, elastic edges,
// the wheel and content fitted to its children.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace engine::testing {
namespace {

// An 800 x 600 screen; a full-screen horizontal scroll view whose content is
// a 2000-unit row starting at the view's left edge, with a button inside.
class ScrollRectTest : public EngineTest {
protected:
    // The button is 300 wide and centred on x 400, so a press at (400, 300) lands on it, while
    // presses at x 100 or 700 meet only the view. Tests that count clicks depend on that.
    ScrollRectTest() {
        RegisterUiTypes();
        UiEvents::Install(engine());
        engine().input().SetScreenSize({800, 600});
        Object& canvas = Make("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        Object& view = Object::Create("View", canvas.transform());
        auto& viewRect = view.AddComponent<RectTransform>();
        viewRect.anchorMin = {0, 0};
        viewRect.anchorMax = {1, 1};
        viewRect.sizeDelta = {0, 0};
        view.AddComponent<Image>();
        Object& row = Object::Create("Content", view.transform());
        content = &row.AddComponent<RectTransform>();
        // Anchor and pivot both lie on the view's left edge, so anchoredPosition.x starts at 0 and
        // turns negative as the row scrolls on. With 2000 units of content in an 800-unit view, it
        // can reach -1200 before the right edge shows.
        content->anchorMin = content->anchorMax = {0, 0.5f};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {2000, 600};
        Object& item = Object::Create("Item", row.transform());
        auto& itemRect = item.AddComponent<RectTransform>();
        itemRect.anchorMin = itemRect.anchorMax = {0, 0.5f};
        itemRect.anchoredPosition = {400, 0};
        itemRect.sizeDelta = {300, 300};
        item.AddComponent<Image>();
        item.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        Frames(1);
    }

    // Presses at `from`, then covers the way in equal steps with one frame after each, so the view
    // sees a moving pointer and not a jump: 700 to 500 in 4 steps visits 650, 600, 550 and 500.
    // With `release` false the pointer stays down, and the caller must send PointerUp before it
    // drags again.
    void Drag(Vector2 from, Vector2 to, int steps, bool release = true) {
        engine().input().PointerMove(from);
        engine().input().PointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine().input().PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        if (release) {
            engine().input().PointerUp(to);
            Frames(1);
        }
    }
    float X() const { return content->anchoredPosition.x; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, ATapClicksAndADragScrollsWithoutClicking) {
    Drag({400, 300}, {403, 300}, 1);
    EXPECT_EQ(1, clicks) << "a press that stays within the threshold is a tap";
    EXPECT_FLOAT_EQ(0, X());
    // Held at the end so that dragging() can be read. The full 200 units must arrive, so the
    // distance spent on crossing the drag threshold is not lost.
    Drag({400, 300}, {200, 300}, 4, false);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FLOAT_EQ(-200, X()) << "the content follows the pointer";
    engine().input().PointerUp({200, 300});
    Frames(1);
    EXPECT_EQ(1, clicks) << "the drag's release is no click";
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollRectTest, ReleasedContentGlidesOnAndSlowsDown) {
    scroll->decelerationRate = 0.5f;
    Drag({700, 300}, {500, 300}, 4);
    const float released = X();
    // Leftward speed is negative, so slowing down shows as a larger value, hence the EXPECT_GT
    // further down.
    const float speed = scroll->velocity().x;
    EXPECT_LT(speed, -1000) << "a quick drag leaves the content moving";
    Frames(30);
    EXPECT_LT(X(), released);
    EXPECT_GT(scroll->velocity().x, speed) << "and it slows down";
    scroll->inertia = false;
    Drag({700, 300}, {500, 300}, 4);
    // The second drag starts wherever the glide had brought the row, so the position is compared
    // with itself and not with a fixed number.
    const float still = X();
    Frames(10);
    EXPECT_FLOAT_EQ(still, X()) << "without inertia it stops where it was let go";
}

TEST_F(ScrollRectTest, ElasticEdgesGiveAndSpringBack) {
    // With inertia off, the elastic pull is all that can move the content after the release.
    scroll->inertia = false;
    Drag({100, 300}, {500, 300}, 8, false);
    EXPECT_GT(X(), 0) << "pulled past the left edge, it gives";
    EXPECT_LT(X(), 400) << "but less than the pointer moved";
    engine().input().PointerUp({500, 300});
    Frames(60);
    EXPECT_NEAR(0, X(), 0.5f) << "and springs back";

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({100, 300}, {500, 300}, 8, false);
    EXPECT_FLOAT_EQ(0, X()) << "a clamped view does not give";
    engine().input().PointerUp({500, 300});
    Frames(1);
}

TEST_F(ScrollRectTest, WheelScrollsSidewaysOverTheView) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = 50;
    engine().input().PointerMove({400, 300});
    // The view scrolls only sideways, yet the wheel's vertical delta moves it: -2 times the
    // sensitivity of 50 gives -100. The 5 sent later would lead to -100 + 250 = 150, past the
    // start, so it ends at 0.
    engine().input().Scroll({0, -2});
    Frames(1);
    EXPECT_FLOAT_EQ(-100, X()) << "two notches down move the row on by 100";
    engine().input().Scroll({0, 5});
    Frames(1);
    EXPECT_FLOAT_EQ(0, X()) << "clamped at the start";
}

TEST_F(ScrollRectTest, ContentFittedToItsChildrenBoundsTheScroll) {
    // A zero size leaves the child and the padding as the only sources of the content's extent.
    content->sizeDelta = {0, 0};
    scroll->fitContentToChildren = true;
    scroll->contentPadding = {250, 0};
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The one child spans 250..550 on screen; with the padding, 0..800: nothing to scroll.
    const Rect bounds = scroll->ContentBounds();
    EXPECT_FLOAT_EQ(0, bounds.x);
    EXPECT_FLOAT_EQ(800, bounds.width);
    Drag({700, 300}, {300, 300}, 4);
    EXPECT_FLOAT_EQ(0, X());
    // 250 - 650 = -400 and 550 + 650 = 1200, which is 400 beyond the 800-wide view. The 600-unit
    // drag must therefore stop at -400. It relies on the drag before it having left X() at 0.
    scroll->contentPadding = {650, 0};  // -400..1200: 400 to the right
    Drag({700, 300}, {100, 300}, 4);
    EXPECT_FLOAT_EQ(-400, X());
}

}  // namespace
}  // namespace engine::testing
