// The other level-selection screens: the list screens' and the grid's lock
// and star rules, the carousel's scaling and snapping, and the paged
// scroller's swipes and buttons.

#include <gtest/gtest.h>

#include "front_end/chosen_level.h"
#include "front_end/level_selection_list.h"
#include "front_end/level_selection_manager.h"
#include "front_end/scroll_snap_rect.h"
#include "front_end/snap_scrolling.h"
#include "front_end_fixture.h"
#include "platform/input/input_state.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"

namespace front_end_testing {
namespace {

constexpr int kLevels = 5;

// Shared parts for the screens below: level objects, readers for their lock state and a builder
// for both list screens. The carousel and page fixtures derive from it.
class SelectionScreensTest : public FrontEndTest {
protected:
    // A level: a Button, child 0 its look, child 1 its lock overlay.
    Object& LevelObject(const std::string& name, Object* parent = nullptr) {
        Object& level = Make(name, parent);
        level.AddComponent<RectTransform>();
        // Starts unusable, so a level found usable was opened by the screen under test.
        level.AddComponent<Button>().interactable = false;
        // Look has to be made before Lock: the order of creation gives the child index, and Locked
        // reads child 1.
        Make("Look", &level, false);
        Make("Lock", &level);
        return level;
    }
    static bool Locked(const Object& level) { return level.transform().GetChild(1).gameObject().activeSelf(); }
    static bool Usable(const Object& level) { return level.GetComponent<Button>()->interactable; }
    void Loading(SceneLoadingDisplay& display) {
        display.Delay = 0;
        display.Loading_Panel = &Make("Loading", nullptr, false);
    }

