/*
 * Tests the UI layer by building small object trees on an 800 x 600 screen and comparing
 * rectangles, widget values, events and hit results with figures worked out by hand. UiTest
 * supplies the canvas, the widget builders and the input helpers, and the slider, press and input
 * field fixtures add one ready widget each to it. Input takes effect when a frame runs, so the
 * helpers feed the input state and then step the engine, after which a test reads a journal, a
 * counter or the widget itself. Layout, hit tests and effective group values are queried directly
 * without a frame in between.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/asset.h"
#include "platform/core/registry.h"
#include "platform/core/scene_builder.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/occlusion.h"
#include "platform/ui/panel_transition.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// The defaults describe a 100 x 100 rectangle centred in its parent, which on the bare canvas is
// (350, 250) to (450, 350). A test names just the fields that differ, in declaration order as
// designated initializers require.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
    Vector2 scale{1, 1};
};

// An 800 x 600 screen with one canvas and the press-event phase installed.
class UiTest : public EngineTest {
protected:
    // The canvas gets a RectTransform but no layout values, because the rectangle of a canvas is
    // the screen itself. Derived fixtures use canvas and ui in their own constructors, which run
    // after this one.
    UiTest() {
        RegisterUiTypes();
        ui = &UiEvents::Install(engine());
        engine().input().SetScreenSize({800, 600});
        canvas = &Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    // Reuses a RectTransform that is already there, so it can lay out an object a second time. It
    // overwrites every layout value, including those the caller left at their defaults.
    static RectTransform& Place(Object& o, const Layout& l) {
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) rt = &o.AddComponent<RectTransform>();
        rt->anchorMin = l.anchorMin;
        rt->anchorMax = l.anchorMax;
        rt->pivot = l.pivot;
        rt->anchoredPosition = l.position;
        rt->sizeDelta = l.size;
        // Scale belongs to the object's transform and not to its rectangle; z stays 1 because the
        // layout is flat.
        o.transform().SetLocalScale({l.scale.x, l.scale.y, 1});
        return *rt;
    }
    // A widget with a rectangle (and an image, so presses hit it) under `parent`.
    Object& Widget(const std::string& name, Object& parent, const Layout& l = {}, bool image = true) {
        // The object is created under its parent at once, so the order of calls is the sibling
        // order, which decides what lies on top when widgets overlap.
        Object& o = Object::Create(name, parent.transform());
        Place(o, l);
        if (image) o.AddComponent<Image>();
        return o;
    }
    // A widget covering the middle of the screen: (300, 200) to (500, 400).
    Object& Middle(const std::string& name, Object& parent) {
        return Widget(name, parent, {.size = {200, 200}});
    }

    // The frame after the input is what delivers the event, so handlers have already run when this
    // returns. MoveTo and ReleaseAt work the same way.
    void PressAt(Vector2 p) {
        engine().input().PointerDown(p);
        Frames(1);
    }
    void MoveTo(Vector2 p) {
        engine().input().PointerMove(p);
        Frames(1);
    }
    void ReleaseAt(Vector2 p) {
        engine().input().PointerUp(p);
        Frames(1);
    }
    // Down and up go in separate frames, so that each call is a complete key stroke and repeated
    // calls count as separate strokes.
    void Key(KeyCode key) {
        engine().input().KeyDown(key);
        Frames(1);
        engine().input().KeyUp(key);
        Frames(1);
    }

    UiEvents* ui = nullptr;
    Object* canvas = nullptr;
};

// --- Layout ---

TEST_F(UiTest, ScreenRectFollowsAnchorsPivotSizeAndScale) {
    struct Case {
        const char* what;
        Layout layout;
        Rect expected;
    };
    // Coordinates start at the bottom-left with y upwards, and a Rect is x, y, width, height. For
    // the first row the anchor point is (400, 300), the offset moves the pivot to (410, 320), and
    // half the size taken off gives (360, 295). Where the anchors are apart, size is added to the
    // span between them: 800 - 20 = 780 and 600 - 40 = 560. Scale works about the pivot, and a
    // negative one still yields a positive width.
    const Case cases[] = {
        {"centred with an offset", {.position = {10, 20}, .size = {100, 50}}, {360, 295, 100, 50}},
        {"bottom-left corner", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {5, 5},
                                .size = {100, 50}}, {5, 5, 100, 50}},
        {"top-right corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-10, -10},
                              .size = {50, 50}}, {740, 540, 50, 50}},
        {"stretched with margins", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -40}}, {10, 20, 780, 560}},
        {"stretched off-centre", {.anchorMin = {0.25f, 0}, .anchorMax = {0.75f, 0.5f}, .pivot = {0, 0},
                                  .position = {0, 10}, .size = {0, 0}}, {200, 10, 400, 300}},
        {"horizontal band", {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .position = {0, 10}, .size = {0, 40}},
         {0, 290, 800, 40}},
        {"scaled about a corner pivot", {.pivot = {0, 0}, .scale = {2, 0.5f}}, {400, 300, 200, 50}},
        {"scaled about the centre", {.scale = {2, 2}}, {300, 200, 200, 200}},
        {"mirrored", {.scale = {-1, 1}}, {350, 250, 100, 100}},
    };
    for (const Case& c : cases) {
        Object& o = Widget(c.what, *canvas, c.layout, false);
        EXPECT_EQ(o.GetComponent<RectTransform>()->ScreenRect(), c.expected) << c.what;
    }
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 800, 600})) << "a canvas is the screen";
}

TEST_F(UiTest, NestedRectsLayOutInTheirParentAndInheritItsScale) {
    // The panel covers (100, 100) to (300, 200), and the rectangles of its children below are
    // measured from that.
    Object& panel = Widget("Panel", *canvas,
                           {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 100},
                            .size = {200, 100}});
    // Anchors from half to full width take the right half of the panel: x is 100 + 0.5 * 200 = 200
    // and the width is 100.
    Object& right = Widget("Right", panel, {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    EXPECT_EQ(right.GetComponent<RectTransform>()->ScreenRect(), (Rect{200, 100, 100, 100}));

    // A plain object in between does not count as a parent rectangle.
    Object& plain = Object::Create("Plain", panel.transform());
    // The expected place is the top-right corner of the panel, (300, 200), less the size of 20
    // each way, although the direct parent has no rectangle.
    Object& corner = Widget("Corner", plain, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                                              .size = {20, 20}});
    EXPECT_EQ(corner.GetComponent<RectTransform>()->ScreenRect(), (Rect{280, 180, 20, 20}));

    // The panel's pivot is its bottom-left corner, so doubling the scale keeps (100, 100) fixed.
    // The dot's offset of 10 then counts as 20, giving x = 120, and its size of 20 counts as 40.
    panel.transform().SetLocalScale({2, 2, 1});
    Object& dot = Widget("Dot", panel, {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                        .position = {10, 10}, .size = {20, 20}});
    EXPECT_EQ(panel.GetComponent<RectTransform>()->ScreenRect(), (Rect{100, 100, 400, 200}));
    EXPECT_EQ(dot.GetComponent<RectTransform>()->ScreenRect(), (Rect{120, 120, 40, 40}))
        << "offsets and sizes of children scale with the parent";

    // This child was laid out before the scale changed and nothing was set on it since, so its
    // rectangle has to follow the parent: x is 100 + 2 * 100 = 300 and the width is 2 * 100.
    EXPECT_EQ(right.GetComponent<RectTransform>()->ScreenRect(), (Rect{300, 100, 200, 200}));

    engine().input().SetScreenSize({1000, 600});
    EXPECT_EQ(right.GetComponent<RectTransform>()->ScreenRect(), (Rect{300, 100, 200, 200}))
        << "anchored to the bottom-left corner: a wider screen does not move it";
    auto& stretched = Place(Widget("Full", *canvas), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    EXPECT_EQ(stretched.ScreenRect(), (Rect{0, 0, 1000, 600})) << "follows the screen";
    // SetSize takes the total size and stores the difference from the anchored span: 900 - 1000
    // and 500 - 600 both give -100.
    stretched.SetSize({900, 500});
    EXPECT_EQ(stretched.sizeDelta, Vector2(-100, -100));
    EXPECT_EQ(stretched.size(), Vector2(900, 500));
}

// --- Widgets ---

TEST_F(UiTest, ImageFillIsClampedAndNativeSizeComesFromTheSprite) {
    auto& image = *Widget("Image", *canvas).GetComponent<Image>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each pair is an input and the fill it must leave. A NaN must not be stored: it compares
    // unequal to everything, itself included, so the expectation is an ordinary number.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {nan, 1}, {0, 0}};
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount(), out) << in;
    }
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->size(), Vector2(100, 100)) << "no sprite: unchanged";
    // Once there is a sprite, its size replaces the 100 x 100 the widget was made with.
    image.sprite = std::make_shared<Sprite>();
    image.sprite->size = {64, 32};
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->size(), Vector2(64, 32));
}

// A slider with a fill rectangle and a record of its reported values. The listener reads the value
// back from the slider, so the record also shows that the new value is in place before listeners
// run.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        Object& o = Widget("Slider", *canvas, {.size = {200, 20}});
        slider = &o.AddComponent<Slider>();
        Object& fill = Widget("Fill", o);
        slider->fillRect = fill.GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this] { changes.push_back(slider->value()); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysInRangeAndReportsOnlyChanges) {
    // Widening the range first reports nothing, as the value stays inside it. After that 4 is
    // reported once, 15 is clamped to 10 and -3 to 0, and the NaN leaves the value at 0 with no
    // report.
    slider->SetMaxValue(10);
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(15);
    slider->SetValue(-3);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 0}));
    EXPECT_EQ(slider->value(), 0);

    slider->SetValue(8);
    slider->SetMaxValue(5);
    EXPECT_EQ(slider->value(), 5) << "a narrower range re-clamps";
    // The minimum now lies above the maximum of 5, and the value goes to the minimum. Changes
    // forced by moving a limit are reported like any others, hence the 5 and the 6 in the list.
    slider->SetMinValue(6);
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 0, 8, 5, 6}));

    // The range is put back before the record is cleared, so that a report caused by moving the
    // limits does not count in the rounding check.
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->wholeNumbers = true;
    changes.clear();
    slider->SetValue(2.6f);
    slider->SetValue(3.2f);
    EXPECT_EQ(changes, (std::vector<float>{3})) << "2.6 and 3.2 both round to 3";
}

TEST_F(SliderTest, FillStretchesFromTheStartEdgeToTheValue) {
    slider->SetMaxValue(4);
    struct Case {
        Slider::Direction direction;
        Vector2 anchorMin, anchorMax;
    };
    // A value of 1 in a range of 0 to 4 is a quarter. The two reversed directions keep the far
    // edge at 1 and move the near one to 1 - 0.25 = 0.75.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}},
        {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}},
        {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}},
        {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}},
    };
    for (const Case& c : cases) {
        slider->direction = c.direction;
        // The direction is a plain field and the value is still 1 from the previous pass. Going
        // through 0 makes setting 1 a real change each time, so the fill is placed for the new
        // direction.
        slider->SetValue(0);
        slider->SetValue(1);
        EXPECT_EQ(slider->fillRect->anchorMin, c.anchorMin) << static_cast<int>(c.direction);
        EXPECT_EQ(slider->fillRect->anchorMax, c.anchorMax) << static_cast<int>(c.direction);
    }
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    ASSERT_NE(slider->fillImage(), nullptr);
    EXPECT_EQ(slider->fillImage(), slider->fillRect->gameObject().GetComponent<Image>());
    // fillImage() goes by the current fillRect, so clearing the field is enough to make it return
    // null.
    slider->fillRect = nullptr;
    EXPECT_EQ(slider->fillImage(), nullptr);
    slider->SetValue(2);  // no fill: nothing to place, no fault
}

TEST_F(UiTest, APanelComesInAndGoesWithoutAWrongFrameEvenWhilePaused) {
    Object& panel = Middle("Panel", *canvas);
    // Switched off before the components are added, so that the activation further down is the
    // first one the transition sees.
    panel.SetActive(false);
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& transition = panel.AddComponent<PanelTransition>();
    transition.duration = 0.1f;
    // With scaled time standing still, the panel can only move if the transition counts unscaled
    // time. The setting is static and not tied to this panel, so the test puts it back at the end.
    Time::SetTimeScale(0);  // a pause menu

    panel.SetActive(true);
    EXPECT_EQ(group.alpha, 0.0f) << "before its first frame it is not yet there";
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, transition.scaleFrom);
    float last = 0;
    // Four frames of 25 ms make up the 0.1 s, and the two extra leave room for rounding. The loop
    // must stop at full alpha, because a further frame could not raise it and the comparison would
    // fail.
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1, 0.025f);
        EXPECT_GT(group.alpha, last) << "frame " << frame;
        last = group.alpha;
        if (last == 1.0f) break;
    }
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(panel.transform().localScale(), Vector3(1, 1, 1));

    transition.Close();
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(panel)) << "on its way out it takes no presses";
    int shown = 0;
    // The limit of 10 ends the loop if the panel never switches itself off. The second
    // activeSelf() check leaves out the frame that deactivates it, so shown counts only frames in
    // which the panel is still visible.
    while (panel.activeSelf() && shown < 10) {
        Frames(1, 0.025f);
        if (panel.activeSelf()) {
            ++shown;
            EXPECT_GT(group.alpha, 0.0f) << "drawn frames on the way out still show it";
        }
    }
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(shown, 3) << "0.1 s out in 25 ms frames: three drawn, the fourth deactivates";

    panel.SetActive(true);
    EXPECT_EQ(group.alpha, 0.0f) << "opened again, it comes in again";
    // Closing made the panel refuse presses, and opening it again has to undo that as well as
    // restart the fade.
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(panel));
    Time::SetTimeScale(1);
}

TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndAnyRefusalWins) {
    Object& outer = Widget("Outer", *canvas);
    Object& inner = Widget("Inner", outer);
    Object& leaf = Widget("Leaf", inner);
    // The effective values are gathered from the object itself up through its ancestors: the leaf
    // gets 0.5 * 0.5 = 0.25, the outer object only its own 0.5, and the canvas, with no group at
    // or above it, 1.
    auto& a = outer.AddComponent<CanvasGroup>();
    auto& b = inner.AddComponent<CanvasGroup>();
    a.SetAlpha(0.5f);
    b.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(outer), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*canvas), 1.0f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));

    // The two refusals sit on different groups, which shows that each flag is combined separately
    // along the chain.
    a.interactable = false;
    b.blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf)) << "an outer refusal reaches through";
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(leaf));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(outer)) << "groups below do not count";

    // With the inner group disabled, only the outer one counts: its alpha of 0.5 remains, and as
    // it still blocks raycasts the leaf does too.
    b.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f) << "a disabled group has no effect";
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(leaf));

    a.SetAlpha(3);
    EXPECT_EQ(a.alpha, 1);
    a.SetAlpha(-1);
    EXPECT_EQ(a.alpha, 0);
}

TEST_F(UiTest, ButtonClicksOnlyWhenItAndEveryGroupAboveAreInteractable) {
    Object& group = Widget("Group", *canvas, {}, false);
    auto& g = group.AddComponent<CanvasGroup>();
    auto& button = Widget("Button", group).AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.Click();
    button.interactable = false;
    button.Click();
    // The button's own flag is restored, so the group is the only thing that can refuse the third
    // click. Only the first of the three calls counts.
    button.interactable = true;
    g.interactable = false;
    button.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsInteractable());
}

// --- Presses ---

// Notes every pointer event it gets; can be told to fail in one of them.
class Probe : public Component, public PointerHandler {
public:
    // Not owned. It must be set before the first event arrives, because Note() writes through it
    // without a check.
    std::vector<std::string>* journal = nullptr;
    // Start of the event name in which to throw, such as "Down"; "Drag" matches a drag of any
    // distance. While it is empty the probe never throws.
    std::string failIn;

    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnDrag(const PointerEventData& e) override {
        // The movement is cut to whole numbers, so a move from (450, 350) to (460, 340) reads
        // "Drag 10,-10".
        Note("Drag " + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y)));
    }

private:
    void Note(const std::string& what) {
        // Written before the throw, so an event that fails is still in the journal.
        journal->push_back(gameObject().name() + " " + what);
        // Every string starts with the empty string, so without the second condition a probe with
        // nothing set would throw on each event.
        if (what.starts_with(failIn) && !failIn.empty()) throw std::runtime_error("probe failed");
    }
};

TEST_F(UiTest, HitTestPicksTheTopMostWidgetThatTakesPresses) {
    // All these widgets cover the same square around the centre, so position cannot decide and
    // only drawing order and the press settings do. The test then takes away the top one step by
    // step to reveal the next.
    Object& back = Middle("Back", *canvas);
    Object& label = Middle("Label", back);
    Object& front = Middle("Front", *canvas);
    // Later in the scene than the main canvas, so only its sort order can put it below.
    Object& top = Make("Top");
    top.AddComponent<RectTransform>();
    auto& topCanvas = top.AddComponent<Canvas>();
    Object& popup = Middle("Popup", top);
    const Vector2 centre{400, 300};

    topCanvas.sortingOrder = 5;
    EXPECT_EQ(ui->HitTest(centre), &popup);
    // A dialog in the main canvas rises over the other canvas only with a sort order of its own.
    Object& dialog = Middle("Dialog", *canvas);
    auto& dialogCanvas = dialog.AddComponent<Canvas>();
    // Although 9 is above the 5 of the other canvas, the number is ignored until overrideSorting
    // is set on the nested canvas.
    dialogCanvas.sortingOrder = 9;
    EXPECT_EQ(ui->HitTest(centre), &popup) << "a nested canvas counts with the outermost";
    dialogCanvas.overrideSorting = true;
    EXPECT_EQ(ui->HitTest(centre), &dialog);
    EXPECT_EQ(Canvas::RootOf(dialog), &dialogCanvas) << "drawing uses the same order";
    EXPECT_EQ(dialog.GetComponent<RectTransform>()->ScreenRect(), (Rect{300, 200, 200, 200}))
        << "laid out where it is, not over the whole screen";
    dialog.SetActive(false);
    topCanvas.sortingOrder = -1;
    EXPECT_EQ(ui->HitTest(centre), &front) << "a lower sort order draws below; later sibling over earlier";
    // Front stays active and drawn but lets the press through to what lies below it.
    front.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui->HitTest(centre), &label) << "child over parent";
    label.SetActive(false);
    EXPECT_EQ(ui->HitTest(centre), &back);
    // The object stays active; a disabled image alone is enough to make it miss presses. Popup is
    // hit now even though its canvas is sorted below.
    back.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(ui->HitTest(centre), &popup) << "the only widget left";
    popup.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui->HitTest(centre), nullptr);
    popup.GetComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(ui->HitTest({10, 10}), nullptr) << "nothing there";

    // This image is as large as the screen, so it is the lack of a canvas above it that keeps it
    // from being hit.
    Object& loose = Make("Loose");
    Place(loose, {.size = {800, 600}});
    loose.AddComponent<Image>();
    EXPECT_EQ(ui->HitTest({10, 10}), nullptr) << "a widget outside every canvas is not pressed";
}

class PressTest : public UiTest {
protected:
    // The label sits in the middle of the button, covering (375, 275) to (425, 325), and has an
    // image of its own. Tests therefore press (450, 350) to hit the button itself and (400, 300)
    // to hit the label.
    PressTest() {
        Object& b = Middle("Button", *canvas);
        button = &b.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        probe = &b.AddComponent<Probe>();
        probe->journal = &journal;
        label = &Widget("Label", b, {.size = {50, 50}});
    }
    Button* button = nullptr;
    Probe* probe = nullptr;
    Object* label = nullptr;
    int clicks = 0;
    std::vector<std::string> journal;
};

TEST_F(PressTest, PressAndReleaseOnTheButtonClicksAndIsTakenThroughTheReleaseFrame) {
    PressAt({450, 350});
    EXPECT_TRUE(ui->PointerTaken());
    MoveTo({460, 340});
    EXPECT_TRUE(ui->PointerTaken());
    Frames(1);  // held still: no drag
    // Released where the pointer already was, so no second drag is recorded before the up event.
    ReleaseAt({460, 340});
    EXPECT_TRUE(ui->PointerTaken()) << "the release frame still belongs to the widget";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Button Down", "Button Drag 10,-10", "Button Up", "Button Click"}));
    Frames(1);
    EXPECT_FALSE(ui->PointerTaken());

    journal.clear();
    PressAt({400, 300});    // on the label, a child of the button with no handler of its own
    // There is no move in between, yet the release carries the pointer by (50, 50), and that drag
    // is delivered before the up event.
    ReleaseAt({450, 350});  // off the label, still on the button
    EXPECT_EQ(clicks, 2) << "a press on a label presses the button above it";
    EXPECT_EQ(journal, (std::vector<std::string>{"Button Down", "Button Drag 50,50", "Button Up", "Button Click"}));

    PressAt({50, 50});
    EXPECT_FALSE(ui->PointerTaken()) << "a press on no widget goes to the scene";
    // A click needs the press and the release on the same button; here the press hit nothing, so
    // the count stays at 2.
    ReleaseAt({400, 300});
    EXPECT_EQ(clicks, 2) << "releasing on a button a press did not begin on";
}

TEST_F(PressTest, ReleaseElsewhereOrOnANonInteractableButtonDoesNotClick) {
    PressAt({450, 350});
    // The widget that took the press keeps getting the drag and the up event after the pointer has
    // left it. Only the click depends on where the release happens.
    MoveTo({50, 50});
    ReleaseAt({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Button Down", "Button Drag -400,-300", "Button Up"}));

    // Created after the button, so it lies on top while active. It is hidden for the press and
    // shown for the release, which makes the two hit different widgets at the same point.
    Object& cover = Widget("Cover", *canvas, {.size = {800, 600}});
    cover.SetActive(false);
    PressAt({450, 350});
    cover.SetActive(true);
    ReleaseAt({450, 350});
    EXPECT_EQ(clicks, 0) << "released over another widget drawn on top";
    // Left active, it would take the presses meant for the button in the rest of the test.
    cover.SetActive(false);

    button->interactable = false;
    PressAt({450, 350});
    ReleaseAt({450, 350});
    EXPECT_EQ(clicks, 0);
    // The same press clicks once the flag is back, so it was the flag and nothing else that
    // stopped the one before.
    button->interactable = true;
    PressAt({450, 350});
    ReleaseAt({450, 350});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressTest, AFailingHandlerEndsOnlyItsOwnCallback) {
    probe->failIn = "Down";
    // A second probe on the same object writes the same name, so each event appears twice. The
    // pair of "Button Down" entries shows that the throw in one did not keep the event from the
    // other, and the later pairs that the failing probe still gets its up and click.
    auto& second = button->gameObject().AddComponent<Probe>();
    second.journal = &journal;
    PressAt({450, 350});
    ReleaseAt({450, 350});
    EXPECT_EQ(journal, (std::vector<std::string>{"Button Down", "Button Down", "Button Up", "Button Up",
                                                 "Button Click", "Button Click"}));
    EXPECT_EQ(clicks, 1);
    // An assertion that stops the test, because the lines below index the first error.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("OnPointerDown"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("probe failed"), std::string::npos) << Errors()[0];
}

TEST_F(PressTest, AHeldButtonSinksWhileThePointerIsOnItAndComesBackUp) {
    const Object& b = button->gameObject();
    // Kept as a reference, so every DepthOf() below reads the state after the latest frame.
    const PressMotion& motion = ui->pressMotion();
    PressAt({450, 350});
    const float first = motion.DepthOf(b);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f) << "it moves over a few frames, not at once";
    Frames(5);
    EXPECT_EQ(motion.DepthOf(b), 1.0f);
    // The press is still held here. The depth follows whether the pointer is on the button, so it
    // can rise and sink again within a single press.
    MoveTo({50, 50});
    Frames(10);
    EXPECT_EQ(motion.DepthOf(b), 0.0f) << "slid off: back up";
    EXPECT_TRUE(motion.moving().empty()) << "a button at rest is not kept";
    MoveTo({450, 350});
    EXPECT_GT(motion.DepthOf(b), 0.0f) << "back on it: down again";
    ReleaseAt({450, 350});
    Frames(10);
    EXPECT_EQ(motion.DepthOf(b), 0.0f);

    button->interactable = false;
    PressAt({450, 350});
    EXPECT_EQ(motion.DepthOf(b), 0.0f) << "a button that cannot be clicked does not move";
    ReleaseAt({450, 350});
}

TEST_F(PressTest, ScreenPositionOfIsTheCentreOfAnActiveWidget) {
    // The middle of (300, 200) to (500, 400). An inactive widget, or an object with no rectangle,
    // yields no position at all instead of a made-up point.
    EXPECT_EQ(UiEvents::ScreenPositionOf(button->gameObject()), Vector2(400, 300));
    label->SetActive(false);
    EXPECT_EQ(UiEvents::ScreenPositionOf(*label), std::nullopt);
    EXPECT_EQ(UiEvents::ScreenPositionOf(Make("NoRect")), std::nullopt);
}

// --- Input fields ---

class InputFieldTest : public UiTest {
protected:
    // The text and the hint have no images, but a Text can itself be hit by a press. The hint is
    // made last and so lies over the text. The frame at the end lets the field settle its hint
    // before a test looks at it.
    InputFieldTest() {
        Object& o = Middle("Field", *canvas);
        field = &o.AddComponent<InputField>();
        field->textComponent = &Widget("Text", o, {}, false).AddComponent<Text>();
        field->placeholder = &Widget("Hint", o, {}, false).AddComponent<Text>();
        field->onEndEdit.AddListener([this] { ended.push_back(field->text); });
        Frames(1);
    }
    bool HintShown() const { return field->placeholder->gameObject().activeSelf(); }
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypesWhileFocusedWithinTheLimitAndEndsOnReturn) {
    field->Type("ignored");
    EXPECT_EQ(field->text, "") << "not focused";
    EXPECT_TRUE(HintShown());

    field->characterLimit = 5;
    field->ActivateInputField();
    field->Type("ab\xC3\xA9");  // "abé": three characters, four bytes
    EXPECT_EQ(field->textComponent->text, "ab\xC3\xA9");
    EXPECT_FALSE(HintShown());
    // Three characters are already there, so the limit of 5 leaves room for "cd" and drops "ef".
    // Counted in bytes it would leave room for "c" alone.
    field->Type("cdef");
    // The literal is split because a hex escape takes in every hex digit that follows, and c and d
    // would be read as part of it.
    EXPECT_EQ(field->text, "ab\xC3\xA9" "cd") << "five characters";
    // Removes d, then c, then the accented letter with both of its bytes.
    for (int i = 0; i < 3; ++i) Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "ab") << "backspace removes whole characters";
    // A backspace inside typed text works like the key: it removes the b before the x is added.
    field->Type("\bx");
    EXPECT_EQ(field->textComponent->text, "ax");

    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ax"}));
    field->Type("more");
    EXPECT_EQ(field->text, "ax");

    field->ActivateInputField();
    // The two backspaces empty "ax" and the newline ends the edit like the Return key. The empty
    // result is still reported, and with no text left the hint returns.
    field->Type("\b\b\n");
    EXPECT_EQ(ended, (std::vector<std::string>{"ax", ""}));
    EXPECT_TRUE(HintShown());
}

TEST_F(InputFieldTest, APressFocusesItAndAPressElsewhereEndsTheEdit) {
    ASSERT_EQ(ui->HitTest({400, 300}), &field->placeholder->gameObject()) << "the press lands on the hint text";
    // The hint has no handler for the press, so it goes up to the field that contains it.
    PressAt({400, 300});
    ReleaseAt({400, 300});
    EXPECT_TRUE(field->isFocused());
    field->Type("hi");
    // This point lies on no widget, so a press on empty space is enough to end the edit and report
    // its text.
    PressAt({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));
    ReleaseAt({10, 10});

    field->interactable = false;
    PressAt({400, 300});
    EXPECT_FALSE(field->isFocused()) << "not interactable";
    // The refusal holds for a call from code as well as for a press.
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
}

// --- Scene files ---

TEST_F(UiTest, WidgetsReadFromASceneFile) {
    std::string pattern = (fs::temp_directory_path() / "gm-ui-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the path
    // can be taken from pattern only after the call.
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    const fs::path content = pattern;
    fs::create_directories(content / "scenes");
    // The stream is a temporary and closes at the end of this statement, so the whole file is
    // written before the builder opens it. Several values are out of range on purpose: 12 against
    // a maximum of 10 and a fill amount of 3. The slider refers to "fill", an object that comes
    // later in the file.
    std::ofstream(content / "scenes" / "Hud.json") << R"json({ "objects": [
      { "id": "canvas", "name": "Canvas", "components": [
          { "type": "RectTransform" }, { "type": "Canvas", "fields": { "sortingOrder": 2 } } ],
        "children": [
          { "id": "bar", "name": "Bar", "components": [
              { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                     "sizeDelta": [0, 40] } },
              { "type": "Slider", "fields": { "value": 12, "maxValue": 10, "minValue": 2, "wholeNumbers": true,
                                              "direction": 0, "fillRect": { "ref": "fill" } } } ],
            "children": [
              { "id": "fill", "name": "Fill", "components": [
                  { "type": "RectTransform" },
                  { "type": "Image", "fields": { "color": "#ff0000", "fillAmount": 3, "type": 3 } } ] } ] },
          { "name": "Score", "components": [
              { "type": "RectTransform" },
              { "type": "Text", "fields": { "text": "42", "alignment": 4, "raycastTarget": false } },
              { "type": "CanvasGroup", "fields": { "alpha": 0.5, "blocksRaycasts": false } } ] } ] } ] })json";
    AssetStore assets(content);
    TemplateCache templates(content / "templates");
    SceneBuilder builder(content / "scenes" / "Hud.json", assets, templates);
    builder.Step(0);
    // Deleted before the first assertion on the result, so the folder is gone even if building
    // failed. Nothing after this point may read from it.
    fs::remove_all(content);
    ASSERT_FALSE(builder.Failed()) << (builder.errors().empty() ? "" : builder.errors()[0]);
    // The built objects become part of the world here, which Find() below depends on.
    world().AddRoots(*scene_, builder.TakeRoots());

    Object* bar = world().Find("Bar");
    ASSERT_NE(bar, nullptr);
    const Slider& slider = *bar->GetComponent<Slider>();
    EXPECT_EQ(slider.value(), 10) << "an authored value outside the range is clamped when the slider wakes";
    EXPECT_EQ(slider.minValue(), 2);
    // The clamped value 10 in the range 2 to 10 is the full way, (10 - 2) / (10 - 2) = 1, so the
    // fill ends at the far edge. Reading it also shows that the reference was resolved.
    EXPECT_EQ(slider.fillRect->anchorMax, Vector2(1, 1));
    ASSERT_NE(slider.fillImage(), nullptr);
    EXPECT_EQ(slider.fillImage()->fillAmount(), 1);
    EXPECT_EQ(slider.fillImage()->type, Image::Type::Filled);
    EXPECT_EQ(slider.fillImage()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(bar->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 800, 40}));

    const Object* score = world().Find("Score");
    ASSERT_NE(score, nullptr);
    const Text& text = *score->GetComponent<Text>();
    EXPECT_EQ(text.alignment, Text::Alignment::MiddleCenter);
    EXPECT_FALSE(text.raycastTarget) << "inherited from Graphic";
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*score), 0.5f);

    const TypeInfo* textType = Registry::Global().Find<Text>();
    ASSERT_TRUE(textType && textType->textOf());
    EXPECT_EQ(textType->textOf()(text), "42") << "the headless dump shows texts";
    // Operations are looked up by name at run time, so a missing registration shows only here. The
    // first element spells out the pair type and the others take it over.
    for (auto [type, op] : {std::pair{"Slider", "SetValue"}, {"CanvasGroup", "SetAlpha"}, {"Image", "SetFillAmount"},
                            {"Text", "SetText"}, {"InputField", "ActivateInputField"}, {"Button", "Click"}}) {
        const TypeInfo* info = Registry::Global().Find(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_TRUE(info->HasOperation(op)) << type << "." << op;
    }
}

// Only an opaque plain image over the whole screen lets the UI pass skip what is under it.
TEST_F(UiTest, OnlyAnOpaqueFullScreenImageHidesWhatIsUnder) {
    struct Case {
        const char* what;
        Layout layout;
        float colorAlpha;
        float alpha;
        bool sprite;
        Image::Type type;
        bool hides;
    };
    // Anchored to all four edges with no margin, so exactly (0, 0) to (800, 600).
    const Layout full{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}};
    // The larger image is centred and spans (-50, -50) to (850, 650), so it still covers
    // everything. A size of -2 leaves the one short of an edge at 1 to 799, a strip of one unit
    // free on either side, and that is enough to refuse.
    const Case cases[] = {
        {"opaque, full screen", full, 1, 1, false, Image::Type::Simple, true},
        {"larger than the screen", {.size = {900, 700}}, 1, 1, false, Image::Type::Simple, true},
        {"see-through colour", full, 0.94f, 1, false, Image::Type::Simple, false},
        {"a canvas group fades it", full, 1, 0.5f, false, Image::Type::Simple, false},
        {"short of one edge", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-2, 0}}, 1, 1, false,
         Image::Type::Simple, false},
        {"a sprite may have holes", full, 1, 1, true, Image::Type::Simple, false},
        {"a fill may leave part empty", full, 1, 1, false, Image::Type::Filled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& o = Widget(c.what, *canvas, c.layout);
        auto& image = *o.GetComponent<Image>();
        image.color.a = c.colorAlpha;
        image.type = c.type;
        if (c.sprite) image.sprite = std::make_shared<Sprite>();
        // The group alpha and the screen size are passed in, and the answer concerns this one
        // image, so the widgets left on the canvas by earlier rows do not matter.
        EXPECT_EQ(c.hides, HidesWhatIsUnder(image, c.alpha, {800, 600}));
    }
    Object& label = Widget("Label", *canvas, full, false);
    EXPECT_FALSE(HidesWhatIsUnder(label.AddComponent<Text>(), 1, {800, 600})) << "text never hides";
}

}  // namespace
}  // namespace engine::testing