    template <class Screen>
    Screen& ListScreen() {
        Screen& screen = MakeWith<Screen>("Selection");
        for (int n = 0; n < kLevels; ++n) {
            screen.Levels.emplace_back(&LevelObject("Level " + std::to_string(n)));
            Object& preview = Make("Preview " + std::to_string(n), nullptr, false);
            Tween(preview, "render");
            screen.levelImages.emplace_back(&preview);
        }
        // Only LevelSelection_ gets highlight frames. The if constexpr drops the loop for other
        // types, so they need no highlight member.
        if constexpr (std::is_same_v<Screen, LevelSelection_>)
            for (int n = 0; n < kLevels; ++n) screen.highlight.emplace_back(&Make("Frame " + std::to_string(n)));
        screen.levelText = &MakeWith<Text>("Level Text");
        // The start buttons begin the wrong way round, locked shown and unlocked hidden, so the
        // check after the first frame proves that the screen changed them.
        screen.locked = &Make("Start Locked");
        Tween(*screen.locked, "btn");
        screen.unlocked = &Make("Start", nullptr, false);
        Tween(*screen.unlocked, "btn");
        Loading(screen);
        return screen;
    }
};

// "UnlockedLevels" bounds the list strictly: with it absent no level is usable, yet level 0 can be chosen.
TEST_F(SelectionScreensTest, ListScreensUnlockBelowTheStoredLevelAndChooseWithinIt) {
    // Here -1 means the key is absent, 0 that it is stored as 0, and 3 that some levels are open.
    for (int unlocked : {-1, 0, 3}) {
        for (bool lap : {false, true}) {
            SCOPED_TRACE(std::to_string(unlocked) + (lap ? " laptop" : " list"));
            store().DeleteAll();
            if (unlocked >= 0) store().SetInt("UnlockedLevels", unlocked);
            LevelListScreen& screen = lap ? static_cast<LevelListScreen&>(ListScreen<LevelSelection_Lap>())
                                          : static_cast<LevelListScreen&>(ListScreen<LevelSelection_>());
            Frames(1);
            for (int n = 0; n < kLevels; ++n) {
                // Strict bound: a stored 3 opens levels 0 to 2 and locks 3 and 4, while an absent
                // key or 0 opens none.
                EXPECT_EQ(n < unlocked, Usable(*screen.Levels[static_cast<std::size_t>(n)])) << n;
                EXPECT_EQ(n >= unlocked, Locked(*screen.Levels[static_cast<std::size_t>(n)])) << n;
            }
            EXPECT_TRUE(screen.unlocked->activeSelf());
            screen.Select_Level(0);
            EXPECT_EQ(0, store().GetInt("Activity"));
            // Reading an absent key also gives 0, so this tells a stored choice of level 0 from no
            // choice at all.
            EXPECT_TRUE(store().HasKey("Activity"));
            EXPECT_TRUE(screen.unlocked->activeSelf());
            // Choosing uses an inclusive bound: with 3 stored, 2 is accepted and saved; with 0 or
            // no key it is refused, Activity stays 0 and the locked button takes over.
            screen.Select_Level(2);
            EXPECT_EQ(unlocked >= 2 ? 2 : 0, store().GetInt("Activity"));
            EXPECT_EQ(unlocked >= 2, screen.unlocked->activeSelf());
            EXPECT_NE(screen.unlocked->activeSelf(), screen.locked->activeSelf());
            if (unlocked < 2) {
                EXPECT_TRUE(Logged("Act 0"));
            }
            // The argument is an index from 0 while the label counts from 1, so 3 reads "Level 4".
            screen.Mobile_Repairing_level_Images(3);
            EXPECT_EQ("Level 4", screen.levelText->text);
            EXPECT_TRUE(screen.levelImages[3]->activeSelf());
            EXPECT_FALSE(screen.levelImages[0]->activeSelf());
            EXPECT_TRUE(Errors().empty()) << Errors().front();
            NewScreen();
        }
    }
}

TEST_F(SelectionScreensTest, GridShowsLocksAndStarsUpToTheStoredLevelAndNeverPastTheFifth) {
    for (int unlocked : {-1, 2, 9}) {
        SCOPED_TRACE(unlocked);
        store().DeleteAll();
        if (unlocked >= 0) store().SetInt("UnlockedLevels", unlocked);
        // A leftover choice that the screen must replace with 0 as it starts.
        store().SetInt("Activity", 3);
        auto& grid = MakeWith<LevelSelectionManager>("Grid");
        for (int n = 0; n < kLevels + 1; ++n) {  // a sixth button the screen must never unlock
            const std::string i = std::to_string(n);
            grid.levelBtns.emplace_back(&MakeWith<Button>("Button " + i));
            // The lock and star objects start as for an open level and the effects all start on,
            // so the screen must itself close the levels beyond the bound and leave one effect.
            grid.lockImage.emplace_back(&Make("Lock " + i, nullptr, false));
            grid.unlockedStars.emplace_back(&Make("Stars " + i));
            grid.lockedStars.emplace_back(&Make("Grey Stars " + i, nullptr, false));
            grid.clickedEffectImage.emplace_back(&Make("Effect " + i));
        }
        Loading(grid);
        Frames(1);
        // The stored number is itself an open index here, capped at 4: no key gives 0 + 1 = 1
        // usable button, 2 gives 3, and 9 gives 4 + 1 = 5, leaving the sixth locked.
        const int usable = std::min(std::max(unlocked, 0), 4) + 1;
        for (int n = 0; n < kLevels + 1; ++n) {
            const bool open = n < usable;
            const auto k = static_cast<std::size_t>(n);
            EXPECT_EQ(open, grid.levelBtns[k]->interactable) << n;
            EXPECT_EQ(!open, grid.lockImage[k]->activeSelf()) << n;
            EXPECT_EQ(open, grid.unlockedStars[k]->activeSelf()) << n;
            EXPECT_EQ(!open, grid.lockedStars[k]->activeSelf()) << n;
            EXPECT_EQ(n == 0, grid.clickedEffectImage[k]->activeSelf()) << n;
        }
        EXPECT_EQ(0, store().GetInt("Activity")) << "the screen starts on level 0";
        EXPECT_EQ(&grid, LevelSelectionManager::Instance().get());
        grid.ClickedEffectImageChange(2);
        EXPECT_EQ(2, store().GetInt("Activity"));
        EXPECT_TRUE(grid.clickedEffectImage[2]->activeSelf());
        EXPECT_FALSE(grid.clickedEffectImage[0]->activeSelf());
        EXPECT_TRUE(Logged("Level Prefs Unlocked 2"));
        NewScreen();
    }
}

// A 1280-wide horizontal scroll view; the carousel on its content with three
// 300-wide panels 500 apart.
class CarouselTest : public SelectionScreensTest {
protected:
    CarouselTest() {
        Object& view = Make("View");
        auto& viewRect = view.AddComponent<RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the view over its whole parent area,
        // which gives the 1280 width.
        viewRect.anchorMin = {0, 0};
        viewRect.anchorMax = {1, 1};
        viewRect.sizeDelta = {0, 0};
        Object& row = Make("Content", &view);
        content = &row.AddComponent<RectTransform>();
        content->sizeDelta = {0, 400};
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        // With no limits on the content, positions such as -800 stay where a test or the snap puts
        // them.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        carousel = &row.AddComponent<SnapScrolling>();
        carousel->scrollRect = scroll;
        Object& templ = Make("Template", nullptr, false);
        templ.AddComponent<RectTransform>().sizeDelta = {300, 400};
        carousel->panTemplate = &templ;
        for (int n = 0; n < 3; ++n) {
            Object& panel = LevelObject("Panel " + std::to_string(n), &row);
            panel.GetComponent<RectTransform>()->sizeDelta = {300, 400};
            carousel->instPans.emplace_back(&panel);
            carousel->dots.emplace_back(&MakeWith<Image>("Dot " + std::to_string(n)));
        }
        // Set_Dot_Image uses entry 1 for the selected panel's dot and entry 0 for the others.
        carousel->dot_Colors = {Color(0.5f, 0.5f, 0.5f, 1), Color(1, 0.6f, 0.2f, 1)};
        carousel->Select_Btn = &MakeWith<Button>("Select");
        Loading(*carousel);
    }
    Object& Panel(int i) const { return *carousel->instPans[static_cast<std::size_t>(i)]; }
    float ScaleOf(int i) const { return Panel(i).transform().localScale().x; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    SnapScrolling* carousel = nullptr;
};

TEST_F(CarouselTest, PanelsAreLaidOutAndTheCentredOneGrows) {
    Frames(1);
    EXPECT_EQ(3, carousel->panCount);
    // Each step is the panel width plus the gap, 300 + 500 = 800, so panel 2 lies at 1600.
    EXPECT_FLOAT_EQ(800, Panel(1).GetComponent<RectTransform>()->anchoredPosition.x);
    EXPECT_FLOAT_EQ(1600, Panel(2).GetComponent<RectTransform>()->anchoredPosition.x);
    EXPECT_TRUE(Usable(Panel(0)));
    EXPECT_FALSE(Usable(Panel(1))) << "with \"UnlockedLevels\" absent only the first panel opens";
    EXPECT_TRUE(Locked(Panel(1)));
    carousel->panOffset = 500;
    Frames(120);
    EXPECT_NEAR(1.3f, ScaleOf(0), 0.01f) << "the centred panel";
    EXPECT_NEAR(0.8f, ScaleOf(2), 0.01f) << "1600 away";
    carousel->Set_Dot_Image();
    EXPECT_EQ(Color(1, 0.6f, 0.2f, 1), carousel->dots[0]->color);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), carousel->dots[1]->color);
}

TEST_F(CarouselTest, AFastFlingIsNotSnappedUntilItSlowsDown) {
    Frames(1);
    // The panels are centred at content positions 0, -800 and -1600, so -700 is 100 from panel 1
    // and 700 from panel 0. The negative velocity carries it further left.
    content->anchoredPosition.x = -700;  // nearest panel 1 (at -800)
    scroll->SetVelocity({-900, 0});
    scroll->inertia = true;
    scroll->decelerationRate = 0.01f;
    carousel->Scrolling(false);
    Frames(1);
    EXPECT_EQ(1, carousel->SelectedPanel());
    EXPECT_LT(content->anchoredPosition.x, -700) << "still gliding on its own";
    EXPECT_TRUE(scroll->inertia);
    Frames(120);
    EXPECT_NEAR(-800, content->anchoredPosition.x, 1) << "snapped to the nearest panel once slow";
    EXPECT_FALSE(scroll->inertia);
    carousel->Checked_Locked();
    EXPECT_FALSE(carousel->Select_Btn->interactable) << "panel 1 is locked";
    store().SetInt("UnlockedLevels", 1);
    // Unlock_Levels applies the new key to the panels before Checked_Locked passes the centred
    // panel's state to the button. The bound is inclusive here: a stored 1 opens panel 1.
    carousel->Unlock_Levels();
    carousel->Checked_Locked();
    EXPECT_TRUE(carousel->Select_Btn->interactable);
    carousel->SelectCentred();
    EXPECT_EQ(1, store().GetInt("Activity"));
}

TEST_F(CarouselTest, DraggingHoldsTheSnap) {
    Frames(1);
    carousel->Scrolling(true);
    // Panel 0 is nearest, 300 away against 500 for panel 1, so an active snap would pull the
    // content back towards 0; it must stay exactly put until the release.
    content->anchoredPosition.x = -300;
    Frames(30);
    EXPECT_FLOAT_EQ(-300, content->anchoredPosition.x);
    carousel->Scrolling(false);
    Frames(120);
    EXPECT_NEAR(0, content->anchoredPosition.x, 1);
}

// A 1000-wide paged view with three pages; page 1 unlocked, page 2 locked.
class PagesTest : public SelectionScreensTest {
protected:
    PagesTest() {
        // This screen goes by the key with the underscore, not the "UnlockedLevels" of the screens
        // above. It is set before the first frame so that the page locks are right from the start.
        store().SetInt("Unlocked_Levels", 1);
        Object& view = Make("View");
        auto& viewRect = view.AddComponent<RectTransform>();
        viewRect.sizeDelta = {1000, 600};
        Object& row = Make("Content", &view);
        content = &row.AddComponent<RectTransform>();
        // Anchored at the horizontal middle of the view, so position 0 centres the content and
        // with it page 1 of 3.
        content->anchorMin = {0.5f, 0};
        content->anchorMax = {0.5f, 1};
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->inertia = false;  // as the scene has it: the pages glide on their own
        pages = &view.AddComponent<ScrollSnapRect>();
        for (int n = 0; n < 3; ++n) pages->Levels.emplace_back(&LevelObject("Page " + std::to_string(n), &row));
        pages->prevButton = &MakeWith<Button>("Previous").gameObject();
        pages->nextButton = &MakeWith<Button>("Next").gameObject();
        pages->Select_Btn = &MakeWith<Button>("Select").gameObject();
        Loading(*pages);
        // The first frame runs here, so the tests begin with the pages laid out and page 0
        // current.
        Frames(1);
    }
    // A drag by hand: the content moves `dx` over `seconds`.
    void Drag(float dx, float seconds) {
        // The time between the begin and end calls makes a swipe fast or slow, so the given wait
        // lies between them; the last wait lets the glide finish.
        pages->OnBeginDrag({});
        pages->OnDrag({});
        content->anchoredPosition.x += dx;
        RunFor(seconds);
        pages->OnDrag({});
        pages->OnEndDrag({});
        RunFor(2);
    }
    bool SelectUsable() const { return pages->Select_Btn->GetComponent<Button>()->interactable; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollSnapRect* pages = nullptr;
};

TEST_F(PagesTest, FastSwipesTurnAPageAndSlowDragsSettleOnTheNearest) {
    EXPECT_EQ(0, pages->currentPage());
    // Three pages of 1000 each. Their placements are -1000, 0 and 1000, and the content takes the
    // negated value: 1000, 0 or -1000.
    EXPECT_FLOAT_EQ(3000, content->sizeDelta.x);
    EXPECT_FLOAT_EQ(1000, content->anchoredPosition.x) << "page 0's placement, -1000, negated";
    EXPECT_FALSE(pages->prevButton->activeSelf());
    EXPECT_TRUE(pages->nextButton->activeSelf());
    EXPECT_TRUE(SelectUsable());
    EXPECT_TRUE(pages->Levels[1]->transform().GetChild(0).gameObject().activeSelf()) << "page 1 shows unlocked";

    // The content moves from 1000 to 850, still nearest to page 0, so only the swipe rule can turn
    // the page.
    Drag(-150, 0.2f);
    EXPECT_EQ(1, pages->currentPage()) << "a quick 150-pixel swipe turns the page";
    EXPECT_NEAR(0, content->anchoredPosition.x, 0.5f) << "page 1 is centred with the content at 0";
    EXPECT_TRUE(pages->prevButton->activeSelf());
    EXPECT_TRUE(pages->nextButton->activeSelf());

    Drag(-150, 0.4f);
    EXPECT_EQ(1, pages->currentPage()) << "the same drag taking 0.4 s settles back";
    EXPECT_NEAR(0, content->anchoredPosition.x, 0.5f);

    Drag(-1000, 0.1f);
    EXPECT_EQ(2, pages->currentPage()) << "a page's width is no fast swipe: it glides to the nearest";
    EXPECT_FALSE(SelectUsable()) << "page 2 is locked";
    EXPECT_FALSE(pages->nextButton->activeSelf());
    EXPECT_TRUE(pages->prevButton->activeSelf());

    pages->prevButton->GetComponent<Button>()->Click();
    RunFor(2);
    EXPECT_EQ(1, pages->currentPage());
    // The wheel acts on what lies under the pointer, so the pointer is moved over the view first.
    engine_->input().PointerMove({640, 360});
    engine_->input().Scroll({0, 1});
    RunFor(2);
    EXPECT_EQ(0, pages->currentPage()) << "a wheel notch up over the view turns back a page";
    engine_->input().Scroll({0, -1});
    RunFor(2);
    EXPECT_EQ(1, pages->currentPage());
    pages->Select_Level();
    EXPECT_EQ(1, store().GetInt("Activity"));
}

// The same rules through the scroll view: the pointer drags the content and the swipe turns the page.
TEST_F(PagesTest, APointerSwipeOnTheViewTurnsThePage) {
    InputState& input = engine_->input();
    input.PointerMove({900, 360});
    input.PointerDown({900, 360});
    Frames(1);
    // Six steps of 30 make 180. A frame after each lets the view see a drag rather than one jump.
    for (int i = 1; i <= 6; ++i) {
        input.PointerMove({900.0f - 30.0f * static_cast<float>(i), 360});
        Frames(1);
    }
    EXPECT_NEAR(1000 - 180, content->anchoredPosition.x, 0.5f) << "the content follows the finger";
    input.PointerUp({720, 360});
    RunFor(2);
    // At 820 page 0 is still the nearest, so reaching page 1 shows that the pointer drag was taken
    // as a swipe.
    EXPECT_EQ(1, pages->currentPage());
    EXPECT_NEAR(0, content->anchoredPosition.x, 0.5f);
}

TEST_F(SelectionScreensTest, ChosenLevelCarriesTheChoiceToTheModesKeys) {
    store().SetInt("UnlockedLevels1", 3);
    store().SetInt("Mode", 2);
    // Built inactive so that mode is set before the object wakes. Waking copies "UnlockedLevels1",
    // the key ending in the mode's number, into both plain keys, since the screens above differ in
    // which spelling they use.
    auto& bridge = MakeWith<ChosenLevel>("Bridge", nullptr, false);
    bridge.mode = 1;
    bridge.gameObject().SetActive(true);
    EXPECT_EQ(3, store().GetInt("UnlockedLevels"));
    EXPECT_EQ(3, store().GetInt("Unlocked_Levels"));
    store().SetInt("Activity", 2);
    // Carry writes the bridge's own mode over the stored 2 and copies Activity to the key ending
    // in that mode, "Activity1".
    bridge.Carry();
    EXPECT_EQ(1, store().GetInt("Mode"));
    EXPECT_EQ(2, store().GetInt("Activity1"));
}

}  // namespace
}  // namespace front_end_testing
